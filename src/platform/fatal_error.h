#pragma once

#include <stdexcept>
#include <string>

#include "platform/ui.h"

namespace zrk {

// An inconsistency of the program's own making: a broken tree, an impossible move, a list line
// that matches nothing. The core throws it; the window layer catches it at the top of every event,
// shows "Error : " + text + "?" through the Ui port and ends the program. Readers of outside input
// catch it themselves and report a damaged file instead, so a bad file never ends the program.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& text) : std::runtime_error(text), text_(text) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The text of the fatal error box for an error text.
inline std::string fatalErrorBoxText(const std::string& text) {
    return "Error : " + text + "?";
}

// Runs one event's work; a FatalError goes to the Ui's fatal error box, which ends the program.
// Returns false when the work failed so.
template <typename Work> bool runGuarded(Ui& ui, Work&& work) {
    try {
        work();
        return true;
    } catch (const FatalError& e) {
        ui.fatalError(e.text());
        return false;
    }
}

} // namespace zrk
