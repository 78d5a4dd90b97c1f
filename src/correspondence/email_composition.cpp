/*
 * Holds the e-mail text with LF line ends and converts at its borders: pasted or kept text loses
 * the CR of each CR LF, and taking the text out puts it back. The caret is stored as given and
 * clamped to the text when it is read.
 */
#include "correspondence/email_composition.h"

#include <algorithm>

namespace zrk {

namespace {

std::string withLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

} // namespace

TextSelection EmailComposition::remembered() const {
    const size_t start = std::min(remembered_.start, text_.size());
    return {start, std::min(remembered_.length, text_.size() - start)};
}

bool EmailComposition::insertAtCaret(const std::string& text) {
    const TextSelection at = remembered();
    const std::string pasted = withLineFeeds(text);
    text_.replace(at.start, at.length, pasted);
    remembered_ = {at.start + pasted.size(), 0};
    return true;
}

void EmailComposition::keepText(std::string_view text) {
    text_ = withLineFeeds(text);
}

void EmailComposition::remember(TextSelection selection) {
    remembered_ = selection;
}

std::string EmailComposition::takeAll() {
    std::string all;
    all.reserve(text_.size() + text_.size() / 16);
    for (const char c : text_) {
        if (c == '\n') all += '\r';
        all += c;
    }
    // remembered_ stays as it was; remembered() then clamps it to 0, 0 in the empty text.
    text_.clear();
    return all;
}

} // namespace zrk
