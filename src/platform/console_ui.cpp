#include "platform/console_ui.h"

#include "platform/cp1252.h"
#include "platform/fatal_error.h"

namespace zrk {

void ConsoleUi::message(const std::string& text) {
    messages_.push_back(text);
    out_ << cp1252ToUtf8(text) << '\n';
}

Answer ConsoleUi::question(const std::string& text, Buttons buttons, QuestionKind) {
    messages_.push_back(text);
    switch (buttons) {
    case Buttons::YesNo: return Answer::No;
    case Buttons::YesNoCancel:
    case Buttons::OkCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

void ConsoleUi::fatalError(const std::string& text) {
    messages_.push_back(fatalErrorBoxText(text));
    out_ << cp1252ToUtf8(fatalErrorBoxText(text)) << '\n';
}

} // namespace zrk
