#include "reports/text_search.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/cp1252.h"
#include "platform/path_text.h"
#include "platform/ui.h"
#include "record/collection_walk.h"
#include "record/game_file.h"
#include "record/line_expansion.h"
#include "record/session.h"
#include "reports/report_files.h"

namespace zrk {

namespace {

void capitalise(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Reads a text line by line; LF and CR LF end a line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(at_, end - at_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at_ = end + 1;
        return true;
    }
    std::string_view rest() const { return at_ < text_.size() ? text_.substr(at_) : ""; }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// The text after the n-th field separator, or nothing when there are fewer.
std::string_view afterFields(std::string_view line, int n) {
    size_t at = 0;
    for (int k = 0; k < n; ++k) {
        at = line.find(kFieldSeparator, at);
        if (at == std::string_view::npos) return {};
        ++at;
    }
    return line.substr(at);
}

// Fields 5 to 8 of a node line: the Game flag, the two dates and the comment.
std::string_view commentFields(std::string_view line) {
    const std::string_view from = afterFields(line, 4);
    size_t end = 0;
    for (int k = 0; k < 4 && end != std::string_view::npos; ++k) {
        end = from.find(kFieldSeparator, end);
        if (end != std::string_view::npos && k < 3) ++end;
    }
    return from.substr(0, end);
}

char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the text holds the key (in capitals) with a to z taken in either case. The candidates
// are found with memchr for both forms of the key's first letter, so a file is scanned at
// memchr's pace, without a capitalised copy.
bool containsFolded(std::string_view text, std::string_view key) {
    if (key.empty()) return true;
    if (key.size() > text.size()) return false;
    const char upper = key[0];
    const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper - 'A' + 'a') : upper;
    const char* const begin = text.data();
    const char* const last = begin + (text.size() - key.size()) + 1; // past the last start
    const auto next = [&](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<size_t>(last - from));
        return found ? static_cast<const char*>(found) : last;
    };
    const char* atUpper = next(begin, upper);
    const char* atLower = lower == upper ? last : next(begin, lower);
    while (true) {
        const char* at = std::min(atUpper, atLower);
        if (at == last) return false;
        size_t k = 1;
        while (k < key.size() && capital(at[k]) == key[k]) ++k;
        if (k == key.size()) return true;
        if (at == atUpper) atUpper = next(at + 1, upper);
        if (at == atLower) atLower = next(at + 1, lower);
    }
}

bool contains(std::string_view line, std::string_view key, bool matchCase, std::string&) {
    if (matchCase) return line.find(key) != std::string_view::npos;
    return containsFolded(line, key);
}

} // namespace

std::string searchKey(std::string_view text, bool matchCase) {
    std::string key(text);
    if (!matchCase) capitalise(key);
    return key;
}

FileSearchResult searchGameText(std::string_view bytes, std::string_view key,
                                const SearchOptions& options) {
    LineReader reader(bytes);
    std::string work;
    std::string_view line;
    if (!reader.next(line)) return {};
    if (options.myGamesOnly && afterFields(line, 7).find_first_of("wb") == std::string_view::npos)
        return {FileSearchResult::NotMine, {}};
    // The key is looked for in the file's own encoding: a file without the UTF-8 letter is
    // Windows-1252, where a key with a character the code page lacks cannot occur.
    std::string_view line2;
    const bool utf8 = LineReader(reader).next(line2) && textIsUtf8(line2);
    std::string fileKey;
    if (!utf8 && !std::all_of(key.begin(), key.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        if (!fitsCp1252(key)) return {};
        fileKey = utf8ToCp1252(key);
        key = fileKey;
    }
    const auto firstFieldOf = [utf8](std::string_view line) {
        return storedText(line.substr(0, line.find(kFieldSeparator)), line.size(), utf8);
    };
    if (contains(line, key, options.matchCase, work))
        return {FileSearchResult::Hit, firstFieldOf(line), true};

    if (!reader.next(line)) return {};
    const bool compressed = line.find('C') != std::string_view::npos;
    if (line.find('#') != std::string_view::npos)
        for (int k = 0; k < 2 && reader.next(line); ++k) {
        }
    CompressionDictionary dictionary;
    if (compressed) {
        for (auto& row : dictionary.rows) {
            std::optional<std::vector<std::string>> entries;
            if (!reader.next(line) || !(entries = readDictionaryLine(line)))
                return {FileSearchResult::Unreadable, {}};
            row = std::move(*entries);
        }
    } else if (!contains(reader.rest(), key, options.matchCase, work)) {
        // Narrowing a line only ever loses matches: a text that is nowhere in the node lines is
        // in none of them, and most files of a search are settled here.
        return {};
    }
    // The first node line is the first one tested: the dictionary block is no node line.
    while (reader.next(line)) {
        // The annotation lines after the node lines hold codes, no text to find.
        if (line.starts_with("N\x1C")) continue;
        std::optional<std::string> expanded;
        if (compressed && (expanded = expandLine(line, dictionary))) line = *expanded;
        const std::string_view tested = options.moves ? line : commentFields(line);
        if (contains(tested, key, options.matchCase, work))
            return {FileSearchResult::Hit, firstFieldOf(line)};
    }
    return {};
}

std::string hitCountText(long hits, long files) {
    return std::to_string(hits) + " hit" + (hits == 1 ? "" : "s") + " out of " +
           std::to_string(files) + " file" + (files == 1 ? "" : "s");
}

void TextSearch::reset() {
    hits_.clear();
    files_ = 0;
    unreadable_ = 0;
    stopRequested_ = false;
}

void TextSearch::searchOne(const std::string& path, std::string_view key,
                           const SearchOptions& options) {
    ++files_;
    FileSearchResult result;
    if (!readGameFileBytes(path, buffer_))
        result.outcome = FileSearchResult::Unreadable;
    else
        result = searchGameText(buffer_, key, options);
    switch (result.outcome) {
    case FileSearchResult::Hit:
        hits_.push_back({directoryOf(path, Separators::SlashOnly),
                         fileNameOf(path, Separators::SlashOnly), std::move(result.firstField),
                         result.inDetails});
        break;
    case FileSearchResult::NotMine:
        --files_;
        break;
    case FileSearchResult::Unreadable:
        ++unreadable_;
        ui_.message(path + " could not be opened");
        break;
    case FileSearchResult::NoHit:
        break;
    }
    if (onFileDone) onFileDone();
}

void TextSearch::searchCollection(Session& session, const std::string& directory,
                                  std::string_view text, const SearchOptions& options) {
    reset();
    const std::string key = searchKey(text, options.matchCase);
    forEachGameFile(session, directory, [&](const std::string& path) {
        searchOne(path, key, options);
        return stopRequested_ ? WalkStep::Stop : WalkStep::Continue;
    });
}

void TextSearch::searchFile(const std::string& path, std::string_view text,
                            const SearchOptions& options) {
    reset();
    searchOne(path, searchKey(text, options.matchCase), options);
}

std::optional<int> hitNodeId(const SearchHit& hit) {
    if (hit.inDetails) return std::nullopt;
    int id = 0;
    const char* first = hit.firstField.data();
    const char* last = first + hit.firstField.size();
    const auto [end, error] = std::from_chars(first, last, id);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return id;
}

} // namespace zrk
