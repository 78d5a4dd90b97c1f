/*
 * Fills the header of the session's game from tag names and values, and settles at the end which
 * tags stay with the game. applyTag takes one standard tag at a time and writes its field, or sets
 * the position or set-up flag kept for later. finishHeader must come after the moves: it applies
 * the tags held in ownTags_, whose values replace what the standard tags gave, and then compares
 * the tags with those the finished fields would produce. The id list among them needs readOrder_,
 * which findMove fills as moves are played.
 */
#include "interchange/pgn_text_importer.h"

#include <algorithm>
#include <cstdint>

#include "interchange/game_text.h"
#include "interchange/pgn_tree_text.h"
#include "platform/unicode_text.h"

namespace zrk::pgn_text {

namespace {

// Limits count characters; a text is cut between two of them.
void appendCut(std::string& field, std::string_view text, size_t maxLength) {
    // The text is joined on first and the whole field cut afterwards, so the limit holds for the
    // sum of all texts added, not for each one.
    field += text;
    field.resize(bytesOfCharacters(field, maxLength));
}

std::string cut(std::string_view text, size_t maxLength) {
    return cutToCharacters(text, maxLength);
}

} // namespace

// A value of "?" counts as not known: it empties a name or date field and adds nothing to the
// tournament. Names are compared exactly, capitals included.
void GameTextImporter::applyTag(std::string_view name, std::string_view value) {
    GameHeader& header = session_.header;
    const bool unknown = value == "?";
    // A value too long for its field is cut there; the tag keeps it whole.
    auto cutNote = [&](size_t limit) {
        if (!unknown && characterCount(value) > limit)
            note("The " + std::string(name) + " tag is longer than its field's " +
                 std::to_string(limit) + " characters: the field holds the first " +
                 std::to_string(limit) + ", the tag is kept whole");
    };
    if (name == "Event" || name == "Site" || name == "Round") {
        if (unknown) return;
        if (header.tournament.size() + value.size() + 2 > kMaxTournament && !tournamentCut_) {
            // The flag keeps the note from coming again when a further Event, Site or Round tag
            // meets the full field.
            tournamentCut_ = true;
            note("Event, Site and Round make more than the tournament's " +
                 std::to_string(kMaxTournament) +
                 " characters: the field holds the first ones, the tags are kept whole");
        }
        // The three tags share one field in the order they come, each followed by two blanks:
        // Event "Open" and then Site "Rome" give "Open  Rome  ".
        appendCut(header.tournament, std::string(value) + "  ", kMaxTournament);
        return;
    }
    if (name == "Date" || name == "TimeControl") cutNote(kMaxHeaderDate);
    if (name == "White" || name == "Black") cutNote(kMaxPlayerName);
    if (name == "Date") {
        header.startDate = unknown ? std::string() : cut(value, kMaxHeaderDate);
    } else if (name == "White") {
        header.white = unknown ? std::string() : cut(value, kMaxPlayerName);
    } else if (name == "Black") {
        header.black = unknown ? std::string() : cut(value, kMaxPlayerName);
    } else if (name == "TimeControl") {
        header.adjudicationDate = unknown ? std::string() : cut(value, kMaxHeaderDate);
    } else if (name == "FEN") {
        std::vector<std::string> notes;
        fen_ = readFen(repairedFen(value, notes));
        for (const std::string& text : notes) note(text, false);
    } else if (name == "SetUp") {
        // Any value other than "0" clears the flag again, so with several SetUp tags the last one
        // counts.
        setUpOff_ = value == "0";
    } else if (name == "Result") {
        // "*" leaves the result as it stands, and an unreadable value is only shown. A result
        // found at the end of the moves goes through endWithResult, which replaces this one and
        // reports a contradiction.
        if (value == "1-0")
            header.result = GameResult::WhiteWin;
        else if (value == "0-1")
            header.result = GameResult::BlackWin;
        else if (value == "1/2-1/2")
            header.result = GameResult::Draw;
        else if (value != "*")
            show(std::string(name) + "=" + std::string(value) + "?");
    }
    // Every other tag is kept with the game as it came (GameHeader::tags).
}

// After the tags and moves: the program's own tags give the fields the standard tags
// cannot (the tree layout writes them), and the tags are kept with the game unless the
// fields give them back as they were.
void GameTextImporter::finishHeader() {
    GameHeader& h = session_.header;
    // The own tags go first because ownPgnTags builds its list from the session: compared earlier,
    // it would lack the values they bring.
    for (const PgnTag& tag : ownTags_) applyOwnTag(tag);
    h.tags = std::move(tags_);
    if (sameTags(h.tags, ownPgnTags(session_, !ownTags_.empty()))) h.tags.clear();
}

// The order of the tags counts as well as their names and values; only blanks at the end of a
// value are overlooked. Two lists with the same tags in another order are different, and the game
// then keeps its tags.
bool GameTextImporter::sameTags(const std::vector<PgnTag>& a, const std::vector<PgnTag>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name ||
            withoutTrailingBlanks(a[i].value) != withoutTrailingBlanks(b[i].value))
            return false;
    return true;
}

void GameTextImporter::applyOwnTag(const PgnTag& tag) {
    GameHeader& h = session_.header;
    const std::string& v = tag.value;
    // Each entry ties a tag to the header field it replaces outright. Unlike Event, Site and
    // Round, ZrkTournament does not add to the tournament, and "?" has no special meaning here.
    const struct {
        const char* name;
        std::string* field;
        size_t limit;
    } fields[] = {{"ZrkTournament", &h.tournament, kMaxTournament},
                  {"ZrkWhite", &h.white, kMaxPlayerName},
                  {"ZrkBlack", &h.black, kMaxPlayerName},
                  {"ZrkStartDate", &h.startDate, kMaxHeaderDate},
                  {"ZrkAdjudication", &h.adjudicationDate, kMaxHeaderDate},
                  {"ZrkReference", &h.myReference, kMaxReference},
                  {"ZrkComment", &h.comment, kMaxGameComment}};
    for (const auto& field : fields) {
        if (tag.name != field.name) continue;
        if (v.size() > field.limit)
            note("The " + tag.name + " tag is longer than its field's " +
                 std::to_string(field.limit) + " characters: cut there");
        *field.field = cut(v, field.limit);
        return;
    }
    if (tag.name == "ZrkPlayed") {
        h.iPlayed = v == "White"   ? SidePlayed::White
                    : v == "Black" ? SidePlayed::Black
                                   : SidePlayed::Neither;
    } else if (tag.name == "ZrkLibrary") {
        // Anything but "included" excludes the game. The flag below records that the tag was
        // there, whichever way it decided.
        h.excludedFromLibrary = v != "included";
        result_.libraryTagRead = true;
    } else if (tag.name == "ZrkDisplay") {
        readDisplayLetters(v, session_);
    } else if (tag.name == "ZrkIds") {
        applyIds(v);
    }
}

// The ids of the nodes in the order their moves were read, the start node first; an id
// marked "*" is its parent's first child though another child was read first. A list that
// does not fit the nodes read is passed over.
void GameTextImporter::applyIds(std::string_view text) {
    // Ids are gathered and checked in full before any node is touched, so a list given up halfway
    // leaves the tree as the moves built it. With two moves read, "1 5 3*" gives the start node 1,
    // the first move 5 and the second 3, makes the second its parent's first child, and sets
    // lastId to 5.
    std::vector<std::pair<long, bool>> ids;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        long id = 0;
        size_t j = i;
        // Reading stops once the number passes kMaxNodeId, so a long run of digits cannot overflow
        // id; the range check below then rejects it.
        while (j < text.size() && isDigit(text[j]) && id <= kMaxNodeId)
            id = id * 10 + (text[j++] - '0');
        const bool first = j < text.size() && text[j] == '*';
        if (j == i || id < 1 || id > kMaxNodeId) return;
        ids.emplace_back(id, first);
        i = j + (first ? 1 : 0);
        // An id must end at a blank or at the end of the text: "12x" gives up the whole list.
        if (i < text.size() && text[i] != ' ') return;
    }
    // One id more than the moves, for the start node. A move that only repeated an existing node
    // is not in readOrder_ and has no id here.
    if (ids.size() != readOrder_.size() + 1) return;
    // The extra place makes kMaxNodeId itself a valid index. A repeated id gives up the list,
    // since two nodes would share it.
    std::vector<bool> seen(static_cast<size_t>(kMaxNodeId) + 1, false);
    for (const auto& id : ids) {
        if (seen[static_cast<size_t>(id.first)]) return;
        seen[static_cast<size_t>(id.first)] = true;
    }
    GameTree& tree = session_.tree;
    // Counted anew from the ids given, so that lastId ends as the highest of them, whatever their
    // order.
    tree.lastId = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        GameNode* node = i == 0 ? tree.startNode : readOrder_[i - 1];
        node->id = static_cast<NodeId>(ids[i].first);
        tree.lastId = std::max<std::int16_t>(tree.lastId, static_cast<std::int16_t>(node->id));
        if (ids[i].second && node->parent) node->parent->firstChild = node;
    }
}

} // namespace zrk::pgn_text
