#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_dialog.h"

namespace zrk::testing {

// Scripted file dialogs: each call takes the next scripted answer (a path, or nothing for
// Cancel) and records how the dialog was prepared. A dialog with no answer left throws, so an
// unexpected dialog fails the test instead of blocking it.
class FakeFileDialog : public FileDialog {
public:
    struct Call {
        bool save;
        FileDialogOptions options;
    };

    void scriptOpen(std::optional<std::string> answer) {
        openAnswers_.push_back(std::move(answer));
    }
    void scriptSave(std::optional<std::string> answer) {
        saveAnswers_.push_back(std::move(answer));
    }

    std::optional<std::string> openFile(const FileDialogOptions& options) override {
        return take(false, options, openAnswers_);
    }
    std::optional<std::string> saveFile(const FileDialogOptions& options) override {
        return take(true, options, saveAnswers_);
    }

    std::vector<Call> calls;

private:
    std::optional<std::string> take(bool save, const FileDialogOptions& options,
                                    std::deque<std::optional<std::string>>& answers) {
        calls.push_back({save, options});
        if (answers.empty())
            throw std::runtime_error(std::string("unscripted ") + (save ? "save" : "open") +
                                     " dialog");
        std::optional<std::string> answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> openAnswers_;
    std::deque<std::optional<std::string>> saveAnswers_;
};

} // namespace zrk::testing
