#pragma once

#include <string>
#include <string_view>

#include "platform/email_window.h"

namespace zrk {

// A stretch of the e-mail text: where it starts and how many bytes of its UTF-8 it covers.
struct TextSelection {
    size_t start = 0;
    size_t length = 0;
    bool operator==(const TextSelection&) const = default;
};

// The text of the e-mail composition window and the caret it remembers, so that what the
// exports paste follows one piece after the other. The text is UTF-8 with LF line ends; its
// offsets are bytes, which the window turns into its own caret positions. The remembered
// selection is kept inside the text: a selection that the text no longer reaches (the text was
// cleared or shortened since) is taken as the end of the text.
class EmailComposition : public EmailWindow {
public:
    const std::string& text() const { return text_; }
    TextSelection remembered() const;

    // Pastes at the remembered caret, replacing the remembered selection; the caret then stands
    // just after the pasted text with nothing selected. CR LF line ends become LF.
    bool insertAtCaret(const std::string& text) override;

    // The window closes: its text stays, and with "&Close" its selection is remembered too.
    void keepText(std::string_view text);
    void remember(TextSelection selection);
    // The window opens: the caret at the remembered start, nothing selected.
    TextSelection openingSelection() const { return {remembered().start, 0}; }

    // "&Set Clipboard && Clear All ": the whole text with CR LF line ends, and the text emptied.
    std::string takeAll();

private:
    std::string text_;
    TextSelection remembered_;
};

} // namespace zrk
