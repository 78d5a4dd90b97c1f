#pragma once

#include <string>

#include "platform/clipboard.h"

namespace zrk::testing {

// The clipboard as a string the test can read and fill; sets counts the writes.
struct FakeClipboard : Clipboard {
    std::string text() const override { return held; }
    void setText(const std::string& text) override {
        held = text;
        ++sets;
    }
    std::string held;
    int sets = 0;
};

} // namespace zrk::testing
