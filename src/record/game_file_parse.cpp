#include "record/game_file_parse.h"

#include <limits>

#include "platform/cp1252.h"
#include "platform/text_lines.h"
#include "platform/unicode_text.h"
#include "record/game_extensions.h"
#include "record/game_file.h"
#include "record/game_tree.h"

namespace zrk {

namespace {

// Damage as the parse finds it; caught by the parse functions, which keep it in the value.
struct Damaged {
    GameFileStage stage;
    std::string detail;
};

[[noreturn]] void damaged(GameFileStage stage, std::string detail = {}) {
    throw Damaged{stage, std::move(detail)};
}

void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    // A plain loop: the fields are short, and a library search per field costs more than it
    // saves.
    const char* data = line.data();
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (data[i] != kFieldSeparator) continue;
        fields.emplace_back(data + start, i - start);
        start = i + 1;
    }
    fields.emplace_back(data + start, line.size() - start);
}

// A whole field as a decimal number, with an optional leading "-".
std::optional<long> numberOf(std::string_view text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    const bool negative = text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    long value = 0; // 12 digits at most: no overflow
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The text after the n-th separator of the line (n counted from 1), or empty.
std::string_view afterSeparator(std::string_view line, int n) {
    size_t p = 0;
    for (int i = 0; i < n; ++i) {
        p = line.find(kFieldSeparator, p);
        if (p == std::string_view::npos) return {};
        ++p;
    }
    return line.substr(p);
}

// Line 1: six fields that must be there, then the comment and, after a seventh separator, the
// result and side letters. Returns the number of the six read; the fields read before a missing
// separator are kept, and the rest is read only after all six.
int readHeaderLine(std::string_view line, GameHeader& header, bool utf8) {
    std::string* const fields[] = {&header.white,
                                   &header.black,
                                   &header.tournament,
                                   &header.startDate,
                                   &header.adjudicationDate,
                                   &header.myReference};
    const size_t maxima[] = {kMaxPlayerName, kMaxPlayerName, kMaxTournament,
                             kMaxHeaderDate, kMaxHeaderDate, kMaxReference};
    size_t start = 0;
    for (int i = 0; i < 6; ++i) {
        const size_t end = line.find(kFieldSeparator, start);
        if (end == std::string_view::npos) return i;
        *fields[i] = storedText(line.substr(start, end - start), maxima[i], utf8);
        start = end + 1;
    }
    header.result = GameResult::Unknown;
    header.iPlayed = SidePlayed::Neither;
    const std::string_view rest = line.substr(start);
    const size_t seventh = rest.find(kFieldSeparator);
    // The header line holds what readers before the extension lines could; a longer comment
    // follows whole on a line of its own.
    header.comment = storedText(rest.substr(0, seventh), kMaxGameCommentField, utf8);
    if (seventh == std::string_view::npos) return 6;
    const std::string_view letters = rest.substr(seventh + 1);
    if (!letters.empty()) {
        if (letters[0] == 'W') header.result = GameResult::WhiteWin;
        if (letters[0] == 'B') header.result = GameResult::BlackWin;
        if (letters[0] == 'D') header.result = GameResult::Draw;
    }
    if (letters.size() > 1) {
        if (letters[1] == 'w') header.iPlayed = SidePlayed::White;
        if (letters[1] == 'b') header.iPlayed = SidePlayed::Black;
    }
    return 6;
}

// Line 2 and the blocks after it.
void readOptions(const std::vector<std::string_view>& lines, GameFileHead& options) {
    constexpr GameFileStage kStage = GameFileStage::Options;
    if (lines.size() < 2) damaged(kStage);
    // The count is read as a number; the rest of the line is the option letters.
    const std::string_view line2 = lines[1];
    size_t p = line2.find_first_not_of(' ');
    if (p == std::string_view::npos) damaged(kStage);
    size_t digitsEnd = p + (line2[p] == '-' ? 1 : 0);
    while (digitsEnd < line2.size() && line2[digitsEnd] >= '0' && line2[digitsEnd] <= '9')
        ++digitsEnd;
    const std::optional<long> count = numberOf(line2.substr(p, digitsEnd - p));
    if (!count || *count < 1 || *count > kMaxNodeId) damaged(kStage);
    options.count = *count;
    options.letters = std::string(line2.substr(digitsEnd));
    options.setUp = options.letters.find('#') != std::string::npos;
    options.compressed = options.letters.find('C') != std::string::npos;
    options.shortFormsValid = options.letters.find('*') != std::string::npos;
    options.daysField = options.letters.find('L') != std::string::npos;
    options.excludedFromLibrary = options.letters.find('X') != std::string::npos;
    options.extensionLines = options.letters.find(kExtensionLetter) != std::string::npos;
    // A set-up start's first move number, digits among the letters; anything else counts from 1.
    const size_t digits = options.letters.find_first_of("0123456789");
    if (options.setUp && digits != std::string::npos) {
        const size_t end = options.letters.find_first_not_of("0123456789", digits);
        const std::optional<long> number =
            numberOf(std::string_view(options.letters)
                         .substr(digits, end == std::string::npos ? end : end - digits));
        if (number && *number > 1 && *number <= std::numeric_limits<int>::max())
            options.firstMoveNumber = static_cast<int>(*number);
        // The half-move clock: "H" and digits right after the move number.
        if (end != std::string::npos && options.letters[end] == 'H') {
            const size_t clockEnd = options.letters.find_first_not_of("0123456789", end + 1);
            const std::optional<long> clock =
                numberOf(std::string_view(options.letters)
                             .substr(end + 1, clockEnd == std::string::npos ? clockEnd
                                                                            : clockEnd - end - 1));
            if (clock && *clock > 0 && *clock <= 32767)
                options.halfmoveClock = static_cast<int>(*clock);
        }
    }

    size_t next = 2;
    if (options.setUp) {
        if (lines.size() < next + 2 || lines[next].size() < 64) damaged(kStage);
        const std::string_view squares = lines[next];
        for (int i = 0; i < 64; ++i) {
            const int code = static_cast<unsigned char>(squares[static_cast<size_t>(i)]) - '0';
            if (code > BlackKing) damaged(kStage);
            options.startBoard[static_cast<size_t>(cellIndex(i / 8 + 1, i % 8 + 1))] =
                static_cast<std::uint8_t>(code < WhitePawn ? Empty : code);
        }
        if (!materialFitsAGame(options.startBoard)) damaged(kStage);
        const std::string_view side = lines[next + 1];
        if (side.empty()) damaged(kStage);
        options.whiteStarts = side[0] == 'T';
        const std::string_view flagsText = side.substr(1);
        const size_t flagsEnd = flagsText.find_last_not_of(' ');
        const std::optional<long> flags =
            numberOf(flagsText.substr(0, flagsEnd == std::string_view::npos ? 0 : flagsEnd + 1));
        if (!flags || *flags < 0 || *flags > 255) damaged(kStage);
        options.startFlags = static_cast<std::uint8_t>(*flags);
        next += 2;
    }
    if (options.compressed) {
        for (auto& row : options.dictionary.rows) {
            if (next >= lines.size()) damaged(kStage);
            std::optional<std::vector<std::string>> entries = readDictionaryLine(lines[next++]);
            if (!entries) damaged(kStage); // "Hex char?"
            row = std::move(*entries);
        }
    }
    options.firstNodeLine = next;
    if (lines.size() - next < static_cast<size_t>(options.count)) damaged(kStage);
}

// A line after the dictionary in its expanded form; a compressed line's expansion is kept in
// storage.
std::string_view expandedLine(std::string_view line, const GameFileHead& head, std::string& storage,
                              GameFileStage stage) {
    if (!head.compressed) return line;
    std::optional<std::string> expanded = expandLine(line, head.dictionary);
    if (!expanded) damaged(stage);
    storage = std::move(*expanded);
    return storage;
}

// The node lines in file order. Each id is read once: a table for every possible id is kept from
// one parse to the next and emptied again only where this parse filled it, since clearing all of
// it for every game costs more than a short game's whole reading.
void readNodeLines(ParsedGameFile& file) {
    const GameFileHead& head = file.head;
    const bool utf8 = head.utf8;
    const size_t count = static_cast<size_t>(head.count);
    thread_local std::vector<std::uint8_t> seen(static_cast<size_t>(kMaxNodeId) + 1, 0);
    struct EmptyAgain {
        std::vector<std::uint8_t>& table;
        const std::vector<ParsedNodeLine>& nodes;
        ~EmptyAgain() {
            for (const ParsedNodeLine& node : nodes) table[static_cast<size_t>(node.id)] = 0;
        }
    } emptyAgain{seen, file.nodes};
    file.nodes.reserve(count);
    std::vector<std::string_view> fields;
    for (size_t l = 0; l < count; ++l) {
        const std::string_view line = expandedLine(
            file.lines[head.firstNodeLine + l], head,
            head.compressed ? file.expanded[l] : file.expanded.back(), GameFileStage::NodeLines);
        splitFields(line, fields);
        const std::optional<long> id = numberOf(fields[0]);
        if (!id || *id < 1 || *id > kMaxNodeId || seen[static_cast<size_t>(*id)]) {
            damaged(GameFileStage::NodeLines,
                    "Node " + storedText(fields[0], fields[0].size(), utf8));
        }
        seen[static_cast<size_t>(*id)] = 1;
        ParsedNodeLine& node = file.nodes.emplace_back();
        node.id = static_cast<NodeId>(*id);
        if (fields.size() < 5 || fields[4].empty() || (fields[4][0] != 'T' && fields[4][0] != 'F'))
            damaged(GameFileStage::NodeLines);
        node.isGame = fields[4][0] == 'T';
        for (size_t i = 0; i < 3; ++i) {
            node.linkTexts[i] = fields[1 + i];
            node.links[i] = numberOf(fields[1 + i]);
        }
        auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
        node.received = field(5);
        node.sent = field(6);
        node.comment = field(7);
        node.longMove = field(8).substr(0, kMaxMoveText);
        node.daysTaken = -1;
        if (head.shortFormsValid && head.daysField) {
            node.shortMove = field(9).substr(0, kMaxMoveText);
            const std::optional<long> days = numberOf(field(10));
            if (!days || *days < -32768 || *days > 32767) {
                damaged(GameFileStage::NodeLines, "Elapsed");
            }
            node.daysTaken = static_cast<std::int16_t>(*days);
        } else if (head.shortFormsValid) {
            node.shortMove = afterSeparator(line, 9).substr(0, kMaxMoveText);
        } else {
            node.shortMove = "#"; // worked out from the position once the game is built
        }
    }
}

} // namespace

std::string storedText(std::string_view field, size_t maximum, bool utf8) {
    if (!utf8) {
        field = field.substr(0, maximum);
        for (char c : field)
            if (static_cast<unsigned char>(c) >= 0x80) return cp1252ToUtf8(field);
        return std::string(field);
    }
    // A damaged UTF-8 file loses no byte: a stray one is read as Windows-1252.
    if (!isValidUtf8(field)) return cutToCharacters(asUtf8(field), maximum);
    return cutToCharacters(field, maximum);
}

bool textIsUtf8(std::string_view line2) {
    const size_t count = line2.find_first_not_of(' ');
    if (count == std::string_view::npos) return false;
    const size_t letters = line2.find_first_not_of("-0123456789", count);
    return letters != std::string_view::npos &&
           line2.find(kUtf8Letter, letters) != std::string_view::npos;
}

bool readGameHeader(std::string_view line, GameHeader& header, bool utf8) {
    return readHeaderLine(line, header, utf8) == 6;
}

void parseGameFileHead(std::string_view bytes, ParsedGameFile& file) {
    file.head = GameFileHead{};
    file.nodes.clear();
    file.extensionLines.clear();
    file.damage = GameFileDamage{};
    file.expanded.clear();
    file.lines = splitLines(bytes);
    GameFileHead& head = file.head;
    try {
        if (file.lines.empty()) damaged(GameFileStage::Lines);
        head.utf8 = file.lines.size() > 1 && textIsUtf8(file.lines[1]);
        head.headerFields = readHeaderLine(file.lines[0], head.header, head.utf8);
        if (head.headerFields < 6) damaged(GameFileStage::HeaderLine);
        readOptions(file.lines, head);
    } catch (Damaged& damage) {
        file.damage = {damage.stage, std::move(damage.detail)};
    }
}

void parseGameFileBody(ParsedGameFile& file) {
    if (file.damage.stage != GameFileStage::None) return;
    const GameFileHead& head = file.head;
    const size_t count = static_cast<size_t>(head.count);
    const size_t first = head.firstNodeLine + count;
    const size_t extensions = head.extensionLines ? file.lines.size() - first : 0;
    // Room for every expansion at once, so the views into them stay where they are; one more
    // for a file that is not compressed, whose lines need none.
    file.expanded.resize(head.compressed ? count + extensions : 1);
    try {
        readNodeLines(file);
        file.extensionLines.reserve(extensions);
        for (size_t l = 0; l < extensions; ++l)
            file.extensionLines.push_back(
                expandedLine(file.lines[first + l], head,
                             head.compressed ? file.expanded[count + l] : file.expanded.back(),
                             GameFileStage::Extensions));
    } catch (Damaged& damage) {
        file.damage = {damage.stage, std::move(damage.detail)};
    }
}

ParsedGameFile parseGameFile(std::string_view bytes) {
    ParsedGameFile file;
    parseGameFileHead(bytes, file);
    parseGameFileBody(file);
    return file;
}

} // namespace zrk
