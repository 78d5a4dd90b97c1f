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

    // From here on messages are kept back instead of printed, until they are taken: a verb that
    // refuses a file in one line of its own folds the reader's messages into that line.
    void holdMessages() { holding_ = true; }
    // The messages kept back since holdMessages, which ends the hold.
    std::vector<std::string> takeHeldMessages();

private:
    void print(const std::string& text);

    std::ostream& out_;
    std::vector<std::string> messages_;
    std::vector<std::string> held_;
    bool holding_ = false;
};

} // namespace zrk
