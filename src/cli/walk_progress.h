#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/console_ui.h"

namespace zrk::cli {

// The Ui of a walk over the collection from the command line: messages go to standard error as
// ever, and when standard error is a terminal a progress line there is rewritten every so many
// files. Nothing of it reaches a pipe or a file.
class WalkProgressUi : public ConsoleUi {
public:
    explicit WalkProgressUi(std::ostream& err);
    ~WalkProgressUi() override;

    // The text of the progress line; the number of files walked when not set.
    std::function<std::string()> progressText;

    void message(const std::string& text) override;
    void processEvents() override;

private:
    void clearLine();
    std::ostream& err_;
    bool terminal_;
    long files_ = 0;
    bool lineShown_ = false;
};

} // namespace zrk::cli
