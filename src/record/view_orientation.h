#pragma once

namespace zrk {

// Which side is drawn at the bottom of the board; stored with each game.
enum class ViewOrientation { White = 0, Black = 1, SideToMove = 2, SideNotToMove = 3 };

// White at the bottom for this orientation with this side to move.
constexpr bool whiteAtBottom(ViewOrientation orientation, bool whiteToMove) {
    switch (orientation) {
    case ViewOrientation::White:
        return true;
    case ViewOrientation::Black:
        return false;
    case ViewOrientation::SideToMove:
        return whiteToMove;
    case ViewOrientation::SideNotToMove:
        return !whiteToMove;
    }
    return true;
}

constexpr ViewOrientation swapped(ViewOrientation orientation) {
    switch (orientation) {
    case ViewOrientation::White:
        return ViewOrientation::Black;
    case ViewOrientation::Black:
        return ViewOrientation::White;
    case ViewOrientation::SideToMove:
        return ViewOrientation::SideNotToMove;
    case ViewOrientation::SideNotToMove:
        return ViewOrientation::SideToMove;
    }
    return orientation;
}

} // namespace zrk
