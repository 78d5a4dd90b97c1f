/*
 * Turns a PGN path, or text in memory, into rows of games and reads single games back by the
 * places kept in those rows. probe() first settles where the text comes from: text_, the file
 * named by source_, or a decompressing stream. readLines() then draws lines from there, and scan,
 * listRows and forEachGame feed them to a PgnGameScanner. Row 0 is the heading, so game n is found
 * at rows_[n].
 */
#include "interchange/pgn_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/text_lines.h"

namespace zrk {

// Runs before any reading and leaves either failure_ or the way to the text: inMemory_, spool_ or
// decompress_. With none of them set, source_ is the path itself and is read as it stands.
void PgnFile::probe(Access access) {
    source_ = path_;
    if (!isStandardInput(path_)) {
        namespace fs = std::filesystem;
        // With an error_code a failed lookup shows in the status and throws nothing.
        std::error_code error;
        const fs::file_status status = fs::status(path_, error);
        if (!fs::exists(status)) {
            failure_ = Failure::Missing;
            return;
        }
        if (fs::is_directory(status)) {
            failure_ = Failure::Directory;
            return;
        }
        // A device or a pipe has no end to read to (/dev/zero would fill the memory).
        if (!fs::is_regular_file(status)) {
            failure_ = Failure::Unreadable;
            return;
        }
        std::ifstream in(path_, std::ios::binary);
        if (!in) {
            failure_ = Failure::Unreadable;
            return;
        }
        char start[6] = {};
        in.read(start, sizeof start);
        // A file shorter than six bytes sets the fail and end bits but not bad(), so it is no
        // error; gcount() then limits the view to the bytes that were read.
        if (in.bad()) {
            failure_ = Failure::Unreadable;
            return;
        }
        const std::string_view first(start, static_cast<size_t>(in.gcount()));
        if (compressionOf(first) == PgnCompression::None) {
            // A name that promises compressed data over data that is none is a damaged file.
            if (compressionNamedBy(path_) != PgnCompression::None) {
                failure_ = Failure::Damaged;
                return;
            }
            const PgnEncoding encoding = pgnEncodingOf(first.substr(0, 2));
            if (encoding == PgnEncoding::Bytes) return;
            // UTF-16 files are converted whole; they are rare and small.
            std::string bytes;
            if (!readWholeFile(path_, bytes)) {
                failure_ = Failure::Unreadable;
                return;
            }
            // From here on the places in the rows count bytes of the converted text, not of the
            // file.
            inMemory_ = true;
            text_ = utf16ToUtf8(bytes, encoding == PgnEncoding::Utf16BigEndian);
            return;
        }
    }
    // Standard input, or a compressed file: read through the decompressing stream.
    auto stream = std::make_shared<DecompressingStream>(path_);
    if (!*stream) {
        failure_ = Failure::Damaged;
        return;
    }
    const PgnEncoding encoding = pgnEncodingOf(stream->peek(2));
    if (stream->damaged()) {
        failure_ = Failure::Damaged;
        return;
    }
    if (encoding != PgnEncoding::Bytes) {
        const std::string bytes{std::istreambuf_iterator<char>(*stream),
                                std::istreambuf_iterator<char>()};
        if (stream->damaged()) {
            failure_ = Failure::Damaged;
            return;
        }
        inMemory_ = true;
        text_ = utf16ToUtf8(bytes, encoding == PgnEncoding::Utf16BigEndian);
        return;
    }
    // A compressed file opened FromStart is not copied, because openStream can decompress it
    // again; standard input opened FromStart is, and with Once neither is. Anywhere needs seeking,
    // which the decompressing stream cannot do.
    if (access == Access::Anywhere || (access == Access::FromStart && isStandardInput(path_))) {
        auto spool = std::make_shared<SpooledFile>(*stream);
        if (stream->damaged()) {
            failure_ = Failure::Damaged;
            return;
        }
        if (!spool->ok()) {
            failure_ = Failure::Unreadable;
            return;
        }
        // The path is taken before the move leaves spool empty. decompress_ stays false, so the
        // copy is read as a plain file that can seek, and spool_ keeps it owned for as long as
        // source_ names it.
        source_ = spool->path();
        spool_ = std::move(spool);
        return;
    }
    decompress_ = true;
    opened_ = std::move(stream);
}

PgnFile PgnFile::open(const std::string& path, Ui& ui, bool keepRows) {
    PgnFile file;
    file.path_ = path;
    // Rows are only useful if a game can be reached by its offset, so keeping them asks for
    // Anywhere.
    file.probe(keepRows ? Access::Anywhere : Access::FromStart);
    if (file.failure_ == Failure::None) file.scan(keepRows);
    file.sayIfUnread(ui);
    return file;
}

PgnFile PgnFile::openUncounted(const std::string& path, Ui& ui) {
    PgnFile file;
    file.path_ = path;
    file.probe(Access::FromStart);
    // Only a plain file skips the scan. UTF-16 text, a compressed file and spooled standard input
    // go through scan(false) below and come back counted.
    if (file.failure_ == Failure::None && !file.inMemory_ && !file.decompress_ && !file.spool_) {
        // A file read as it stands can fail later only as any read can.
        file.rows_.assign(1, PgnListRow{"#", "Line", "  Details", 0});
        file.counted_ = false;
        return file;
    }
    if (file.failure_ == Failure::None) file.scan(false);
    file.sayIfUnread(ui);
    return file;
}

void PgnFile::sayIfUnread(Ui& ui) {
    if (failure_ == Failure::None) return;
    // A scan that failed midway may have left rows and a count; both are dropped so that no
    // partial list is taken for the whole file.
    rows_.assign(1, PgnListRow{"#", "Line", "  Details", 0});
    count_ = 0;
    ui.message("Cannot read it");
}

// Rows are handed out while the file is still being read, so a caller may have received some
// before Damaged or Unreadable comes back, and has to look at the result after the last row.
PgnFile::Failure PgnFile::listRows(const std::string& path,
                                   const std::function<void(const PgnListRow& row)>& visit) {
    PgnFile file;
    file.path_ = path;
    file.probe(Access::Once);
    if (file.failure_ != Failure::None) return file.failure_;
    PgnGameScanner scanner(false);
    bool headingShown = false;
    auto heading = [&] {
        const std::string& details = scanner.headingDetails();
        return PgnListRow{"#", "Line",
                          "  Details" + (hasHighByte(details) ? pgnTextAsUtf8(details) : details),
                          0};
    };
    auto take = [&] {
        for (const ScannedGame& game : scanner.completed()) {
            if (!headingShown) {
                // The heading is whole once the first game has started.
                visit(heading());
                headingShown = true;
            }
            visit(game.row);
        }
        // completed() gathers games until it is emptied; without this the same rows would be
        // visited again after the next line.
        scanner.completed().clear();
    };
    const Failure read = file.readLines(1, 0, [&](const PgnLine& line) {
        scanner.feed(line);
        take();
        return true;
    });
    scanner.finish();
    // A text without games still gets its heading row. If finish() has just completed the first
    // game, take() shows the heading itself, so it never appears twice.
    if (!headingShown && scanner.completed().empty()) visit(heading());
    take();
    return read;
}

PgnFile PgnFile::fromText(std::string_view bytes, std::string path) {
    PgnFile file;
    file.path_ = std::move(path);
    // Set before the scan so that readLines takes text_; path only names the text and is never
    // opened.
    file.inMemory_ = true;
    const PgnEncoding encoding = pgnEncodingOf(bytes);
    file.text_ = encoding == PgnEncoding::Bytes
                     ? std::string(bytes)
                     : utf16ToUtf8(bytes, encoding == PgnEncoding::Utf16BigEndian);
    file.scan(true);
    return file;
}

// Gives a stream at the start of the text, or null when the text is in memory or cannot be opened
// again, so callers test the result.
std::shared_ptr<std::istream> PgnFile::openStream() const {
    if (inMemory_) return nullptr;
    // The probe's stream is given away once. A second call finds opened_ empty and opens source_
    // anew instead of going on in a stream already read.
    if (opened_) return std::exchange(opened_, nullptr);
    if (decompress_) {
        // Standard input has been read already.
        if (isStandardInput(source_)) return nullptr;
        auto in = std::make_shared<DecompressingStream>(source_);
        if (!*in) return nullptr;
        return in;
    }
    auto in = std::make_shared<std::ifstream>(source_, std::ios::binary);
    if (!*in) return nullptr;
    return in;
}

// Calls visit(line) for each line from the given place on, as long as it returns true.
template <typename Visit>
PgnFile::Failure PgnFile::readLines(int firstNumber, std::uint64_t offset, Visit&& visit) const {
    // firstNumber and offset have to describe the same line start, as row.firstLine and row.offset
    // do; the reader takes both as given. Stopping early through visit is not a failure.
    PgnLine line;
    if (inMemory_) {
        PgnLineReader reader(std::string_view(text_), firstNumber, offset);
        while (reader.next(line))
            if (!visit(line)) break;
        return Failure::None;
    }
    const std::shared_ptr<std::istream> in = openStream();
    if (!in) return Failure::Unreadable;
    // A decompressed text is only ever read from its start, and cannot seek.
    if (offset != 0) in->seekg(static_cast<std::streamoff>(offset));
    PgnLineReader reader(*in, firstNumber, offset);
    while (reader.next(line))
        if (!visit(line)) break;
    // Damage is asked for first, so a stream that reports both kinds of failure counts as Damaged
    // rather than Unreadable.
    if (const auto* decompressed = dynamic_cast<const DecompressingStream*>(in.get()))
        if (decompressed->damaged()) return Failure::Damaged;
    return reader.failed() ? Failure::Unreadable : Failure::None;
}

void PgnFile::scan(bool keepRows) {
    // Scanning in pieces is tried only on a source that can be opened at any place, the plain file
    // or the spooled copy. When it returns false, everything is read here from the first line.
    if (keepRows && !inMemory_ && !decompress_ && !opened_ && scanInPieces()) return;
    rows_.assign(1, PgnListRow{"#", "Line", "  Details", 0});
    PgnGameScanner scanner(false);
    auto take = [&] {
        if (keepRows)
            for (ScannedGame& game : scanner.completed()) rows_.push_back(std::move(game.row));
        // Also emptied when the rows are not kept, so a mere count does not gather every game in
        // memory.
        scanner.completed().clear();
    };
    const Failure read = readLines(1, 0, [&](const PgnLine& line) {
        scanner.feed(line);
        take();
        return true;
    });
    // The last game has no following game to complete it; finish() does that, and the second
    // take() collects its row.
    scanner.finish();
    take();
    if (read != Failure::None) failure_ = read;
    rows_[0].details += scanner.headingDetails();
    count_ = scanner.gamesStarted();
}

std::string PgnFile::rawGameText(int n) const {
    // Row 0 is the heading and no game. After a scan without keepRows it is the only row, so each
    // number gives an empty text.
    if (n < 1 || n >= static_cast<int>(rows_.size())) return {};
    const std::uint64_t start = rows_[static_cast<size_t>(n)].start;
    const bool last = static_cast<size_t>(n) + 1 >= rows_.size();
    if (inMemory_) {
        const std::uint64_t end = last ? text_.size() : rows_[static_cast<size_t>(n) + 1].start;
        return text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    }
    const std::shared_ptr<std::istream> in = openStream();
    if (!in) return {};
    std::uint64_t end = 0;
    // The last game has no next row to end it, so the file's size serves. With starts at 0 and 700
    // in a file of 1000 bytes, game 1 is bytes 0 to 699 and game 2 bytes 700 to 999.
    if (last) {
        in->seekg(0, std::ios::end);
        end = static_cast<std::uint64_t>(in->tellg());
    } else {
        end = rows_[static_cast<size_t>(n) + 1].start;
    }
    // The values are unsigned: if the file has become shorter than start, the plain difference
    // would wrap to a huge size. The resize after reading likewise cuts the text to what was
    // really there.
    std::string text(static_cast<size_t>(end > start ? end - start : 0), '\0');
    in->seekg(static_cast<std::streamoff>(start));
    in->read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in->gcount()));
    return text;
}

bool PgnFile::forEachGame(const std::function<bool(const ScannedGame& game)>& visit) const {
    PgnGameScanner scanner(true);
    bool going = true;
    auto take = [&] {
        for (const ScannedGame& game : scanner.completed())
            if (going && !visit(game)) going = false;
        scanner.completed().clear();
        return going;
    };
    const Failure read = readLines(1, 0, [&](const PgnLine& line) {
        scanner.feed(line);
        return take();
    });
    // After a stop by the caller the unfinished game is neither completed nor visited.
    if (going) {
        scanner.finish();
        take();
    }
    return read == Failure::None;
}

std::string PgnFile::caption() const {
    const int count = gameCount();
    return std::to_string(count) + " game" + (count == 1 ? "" : "s") + " in " + path_;
}

std::string PgnFile::gameText(int n) const {
    if (n < 1 || n >= static_cast<int>(rows_.size())) return {};
    const PgnListRow& row = rows_[static_cast<size_t>(n)];
    const PgnListRow* next =
        static_cast<size_t>(n) + 1 < rows_.size() ? &rows_[static_cast<size_t>(n) + 1] : nullptr;
    std::string text;
    readLines(row.firstLine, row.offset, [&](const PgnLine& line) {
        const std::string_view whole = line.text;
        // Lines starting with "%" are left out of the text, but still end the reading once the
        // next game's first line is reached.
        if (!whole.empty() && whole[0] == '%') return !next || line.number < next->firstLine;
        const size_t from = line.number == row.firstLine ? static_cast<size_t>(row.firstColumn) : 0;
        // Two games can share a line. If game 1 starts at column 0 and game 2 at column 40 of the
        // same line, game 1 is columns 0 to 39, without a CR LF; if the next game starts at column
        // 0, nothing of its line is taken.
        if (next && line.number == next->firstLine) {
            const auto to = static_cast<size_t>(next->firstColumn);
            if (to > from) text.append(whole.substr(from, to - from));
            return false;
        }
        // substr throws when the start lies beyond the end, hence the min.
        text.append(whole.substr(std::min(from, whole.size())));
        text += "\r\n";
        return true;
    });
    return text;
}

std::string safeFileName(std::string_view text) {
    std::string name(text);
    bool leading = true;
    for (char& c : name) {
        const bool unsafe = static_cast<unsigned char>(c) < 32 || c == 127 || c == '/' ||
                            c == '\\' || c == ':' || (leading && c == '.');
        // Tested before c is replaced, so a dot turned into "_" still counts as leading: "../x"
        // becomes "___x", while the dot in "a.pgn" stays.
        if (c != '.') leading = false;
        if (unsafe) c = '_';
    }
    return name;
}

} // namespace zrk
