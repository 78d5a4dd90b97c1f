/*
 * Keeps a working copy of the current move's dates, days and comment while they are edited, and
 * sends the game extract to the clipboard. open() must run first, as it loads the copy and the
 * extract length that the later calls use. Edits of the texts change the copy until ok() stores
 * them, whereas daysEdited() also writes to the move itself; refreshExtract() and ok() both hand
 * the session to writeGameText().
 */
#include "correspondence/move_details.h"

#include <charconv>

#include "interchange/date_texts.h"
#include "interchange/game_text.h"
#include "platform/typed_text.h"
#include "platform/unicode_text.h"

namespace zrk {

namespace {

std::string keptText(std::string_view typed, size_t maximum) {
    std::string text = blankControlCharacters(typed);
    text.resize(bytesOfCharacters(text, maximum));
    return text;
}

} // namespace

std::string clipSetText(int clipNum) {
    // Clip number 0 gives "last move" and 1 gives "last 3 moves".
    return "Clipboard set to last " +
           (clipNum == 0 ? std::string("move") : std::to_string(clipNum + 2) + " moves");
}

std::optional<std::int16_t> readDaysEntry(std::string_view text) {
    // from_chars() reads a minus sign but not a plus, so a leading plus is taken off here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.size() > 8) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr stops at the first character that is no digit, so "12a" is refused, as is 40000, which
    // exceeds 32767.
    if (ec != std::errc() || ptr != end || value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

int nextDayOffset(int offset, DateField lastField) {
    offset += lastField == DateField::Sent ? -1 : 1;
    if (offset > 1) return -1;
    if (offset < -1) return 1;
    return offset;
}

std::string dayOffsetCaption(int offset) {
    if (offset == 1) return "Yesterday";
    if (offset == -1) return "Tomorrow";
    return "Today";
}

MoveDetails::MoveDetails(Session& session, Clipboard& clipboard, const Clock& clock)
    : session_(session), clipboard_(clipboard), clock_(clock) {}

void MoveDetails::open(int clipNum) {
    clipNum_ = clipNum;
    const GameNode* node = session_.tree.currentNode;
    totalsEnabled = atEndOfGameLine(session_.tree);
    pendingDays = node ? node->daysTaken : -1;
    daysText = pendingDays >= 0 ? std::to_string(pendingDays) : std::string();
    clipboardSet = false;
    comment = node ? node->comment : std::string();
    received = node ? node->received : std::string();
    sent = node ? node->sent : std::string();

    previousShown = false;
    previousReceived.clear();
    previousSent.clear();
    const GameNode* before = node && node->parent ? node->parent->parent : nullptr;
    // Two plies back is the same side's last move. For the third move of a game that is the first;
    // for the second it is the start node, which holds no move, so nothing is shown.
    if (node && node->isGame && before && before != session_.tree.startNode && before->isGame) {
        previousShown = true;
        previousReceived = before->received;
        previousSent = before->sent;
    }
    totals = daysTotalText(session_.tree);
    dayOffset = 0;
    lastDateField = DateField::Sent;
    clipSet = clipSetText(clipNum);
}

bool MoveDetails::commentEdited(std::string_view typed) {
    comment = keptText(typed, kMaxCommentText);
    session_.tree.modified = true;
    // Measures the typed text, since the kept one has been cut and can no longer show the excess.
    if (characterCount(typed) <= kMaxCommentText) return true;
    session_.ui().beep(BeepKind::Default);
    return false;
}

bool MoveDetails::commentKey(std::string_view current) {
    if (characterCount(current) < kMaxCommentText) return true;
    session_.ui().beep(BeepKind::Default);
    return false;
}

void MoveDetails::dateEdited(DateField field, std::string_view typed) {
    text(field) = keptText(typed, kMaxDateText);
    session_.tree.modified = true;
    GameNode* node = session_.tree.currentNode;
    // A Game move, or no move at all, needs no question; otherwise the text is already kept,
    // whatever the answer below.
    if (!node || node->isGame) return;
    session_.ui().beep(BeepKind::Question);
    if (session_.ui().question("This is not a Game move - Shall I make it the latest Game move?",
                               Buttons::YesNo) != Answer::Yes)
        return;
    session_.markGameToHere();
    refreshExtract();
}

void MoveDetails::dateFieldLeft(DateField field) {
    lastDateField = field;
    dayOffset = 0;
}

void MoveDetails::whichDayClick() {
    dayOffset = nextDayOffset(dayOffset, lastDateField);
}

std::string MoveDetails::dateButton(DateField field, bool pgnForm) {
    const std::string date =
        pgnForm ? pgnDate(clock_, dayOffset) : dayMonthDate(clock_, dayOffset).substr(0, 6);
    // Goes before the extract is written, because a yes to its question marks the game up to this
    // move.
    dateEdited(field, date);
    refreshExtract();
    dayOffset = 0;
    return text(field);
}

bool MoveDetails::daysEdited(std::string_view typed) {
    const std::optional<std::int16_t> days = readDaysEntry(blankControlCharacters(typed));
    if (!days) {
        session_.ui().beep(BeepKind::Warning);
        daysText.clear();
        // The move keeps its former number for now, but ok() writes this -1 into it, and open()
        // shows a negative number as an empty field.
        pendingDays = -1;
        return false;
    }
    daysText = std::string(typed);
    pendingDays = *days;
    // Stored before the extract and the totals are made, as both work from the session.
    if (GameNode* node = session_.tree.currentNode) node->daysTaken = *days;
    session_.tree.modified = true;
    refreshExtract();
    totals = daysTotalText(session_.tree);
    return true;
}

void MoveDetails::ok(bool addToEmail, EmailWindow* email) {
    if (GameNode* node = session_.tree.currentNode) {
        // The old values are compared after blanking and cutting, so modified is set here just
        // when a stored value really differs.
        GameNode before = *node;
        node->comment = keptText(comment, kMaxCommentText);
        node->received = keptText(received, kMaxDateText);
        node->sent = keptText(sent, kMaxDateText);
        node->daysTaken = pendingDays;
        if (node->comment != before.comment || node->received != before.received ||
            node->sent != before.sent || node->daysTaken != before.daysTaken)
            session_.tree.modified = true;
    }
    GameTextOptions options;
    options.clipNum = clipNum_;
    writeGameText(session_, TextMode::Correspondence, options, clipboard_,
                  addToEmail ? email : nullptr);
}

void MoveDetails::refreshExtract() {
    GameTextOptions options;
    options.clipNum = clipNum_;
    writeGameText(session_, TextMode::Correspondence, options, clipboard_, nullptr);
    clipboardSet = true;
}

} // namespace zrk
