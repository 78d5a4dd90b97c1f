/*
 * Builds a text table from the first line of each game file found by a directory walk. The title
 * line comes first, then a folder line whenever the folder changes, then a line for each game that
 * passes the user's choice. The first unreadable file ends the walk and is reported through
 * failedPath, with the lines gathered so far kept.
 */
#include "reports/games_summary.h"

#include "platform/path_text.h"
#include "record/collection_walk.h"
#include "record/game_file.h"
#include "record/session.h"
#include "reports/report_files.h"

namespace zrk {

std::string summaryTitleLine(const SummaryChoice& choice) {
    std::string line;
    for (int k = 0; k < kSummaryFields; ++k) {
        if (!choice.fields[static_cast<size_t>(k)]) continue;
        if (!line.empty()) line += '\t';
        line += kSummaryCaptions[static_cast<size_t>(k)];
    }
    return line;
}

std::optional<std::string> summaryLine(std::string_view header, const SummaryChoice& choice) {
    std::string line;
    // Unticked fields are still cut off the header, to keep the position right. Once the header
    // runs out the rest are empty, yet a ticked one still adds its TAB, so columns stay aligned.
    for (size_t k = 0; k < 7; ++k) {
        const size_t end = header.find(kFieldSeparator);
        const std::string_view field = header.substr(0, end);
        if (choice.fields[k]) (line += field) += '\t';
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    }
    const std::string_view result = header.substr(0, header.find(kFieldSeparator));
    // Case matters in this field: a small w or b marks a game as the user's, while the capitals W,
    // B and D below give the result.
    const bool mine = result.find_first_of("wb") != std::string_view::npos;
    if (choice.fields[7]) {
        if (result.find('W') != std::string_view::npos)
            line += "1-0  ";
        else if (result.find('B') != std::string_view::npos)
            line += "0-1  ";
        else if (result.find('D') != std::string_view::npos)
            line += "\xC2\xBD-\xC2\xBD  "; // one half, twice
    }
    if (choice.myGamesOnly && !mine) return std::nullopt;
    return line;
}

GamesSummary collectSummary(Session& session, const std::string& directory,
                            const SummaryChoice& choice) {
    GamesSummary summary;
    summary.lines.push_back(summaryTitleLine(choice));
    std::string lastFolder;
    forEachGameFile(session, directory, [&](const std::string& path) {
        const std::string folder = directoryOf(path, Separators::SlashOnly);
        // Only the previous folder is remembered, so the line appears once per unbroken run of
        // files from one folder.
        if (folder != lastFolder) {
            lastFolder = folder;
            summary.lines.push_back(folder);
        }
        const std::optional<std::string> header = readFirstLine(path);
        if (!header) {
            summary.failedPath = path;
            return WalkStep::Stop;
        }
        if (std::optional<std::string> line = summaryLine(*header, choice))
            summary.lines.push_back(std::move(*line));
        return WalkStep::Continue;
    });
    return summary;
}

std::string summaryReadError(const std::string& path) {
    return "Cannot read " + path;
}

} // namespace zrk
