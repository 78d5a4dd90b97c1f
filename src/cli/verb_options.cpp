/*
 * Builds the validators and shared options for verb command lines, and repairs the raw words
 * before parsing. A word list given to oneOf travels inside the validator's description under the
 * name kChoices, and choicesOf reads it back from there, so the check and the offered words share
 * one source.
 */
#include "cli/verb_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zrk::cli {

namespace {

constexpr const char* kChoices = "choices";

std::string joined(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
    return text;
}

} // namespace

// No word may contain a blank, since choicesOf splits the list at blanks.
CLI::Validator oneOf(std::vector<std::string> words, std::string what) {
    // The words are kept in the description, where choicesOf finds them again.
    const std::string list = joined(words, " ");
    return CLI::Validator(
        [words, what](std::string& value) {
            if (std::find(words.begin(), words.end(), value) != words.end()) return std::string();
            return "unknown " + what + " '" + value + "'";
        },
        list, kChoices);
}

CLI::Validator wholeNumber(long min, long max, std::string message) {
    return CLI::Validator(
        [min, max, message](std::string& value) {
            long n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The end check refuses trailing text such as "12x"; ec catches empty input and
            // numbers too large for a long.
            if (ec != std::errc() || end != value.data() + value.size() || n < min || n > max)
                return message;
            return std::string();
        },
        "", "number");
}

std::vector<std::string> choicesOf(CLI::Option& option) {
    try {
        const std::string list = option.get_validator(kChoices)->get_description();
        std::vector<std::string> words;
        for (size_t at = 0; at < list.size();) {
            // For the last word find gives npos; min turns that into the list's end, and the next
            // at ends the loop.
            const size_t blank = std::min(list.find(' ', at), list.size());
            words.push_back(list.substr(at, blank - at));
            at = blank + 1;
        }
        return words;
    } catch (const CLI::OptionNotFound&) {
        // An option without a validator of this name takes free values.
        return {};
    }
}

void joinFenWords(Arguments& args) {
    for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        size_t first = i + 1; // the argument that holds the FEN's first word
        if (args[i].starts_with("--fen="))
            first = i;
        else if (args[i] != "--fen" || i + 1 >= args.size())
            continue;
        std::string& text = args[first];
        auto belongs = [&](size_t fields, const std::string& word) {
            if (word.empty() || word.starts_with("--")) return false;
            // The first four fields are always there; the two clocks are numbers.
            return fields < 4 || std::isdigit(static_cast<unsigned char>(word[0]));
        };
        // A quoted FEN already holds its blanks: five of them make 6 fields, so nothing more is
        // joined. Unquoted, the count starts at 1, and "w - - 0 1" brings it to 6. After four
        // fields a word like "game.zrk" stays separate, as it starts with no digit.
        size_t fields = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), ' '));
        if (first == i + 1 && text.starts_with("--")) continue; // no FEN given
        size_t end = first + 1;
        while (fields < 6 && end < args.size() && belongs(fields, args[end])) {
            text += " " + args[end++];
            ++fields;
        }
        args.erase(args.begin() + static_cast<long>(first) + 1,
                   args.begin() + static_cast<long>(end));
        // Continues after the joined value, so it is not itself taken for an option.
        i = first;
    }
}

// The options write into the request by reference, so the caller must hold the returned pointer
// until parsing is over.
std::shared_ptr<PrintRequest> declarePrintOptions(CLI::App& app) {
    auto request = std::make_shared<PrintRequest>();
    app.add_option("FILE.zrk", request->path, "The game file to print.")->required();
    app.add_option("--pdf", request->pdf, "The PDF file the printout is written to.")
        ->type_name("OUT.pdf")
        ->required();
    app.add_flag("--diagram", request->diagram,
                 "Prints the board after the last Game move and the \"After:\" line too.");
    return request;
}

} // namespace zrk::cli
