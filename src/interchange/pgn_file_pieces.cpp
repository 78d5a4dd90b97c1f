#include "interchange/pgn_file_pieces.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <thread>

namespace zrk {

namespace {

constexpr std::string_view kEventStart = "\n[Event \"";
// How far past a proposed cut the next Event line is looked for.
constexpr size_t kCutWindow = 1 << 20;

// Whether the line is an Event tag the scanner reads as such whatever came before it: the tag
// alone, its value without quotes or backslashes, nothing after it but blanks, and no control
// characters (a line with those holds no tag).
bool isPlainEventLine(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.starts_with(kEventStart.substr(1))) return false;
    size_t i = kEventStart.size() - 1;
    while (i < line.size() && line[i] != '"' && line[i] != '\\' &&
           static_cast<unsigned char>(line[i]) >= ' ')
        ++i;
    if (i + 1 >= line.size() || line[i] != '"' || line[i + 1] != ']') return false;
    for (i += 2; i < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '\t') return false;
    return true;
}

// The start of the first plain Event line at or after from, or nothing within the window.
std::optional<std::uint64_t> cutAfter(std::ifstream& in, std::uint64_t from) {
    std::string window(kCutWindow, '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(from - 1)); // the line end before the line
    in.read(window.data(), static_cast<std::streamsize>(window.size()));
    window.resize(static_cast<size_t>(in.gcount()));
    const std::string_view text(window);
    for (size_t at = text.find(kEventStart); at != std::string_view::npos;
         at = text.find(kEventStart, at + 1)) {
        const size_t end = text.find('\n', at + 1);
        if (end == std::string_view::npos) return std::nullopt;
        if (isPlainEventLine(text.substr(at + 1, end - at - 1))) return from + at;
    }
    return std::nullopt;
}

struct Piece {
    std::uint64_t start = 0;
    std::uint64_t end = 0; // where the next piece starts, or the file's end
    std::vector<PgnListRow> rows;
    std::string headingDetails;
    int games = 0;
    int lines = 0;
    bool stands = false; // read to its end, and the cut after it stands
};

void scanPiece(const std::string& path, Piece& piece, bool last) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(piece.start));
    PgnLineReader reader(in, 1, piece.start);
    PgnGameScanner scanner(false);
    PgnLine line;
    bool cutReached = false;
    while (reader.next(line)) {
        if (!last && line.offset >= piece.end) {
            cutReached = line.offset == piece.end;
            break;
        }
        scanner.feed(line);
        piece.lines = line.number;
        for (ScannedGame& game : scanner.completed()) piece.rows.push_back(std::move(game.row));
        scanner.completed().clear();
    }
    const bool cutStands = last || (cutReached && scanner.eventStartsAGame());
    scanner.finish();
    for (ScannedGame& game : scanner.completed()) piece.rows.push_back(std::move(game.row));
    piece.headingDetails = scanner.headingDetails();
    piece.games = scanner.gamesStarted();
    piece.stands = cutStands && !reader.failed();
}

// A piece that fails (out of memory) does not stand, and the scan from the start has its say.
void scanPieceSafely(const std::string& path, Piece& piece, bool last) {
    try {
        scanPiece(path, piece, last);
    } catch (...) {
        piece.stands = false;
        std::vector<PgnListRow>().swap(piece.rows);
    }
}

std::string numberText(std::string_view number, int by) {
    int value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return std::to_string(value + by);
}

} // namespace

// The list of a large plain file, in pieces; false when it is to be scanned from the start.
bool PgnFile::scanInPieces() {
    std::error_code error;
    const std::uint64_t bytes = std::filesystem::file_size(source_, error);
    const int pieces = error ? 1 : pgnScanPieces(bytes);
    if (pieces < 2) return false;
    std::optional<PgnPiecesScan> scan = scanPgnInPieces(source_, pieces);
    if (!scan) return false;
    rows_ = std::move(scan->rows);
    rows_[0].details += scan->headingDetails;
    count_ = scan->games;
    return true;
}

int pgnScanPieces(std::uint64_t bytes) {
    constexpr std::uint64_t kMinFile = 64ull << 20, kMinPiece = 32ull << 20;
    if (bytes < kMinFile) return 1;
    const auto processors = static_cast<std::uint64_t>(std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<std::uint64_t>(
        std::min<std::uint64_t>({processors, 8, bytes / kMinPiece}), 1, 8));
}

std::optional<PgnPiecesScan> scanPgnInPieces(const std::string& path, int pieces) {
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(path, error);
    if (error || pieces < 1) return std::nullopt;
    std::vector<Piece> parts(1);
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        for (int k = 1; k < pieces; ++k) {
            const std::uint64_t proposed = std::max<std::uint64_t>(size * k / pieces, 1);
            if (proposed <= parts.back().start) continue;
            const std::optional<std::uint64_t> cut = cutAfter(in, proposed);
            if (!cut || *cut <= parts.back().start || *cut >= size) continue;
            parts.back().end = *cut;
            parts.push_back(Piece{*cut});
        }
    }
    parts.back().end = size;
    {
        std::vector<std::thread> threads;
        threads.reserve(parts.size());
        for (size_t k = 1; k < parts.size(); ++k) {
            const bool last = k + 1 == parts.size();
            try {
                threads.emplace_back(scanPieceSafely, std::cref(path), std::ref(parts[k]), last);
            } catch (const std::system_error&) { // no thread to be had: the piece is read here
                scanPieceSafely(path, parts[k], last);
            }
        }
        scanPieceSafely(path, parts[0], parts.size() == 1);
        for (std::thread& thread : threads) thread.join();
    }
    if (!std::all_of(parts.begin(), parts.end(), [](const Piece& p) { return p.stands; }))
        return std::nullopt;

    PgnPiecesScan scan;
    scan.pieces = static_cast<int>(parts.size());
    scan.headingDetails = parts[0].headingDetails;
    size_t rows = 1;
    for (const Piece& piece : parts) rows += piece.rows.size();
    scan.rows.reserve(rows);
    scan.rows.push_back(PgnListRow{"#", "Line", "  Details", 0});
    int lines = 0;
    for (Piece& piece : parts) {
        for (PgnListRow& row : piece.rows) {
            if (scan.games > 0 || lines > 0) {
                row.number = numberText(row.number, scan.games);
                row.line = numberText(row.line, lines);
                row.firstLine += lines;
            }
            scan.rows.push_back(std::move(row));
        }
        scan.games += piece.games;
        lines += piece.lines;
        std::vector<PgnListRow>().swap(piece.rows); // given back as soon as it is copied
    }
    return scan;
}

} // namespace zrk
