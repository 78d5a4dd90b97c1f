#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace zrk {

// The Ui of the command line: messages go to a stream, one per line, and every question is
// answered with its cautious answer (No, or Cancel), so a batch run never discards or overwrites
// anything by asking nobody. The messages are kept as well, for callers that report them.
class ConsoleUi : public Ui {
public:
    explicit ConsoleUi(std::ostream& out) : out_(out) {}

    void message(const std::string& text) override;
    Answer question(const std::string& text, Buttons buttons, QuestionKind kind) override;
    void fatalError(const std::string& text) override;
    void beep(BeepKind) override {}
    void processEvents() override {}
    void progressBegin(const std::string&, int) override {}
    void progressStep(int) override {}
    void progressEnd() override {}

    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::ostream& out_;
    std::vector<std::string> messages_;
};

} // namespace zrk
