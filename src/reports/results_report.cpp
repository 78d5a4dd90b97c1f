/*
 * Sorts game files by the result in their header line and adds them up folder by folder into text
 * rows. collectResults drives it: each path from the walk gives a first line, headerVerdict turns
 * that into one counter of the running folder, and a change of folder turns the counters into a
 * row and adds them to the total.
 */
#include "reports/results_report.h"

#include <cstdio>
#include <filesystem>

#include "record/collection_walk.h"
#include "record/game_file.h"
#include "record/session.h"
#include "reports/report_files.h"

namespace zrk {

ResultCounts& ResultCounts::operator+=(const ResultCounts& other) {
    games += other.games;
    wins += other.wins;
    draws += other.draws;
    losses += other.losses;
    inProgress += other.inProgress;
    notMine += other.notMine;
    return *this;
}

HeaderVerdict headerVerdict(std::string_view line) {
    size_t at = 0;
    // Each pass steps over one separator, so at ends just behind the seventh, which may be the end
    // of the line.
    for (int field = 0; field < 7; ++field) {
        at = line.find(kFieldSeparator, at);
        if (at == std::string_view::npos) return HeaderVerdict::NotMine;
        ++at;
    }
    const char result = at < line.size() ? line[at] : '\0';
    const char side = at + 1 < line.size() ? line[at + 1] : '\0';
    // Tested before the result letter, so "U-" is not the user's game rather than one in progress.
    if (side == '-') return HeaderVerdict::NotMine;
    if (result == 'U') return HeaderVerdict::InProgress;
    if (result == 'D') return HeaderVerdict::Draw;
    // With side 'w', "Ww" is a win and "Bw" falls through to a loss.
    if (side >= 'a' && side <= 'z' && result == side - 'a' + 'A') return HeaderVerdict::Win;
    return HeaderVerdict::Loss;
}

std::string resultCountsText(const ResultCounts& c) {
    std::string text = " +" + std::to_string(c.wins) + ", =" + std::to_string(c.draws) + ", -" +
                       std::to_string(c.losses);
    // Only decided games enter the score: 3 wins, 2 draws and 1 loss give (3 + 1) * 100 / 6 =
    // 66.7.
    const long decided = c.wins + c.draws + c.losses;
    if (decided > 0) {
        char score[32];
        std::snprintf(score, sizeof score, "%3.1f",
                      (static_cast<double>(c.wins) + c.draws * 0.5) * 100.0 /
                          static_cast<double>(decided));
        text += ", (" + std::string(score) + "%)";
    }
    text += "; ?" + std::to_string(c.inProgress) + ", &" + std::to_string(c.notMine);
    return text;
}

ResultsReport collectResults(Session& session, const std::string& directory,
                             const std::function<void(const ResultsReport&)>& onRow) {
    ResultsReport report;
    ResultCounts folder;
    std::filesystem::path lastFolder = std::filesystem::path(directory).lexically_normal();
    // The total is raised before onRow runs, so the callback sees it with the new row included.
    const auto writeFolderRow = [&] {
        report.rows.push_back({lastFolder.string(), resultCountsText(folder)});
        report.total += folder;
        folder = {};
        if (onRow) onRow(report);
    };
    forEachGameFile(session, directory, [&](const std::string& path) {
        const std::filesystem::path here = std::filesystem::path(path).parent_path();
        // Both sides are normalised so that two spellings of a folder compare equal. A start
        // directory with a trailing slash still differs from its files' parent, but with no games
        // counted yet that writes no row.
        if (here.lexically_normal() != lastFolder) {
            if (folder.games > 0) writeFolderRow();
            lastFolder = here.lexically_normal();
        }
        const std::optional<std::string> header = readFirstLine(path);
        if (!header) return WalkStep::Continue; // an unreadable file is left out
        ++folder.games;
        switch (headerVerdict(*header)) {
        case HeaderVerdict::NotMine:
            ++folder.notMine;
            break;
        case HeaderVerdict::InProgress:
            ++folder.inProgress;
            report.inProgress.push_back(path);
            break;
        case HeaderVerdict::Draw:
            ++folder.draws;
            break;
        case HeaderVerdict::Win:
            ++folder.wins;
            break;
        case HeaderVerdict::Loss:
            ++folder.losses;
            break;
        }
        return WalkStep::Continue;
    });
    // No change of folder follows the last one, so its row is written here.
    if (folder.games > 0) writeFolderRow();
    report.rows.push_back({"", ""});
    report.rows.push_back({"Total", resultCountsText(report.total)});
    return report;
}

std::vector<std::string> resultsLines(const ResultsReport& report) {
    std::vector<std::string> lines;
    for (const ResultsRow& row : report.rows) lines.push_back(row[0] + "\t" + row[1]);
    return lines;
}

} // namespace zrk
