/*
 * The program's text clipboard carried out on Qt, with no state held.
 */
#pragma once

#include "platform/clipboard.h"

namespace zrk {

class QtClipboard : public Clipboard {
public:
    std::string text() const override;
    void setText(const std::string& text) override;
};

} // namespace zrk
