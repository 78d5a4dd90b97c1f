#pragma once

#include "platform/ui.h"

namespace zrk::fuzzing {

// A Ui that shows nothing and answers every question cautiously.
class QuietUi : public Ui {
public:
    void message(const std::string&) override {}
    Answer question(const std::string&, Buttons, QuestionKind) override { return Answer::No; }
    void fatalError(const std::string&) override {}
    void beep(BeepKind) override {}
    void processEvents() override {}
    void progressBegin(const std::string&, int) override {}
    void progressStep(int) override {}
    void progressEnd() override {}
};

} // namespace zrk::fuzzing
