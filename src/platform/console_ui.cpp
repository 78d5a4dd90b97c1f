/*
 * Records messages, questions and fatal errors in one list, while print() alone decides whether a
 * text reaches the stream at once or waits in the held list. Questions are recorded but not
 * printed.
 */
#include "platform/console_ui.h"

#include <utility>

#include "platform/fatal_error.h"

namespace zrk {

void ConsoleUi::print(const std::string& text) {
    if (holding_)
        held_.push_back(text);
    else
        out_ << text << '\n';
}

std::vector<std::string> ConsoleUi::takeHeldMessages() {
    holding_ = false;
    // The exchange leaves the held list empty, so a later hold starts afresh and no message is
    // returned twice.
    return std::exchange(held_, {});
}

void ConsoleUi::message(const std::string& text) {
    messages_.push_back(text);
    print(text);
}

Answer ConsoleUi::question(const std::string& text, Buttons buttons, QuestionKind) {
    messages_.push_back(text);
    switch (buttons) {
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
    case Buttons::OkCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

void ConsoleUi::fatalError(const std::string& text) {
    messages_.push_back(fatalErrorBoxText(text));
    print(fatalErrorBoxText(text));
}

} // namespace zrk
