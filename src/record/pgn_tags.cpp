/*
 * Carries values between the PGN tags of a game and the fields of its header. On the way in, small
 * functions turn tag values into what a field holds, cut to its length. On the way out,
 * tagsWithHeader runs the same functions over the kept tags and rewrites a tag only where the
 * outcome differs from the header. A long value that was cut for its field therefore keeps its
 * full text in the tag until the field is edited.
 */
#include "record/pgn_tags.h"

#include "platform/unicode_text.h"

#include <algorithm>
#include <array>

namespace zrk {

namespace {

bool isTournamentTag(std::string_view name) {
    return name == "Event" || name == "Site" || name == "Round";
}

// The last tag of the name, or null.
PgnTag* lastTag(std::vector<PgnTag>& tags, std::string_view name) {
    // The search runs from the back, so of several tags with one name the last is compared and
    // rewritten, and the earlier ones stay as they are.
    for (auto it = tags.rbegin(); it != tags.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// The tag of the name, added when it is missing: a roster tag before the first tag that comes
// later in the roster or is no roster tag, any other at the end.
PgnTag& tagToSet(std::vector<PgnTag>& tags, std::string_view name) {
    // The reference points into the vector and dies with the next insertion, so callers assign
    // through it at once.
    if (PgnTag* tag = lastTag(tags, name)) return *tag;
    static constexpr std::array<std::string_view, 7> kRoster = {"Event", "Site",  "Date",  "Round",
                                                                "White", "Black", "Result"};
    // A name outside the roster ranks 7, above every roster tag, so the search below stops at it
    // too. Setting Date (2) among Event (0), White (4) and a foreign tag inserts it before White.
    const auto rank = [](std::string_view tag) {
        return static_cast<size_t>(std::find(kRoster.begin(), kRoster.end(), tag) -
                                   kRoster.begin());
    };
    auto at = tags.end();
    if (rank(name) < kRoster.size())
        at = std::find_if(tags.begin(), tags.end(),
                          [&](const PgnTag& tag) { return rank(tag.name) > rank(name); });
    return *tags.insert(at, PgnTag{std::string(name), std::string()});
}

} // namespace

std::string_view withoutTrailingBlanks(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string composedTournament(const std::vector<PgnTag>& tags) {
    std::string tournament;
    // Event "Open", Site "?" and Round "3" give "Open", two blanks, "3", two blanks.
    for (const PgnTag& tag : tags)
        if (isTournamentTag(tag.name) && tag.value != "?") tournament += tag.value + "  ";
    return cutToCharacters(tournament, kMaxTournament);
}

std::string fieldValueOfTag(std::string_view name, std::string_view value) {
    if (value == "?") return {};
    const size_t length = name == "White" || name == "Black" ? kMaxPlayerName : kMaxHeaderDate;
    return cutToCharacters(value, length);
}

GameResult resultOfTag(std::string_view value) {
    if (value == "1-0") return GameResult::WhiteWin;
    if (value == "0-1") return GameResult::BlackWin;
    if (value == "1/2-1/2") return GameResult::Draw;
    return GameResult::Unknown;
}

std::vector<PgnTag> tagsWithHeader(const GameHeader& header) {
    std::vector<PgnTag> tags = header.tags;
    if (tags.empty()) return tags;
    auto same = [](std::string_view a, std::string_view b) {
        return withoutTrailingBlanks(a) == withoutTrailingBlanks(b);
    };
    // The joined text cannot be split back into three tags, so an edited tournament goes whole
    // into Event. Site and Round become "?", which composedTournament skips, or their old values
    // would be appended again at the next comparison.
    if (!same(composedTournament(tags), header.tournament)) {
        const std::string_view tournament = withoutTrailingBlanks(header.tournament);
        for (PgnTag& tag : tags)
            if (tag.name == "Site" || tag.name == "Round") tag.value = "?";
        tagToSet(tags, "Event").value = tournament.empty() ? "?" : std::string(tournament);
    }
    const struct {
        const char* name;
        const std::string* field;
    } fields[] = {{"Date", &header.startDate},
                  {"White", &header.white},
                  {"Black", &header.black},
                  {"TimeControl", &header.adjudicationDate}};
    for (const auto& field : fields) {
        PgnTag* tag = lastTag(tags, field.name);
        // A missing tag counts as an empty field, so an empty field without a tag adds none.
        const std::string was = tag ? fieldValueOfTag(field.name, tag->value) : std::string();
        if (same(was, *field.field)) continue;
        const std::string_view value = withoutTrailingBlanks(*field.field);
        tagToSet(tags, field.name).value = value.empty() ? "?" : std::string(value);
    }
    // Results are compared by meaning, not text: a value that resultOfTag cannot read stays
    // untouched while the header says Unknown.
    const PgnTag* result = lastTag(tags, "Result");
    if ((result ? resultOfTag(result->value) : GameResult::Unknown) != header.result)
        tagToSet(tags, "Result").value = resultTagValue(header.result);
    return tags;
}

std::vector<PgnTag> otherTags(const std::vector<PgnTag>& tags) {
    static constexpr std::array<std::string_view, 10> kFieldTags = {
        "Event", "Site",   "Date",        "Round", "White",
        "Black", "Result", "TimeControl", "SetUp", "FEN"};
    std::vector<PgnTag> others;
    for (const PgnTag& tag : tags)
        if (std::find(kFieldTags.begin(), kFieldTags.end(), tag.name) == kFieldTags.end())
            others.push_back(tag);
    return others;
}

const char* resultTagValue(GameResult result) {
    switch (result) {
    case GameResult::WhiteWin:
        return "1-0";
    case GameResult::BlackWin:
        return "0-1";
    case GameResult::Draw:
        return "1/2-1/2";
    case GameResult::Unknown:
        break;
    }
    return "*";
}

} // namespace zrk
