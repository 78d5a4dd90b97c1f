#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/email_window.h"
#include "record/session.h"

namespace zrk {

// Which of the two date fields of the move details the focus left last.
enum class DateField { Received, Sent };

// "Clipboard set to last move" for clipNum 0, else "Clipboard set to last " + (clipNum + 2) +
// " moves": the move pairs of the extract and the moves around them.
std::string clipSetText(int clipNum);

// The days-taken entry as typed: a whole decimal number a move can hold (16 bits, an optional
// sign), or nothing.
std::optional<std::int16_t> readDaysEntry(std::string_view text);

// The next day offset of the WhichDay button: from Sent it steps back a day (Today, Tomorrow,
// Yesterday), from Received forward (Today, Yesterday, Tomorrow), wrapping within -1..1.
int nextDayOffset(int offset, DateField lastField);
// "Yesterday" for 1, "Today" for 0, "Tomorrow" for -1.
std::string dayOffsetCaption(int offset);

// The Move details dialog's work on the current move: the received and sent dates with their
// date buttons, the days taken with the totals, the comment, and the correspondence extract kept
// on the clipboard while the dialog is open. The window shows the texts held here and forwards
// each edit; every text goes through blankControlCharacters before it is kept. The days taken
// reach the move as soon as a valid number is typed (and stay there after Cancel); the comment
// and the dates only at OK.
class MoveDetails {
public:
    MoveDetails(Session& session, Clipboard& clipboard, const Clock& clock);

    // Fills the state from the current node; clipNum is the extract's length setting.
    void open(int clipNum);

    // --- what the window shows ---
    std::string comment;
    std::string received;
    std::string sent;
    std::string daysText;         // empty when no days are recorded
    bool totalsEnabled = false;   // at the last Game move only
    std::string totals;           // daysTotalText
    bool previousShown = false;   // the "last time:" labels
    std::string previousReceived; // of the same side's previous Game move
    std::string previousSent;
    std::string clipSet;       // the ClipSet label's text
    bool clipboardSet = false; // ClipSet and Add are shown once the extract went out
    int dayOffset = 0;         // 0 today, 1 yesterday, -1 tomorrow
    DateField lastDateField = DateField::Sent;
    std::int16_t pendingDays = -1; // written back at OK

    std::string whichDayCaption() const { return dayOffsetCaption(dayOffset); }

    // --- the user's edits; each returns what the field is to show ---

    // A change of the comment: kept up to 4000 characters. Returns false when the text was cut,
    // the window then beeps and shows the kept text.
    bool commentEdited(std::string_view text);
    // A character key in the comment: refused with a beep (false) when it holds 4000 already.
    bool commentKey(std::string_view current);
    // A change of Received or Sent by the user or a date button: marks the game modified and,
    // on a Variation move, offers to make it the latest Game move. The text is kept blanked and
    // cut to 15 characters.
    void dateEdited(DateField field, std::string_view text);
    // A key press in either date field: the extract goes to the clipboard again.
    void dateKeyPressed() { refreshExtract(); }
    // The focus left the field.
    void dateFieldLeft(DateField field);
    void whichDayClick();
    // A date button: the PGN date or the day and month of the chosen day into the field. Returns
    // the text written; the window moves the focus on (Received to Sent, Sent to Days).
    std::string dateButton(DateField field, bool pgnForm);
    // A change of the Days field. A whole number is stored in the move at once; anything else is
    // refused: the window beeps and empties the field (returns false), nothing reaches the move
    // and the pending value becomes -1.
    bool daysEdited(std::string_view text);

    // OK: the comment, the dates and the pending days into the move, then the extract to the
    // clipboard and, when addToEmail is set, into the e-mail window.
    void ok(bool addToEmail, EmailWindow* email);

    // The extract as it stands: to the clipboard, and ClipSet shown.
    void refreshExtract();

private:
    std::string& text(DateField field) { return field == DateField::Received ? received : sent; }
    Session& session_;
    Clipboard& clipboard_;
    const Clock& clock_;
    int clipNum_ = 1;
};

} // namespace zrk
