#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"
#include "record/line_expansion.h"

namespace zrk {

// Directory compression of game files. Twelve passes over a game's node lines each pick up to 94
// three-character sequences that occur more than three times and replace them by two-character
// codes (code 14 + pass, code 32 + entry); the twelve code tables go into the file as its
// dictionary block and line 2 gets the letter C. Later passes work on the text the earlier ones
// left, so their entries may hold earlier codes; expandLine undoes the rows from the last down.

enum class CompressionVerdict {
    Compressed, // rewritten with its dictionary block
    Ignored,    // would not get smaller, or cannot be compressed safely: left untouched
    Already,    // line 2 carries C already: left untouched
    Abandoned,  // the run was abandoned during this file: left untouched
};

// The outcome of compressing one game file's lines in memory.
struct LineCompression {
    CompressionVerdict verdict = CompressionVerdict::Ignored;
    // Characters saved: replacements minus the dictionary lines minus the added letter.
    long netSaving = -1;
    // The lines to write when Compressed: line 2 with C, the dictionary lines before the first
    // node line. Otherwise empty.
    std::vector<std::string> lines;
    CompressionDictionary dictionary;
};

// Runs the twelve passes over the lines of one game file. abandonRequested is asked at the start
// of every pass; afterPass runs after every pass (the run lets pending window events run there).
LineCompression compressGameLines(const std::vector<std::string>& lines,
                                  const std::function<bool()>& abandonRequested = {},
                                  const std::function<void()>& afterPass = {});

// Size of lines in characters as the report counts it: each line's length plus 2 for its end.
long linesSize(const std::vector<std::string>& lines);

// The lines of a file's text: CR LF or LF ends, a last line without an end kept.
std::vector<std::string> splitFileLines(std::string_view text);

// The file text of lines, each ended by CR LF.
std::string joinFileLines(const std::vector<std::string>& lines);

// "45.3": new × 100 ÷ old with one decimal, at least 4 characters wide.
std::string compressionPercentText(long oldSize, long newSize);

// The game files of a directory, without its subdirectories: every regular file whose name ends
// in .zrk in any case (0001.ZRK is a game file), sorted by name ignoring case. Nothing when the
// directory cannot be read.
std::optional<std::vector<std::string>> listGameFiles(const std::string& directory);

// The report grid: a heading row, one row per file processed, and after a finished run the total
// row. Cells are Name, Old, New, New/Old % (or "Ignored", "Already", "Failed").
using CompressionRow = std::array<std::string, 4>;

struct CompressionReport {
    std::vector<CompressionRow> rows;
    long totalOld = 0; // over the files that were compressed
    long totalNew = 0;
    bool abandoned = false; // the run stopped at an abandon request; no total row
    int failures = 0;       // files that could not be read or rewritten
};

inline constexpr const char* kCompressionTotalName = "Total (compressed files)";

// Writes a whole file without ever destroying the previous one (writeFileAtomically).
using FileWriter =
    std::function<bool(const std::string& path, std::string_view bytes, std::string& error)>;

// One run of the directory compression, as the compression window and the zrk command drive it.
// The Ui shows files done in percent through its progress calls, lets pending events run after
// every pass (so an Abandon button is noticed) and reports a file that cannot be read or
// rewritten; such a file is left whole, marked "Failed", and the run goes on.
class DirectoryCompression {
public:
    explicit DirectoryCompression(Ui& ui);

    // Compresses the named files of directory in the given order.
    CompressionReport run(const std::string& directory, const std::vector<std::string>& names);

    // Asks the run to stop at its next pass boundary; files written stay compressed, the file in
    // progress and the rest stay unchanged.
    void requestAbandon() { abandonRequested_ = true; }
    void clearAbandon() { abandonRequested_ = false; }
    bool abandonRequested() const { return abandonRequested_; }

    // Called whenever the report changes (a row added or filled in), so a window can show it.
    std::function<void(const CompressionReport&)> onReportChanged;

    // The writer of the rewritten files; writeFileAtomically unless replaced.
    FileWriter writeFile;

private:
    void compressFile(const std::string& path, int filesDone, int filesListed,
                      CompressionReport& report);
    void reportChanged(const CompressionReport& report);

    Ui& ui_;
    bool abandonRequested_ = false;
};

} // namespace zrk
