#include "mainwindow/print_layout.h"

#include <array>
#include <utility>

#include "interchange/date_texts.h"
#include "interchange/game_text.h"
#include "platform/unicode_text.h"
#include "record/nag_symbols.h"
#include "record/session.h"
#include "record/tree_notation.h"

namespace zrk {

namespace {

constexpr size_t kCommentPiece = 85;
constexpr size_t kCommentLines = 3;
constexpr const char* kCutMark = "\xE2\x80\xA6"; // "…", one character

std::string dateText(const GameHeader& header) {
    if (header.startDate.empty() && header.adjudicationDate.empty()) return " ";
    return header.startDate +
           (header.adjudicationDate.empty() ? std::string(" ") : " to " + header.adjudicationDate);
}

// The days totals without their "Total: " lead; nothing when no days were recorded.
std::string daysText(const GameTree& tree) {
    const DayTotals totals = totalDays(tree);
    if (totals.white == 0 && totals.black == 0) return {};
    return daysTotalText(tree).substr(7);
}

} // namespace

std::string printAfterText(const Session& session) {
    const GameNode* node = session.tree.currentNode;
    if (!node || node == session.tree.startNode) return ".";
    const int ply = session.position().plyCount;
    std::string text = std::to_string((ply + 1) / 2) + ". ";
    if (ply % 2 == 0) text += "... ";
    text += displayedMove(*node, session.style()) + nagsAfterMove(node->nags);
    if (!node->isGame) text += " (variation)";
    return text;
}

PrintLayout printLayout(const Session& session, std::int64_t pageHeight, std::int64_t pageWidth) {
    PrintLayout layout;
    const std::int64_t D = 2 * pageHeight / 11;
    const std::int64_t u = D / 2;
    layout.diagramSize = D;
    layout.unit = u;
    layout.diagram = session.settings.printDiagram;
    layout.frameLeft = u;
    layout.frameTop = u / 2;
    layout.frameRight = u + D + 3;
    layout.frameBottom = u / 2 + D + 3;
    layout.diagramLeft = u + 1;
    layout.diagramTop = u / 2 + 1;
    const GameHeader& header = session.header;
    layout.jobTitle = "ZAVERORU - " + header.myReference;

    layout.sheets.emplace_back();
    std::vector<PrintText>* texts = &layout.sheets.back().texts;
    auto print = [&](std::int64_t x, std::int64_t y, std::string text, std::int64_t width = 0) {
        texts->push_back({x, y, std::move(text), width});
    };
    // Everything printed ends a margin of u before the page's right edge, and a gap of u/16
    // keeps a move number and a move apart from the text after them.
    const std::int64_t rightEdge = pageWidth - u;
    const std::int64_t gap = u / 16;

    const std::string days = daysText(session.tree);
    const std::array<std::pair<std::string, std::string>, 8> lines = {{
        {"Game:  ", header.myReference},
        {"White: ", header.white},
        {"Black: ", header.black},
        {"Event: ", header.tournament},
        {"Date:  ", dateText(header)},
        {days.empty() ? " " : "Time:  ", days.empty() ? " " : days},
        {"Result:", resultText(header.result)},
        {"After: ", printAfterText(session)},
    }};
    const std::int64_t labelX = layout.diagram ? 14 * u / 4 : u;
    const std::int64_t valueX = layout.diagram ? 18 * u / 4 : 2 * u;
    const size_t lineCount = layout.diagram ? lines.size() : lines.size() - 1;
    for (size_t i = 0; i < lineCount; ++i) {
        const std::int64_t y = u / 15 + u * static_cast<std::int64_t>(i + 2) / 4;
        print(labelX, y, lines[i].first);
        print(valueX, y, lines[i].second, rightEdge - valueX);
    }

    // The sheet has room for three lines of the comment, in pieces of so many characters, never
    // cut inside one; a longer one ends its third line with "…", so the reader sees that the game
    // holds more.
    std::string_view rest = header.comment;
    for (size_t k = 0; k < kCommentLines && !rest.empty(); ++k) {
        const std::int64_t y = static_cast<std::int64_t>(k + 1) * u / 6 + 10 * u / 4;
        size_t piece = bytesOfCharacters(rest, kCommentPiece);
        const bool cut = k + 1 == kCommentLines && piece < rest.size();
        if (cut) piece = bytesOfCharacters(rest, kCommentPiece - 1);
        print(u, y, std::string(rest.substr(0, piece)) + (cut ? kCutMark : ""), rightEdge - u);
        rest.remove_prefix(piece);
    }

    // The Game line in rows of a number, White's move and Black's move, 36 rows to a column and
    // three columns to a sheet.
    std::int64_t x = -u;
    std::int64_t y = 13 * u / 4;
    int n = 0;
    auto beginRow = [&] {
        y += u / 5;
        ++n;
        if ((n - 1) % kMovesPerColumn == 0) {
            if ((n - 1) % kMovesPerSheet == 0 && n != 1) {
                layout.sheets.emplace_back();
                texts = &layout.sheets.back().texts;
                x = -u;
            }
            y = 13 * u / 4;
            x += 2 * u;
        }
        print(x, y, std::to_string(n) + ".", 3 * u / 8 - gap);
    };
    const std::int64_t whiteRoom = 19 * u / 16 - 3 * u / 8 - gap;
    const std::int64_t blackRoom = 2 * u - 19 * u / 16 - gap;
    bool whiteMoves = session.tree.whiteStarts;
    if (!whiteMoves && GameTree::gameChild(session.tree.startNode)) {
        beginRow();
        print(x + 3 * u / 8, y, "...", whiteRoom);
    }
    for (const GameNode* node = GameTree::gameChild(session.tree.startNode); node;
         node = GameTree::gameChild(node)) {
        const std::string move = displayedMove(*node, session.style()) + nagsAfterMove(node->nags);
        if (whiteMoves) {
            beginRow();
            print(x + 3 * u / 8, y, move, whiteRoom);
        } else {
            print(x + 19 * u / 16, y, move, blackRoom);
        }
        whiteMoves = !whiteMoves;
    }
    return layout;
}

} // namespace zrk
