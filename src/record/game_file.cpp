#include "record/game_file.h"

#include "platform/text_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/fatal_error.h"
#include "platform/unicode_text.h"
#include "record/game_extensions.h"
#include "record/library.h"
#include "record/line_expansion.h"
#include "record/node_annotations.h"

namespace zrk {

namespace fs = std::filesystem;

namespace {

// --- writing ---

// The writer reserves the whole text at once and writes each line through a plain pointer into
// room made for the line's longest form, cutting it to what was written; no byte is appended
// one at a time.

// Room for up to size more bytes at the end of text; finishWrite cuts text back to end.
char* beginWrite(std::string& text, size_t size) {
    const size_t used = text.size();
    text.resize(used + size);
    return text.data() + used;
}

void finishWrite(std::string& text, const char* end) {
    text.resize(static_cast<size_t>(end - text.data()));
}

// Stored text: no separators or line ends inside, trailing blanks removed, and a field of blanks
// only keeps one blank. Writes at most text.size() bytes.
char* writeField(char* out, std::string_view text) {
    const char* const from = text.data();
    const size_t size = text.size();
    if (size == 0) return out; // most dates and comments
    // Copied as it is while looking for control characters, which stored texts hardly ever
    // hold; the rare field that does is mended in place.
    unsigned char lowest = 0xFF;
    for (size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(from[i]);
        out[i] = static_cast<char>(c);
        lowest = c < lowest ? c : lowest;
    }
    if (lowest < ' ')
        for (size_t i = 0; i < size; ++i)
            if (out[i] == kFieldSeparator || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    char* end = out + size;
    while (end > out && end[-1] == ' ') --end;
    // A field of blanks only keeps one blank.
    return end == out && size != 0 ? out + 1 : end;
}

bool isAscii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// The two digits of every number below 100.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

char* writeTwoDigits(char* out, unsigned value) {
    std::memcpy(out, &kDigitPairs[2 * value], 2);
    return out + 2;
}

// The longest text of a signed 16-bit value ("-32768"), and of any long.
constexpr size_t kMaxShortNumberText = 6;
constexpr size_t kMaxNumberText = 20;

// A decimal number with a leading "-" when negative. Nearly every number in a game file is an id,
// a link or a day count of a few digits, which are written without a division loop.
char* writeNumber(char* out, long value) {
    unsigned long rest = static_cast<unsigned long>(value);
    if (value < 0) {
        *out++ = '-';
        rest = 0UL - rest;
    }
    if (rest < 100000) {
        auto v = static_cast<unsigned>(rest);
        if (v < 10) {
            *out++ = static_cast<char>('0' + v);
            return out;
        }
        if (v < 100) return writeTwoDigits(out, v);
        if (v < 1000) {
            *out++ = static_cast<char>('0' + v / 100);
            return writeTwoDigits(out, v % 100);
        }
        if (v >= 10000) {
            *out++ = static_cast<char>('0' + v / 10000);
            v %= 10000;
        }
        out = writeTwoDigits(out, v / 100);
        return writeTwoDigits(out, v % 100);
    }
    char digits[kMaxNumberText];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const auto length = static_cast<size_t>(digits + sizeof digits - first);
    std::memcpy(out, first, length);
    return out + length;
}

// Ids and links are stored as signed 16-bit values.
char* writeId(char* out, const GameNode* node) {
    return writeNumber(out, node ? static_cast<std::int16_t>(node->id) : 0);
}

char* writeLineEnd(char* out) {
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// The file name with its extension (from the last dot after the last separator) replaced.
std::string withExtension(const std::string& path, const std::string& extension) {
    const size_t separator = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void removeFile(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// --- reading ---

// A corrupt file, as the reader finds it; caught by restoreGame's one handler. detail is the
// box some damage is named in ("Node 7", "Missing ID : 9", "Elapsed"); the handler shows it
// before its general message, once the progress is put away.
struct CorruptFile : std::runtime_error {
    explicit CorruptFile(const std::string& text, std::string detail = {})
        : std::runtime_error(text), detail(std::move(detail)) {}
    std::string detail;
};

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

// The whole content of a file, read in one piece; anything but a regular file is refused.
bool readGameFile(const std::string& path, std::string& bytes) {
    return readWholeFile(path, bytes);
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

std::string cut(std::string_view text, size_t maximum) {
    return std::string(text.substr(0, maximum));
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
// result and side letters. The fields read before a missing separator are kept.
void readHeaderLine(std::string_view line, GameHeader& header, bool utf8) {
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
        if (end == std::string_view::npos) throw CorruptFile("Corrupt file - missing separator");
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
    if (seventh == std::string_view::npos) return;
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
}

// What line 2 and the blocks after it say, before anything of the old game is replaced.
struct FileOptions {
    long count = 0;
    std::string letters;
    bool setUp = false;
    bool compressed = false;
    Board startBoard = emptyBoard();
    bool whiteStarts = true;
    int firstMoveNumber = 1;
    int halfmoveClock = 0;
    std::uint8_t startFlags = 0;
    CompressionDictionary dictionary;
    size_t firstNodeLine = 0;
};

FileOptions readOptions(const std::vector<std::string_view>& lines) {
    FileOptions options;
    if (lines.size() < 2) throw CorruptFile("Corrupt file");
    // The count is read as a number; the rest of the line is the option letters.
    const std::string_view line2 = lines[1];
    size_t p = line2.find_first_not_of(' ');
    if (p == std::string_view::npos) throw CorruptFile("Corrupt file");
    size_t digitsEnd = p + (line2[p] == '-' ? 1 : 0);
    while (digitsEnd < line2.size() && line2[digitsEnd] >= '0' && line2[digitsEnd] <= '9')
        ++digitsEnd;
    const std::optional<long> count = numberOf(line2.substr(p, digitsEnd - p));
    if (!count || *count < 1 || *count > kMaxNodeId) throw CorruptFile("Corrupt file");
    options.count = *count;
    options.letters = std::string(line2.substr(digitsEnd));
    options.setUp = options.letters.find('#') != std::string::npos;
    options.compressed = options.letters.find('C') != std::string::npos;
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
        if (lines.size() < next + 2 || lines[next].size() < 64) throw CorruptFile("Corrupt file");
        const std::string_view squares = lines[next];
        for (int i = 0; i < 64; ++i) {
            const int code = static_cast<unsigned char>(squares[static_cast<size_t>(i)]) - '0';
            if (code > BlackKing) throw CorruptFile("Corrupt file");
            options.startBoard[static_cast<size_t>(cellIndex(i / 8 + 1, i % 8 + 1))] =
                static_cast<std::uint8_t>(code < WhitePawn ? Empty : code);
        }
        if (!materialFitsAGame(options.startBoard)) throw CorruptFile("Corrupt file");
        const std::string_view side = lines[next + 1];
        if (side.empty()) throw CorruptFile("Corrupt file");
        options.whiteStarts = side[0] == 'T';
        const std::string_view flagsText = side.substr(1);
        const size_t flagsEnd = flagsText.find_last_not_of(' ');
        const std::optional<long> flags =
            numberOf(flagsText.substr(0, flagsEnd == std::string_view::npos ? 0 : flagsEnd + 1));
        if (!flags || *flags < 0 || *flags > 255) throw CorruptFile("Corrupt file");
        options.startFlags = static_cast<std::uint8_t>(*flags);
        next += 2;
    }
    if (options.compressed) {
        for (auto& row : options.dictionary.rows) {
            if (next >= lines.size()) throw CorruptFile("Corrupt file");
            std::optional<std::vector<std::string>> entries = readDictionaryLine(lines[next++]);
            if (!entries) throw CorruptFile("Hex char?");
            row = std::move(*entries);
        }
    }
    options.firstNodeLine = next;
    if (lines.size() - next < static_cast<size_t>(options.count)) throw CorruptFile("Corrupt file");
    return options;
}

// A node line in its expanded form; a compressed line's expansion is kept in storage.
std::string_view nodeLine(std::string_view line, const FileOptions& options, std::string& storage) {
    if (!options.compressed) return line;
    std::optional<std::string> expanded = expandLine(line, options.dictionary);
    if (!expanded) throw CorruptFile("Corrupt file");
    storage = std::move(*expanded);
    return storage;
}

// Every node but the start node sits exactly once in the ring of its parent's children, and
// every ring closes: anything else is a damaged file.
void checkStructure(GameNode* start, size_t nodeCount) {
    if (start->parent || start->nextSibling) throw CorruptFile("Corrupt file");
    size_t reached = 1;
    std::vector<GameNode*> pending{start};
    std::vector<const GameNode*> seen{start};
    while (!pending.empty()) {
        GameNode* node = pending.back();
        pending.pop_back();
        GameNode* first = node->firstChild;
        if (!first) continue;
        GameNode* child = first;
        do {
            if (child->parent != node || !child->nextSibling || child->docRow == -2 ||
                ++reached > nodeCount)
                throw CorruptFile("Corrupt file");
            child->docRow = -2; // visited; reset below
            pending.push_back(child);
            child = child->nextSibling;
        } while (child != first);
    }
    if (reached != nodeCount) throw CorruptFile("Corrupt file");
    GameTree::walkSubtree(start, [](GameNode* node, int) { node->docRow = 0; });
}

std::string_view withoutCheckSign(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.size() >= 2 && text.substr(text.size() - 2) == " +") text.remove_suffix(2);
    return text;
}

// Replays every stored move against the legal moves of its parent's position: a move the rules
// would refuse (from an empty square, a castling without its rook, no king, an unknown promotion)
// or a move stored twice below one node makes the file corrupt. Leaves startFlags of every node
// as play sets it. With a ply limit only the moves of the first plies are tried (the positions
// the library indexes), each against the legal moves to its own target square, and the nodes
// below them keep the startFlags they were read with.
void checkMoves(GameNode* start, const Position& startPosition, int plyLimit) {
    struct Pending {
        GameNode* node;
        Position position;
        int ply;
    };
    std::vector<Pending> pending{{start, startPosition, 0}};
    GeneratedMove moves[kMaxMoves];
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        GameNode* first = item.node->firstChild;
        // The start position is tried even without moves: a set-up without its kings is refused.
        if (!first && item.node != start) continue;
        const bool limited = plyLimit >= 0;
        if (limited && item.ply >= plyLimit) {
            if (item.node == start) generateLegalMoves(item.position, moves, false);
            continue;
        }
        // With a limit, the whole list only at the start; below it, the moves to each target.
        const bool wholeList = !limited || item.node == start;
        int count = wholeList ? generateLegalMoves(item.position, moves, false) : 0;
        if (!first) continue;
        const KingSafety safety = wholeList ? KingSafety{} : kingSafety(item.position);
        bool used[kMaxMoves] = {};
        Move played[kMaxMoves];
        int playedCount = 0;
        GameNode* child = first;
        char entry[2 + kMaxMoveText] = {'*', ' '};
        do {
            const size_t length = child->longMove.copy(entry + 2, kMaxMoveText);
            const Move move = parseMoveEntry(std::string_view(entry, 2 + length), item.position);
            if (!wholeList) {
                const bool castling = move.kind == CastleKingSide || move.kind == CastleQueenSide;
                if (!castling &&
                    (move.toFile < 1 || move.toFile > 8 || move.toRank < 1 || move.toRank > 8))
                    throw CorruptFile("Corrupt file");
                count = castling ? generateLegalMoves(item.position, moves, false)
                                 : generateLegalMovesTo(item.position,
                                                        cellIndex(move.toFile, move.toRank), moves,
                                                        0, &safety);
                // The same move twice below one node, found through the moves already played.
                for (int i = 0; i < playedCount; ++i)
                    if (played[i] == move) throw CorruptFile("Corrupt file");
                if (playedCount < kMaxMoves) played[playedCount++] = move;
            }
            int found = -1;
            for (int i = 0; i < count && found < 0; ++i)
                if (moves[i].toMove() == move) found = i;
            if (found < 0 || used[found] ||
                withoutCheckSign(longMoveText(moves[found], item.position.board)) !=
                    withoutCheckSign(child->longMove))
                throw CorruptFile("Corrupt file");
            if (wholeList) used[found] = true;
            Position next = item.position;
            makeMove(next, move, item.node->id);
            child->startFlags = static_cast<std::uint8_t>(next.castlingLost & 0xFF);
            pending.push_back({child, next, item.ply + 1});
            child = child->nextSibling;
        } while (child != first);
    }
}

// Files written before the short forms were stored: derive every short form from its position,
// parents first, and save the game at once in the current layout (unless saveConvertedGames is
// off).
void convertOldFormat(Session& session, bool interactive) {
    GameTree& tree = session.tree;
    if (interactive) session.ui().progressBegin("Pre 1.3 format change", 100);
    Session::ModeScope quiet(session, {.quiet = true});

    session.resetPosition();
    GameNode* previous = nullptr;
    int done = 0;
    const int total = std::max<int>(1, tree.lastId);
    GameTree::walkParentsFirst(tree.startNode, [&](GameNode* node) {
        if (node != tree.startNode) {
            if (previous != node->parent) session.goToNode(node->parent, false);
            tree.currentNode = node->parent;
            session.computeLegalMoves();
            node->shortMove = cut(session.shortFormOf(node->longMove), kMaxMoveText);
            if (++done % 10 == 0) {
                if (interactive) session.ui().progressStep(done * 100 / total);
                session.ui().processEvents();
            }
            const Move move = parseMoveEntry("* " + node->longMove, session.position());
            session.playOnBoard(move, node->parent->id);
            node->startFlags = static_cast<std::uint8_t>(session.position().castlingLost & 0xFF);
            tree.currentNode = node;
        }
        previous = node;
    });
    tree.shortFormsValid = true;
    if (!session.savesConvertedGames()) return;
    if (session.canSaveCurrent())
        session.saveCurrent();
    else
        saveGame(session, tree.fileName);
}

// The reading itself; throws CorruptFile (or FatalError from the rules) on a damaged file.
// replaced is set once the old tree has given way to the new start node.
void readGame(Session& session, bool interactive, const std::string& bytes,
              std::vector<GameNode*>& allocated, bool& replaced, int plyLimit) {
    GameTree& tree = session.tree;
    Ui& ui = session.ui();
    const std::vector<std::string_view> lines = splitLines(bytes);
    if (lines.empty()) throw CorruptFile("Corrupt file");
    refreshCaption(session);
    const bool utf8 = lines.size() > 1 && textIsUtf8(lines[1]);
    readHeaderLine(lines[0], session.header, utf8);
    session.header.tags.clear();
    const FileOptions options = readOptions(lines);

    // From here on the old game is gone.
    replaced = true;
    tree.setUpStart = options.setUp;
    tree.startBoard = options.startBoard;
    tree.whiteStarts = options.whiteStarts;
    tree.startEnPassantFile = 0;
    tree.firstMoveNumber = options.firstMoveNumber;
    tree.startHalfmoveClock = options.halfmoveClock;
    tree.shortFormsValid = false;
    session.startNewTree(false);
    tree.startNode->startFlags = options.setUp ? options.startFlags : 0;
    session.setInternational(false);
    session.header.excludedFromLibrary = false;
    bool daysField = false;
    for (char c : options.letters) {
        switch (c) {
        case '#':
            tree.setUpStart = true;
            break;
        case '*':
            tree.shortFormsValid = true;
            break;
        case 'L':
            daysField = true;
            break;
        case 'X':
            session.header.excludedFromLibrary = true;
            break;
        default:
            applyDisplayLetter(c, session);
            break;
        }
    }
    session.resetPosition();
    if (session.quiet() && session.header.excludedFromLibrary) return;

    // First pass: the nodes and their texts.
    const size_t count = static_cast<size_t>(options.count);
    // A table for every possible id, kept from one read to the next and emptied again only
    // where this read filled it: clearing all of it for every game costs more than a short
    // game's whole reading.
    thread_local std::vector<GameNode*> byId(static_cast<size_t>(kMaxNodeId) + 1, nullptr);
    struct EmptyAgain {
        std::vector<GameNode*>& table;
        std::vector<size_t> filled;
        ~EmptyAgain() {
            for (size_t id : filled) table[id] = nullptr;
        }
    } emptyAgain{byId, {}};
    emptyAgain.filled.reserve(count);
    // The three link fields of every line, kept for the second pass.
    struct Links {
        GameNode* node;
        std::string_view text[3];
        std::optional<long> id[3];
    };
    std::vector<Links> links(count);
    std::vector<std::string> expanded(options.compressed ? count : 0);
    std::vector<std::string_view> fields;
    std::string unused;
    tree.lastId = 0;
    for (size_t l = 0; l < count; ++l) {
        const std::string_view line = nodeLine(lines[options.firstNodeLine + l], options,
                                               options.compressed ? expanded[l] : unused);
        splitFields(line, fields);
        const std::optional<long> id = numberOf(fields[0]);
        if (!id || *id < 1 || *id > kMaxNodeId || byId[static_cast<size_t>(*id)]) {
            throw CorruptFile("Corrupt file",
                              "Node " + storedText(fields[0], fields[0].size(), utf8));
        }
        GameNode* node = nullptr;
        if (l + 1 == count) {
            node = tree.startNode;
        } else {
            node = tree.allocateNode();
            allocated.push_back(node);
        }
        byId[static_cast<size_t>(*id)] = node;
        emptyAgain.filled.push_back(static_cast<size_t>(*id));
        node->id = static_cast<NodeId>(*id);
        tree.lastId = std::max<std::int16_t>(tree.lastId, static_cast<std::int16_t>(*id));
        if (fields.size() < 5 || fields[4].empty() || (fields[4][0] != 'T' && fields[4][0] != 'F'))
            throw CorruptFile("Corrupt file");
        node->isGame = fields[4][0] == 'T';
        links[l].node = node;
        for (size_t i = 0; i < 3; ++i) {
            links[l].text[i] = fields[1 + i];
            links[l].id[i] = numberOf(fields[1 + i]);
        }
        auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
        node->received = storedText(field(5), kMaxDateText, utf8);
        node->sent = storedText(field(6), kMaxDateText, utf8);
        node->comment = storedText(field(7), kMaxCommentText, utf8);
        node->daysTaken = -1;
        if (tree.shortFormsValid && daysField) {
            node->longMove = cut(field(8), kMaxMoveText);
            node->shortMove = cut(field(9), kMaxMoveText);
            const std::optional<long> days = numberOf(field(10));
            if (!days || *days < -32768 || *days > 32767) {
                throw CorruptFile("Corrupt file", "Elapsed");
            }
            node->daysTaken = static_cast<std::int16_t>(*days);
        } else if (tree.shortFormsValid) {
            node->longMove = cut(field(8), kMaxMoveText);
            node->shortMove = cut(afterSeparator(line, 9), kMaxMoveText);
        } else {
            node->longMove = cut(field(8), kMaxMoveText);
            node->shortMove.assign(1, '#');
        }
        if (node->longMove.size() > 3 && node->longMove[3] == '*') node->longMove[3] = 'x';
    }
    if (interactive) ui.progressStep(3);
    if (interactive) ui.progressStep(5);

    // Second pass: the links.
    for (size_t l = 0; l < count; ++l) {
        GameNode* node = links[l].node;
        GameNode** targets[] = {&node->parent, &node->firstChild, &node->nextSibling};
        for (size_t i = 0; i < 3; ++i) {
            const std::optional<long> id = links[l].id[i];
            if (!id) throw CorruptFile("Corrupt file");
            GameNode* target = nullptr;
            if (*id != 0) {
                if (*id < 1 || *id > kMaxNodeId || !byId[static_cast<size_t>(*id)]) {
                    throw CorruptFile("Corrupt file",
                                      "Missing ID : " + storedText(links[l].text[i],
                                                                   links[l].text[i].size(), utf8));
                }
                target = byId[static_cast<size_t>(*id)];
            }
            *targets[i] = target;
        }
        const size_t number = l + 1;
        if (interactive && number % 10 == 5)
            ui.progressStep(static_cast<int>(number * 95 / count + 5));
    }
    checkStructure(tree.startNode, count);
    if (announcesExtensionLines(options.letters) &&
        !readNagLines(
            lines, options.firstNodeLine + count,
            [&](long id) {
                return id >= 1 && id <= kMaxNodeId ? byId[static_cast<size_t>(id)] : nullptr;
            },
            options.compressed ? &options.dictionary : nullptr))
        throw CorruptFile("Corrupt file");
    Position startPosition;
    resetPosition(startPosition, session.startSetup());
    checkMoves(tree.startNode, startPosition, plyLimit);
    // The lines after the node lines, once the tree they may refer to is known to be sound.
    if (options.letters.find(kExtensionLetter) != std::string::npos) {
        std::vector<std::string> expandedLines;
        std::vector<std::string_view> extensions;
        const size_t first = options.firstNodeLine + count;
        expandedLines.resize(lines.size() - first);
        for (size_t l = first; l < lines.size(); ++l)
            extensions.push_back(nodeLine(lines[l], options, expandedLines[l - first]));
        readExtensionLines(extensions, session.header, tree, utf8);
    }

    if (interactive) {
        ui.progressStep(100);
        if (session.display()) session.display()->enableGameControls();
    }
    updateRecentFiles(session.settings, tree.fileName, session.quiet());
    // A reader of the first plies alone has no use for short forms, and the moves below them are
    // not known to be sound.
    if (!tree.shortFormsValid && plyLimit < 0) convertOldFormat(session, interactive);
    if (!session.quiet()) session.playGameLine();
    tree.gameOpen = true;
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
    try {
        readHeaderLine(line, header, utf8);
        return true;
    } catch (const CorruptFile&) {
        return false;
    }
}

std::string gameFileText(Session& session) {
    GameTree& tree = session.tree;
    const GameHeader& h = session.header;
    // A comment longer than the header line's field goes whole into an extension line.
    const std::string commentField = cutToCharacters(h.comment, kMaxGameCommentField);
    const std::string* const headerFields[] = {
        &h.white,       &h.black,     &h.tournament, &h.startDate, &h.adjudicationDate,
        &h.myReference, &commentField};
    // The longest forms of the lines besides their text fields.
    constexpr size_t kHeaderLineFixed = 7 + 2 + 2;
    // The count, the option letters (the extension letter among them), the first move number and
    // the half-move clock of a set-up start, the line end.
    constexpr size_t kOptionsLineFixed =
        kMaxNumberText + 12 + kMaxNumberText + 1 + kMaxNumberText + 2;
    constexpr size_t kSetUpLines = 64 + 2 + 1 + kMaxNumberText + 2;
    constexpr size_t kNodeLineFixed = 5 * kMaxShortNumberText + 10 + 1 + 2;

    // The nodes in file order, and the length of the longest text they can give, to reserve.
    std::vector<GameNode*> nodes;
    nodes.reserve(static_cast<size_t>(std::max(tree.nodesInUse, 1)));
    size_t headerLength = kHeaderLineFixed;
    for (const std::string* field : headerFields) headerLength += field->size();
    size_t longest = headerLength + kOptionsLineFixed + kSetUpLines;
    // Whether any text holds a character beyond ASCII, which most games never do.
    bool beyondAscii = false;
    for (const std::string* field : headerFields) beyondAscii = beyondAscii || !isAscii(*field);
    // The tags and the whole game comment of the extension lines are text of the file too.
    beyondAscii = beyondAscii || !isAscii(h.comment);
    for (const PgnTag& tag : h.tags)
        beyondAscii = beyondAscii || !isAscii(tag.name) || !isAscii(tag.value);
    GameTree::walkChildrenFirst(tree.startNode, [&](GameNode* node, int) {
        node->docRow = -1;
        nodes.push_back(node);
        longest += kNodeLineFixed + node->received.size() + node->sent.size() +
                   node->comment.size() + node->longMove.size() + node->shortMove.size();
        beyondAscii = beyondAscii || !isAscii(node->received) || !isAscii(node->sent) ||
                      !isAscii(node->comment) || !isAscii(node->longMove) ||
                      !isAscii(node->shortMove);
    });
    // A game whose text fits Windows-1252 is written in it, as every file always was; any other
    // is written in UTF-8 and says so with the "U" letter.
    bool utf8 = false;
    if (beyondAscii) {
        for (const std::string* field : headerFields) utf8 = utf8 || !fitsCp1252(*field);
        utf8 = utf8 || !fitsCp1252(h.comment);
        for (const PgnTag& tag : h.tags)
            utf8 = utf8 || !fitsCp1252(tag.name) || !fitsCp1252(tag.value);
        for (const GameNode* node : nodes)
            utf8 = utf8 || !fitsCp1252(node->received) || !fitsCp1252(node->sent) ||
                   !fitsCp1252(node->comment) || !fitsCp1252(node->longMove) ||
                   !fitsCp1252(node->shortMove);
    }
    const bool convert = beyondAscii && !utf8;
    auto writeText = [convert](char* out, const std::string& field) {
        return convert && !isAscii(field) ? writeField(out, utf8ToCp1252(field))
                                          : writeField(out, field);
    };
    std::string text;
    text.reserve(longest);

    char* out = beginWrite(text, headerLength + kOptionsLineFixed + kSetUpLines);
    for (const std::string* field : headerFields) {
        out = writeText(out, *field);
        *out++ = kFieldSeparator;
    }
    *out++ = resultLetter(h.result);
    *out++ = sideLetter(h.iPlayed);
    out = writeLineEnd(out);

    out = writeNumber(out, static_cast<long>(nodes.size()));
    *out++ = ' ';
    *out++ = 'L';
    *out++ = languageLetter(session.style().language);
    if (session.style().international) *out++ = 'I';
    if (h.excludedFromLibrary) *out++ = 'X';
    *out++ = orientationLetter(session.orientation());
    if (tree.shortFormsValid) *out++ = '*';
    if (utf8) *out++ = kUtf8Letter;
    if (tree.setUpStart) {
        *out++ = '#';
        // Digits among the letters are passed over by readers that know no move number, which
        // then count from 1 as they always did. The half-move clock follows as "H" and digits;
        // the move number is then written also when it is 1, so that such a reader does not
        // take the clock for it.
        const int clock = std::clamp(tree.startHalfmoveClock, 0, 32767);
        if (tree.firstMoveNumber > 1 || clock > 0)
            out = writeNumber(out, std::max(tree.firstMoveNumber, 1));
        if (clock > 0) {
            *out++ = 'H';
            out = writeNumber(out, clock);
        }
    }
    // One letter announces every extension line: the move annotations and the tags and long
    // game comment alike.
    const bool annotated = anyNodeAnnotated(nodes);
    const bool extensions = hasExtensionLines(h, tree);
    if (annotated || extensions) *out++ = kExtensionLetter;
    out = writeLineEnd(out);

    if (tree.setUpStart) {
        for (int file = 1; file <= 8; ++file)
            for (int rank = 1; rank <= 8; ++rank)
                *out++ = static_cast<char>(
                    '0' + tree.startBoard[static_cast<size_t>(cellIndex(file, rank))]);
        out = writeLineEnd(out);
        *out++ = tree.whiteStarts ? 'T' : 'F';
        out = writeNumber(out, tree.startNode->startFlags);
        out = writeLineEnd(out);
    }
    finishWrite(text, out);

    for (const GameNode* node : nodes) {
        const std::string* const fields[] = {&node->received, &node->sent, &node->comment,
                                             &node->longMove, &node->shortMove};
        size_t lineLength = kNodeLineFixed;
        for (const std::string* field : fields) lineLength += field->size();
        out = beginWrite(text, lineLength);
        out = writeNumber(out, static_cast<std::int16_t>(node->id));
        *out++ = kFieldSeparator;
        out = writeId(out, node->parent);
        *out++ = kFieldSeparator;
        out = writeId(out, node->firstChild);
        *out++ = kFieldSeparator;
        out = writeId(out, node->nextSibling);
        *out++ = kFieldSeparator;
        *out++ = node->isGame ? 'T' : 'F';
        for (const std::string* field : fields) {
            *out++ = kFieldSeparator;
            out = writeText(out, *field);
        }
        *out++ = kFieldSeparator;
        out = writeNumber(out, node->daysTaken);
        out = writeLineEnd(out);
        finishWrite(text, out);
    }
    if (extensions) writeExtensionLines(text, h, tree, convert);
    if (annotated) appendNagLines(text, nodes);
    return text;
}

std::string saveTarget(const Session& session, const std::string& path) {
    // A name that already ends in zrk, in any letter case, is kept as it is.
    std::string extension = path.substr(withExtension(path, "").size());
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return session.settings.makeBakBackups && extension != ".zrk" ? withExtension(path, ".zrk")
                                                                  : path;
}

std::string backupName(const std::string& path) {
    return withExtension(path, ".bak");
}

std::string proposedGameFile(const std::string& name) {
    std::string extension = name.substr(withExtension(name, "").size());
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".zrk" ? name : name + ".zrk";
}

bool nameIsTaken(const std::string& path) {
    // A dangling symbolic link or a directory is there all the same.
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

SaveOutcome saveGame(Session& session, const std::string& path, bool importedGame,
                     OlderBackup olderBackup) {
    GameTree& tree = session.tree;
    const bool backups = session.settings.makeBakBackups;
    const std::string target = saveTarget(session, path);
    // The library's positions of this game no longer match the file once it is written.
    if (session.library()) {
        session.library()->disableGameEntries(path);
        if (target != path) session.library()->disableGameEntries(target);
    }
    const std::string text = gameFileText(session);
    std::string error;
    // "Cannot create" is an error at the start of writing, which the caller reports; any later
    // one is reported here.
    auto failed = [&](const std::string& reason) {
        if (reason.rfind("Cannot create", 0) == 0) return SaveOutcome::NotCreated;
        session.ui().message("Cannot open " + target);
        return SaveOutcome::NotWritten;
    };

    // With backups on, the bytes the save replaces become the .bak file: those of the file
    // written over, or, when the game's own file has another extension and the .zrk name is
    // free, those of that file, which then gives way to the .zrk file. A backup that is there
    // already is replaced only when the caller says so; a file of another name is never removed
    // unless its bytes are in its backup.
    const std::string backup = backupName(target);
    std::string previous; // what goes into the backup
    bool makeBackup = false;
    bool removePrevious = false;
    // A file of a folder a batch is still making has nothing before it to keep.
    if (backups && backup != target && !session.writesHiddenFolder()) {
        if (fileExists(target)) {
            makeBackup = olderBackup == OlderBackup::Replace || !nameIsTaken(backup);
            if (makeBackup && !readWholeFile(target, previous)) return SaveOutcome::NotCreated;
        } else if (path != target && fileExists(path) && path != backup && !nameIsTaken(backup)) {
            if (!readWholeFile(path, previous)) return SaveOutcome::NotCreated;
            makeBackup = removePrevious = true;
        }
    }
    if (makeBackup) {
        // The new text is written out and synced first, so a full disk is found before the
        // backup is touched; then the previous bytes go to the backup, and only then does the
        // new file take its name. A failure at any step leaves the files as they were.
        PendingFile next(target, text);
        if (!next.written()) return failed(next.error());
        std::string olderBytes;
        const bool hadBackup = fileExists(backup) && readWholeFile(backup, olderBytes);
        if (!writeFileAtomically(backup, previous, error)) return SaveOutcome::NotCreated;
        if (!next.commit()) {
            std::string ignored;
            if (hadBackup)
                writeFileAtomically(backup, olderBytes, ignored);
            else
                removeFile(backup);
            return failed(next.error());
        }
        if (removePrevious) removeFile(path);
    } else if (session.writesHiddenFolder()
                   ? !writeNewFile(target, text, error)
                   : !writeFileAtomically(target, text, error, session.defersSync())) {
        return failed(error);
    }
    tree.fileName = target;
    tree.modified = false;
    // A batch writing a hidden folder names the file where it will be, once the folder is in
    // place.
    if (!session.writesHiddenFolder())
        updateRecentFiles(session.settings, tree.fileName, session.quiet(), importedGame);
    return SaveOutcome::Saved;
}

bool restoreGame(Session& session, bool interactive) {
    std::string bytes;
    const bool read = readGameFile(session.tree.fileName, bytes);
    return restoreGameFromBytes(session, read ? bytes : std::string(), interactive);
}

bool restoreGameIfReadable(Session& session, const std::string& path) {
    Session trial(session.ui());
    trial.setSaveConvertedGames(false); // the real read below converts and saves it
    trial.setStyle(session.style());
    trial.tree.fileName = path;
    if (!restoreGame(trial, false)) return false;
    session.tree.fileName = path;
    return restoreGame(session, false);
}

namespace {

bool restoreFromBytes(Session& session, const std::string& bytes, bool interactive, int plyLimit) {
    GameTree& tree = session.tree;
    Ui& ui = session.ui();
    if (interactive) {
        ui.progressBegin("Restoring the game", 100);
        ui.progressStep(0);
    }
    std::vector<GameNode*> allocated;
    bool replaced = false;
    bool loaded = false;
    std::string detail;
    try {
        readGame(session, interactive, bytes, allocated, replaced, plyLimit);
        loaded = true;
    } catch (const CorruptFile& corrupt) {
        detail = corrupt.detail;
    } catch (const FatalError&) {
    } catch (const std::exception&) {
    }
    if (!loaded) {
        tree.fileName.clear();
        if (replaced) {
            // The half-read game goes; what is left is a start node in the standard position.
            for (GameNode* node : allocated) tree.releaseNode(node);
            GameNode* start = tree.startNode;
            start->parent = start->firstChild = start->nextSibling = nullptr;
            tree.setUpStart = false;
            tree.shortFormsValid = true;
            session.startNewTree(false);
        }
    }
    // A game that no other has replaced keeps its unsaved work marked.
    if (loaded || replaced) tree.modified = false;
    if (interactive) ui.progressEnd();
    refreshCaption(session);
    // Said once the progress is away and the game is whole again.
    if (!loaded) {
        if (!detail.empty()) ui.message(detail);
        ui.message("Cannot restore from this file - absent or corrupt?");
    }
    return loaded;
}

} // namespace

bool restoreGameFromBytes(Session& session, const std::string& bytes, bool interactive) {
    return restoreFromBytes(session, bytes, interactive, -1);
}

bool restoreGameToPly(Session& session, int plies) {
    std::string bytes;
    const bool read = readGameFile(session.tree.fileName, bytes);
    return restoreFromBytes(session, read ? bytes : std::string(), false, std::max(plies, 0));
}

bool restoreGameFromBytesToPly(Session& session, const std::string& bytes, int plies) {
    return restoreFromBytes(session, bytes, false, std::max(plies, 0));
}

void refreshCaption(Session& session) {
    session.setCaption((session.quiet() ? "Analysing : " : "ZRK Chess : ") + session.tree.fileName);
}

char languageLetter(Language language) {
    switch (language) {
    case Language::English:
        return 'E';
    case Language::Spanish:
        return 'S';
    case Language::French:
        return 'F';
    case Language::German:
        return 'G';
    }
    return 'E';
}

char orientationLetter(ViewOrientation orientation) {
    switch (orientation) {
    case ViewOrientation::White:
        return 'W';
    case ViewOrientation::Black:
        return 'B';
    case ViewOrientation::SideToMove:
        return 'M';
    case ViewOrientation::SideNotToMove:
        return 'N';
    }
    return 'W';
}

bool applyDisplayLetter(char letter, Session& session) {
    switch (letter) {
    case 'E':
        session.setLanguage(Language::English);
        return true;
    case 'S':
        session.setLanguage(Language::Spanish);
        return true;
    case 'F':
        session.setLanguage(Language::French);
        return true;
    case 'G':
        session.setLanguage(Language::German);
        return true;
    case 'I':
        session.setInternational(true);
        return true;
    case 'W':
        session.setOrientation(ViewOrientation::White);
        return true;
    case 'B':
        session.setOrientation(ViewOrientation::Black);
        return true;
    case 'M':
        session.setOrientation(ViewOrientation::SideToMove);
        return true;
    case 'N':
        session.setOrientation(ViewOrientation::SideNotToMove);
        return true;
    default:
        return false;
    }
}

} // namespace zrk
