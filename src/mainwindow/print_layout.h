#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrk {

class Session;

// One text of a printed page, with the top left corner of its first character in printer pixels
// from the top left corner of the page's printable area, and the room it has to its right before
// the next text of its row or the page's margin: a text wider than that in the chosen font is
// printed smaller, so it neither runs into its neighbour nor off the page.
struct PrintText {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::string text;       // UTF-8, as the core keeps it
    std::int64_t width = 0; // the room; 0 for a label, which always fits
    bool operator==(const PrintText&) const = default;
};

// What one sheet carries. Only the first sheet has the diagram, the details and the comment;
// the following ones carry moves alone.
struct PrintSheet {
    std::vector<PrintText> texts;
};

// A whole printout of the game, worked out from the page height so that it scales with the
// printer's resolution (the page width only bounds the texts on the right): the diagram is D pixels
// square, D being two elevenths of the page height, and every other distance is a fraction of the
// unit u, half of D. Arithmetic is 64-bit, because a page of a fine printer has more pixels than 16
// bits count.
struct PrintLayout {
    std::int64_t diagramSize = 0; // D
    std::int64_t unit = 0;        // u
    bool diagram = false;         // the board diagram is printed (the frame and the picture)
    // The frame around the diagram, from (frameLeft, frameTop) to its right and bottom edges.
    std::int64_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    // The top left corner of the D x D board picture.
    std::int64_t diagramLeft = 0, diagramTop = 0;
    std::string jobTitle;
    std::vector<PrintSheet> sheets; // never empty
};

// The diagram, details, comment and Game line of the session's game on pages of this height.
// The diagram and the "After:" line show the current position when the settings ask for them.
// A game whose start has Black to move prints its first row as "1." and "..." with that move in
// Black's column, so the columns keep White on the left.
// The right margin is u wide, as the left one.
PrintLayout printLayout(const Session& session, std::int64_t pageHeight, std::int64_t pageWidth);

// The value of the "After:" line: "." at the start node, otherwise the move number, ". ", "... "
// after a Black move, the move as shown and " (variation)" for a move off the Game line.
std::string printAfterText(const Session& session);

// Full moves on one sheet: three columns of 36.
inline constexpr int kMovesPerColumn = 36;
inline constexpr int kMovesPerSheet = 108;

} // namespace zrk
