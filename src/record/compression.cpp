#include "record/compression.h"

#include "platform/text_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "record/node_annotations.h"

namespace zrk {

namespace {

constexpr int kPasses = CompressionDictionary::kRows;
constexpr size_t kSlots = 2048;
constexpr size_t kMaxRowEntries = 94;
// A sequence must occur more often than this to earn a code.
constexpr uint32_t kMinCount = 3;
constexpr char kCompressedLetter = 'C';
constexpr char kSetUpLetter = '#';

// One number per pass, so that each pass hashes the sequences differently.
constexpr std::array<uint32_t, kPasses> kPassPrimes = {1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31};

size_t slotOf(const char* sequence, int pass) {
    const uint32_t c1 = static_cast<unsigned char>(sequence[0]);
    const uint32_t c2 = static_cast<unsigned char>(sequence[1]);
    const uint32_t c3 = static_cast<unsigned char>(sequence[2]);
    uint32_t h = (c1 << 6) ^ (c2 << 3) ^ c3;
    h ^= h >> 8;
    h ^= kPassPrimes[static_cast<size_t>(pass)] * 53;
    return h & (kSlots - 1);
}

// A slot of the pass's hash table: the sequence that owns it (count 0 marks a free slot), how
// often that sequence was counted, and its entry in the pass's dictionary row (-1 for none).
// An occurrence of another sequence that hashes to an owned slot is simply not counted.
struct Slot {
    uint32_t sequence = 0; // the three character codes, first in the low byte
    uint32_t count = 0;
    int entry = -1;
};

uint32_t packed(const char* s) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 16;
}

using HashTable = std::array<Slot, kSlots>;

void countSequences(const std::vector<std::string>& nodeLines, int pass, HashTable& table) {
    for (const std::string& line : nodeLines)
        for (size_t p = 0; p + 3 <= line.size(); ++p) {
            const char* s = line.data() + p;
            Slot& slot = table[slotOf(s, pass)];
            if (slot.count == 0) {
                slot.sequence = packed(s);
                slot.count = 1;
            } else if (slot.sequence == packed(s)) {
                ++slot.count;
            }
        }
}

// The pass's dictionary row: the most frequent sequences first, up to 94 of them, each counted
// more than three times; each chosen slot learns its entry number.
std::vector<std::string> chooseEntries(HashTable& table) {
    // Only slots counted more than three times can be taken, so only those are sorted; the sort
    // is stable, so equal counts keep the order of their slots.
    std::vector<uint16_t> order;
    for (size_t index = 0; index < kSlots; ++index)
        if (table[index].count > kMinCount) order.push_back(static_cast<uint16_t>(index));
    std::stable_sort(order.begin(), order.end(),
                     [&](uint16_t a, uint16_t b) { return table[a].count > table[b].count; });
    if (order.size() > kMaxRowEntries) order.resize(kMaxRowEntries);
    std::vector<std::string> row;
    row.reserve(order.size());
    for (uint16_t index : order) {
        Slot& slot = table[index];
        slot.entry = static_cast<int>(row.size());
        const char entry[3] = {static_cast<char>(slot.sequence & 0xff),
                               static_cast<char>(slot.sequence >> 8 & 0xff),
                               static_cast<char>(slot.sequence >> 16 & 0xff)};
        row.emplace_back(entry, 3);
    }
    return row;
}

// Replaces, left to right, every sequence that has an entry in this pass's row by its code.
// Returns the number of replacements, each of which saves one character.
long replaceSequences(std::vector<std::string>& nodeLines, int pass, const HashTable& table) {
    long replaced = 0;
    std::string out;
    for (std::string& line : nodeLines) {
        out.clear();
        size_t p = 0;
        while (p + 3 <= line.size()) {
            const char* s = line.data() + p;
            const Slot& slot = table[slotOf(s, pass)];
            if (slot.entry >= 0 && slot.sequence == packed(s)) {
                out += static_cast<char>(CompressionDictionary::kFirstCode + pass);
                out += static_cast<char>(32 + slot.entry);
                p += 3;
                ++replaced;
            } else {
                out += line[p++];
            }
        }
        out.append(line, p, std::string::npos);
        line.swap(out);
    }
    return replaced;
}

// A node line that already holds a character used as a code could not be expanded back to
// itself, so such a file is never compressed.
bool holdsCodeCharacters(const std::vector<std::string>& nodeLines) {
    const char first = CompressionDictionary::kFirstCode;
    const char last = CompressionDictionary::kFirstCode + CompressionDictionary::kRows - 1;
    for (const std::string& line : nodeLines)
        for (char c : line)
            if (c >= first && c <= last) return true;
    return false;
}

// The number of node lines of a file with extension lines, from the count on line 2; every line
// after line 2 (and the set-up block) in a file without them, as the tool has always taken it.
size_t announcedNodeLines(std::string_view line2) {
    if (!announcesExtensionLines(line2)) return std::string_view::npos;
    size_t count = 0;
    for (char c : line2) {
        if (c == ' ' && count == 0) continue;
        if (c < '0' || c > '9') break;
        count = count * 10 + static_cast<size_t>(c - '0');
        if (count > 1000000) break;
    }
    return count;
}

} // namespace

LineCompression compressGameLines(const std::vector<std::string>& lines,
                                  const std::function<bool()>& abandonRequested,
                                  const std::function<void()>& afterPass) {
    LineCompression result;
    if (lines.size() < 2) return result; // no line 2 to mark: not a game file
    if (lines[1].find(kCompressedLetter) != std::string::npos) {
        result.verdict = CompressionVerdict::Already;
        return result;
    }
    const size_t firstNodeLine = std::min(
        lines.size(), lines[1].find(kSetUpLetter) != std::string::npos ? size_t{4} : size_t{2});
    // The extension lines after the node lines are carried over as they are: the reader expands
    // only the node lines.
    const size_t nodeLinesEnd =
        firstNodeLine + std::min(lines.size() - firstNodeLine, announcedNodeLines(lines[1]));
    std::vector<std::string> nodeLines(lines.begin() + static_cast<long>(firstNodeLine),
                                       lines.begin() + static_cast<long>(nodeLinesEnd));
    if (holdsCodeCharacters(nodeLines)) return result;

    long netSaving = -1; // the letter C
    HashTable table;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (abandonRequested && abandonRequested()) {
            result.verdict = CompressionVerdict::Abandoned;
            return result;
        }
        table.fill(Slot{});
        countSequences(nodeLines, pass, table);
        std::vector<std::string>& row = result.dictionary.rows[static_cast<size_t>(pass)];
        row = chooseEntries(table);
        netSaving -= static_cast<long>(3 * row.size() + 4);
        netSaving += replaceSequences(nodeLines, pass, table);
        if (afterPass) afterPass();
    }
    result.netSaving = netSaving;
    if (netSaving <= 0) return result;

    result.verdict = CompressionVerdict::Compressed;
    result.lines.reserve(lines.size() + kPasses);
    result.lines.insert(result.lines.end(), lines.begin(),
                        lines.begin() + static_cast<long>(firstNodeLine));
    result.lines[1] += kCompressedLetter;
    for (const std::vector<std::string>& row : result.dictionary.rows)
        result.lines.push_back(dictionaryLineText(row));
    for (std::string& line : nodeLines) result.lines.push_back(std::move(line));
    result.lines.insert(result.lines.end(), lines.begin() + static_cast<long>(nodeLinesEnd),
                        lines.end());
    return result;
}

long linesSize(const std::vector<std::string>& lines) {
    long size = 0;
    for (const std::string& line : lines) size += static_cast<long>(line.size()) + 2;
    return size;
}

std::vector<std::string> splitFileLines(std::string_view text) {
    const std::vector<std::string_view> views = splitLines(text);
    return std::vector<std::string>(views.begin(), views.end());
}

std::string joinFileLines(const std::vector<std::string>& lines) {
    std::string text;
    text.reserve(static_cast<size_t>(linesSize(lines)));
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string compressionPercentText(long oldSize, long newSize) {
    char text[32];
    std::snprintf(text, sizeof text, "%4.1f",
                  static_cast<double>(newSize) * 100.0 / static_cast<double>(oldSize));
    return text;
}

std::optional<std::vector<std::string>> listGameFiles(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) return std::nullopt;
    const auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && lower(name.substr(name.size() - 4)) == ".zrk") names.push_back(name);
    }
    if (ec) return std::nullopt;
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const std::string la = lower(a), lb = lower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

DirectoryCompression::DirectoryCompression(Ui& ui)
    : writeFile([](const std::string& path, std::string_view bytes, std::string& error) {
          return writeFileAtomically(path, bytes, error);
      }),
      ui_(ui) {}

void DirectoryCompression::reportChanged(const CompressionReport& report) {
    if (onReportChanged) onReportChanged(report);
}

CompressionReport DirectoryCompression::run(const std::string& directory,
                                            const std::vector<std::string>& names) {
    CompressionReport report;
    report.rows.push_back({"Name", "Old", "New", "New/Old %"});
    reportChanged(report);
    ui_.progressBegin("", 100);
    const int filesListed = static_cast<int>(names.size());
    int filesDone = 0;
    for (const std::string& name : names) {
        const std::string path = (std::filesystem::path(directory) / name).string();
        compressFile(path, ++filesDone, filesListed, report);
        ui_.processEvents();
        if (abandonRequested_) {
            report.abandoned = true;
            ui_.progressEnd();
            reportChanged(report);
            return report;
        }
    }
    report.rows.push_back(
        {kCompressionTotalName, std::to_string(report.totalOld), std::to_string(report.totalNew),
         report.totalOld != 0 ? compressionPercentText(report.totalOld, report.totalNew)
                              : std::string()});
    ui_.progressEnd();
    reportChanged(report);
    return report;
}

void DirectoryCompression::compressFile(const std::string& path, int filesDone, int filesListed,
                                        CompressionReport& report) {
    report.rows.push_back({path, "", "", ""});
    CompressionRow& row = report.rows.back();
    std::string text;
    if (!readWholeFile(path, text)) {
        row[3] = "Failed";
        ++report.failures;
        reportChanged(report);
        ui_.message("Cannot open " + path);
        return;
    }
    const std::vector<std::string> lines = splitFileLines(text);
    const long oldSize = linesSize(lines);
    row[1] = std::to_string(oldSize);
    reportChanged(report);

    const bool already = lines.size() >= 2 && lines[1].find(kCompressedLetter) != std::string::npos;
    if (!already && filesListed > 0) ui_.progressStep(filesDone * 100 / filesListed);

    const LineCompression compression = compressGameLines(
        lines, [this] { return abandonRequested_; }, [this] { ui_.processEvents(); });
    switch (compression.verdict) {
    case CompressionVerdict::Abandoned:
        return;
    case CompressionVerdict::Already:
        row[3] = "Already";
        break;
    case CompressionVerdict::Ignored:
        row[3] = "Ignored";
        break;
    case CompressionVerdict::Compressed: {
        const long newSize = oldSize - compression.netSaving;
        std::string error;
        if (!writeFile(path, joinFileLines(compression.lines), error)) {
            row[3] = "Failed";
            ++report.failures;
            reportChanged(report);
            ui_.message(error);
            return;
        }
        row[2] = std::to_string(newSize);
        row[3] = compressionPercentText(oldSize, newSize);
        report.totalOld += oldSize;
        report.totalNew += newSize;
        break;
    }
    }
    reportChanged(report);
}

} // namespace zrk
