#pragma once

#include <string>

namespace zrk {

// The clipboard as text. The core hands over UTF-8 text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

} // namespace zrk
