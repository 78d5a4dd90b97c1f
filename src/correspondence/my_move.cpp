/*
 * Finds where a saved game stands and builds a sorted list of games from that.
 * GameLineEndReader::read() checks the header, the count line and the optional blocks, indexes the
 * node lines by id, follows the Game line to its end, and copies just that line into a small tree
 * for counting days. myMoveRow() turns the result into a row with opponent, turn and date, and
 * orderMyMoves() sorts the rows. The reader keeps its id table, buffers and tree between files, so
 * read() must leave the id table all -1 whenever it has filled it.
 */
#include "correspondence/my_move.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <tuple>

#include "platform/text_lines.h"
#include "record/game_file.h"
#include "record/line_expansion.h"

namespace zrk {

namespace {

std::optional<long> numberOf(std::string_view text) {
    long value = 0;
    if (text.empty() || text.size() > 12) return std::nullopt;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The next field of a node line, and the line after it.
std::string_view nextField(std::string_view& rest) {
    // At the last field end is npos: the field is all that is left and rest becomes empty, so
    // further calls give empty fields, which numberOf() refuses.
    const size_t end = rest.find(kFieldSeparator);
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

std::string_view trimmedMove(std::string_view move) {
    while (!move.empty() && move.front() == ' ') move.remove_prefix(1);
    return move;
}

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

bool before(const Date& a, const Date& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

std::optional<Date> validDate(long year, long month, long day) {
    // The month is tested before daysInMonth() runs, because that indexes its table with month -
    // 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(static_cast<int>(year), static_cast<int>(month)))
        return std::nullopt;
    return Date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// Picks the century so that the year lies between 98 years back and one year ahead. With today in
// 2024, 25 gives 2025 and 26 gives 1926; with today in 1999, 00 first gives 1900 and is then
// raised to 2000.
long fullYear(long twoDigits, const Date& today) {
    long year = today.year / 100 * 100 + twoDigits;
    if (year > today.year + 1) year -= 100;
    if (year <= today.year + 1 - 100) year += 100;
    return year;
}

int monthOf(std::string_view name) {
    static constexpr const char* kNames[][2] = {{"jan", "jan"}, {"feb", "feb"}, {"mar", "mar"},
                                                {"apr", "apr"}, {"may", "may"}, {"jne", "jun"},
                                                {"jly", "jul"}, {"aug", "aug"}, {"sep", "sep"},
                                                {"oct", "oct"}, {"nov", "nov"}, {"dec", "dec"}};
    if (name.size() != 3) return 0;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int m = 0; m < 12; ++m)
        if (lower == kNames[m][0] || lower == kNames[m][1]) return m + 1;
    return 0;
}

// The text split at the separator into its parts, none of them empty.
std::vector<std::string_view> parts(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    for (;;) {
        const size_t end = text.find(separator);
        out.push_back(text.substr(0, end));
        if (out.back().empty()) return {};
        if (end == std::string_view::npos) return out;
        text.remove_prefix(end + 1);
    }
}

} // namespace

std::optional<Date> readDateText(std::string_view text, const Date& today) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (std::vector<std::string_view> p = parts(text, '.'); p.size() == 3 && p[0].size() == 4) {
        const auto y = numberOf(p[0]), m = numberOf(p[1]), d = numberOf(p[2]);
        if (y && m && d) return validDate(*y, *m, *d);
        return std::nullopt;
    }
    if (std::vector<std::string_view> p = parts(text, '/'); p.size() == 3) {
        const auto d = numberOf(p[0]), m = numberOf(p[1]), y = numberOf(p[2]);
        if (!d || !m || !y || (p[2].size() != 2 && p[2].size() != 4)) return std::nullopt;
        return validDate(p[2].size() == 2 ? fullYear(*y, today) : *y, *m, *d);
    }
    if (std::vector<std::string_view> p = parts(text, ' '); p.size() == 2 || p.size() == 3) {
        const auto d = numberOf(p[0]);
        const int m = monthOf(p[1]);
        if (!d || m == 0) return std::nullopt;
        if (p.size() == 3) {
            const auto y = numberOf(p[2]);
            if (!y || (p[2].size() != 2 && p[2].size() != 4)) return std::nullopt;
            return validDate(p[2].size() == 2 ? fullYear(*y, today) : *y, m, *d);
        }
        // Without a year the day is the latest one not after today: on 10 January 2024, "28 dec"
        // is first taken as 2024, lies ahead, and becomes 28 December 2023. A 29 February that
        // this year lacks is looked for in the year before, and gives nothing if that has none
        // either.
        std::optional<Date> day = validDate(today.year, m, *d);
        if (!day && m == 2 && *d == 29) day = validDate(today.year - 1, m, *d);
        if (day && before(today, *day)) day = validDate(day->year - 1, m, *d);
        return day;
    }
    return std::nullopt;
}

// One slot for each id from 0 to kMaxNodeId, so that an id is its own index; -1 means no line has
// that id.
GameLineEndReader::GameLineEndReader() : indexById_(static_cast<size_t>(kMaxNodeId) + 1, -1) {}

std::optional<GameLineEnd> GameLineEndReader::read(std::string_view bytes) {
    const std::vector<std::string_view> lines = splitLines(bytes);
    if (lines.size() < 3) return std::nullopt;
    GameLineEnd out;
    const bool utf8 = textIsUtf8(lines[1]);
    if (!readGameHeader(lines[0], out.header, utf8)) return std::nullopt;

    const std::string_view line2 = lines[1];
    // The line holds optional spaces, the node count, then letters in any order: "57*L" gives 57
    // nodes with short moves and days taken.
    size_t digitsEnd = line2.find_first_not_of(' ');
    if (digitsEnd == std::string_view::npos) return std::nullopt;
    const size_t digitsStart = digitsEnd;
    while (digitsEnd < line2.size() && line2[digitsEnd] >= '0' && line2[digitsEnd] <= '9')
        ++digitsEnd;
    const std::optional<long> count = numberOf(line2.substr(digitsStart, digitsEnd - digitsStart));
    if (!count || *count < 1 || *count > kMaxNodeId) return std::nullopt;
    const std::string_view letters = line2.substr(digitsEnd);
    auto has = [&](char c) { return letters.find(c) != std::string_view::npos; };
    const bool shortForms = has('*'), daysField = has('L');

    size_t next = 2;
    bool whiteStarts = true;
    if (has('#')) {
        if (lines.size() < next + 2 || lines[next + 1].empty()) return std::nullopt;
        whiteStarts = lines[next + 1][0] == 'T';
        next += 2;
    }
    CompressionDictionary dictionary;
    const bool compressed = has('C');
    if (compressed) {
        for (auto& row : dictionary.rows) {
            if (next >= lines.size()) return std::nullopt;
            std::optional<std::vector<std::string>> entries = readDictionaryLine(lines[next++]);
            if (!entries) return std::nullopt;
            row = std::move(*entries);
        }
    }
    const size_t n = static_cast<size_t>(*count);
    // next cannot exceed the number of lines here, as each block above checked its lines first, so
    // the subtraction does not wrap.
    if (lines.size() - next < n) return std::nullopt;

    // The ids, links and Game flags of every line; the texts wait until the Game line is known.
    nodes_.clear();
    usedIds_.clear();
    // Sized before the loop because nodes_ keeps views into these strings; growing the vector
    // later could move them and leave the views dangling.
    if (compressed) expanded_.resize(n);
    bool sound = true;
    for (size_t l = 0; l < n && sound; ++l) {
        std::string_view text = lines[next + l];
        if (compressed) {
            std::optional<std::string> full = expandLine(text, dictionary);
            if (!full) {
                sound = false;
                break;
            }
            expanded_[l] = std::move(*full);
            text = expanded_[l];
        }
        std::string_view rest = text;
        const std::optional<long> id = numberOf(nextField(rest));
        std::optional<long> link[3];
        for (auto& value : link) value = numberOf(nextField(rest));
        const std::string_view flag = nextField(rest);
        // A slot already filled means a repeated id, which makes the file unsound.
        if (!id || *id < 1 || *id > kMaxNodeId || indexById_[static_cast<size_t>(*id)] >= 0 ||
            !link[0] || !link[1] || !link[2] || flag.empty() ||
            (flag[0] != 'T' && flag[0] != 'F')) {
            sound = false;
            break;
        }
        indexById_[static_cast<size_t>(*id)] = static_cast<int>(l);
        usedIds_.push_back(*id);
        nodes_.push_back({*link[0], *link[1], *link[2], flag[0] == 'T', rest});
    }
    auto nodeAt = [&](long id) -> const NodeLine* {
        if (id < 1 || id > kMaxNodeId) return nullptr;
        const int index = indexById_[static_cast<size_t>(id)];
        return index < 0 ? nullptr : &nodes_[static_cast<size_t>(index)];
    };

    // Down the Game line from the start node, the last line; a ring that does not close within
    // the file's node count, or a line longer than that, is a damaged file.
    std::vector<const NodeLine*> gameLine;
    if (sound) {
        // The start node is the last node line; n is at least 1, so there is one.
        const NodeLine* node = &nodes_.back();
        while (node->firstChild != 0) {
            const NodeLine* first = nodeAt(node->firstChild);
            const NodeLine* child = first;
            const NodeLine* game = nullptr;
            // The siblings form a ring, walked from the one after first and ending with first
            // itself: for children A, B, C the order is B, C, A. Coming back to A without a Game
            // move ends the Game line there; more than n steps means the ring misses its start.
            for (size_t steps = 0; child && !game; ++steps) {
                child = nodeAt(child->nextSibling);
                if (!child || steps > n) {
                    sound = false;
                    break;
                }
                if (child->isGame)
                    game = child;
                else if (child == first)
                    break;
            }
            if (!sound || !game) break;
            gameLine.push_back(game);
            // The start node takes one of the n lines, so a sound Game line has at most n - 1
            // moves; n moves mean the links loop.
            if (gameLine.size() >= n) {
                sound = false;
                break;
            }
            node = game;
        }
    }
    // The id table is left clean for the next file.
    for (long id : usedIds_) indexById_[static_cast<size_t>(id)] = -1;
    // Leaves after the table is cleared, or this file's ids would count as repeated in the next
    // one.
    if (!sound) return std::nullopt;

    line_.freeTree();
    line_.setUpStart = !whiteStarts;
    line_.whiteStarts = whiteStarts;
    line_.startNode = line_.allocateNode();
    line_.startNode->isGame = true;
    GameNode* parent = line_.startNode;
    for (const NodeLine* node : gameLine) {
        std::string_view rest = node->text;
        GameNode* move = line_.allocateNode();
        move->isGame = true;
        move->received = storedText(nextField(rest), kMaxDateText, utf8);
        move->sent = storedText(nextField(rest), kMaxDateText, utf8);
        nextField(rest); // the comment
        const std::string_view longMove = nextField(rest);
        // "#" stands for a missing short move and sends the last move's text to the long form
        // below. The short move is taken before the days because each nextField() call moves rest
        // on.
        std::string_view shortMove = shortForms ? (daysField ? nextField(rest) : rest) : "#";
        if (shortForms && daysField) {
            const std::optional<long> days = numberOf(nextField(rest));
            if (!days || *days < -32768 || *days > 32767) return std::nullopt;
            move->daysTaken = static_cast<std::int16_t>(*days);
        }
        move->longMove = std::string(longMove.substr(0, kMaxMoveText));
        move->shortMove = std::string(shortMove.substr(0, kMaxMoveText));
        GameTree::linkChild(parent, move);
        parent = move;
    }
    line_.currentNode = parent;

    out.plies = static_cast<int>(gameLine.size());
    out.days = totalDays(line_);
    out.whiteToMove = whiteStarts == (out.plies % 2 == 0);
    if (out.plies > 0) {
        const GameNode& last = *parent;
        // Counts plies from White's first move, so that an even ply is White's: White starting and
        // 3 plies give ply 2, "2. "; Black starting and 1 ply give ply 1, "1... ".
        const int ply = out.plies - 1 + (whiteStarts ? 0 : 1);
        const std::string_view move =
            trimmedMove(last.shortMove == "#" ? last.longMove : last.shortMove);
        out.lastMove = std::to_string(ply / 2 + 1) + (ply % 2 == 0 ? ". " : "... ");
        out.lastMove += move;
        out.received = last.received;
        out.sent = last.sent;
    }
    return out;
}

MyMoveRow myMoveRow(const std::string& file, const GameLineEnd& game, const Date& today) {
    MyMoveRow row;
    const GameHeader& h = game.header;
    row.file = file;
    row.side = h.iPlayed;
    row.lastMove = game.lastMove;
    row.days = game.days;
    switch (h.iPlayed) {
    case SidePlayed::White:
        row.opponent = h.black;
        row.turn = game.whiteToMove ? MyMoveRow::Turn::Mine : MyMoveRow::Turn::Theirs;
        break;
    case SidePlayed::Black:
        row.opponent = h.white;
        row.turn = game.whiteToMove ? MyMoveRow::Turn::Theirs : MyMoveRow::Turn::Mine;
        break;
    case SidePlayed::Neither:
        row.opponent = h.white + " - " + h.black;
        break;
    }
    // On the user's turn the last move came from the opponent and is dated by its receipt; on the
    // opponent's turn it is the user's own, dated by its sending. With no side known, the received
    // date is preferred if there is one.
    if (row.turn == MyMoveRow::Turn::Mine)
        row.date = game.received;
    else if (row.turn == MyMoveRow::Turn::Theirs)
        row.date = game.sent;
    else
        row.date = game.received.empty() ? game.sent : game.received;
    // A text that is no date leaves the day empty; the row still keeps the text and sorts after
    // the dated rows of its turn.
    row.day = readDateText(row.date, today);
    return row;
}

void orderMyMoves(std::vector<MyMoveRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const MyMoveRow& a, const MyMoveRow& b) {
        if (a.turn != b.turn) return a.turn < b.turn;
        if (a.day.has_value() != b.day.has_value()) return a.day.has_value();
        // Both have a day or both have none by now. Older days come first, and rows still equal
        // fall back to the file name.
        if (a.day && *a.day != *b.day) return before(*a.day, *b.day);
        return a.file < b.file;
    });
}

} // namespace zrk
