#pragma once

#include "platform/ui.h"

namespace zrk {

// A Ui for work nobody watches (fuzzing, benchmarks, games the program plays itself): it shows
// nothing and answers every question cautiously, No or Cancel.
class QuietUi : public Ui {
public:
    void message(const std::string&) override {}
    Answer question(const std::string&, Buttons buttons, QuestionKind) override {
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    void fatalError(const std::string&) override {}
    void beep(BeepKind) override {}
    void processEvents() override {}
    void progressBegin(const std::string&, int) override {}
    void progressStep(int) override {}
    void progressEnd() override {}
};

} // namespace zrk
