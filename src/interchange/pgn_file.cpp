#include "interchange/pgn_file.h"

#include "platform/text_lines.h"

#include <charconv>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"

namespace zrk {

namespace {

constexpr size_t kMaxGameFileNameFromDetails = 60;

std::string_view trimLeadingBlanksAndTabs(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// Letter case folded as the Windows-1252 letters have it.
unsigned char foldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

bool containsFolded(std::string_view haystack, std::string_view needle) {
    if (needle.size() > haystack.size()) return false;
    for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && foldCase(static_cast<unsigned char>(haystack[i + k])) ==
                                        foldCase(static_cast<unsigned char>(needle[k])))
            ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

} // namespace

PgnFile PgnFile::open(const std::string& path, Ui& ui) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        ui.message("Cannot read it");
        return fromText({}, path);
    }
    return fromText(bytes, path);
}

PgnFile PgnFile::fromText(std::string_view bytes, std::string path) {
    PgnFile file;
    file.path_ = std::move(path);
    file.text_ = looksLikeUtf8(bytes) ? utf8ToCp1252(bytes) : std::string(bytes);
    file.scan();
    return file;
}

std::string_view PgnFile::lineAt(size_t index) const {
    return std::string_view(text_).substr(lines_[index].first, lines_[index].second);
}

void PgnFile::scan() {
    for (const std::string_view line : splitLines(text_))
        lines_.emplace_back(static_cast<size_t>(line.data() - text_.data()), line.size());

    rows_.assign(1, PgnListRow{"#", "Line", "  Details", 0});
    for (size_t i = 0; i < lines_.size(); ++i) {
        std::string_view line = trimLeadingBlanksAndTabs(lineAt(i));
        if (line.empty() || line[0] != '[') continue;
        line = trimLeadingBlanksAndTabs(line.substr(1));
        const size_t open = line.find('"');
        if (open == std::string_view::npos) continue;
        const std::string_view afterQuote = line.substr(open + 1);
        const size_t close = afterQuote.find('"');
        if (line.find("Event") != std::string_view::npos) {
            // An Event tag without its closing quote starts no game.
            if (close == std::string_view::npos) continue;
            const int lineNumber = static_cast<int>(i) + 1;
            rows_.push_back({std::to_string(rows_.size()), std::to_string(lineNumber),
                             std::string(afterQuote.substr(0, close)), lineNumber});
        } else if (close != std::string_view::npos) {
            rows_.back().details += " : ";
            rows_.back().details += afterQuote.substr(0, close);
        }
    }
}

std::string PgnFile::caption() const {
    const int count = gameCount();
    return std::to_string(count) + " game" + (count == 1 ? "" : "s") + " in " + path_;
}

std::string PgnFile::gameText(int n) const {
    if (n < 1 || n > gameCount()) return {};
    const size_t first = static_cast<size_t>(rows_[static_cast<size_t>(n)].firstLine) - 1;
    const size_t end = n < gameCount()
                           ? static_cast<size_t>(rows_[static_cast<size_t>(n) + 1].firstLine) - 1
                           : lines_.size();
    std::string text;
    for (size_t i = first; i < end; ++i) {
        text += lineAt(i);
        text += "\r\n";
    }
    return text;
}

std::string safeFileName(std::string_view text) {
    std::string name(text);
    bool leading = true;
    for (char& c : name) {
        const bool unsafe = static_cast<unsigned char>(c) < 32 || c == 127 || c == '/' ||
                            c == '\\' || c == ':' || (leading && c == '.');
        if (c != '.') leading = false;
        if (unsafe) c = '_';
    }
    return name;
}

ImportResult importGame(Session& session, const PgnFile& file, int n, bool excludeFromLibrary,
                        const ImportOptions& options, const GameHeader* startHeader) {
    const std::string text = file.gameText(n);
    // A new game from the initial position; the caller has dealt with unsaved work.
    session.tree.quietMode = true;
    session.tree.setUpStart = false;
    session.newStartNode(false);
    session.header = GameHeader{};
    session.header.iPlayed = SidePlayed::Neither;
    if (startHeader) session.header = *startHeader;
    if (n >= 1 && n <= file.gameCount())
        session.tree.fileName =
            safeFileName(std::string_view(file.rows()[static_cast<size_t>(n)].details)
                             .substr(0, kMaxGameFileNameFromDetails));
    ImportOptions fileOptions = options;
    fileOptions.detectUtf8 = false;
    ImportResult result = importGameText(session, text, fileOptions);
    session.header.excludedFromLibrary = excludeFromLibrary;
    return result;
}

std::string numberedGameFileName(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits + ".ZRK";
}

std::optional<int> parseGameNumber(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text = text.substr(start, text.find_last_not_of(' ') - start + 1);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

RangeImportReport importRange(Session& session, const PgnFile& file,
                              const RangeImportRequest& request, const GameWriter& write) {
    RangeImportReport report;
    const std::optional<int> first = parseGameNumber(request.firstGame);
    const std::optional<int> last = parseGameNumber(request.lastGame);
    if (!first || !last || *first < 1 || *last < *first || *last > file.gameCount()) {
        session.ui.message("Invalid range of Game numbers");
        return report;
    }

    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::path(request.parentDir) / request.folderName;
    if (request.folderName.empty() || !fs::create_directory(folder, error)) {
        session.ui.message("Could not create a new subdir/folder " +
                           fs::absolute(folder, error).lexically_normal().string() +
                           " : Already exists?");
        return report;
    }
    report.started = true;
    report.folder = folder.string();

    // The new files are synced to the disk together at the end, not one by one.
    struct SyncAtEnd {
        Session& session;
        const std::string& folder;
        ~SyncAtEnd() {
            session.deferSync = false;
            syncFileSystemOf(folder);
        }
    } syncAtEnd{session, report.folder};
    session.deferSync = true;
    for (int i = *first; i <= *last; ++i) {
        if (request.beforeGame) request.beforeGame(i);
        RangeGameReport game;
        game.number = i;
        // The lists are written out once, for the last game, after the loop.
        ImportOptions options;
        options.finalLists = false;
        game.import = importGame(session, file, i, request.excludeFromLibrary, options);
        session.tree.fileName = numberedGameFileName(i);
        game.path = (folder / session.tree.fileName).string();
        game.written = write(session, game.path);
        report.games.push_back(std::move(game));
        session.ui.processEvents();
    }
    session.computeLegalMoves();
    return report;
}

std::optional<GridCell> searchGameList(Ui& ui, const std::vector<PgnListRow>& rows,
                                       std::string_view text, int startRow) {
    for (size_t r = static_cast<size_t>(std::max(startRow, 0)); r < rows.size(); ++r) {
        const std::string* cells[3] = {&rows[r].number, &rows[r].line, &rows[r].details};
        for (int c = 0; c < 3; ++c)
            if (containsFolded(*cells[c], text)) return GridCell{static_cast<int>(r), c};
    }
    ui.message("Not found");
    return std::nullopt;
}

} // namespace zrk
