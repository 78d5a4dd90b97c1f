/*
 * Carries the details of a game between its header and two outside forms: the fields a dialog
 * edits, and name and value texts. In the dialog path open() copies the header into fields, the
 * buttons change that copy, and ok() writes it back cut to size, so cancel() has just the offer
 * flag to restore. In the text path one table of names, limits and member pointers serves both
 * detailsLines() and setDetailsField(), so a text field added there is printed and settable at
 * once.
 */
#include "correspondence/game_details.h"

#include "record/pgn_tags.h"

#include "interchange/date_texts.h"
#include "platform/typed_text.h"
#include "platform/unicode_text.h"

namespace zrk {

namespace {

// The limit counts characters while resize() counts bytes, so bytesOfCharacters() turns one into
// the other; blanking comes first because the cut must be measured on the text that is kept.
std::string keptText(std::string_view typed, size_t limit) {
    std::string text = blankControlCharacters(typed);
    text.resize(bytesOfCharacters(text, limit));
    return text;
}

} // namespace

const std::vector<DetailsTextField>& detailsTextFields() {
    static const std::vector<DetailsTextField> fields = {
        {"white", kMaxPlayerName, &GameHeader::white},
        {"black", kMaxPlayerName, &GameHeader::black},
        {"tournament", kMaxTournament, &GameHeader::tournament},
        {"startDate", kMaxHeaderDate, &GameHeader::startDate},
        {"adjudicationDate", kMaxHeaderDate, &GameHeader::adjudicationDate},
        {"myReference", kMaxReference, &GameHeader::myReference},
        {"comment", kMaxGameComment, &GameHeader::comment},
    };
    return fields;
}

const char* resultName(GameResult result) {
    switch (result) {
    case GameResult::WhiteWin:
        return "WhiteWin";
    case GameResult::BlackWin:
        return "BlackWin";
    case GameResult::Draw:
        return "Draw";
    case GameResult::Unknown:
        break;
    }
    return "Unknown";
}

const char* sideName(SidePlayed side) {
    switch (side) {
    case SidePlayed::White:
        return "White";
    case SidePlayed::Black:
        return "Black";
    case SidePlayed::Neither:
        break;
    }
    return "Neither";
}

std::vector<std::pair<std::string, std::string>> detailsLines(const GameHeader& header) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const DetailsTextField& f : detailsTextFields())
        lines.emplace_back(f.name, header.*f.field);
    lines.emplace_back("result", resultName(header.result));
    lines.emplace_back("iPlayed", sideName(header.iPlayed));
    lines.emplace_back("excludedFromLibrary", header.excludedFromLibrary ? "true" : "false");
    return lines;
}

std::optional<std::string> setDetailsField(GameHeader& header, std::string_view name,
                                           std::string_view value) {
    for (const DetailsTextField& f : detailsTextFields()) {
        if (name != f.name) continue;
        const std::string text = blankControlCharacters(value);
        if (text.size() > f.limit)
            return std::string(name) + " holds at most " + std::to_string(f.limit) + " characters";
        header.*f.field = text;
        return std::nullopt;
    }
    if (name == "result") {
        // Comparing with resultName() keeps the accepted spellings equal to the printed ones; case
        // counts, so "draw" is refused.
        for (GameResult r :
             {GameResult::WhiteWin, GameResult::BlackWin, GameResult::Draw, GameResult::Unknown})
            if (value == resultName(r)) {
                header.result = r;
                return std::nullopt;
            }
        return "result is WhiteWin, BlackWin, Draw or Unknown";
    }
    if (name == "iPlayed") {
        for (SidePlayed s : {SidePlayed::White, SidePlayed::Black, SidePlayed::Neither})
            if (value == sideName(s)) {
                header.iPlayed = s;
                return std::nullopt;
            }
        return "iPlayed is White, Black or Neither";
    }
    if (name == "excludedFromLibrary") {
        if (value != "true" && value != "false") return "excludedFromLibrary is true or false";
        header.excludedFromLibrary = value == "true";
        return std::nullopt;
    }
    return "no field named '" + std::string(name) + "'";
}

GameDetailsEntry::GameDetailsEntry(Session& session, bool& offerReversal, const Clock& clock)
    : session_(session), offerReversal_(offerReversal), clock_(clock) {}

void GameDetailsEntry::open() {
    const GameHeader& h = session_.header;
    // Saved before the flag changes at the end of this method, since cancel() puts this value
    // back.
    offerBefore_ = offerReversal_;
    const bool reversed = offerReversal_ && session_.ui().question("Reverse opponents?",
                                                                   Buttons::YesNo) == Answer::Yes;
    // Starts from empty fields, because otherTags is built by appending and would otherwise keep
    // the lines of an earlier opening.
    fields = GameDetailsFields{};
    // The comment is left empty for the return game, so ok() then clears the one in the header.
    if (reversed) {
        fields.white = h.black;
        fields.black = h.white;
        fields.myReference.assign(1, '?');
        // The user changes colour along with the names: a game played as White becomes one played
        // as Black, and Neither stays.
        fields.iPlayed = h.iPlayed == SidePlayed::White   ? SidePlayed::Black
                         : h.iPlayed == SidePlayed::Black ? SidePlayed::White
                                                          : SidePlayed::Neither;
    } else {
        fields.white = h.white;
        fields.black = h.black;
        fields.myReference = h.myReference;
        fields.comment = h.comment;
        fields.iPlayed = h.iPlayed;
    }
    fields.tournament = h.tournament;
    fields.startDate = h.startDate;
    fields.adjudicationDate = h.adjudicationDate;
    fields.result = h.result;
    fields.excludedFromLibrary = h.excludedFromLibrary;
    for (const PgnTag& tag : zrk::otherTags(h.tags)) {
        if (!fields.otherTags.empty()) fields.otherTags += '\n';
        fields.otherTags += tag.name + ": " + tag.value;
    }
    // A swap clears the offer, so that the next opening does not swap the players back; an opening
    // without a swap sets it, even when the flag was clear and nothing was asked.
    offerReversal_ = !reversed;
}

void GameDetailsEntry::useMyName(SidePlayed side) {
    const std::string& name = session_.settings.ownName;
    (side == SidePlayed::Black ? fields.black : fields.white) = keptText(name, kMaxPlayerName);
    fields.iPlayed = side;
}

void GameDetailsEntry::todayPgn() {
    fields.startDate = pgnDate(clock_);
}

void GameDetailsEntry::todayDayMonthYear() {
    fields.startDate = dayMonthDate(clock_);
}

void GameDetailsEntry::ok() {
    GameHeader& h = session_.header;
    // Set without comparing old and new values, so OK marks the game modified even when nothing
    // was edited.
    session_.tree.modified = true;
    h.tournament = keptText(fields.tournament, kMaxTournament);
    h.white = keptText(fields.white, kMaxPlayerName);
    h.black = keptText(fields.black, kMaxPlayerName);
    h.startDate = keptText(fields.startDate, kMaxHeaderDate);
    h.adjudicationDate = keptText(fields.adjudicationDate, kMaxHeaderDate);
    h.myReference = keptText(fields.myReference, kMaxReference);
    h.comment = keptText(fields.comment, kMaxGameComment);
    if (fields.result) h.result = *fields.result;
    // Must come before the names are learned below: those lines test the side and name now in the
    // header, so the learned name is the cut one, and an empty name teaches nothing.
    if (fields.iPlayed) h.iPlayed = *fields.iPlayed;
    h.excludedFromLibrary = fields.excludedFromLibrary;
    // The name the user gives their own side is their name, for "Use My Name" next time.
    if (h.iPlayed == SidePlayed::White && !h.white.empty()) session_.settings.ownName = h.white;
    if (h.iPlayed == SidePlayed::Black && !h.black.empty()) session_.settings.ownName = h.black;
}

void GameDetailsEntry::cancel() {
    offerReversal_ = offerBefore_;
}

bool GameDetailsEntry::roomForKey(std::string_view current, size_t limit) {
    // With a limit of 30, a text of 29 characters takes one more key and a text of 30 takes none.
    if (characterCount(current) < limit) return true;
    session_.ui().beep(BeepKind::Default);
    return false;
}

} // namespace zrk
