#pragma once

#include <string>

namespace zrk {

// The e-mail composition window as the exports reach it: text goes in at the caret the window
// remembers, replacing the selection it remembers. The core hands over UTF-8 text.
class EmailWindow {
public:
    virtual ~EmailWindow() = default;
    // Returns false when the text could not be pasted; the exports ignore that, because the
    // clipboard already holds the same text.
    virtual bool insertAtCaret(const std::string& text) = 0;
};

} // namespace zrk
