#include "record/nag_symbols.h"

#include <array>

#include "platform/cp1252.h"

namespace zrk {

namespace {

struct NagSymbol {
    int code;
    std::string_view symbol;
};

// The symbols chess books and servers print for the codes. Codes told apart only by the side
// they speak of ($36 "White has the initiative", $37 "Black has ...") share one symbol.
constexpr NagSymbol kSymbols[] = {
    {1, "!"},        {2, "?"},        {3, "!!"},       {4, "??"},       {5, "!?"},
    {6, "?!"},       {7, "\u25A1"},   {10, "="},       {13, "\u221E"},  {14, "\u2A72"},
    {15, "\u2A71"},  {16, "\u00B1"},  {17, "\u2213"},  {18, "+-"},      {19, "-+"},
    {22, "\u2A00"},  {23, "\u2A00"},  {32, "\u27F3"},  {33, "\u27F3"},  {36, "\u2191"},
    {37, "\u2191"},  {40, "\u2192"},  {41, "\u2192"},  {44, "=\u221E"}, {45, "=\u221E"},
    {132, "\u21C6"}, {133, "\u21C6"}, {138, "\u2295"}, {139, "\u2295"}, {140, "\u2206"},
    {141, "\u2207"}, {146, "N"},
};

constexpr std::array<std::string_view, 256> kByCode = [] {
    std::array<std::string_view, 256> table{};
    for (const NagSymbol& entry : kSymbols) table[static_cast<size_t>(entry.code)] = entry.symbol;
    return table;
}();

bool isMoveGlyph(int code) {
    return code >= 1 && code <= 6;
}

bool holdsLetterOrDigit(std::string_view text) {
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

// The layout text of every code, worked out once: the importer asks for them at every glyph.
const std::array<std::string, 256>& layoutTexts() {
    static const std::array<std::string, 256> texts = [] {
        std::array<std::string, 256> table;
        for (int code = 0; code < 256; ++code) {
            const std::string_view symbol = kByCode[static_cast<size_t>(code)];
            // A symbol that reads as part of a move ("N" for a novelty) is written as its number.
            table[static_cast<size_t>(code)] = !symbol.empty() && !holdsLetterOrDigit(symbol)
                                                   ? std::string(symbol)
                                                   : "$" + std::to_string(code);
        }
        return table;
    }();
    return texts;
}

} // namespace

std::string_view nagSymbol(int code) {
    return code >= 0 && code < 256 ? kByCode[static_cast<size_t>(code)] : std::string_view();
}

std::string nagLayoutText(int code) {
    if (code < 0 || code > 255) return "$" + std::to_string(code);
    return layoutTexts()[static_cast<size_t>(code)];
}

std::string nagsAfterMove(const NagList& nags) {
    std::string text;
    for (size_t i = 0; i < nags.size(); ++i) {
        // Only a first glyph is glued: "e4!!?" could not be read back as two.
        if (i > 0 || !isMoveGlyph(nags[i])) text += ' ';
        text += nagLayoutText(nags[i]);
    }
    return text;
}

std::string nagsShown(const NagList& nags) {
    std::string text;
    for (size_t i = 0; i < nags.size(); ++i) {
        if (i > 0 || !isMoveGlyph(nags[i])) text += ' ';
        const std::string_view symbol = nagSymbol(nags[i]);
        text += symbol.empty() ? "$" + std::to_string(nags[i]) : std::string(symbol);
    }
    return text;
}

std::string nagNumbers(const NagList& nags) {
    std::string text;
    for (std::uint8_t code : nags) text += " $" + std::to_string(code);
    return text;
}

int nagCodeOfLayoutText(std::string_view given) {
    // The importer's movetext is Windows-1252 ("\xB1"), a layout's text UTF-8 ("±").
    const std::string utf8 = asUtf8(given);
    const std::string_view text = utf8;
    // The plain-text forms books and older programs print for the advantages.
    constexpr NagSymbol kPlainForms[] = {{14, "+="},  {14, "+/="}, {15, "=+"},
                                         {15, "=/+"}, {16, "+/-"}, {17, "-/+"}};
    for (const NagSymbol& form : kPlainForms)
        if (form.symbol == text) return form.code;
    if (text.size() > 1 && text[0] == '$') {
        int code = 0;
        for (char c : text.substr(1)) {
            if (c < '0' || c > '9' || code > NagList::kLastCode) return 0;
            code = code * 10 + (c - '0');
        }
        return code <= NagList::kLastCode ? code : 0;
    }
    for (const NagSymbol& entry : kSymbols)
        if (layoutTexts()[static_cast<size_t>(entry.code)] == text) return entry.code;
    return 0;
}

int unicodeOnlyNagAt(std::string_view text, size_t& length) {
    int code = 0;
    length = 0;
    if (text.empty() || (static_cast<unsigned char>(text[0]) < 0x80 && text[0] != '=')) return 0;
    for (const NagSymbol& entry : kSymbols) {
        const std::string_view symbol = entry.symbol;
        const bool unicodeOnly = static_cast<unsigned char>(symbol.back()) >= 0x80 &&
                                 !holdsLetterOrDigit(symbol) && !fitsCp1252(symbol);
        if (unicodeOnly && symbol.size() > length && text.starts_with(symbol)) {
            code = entry.code;
            length = symbol.size();
        }
    }
    return code;
}

std::string numberedNagSymbols(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        const int code = unicodeOnlyNagAt(text.substr(i), length);
        if (code == 0) {
            out += text[i++];
            continue;
        }
        out += "$" + std::to_string(code);
        i += length;
    }
    return out;
}

} // namespace zrk
