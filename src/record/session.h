#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"
#include "record/game_header.h"
#include "record/game_tree.h"
#include "record/settings.h"
#include "record/view_orientation.h"
#include "rules/movegen.h"
#include "rules/notation.h"
#include "rules/position.h"

namespace zrk {

class PositionLibrary;

// The window's side of the core: what to show again after the core changed the game. The core
// calls these and the main window implements them; batch callers leave the defaults.
class GameDisplay {
public:
    virtual ~GameDisplay() = default;
    // The position and the status texts.
    virtual void redraw() {}
    // Everything: the board, the lists, the menus.
    virtual void redisplayAll() { redraw(); }
    // A game is available: the game menus and controls are enabled.
    virtual void enableGameControls() {}
};

// What computeLegalMoves found that the window announces.
struct PositionOutcome {
    bool announced = false; // false while quietMode or replayMode: nothing is to be shown
    bool checkmate = false;
    bool stalemate = false;
    bool fiftyMoveDraw = false;
    bool commentChanged = false; // the mate or stalemate comment was written into the node
    int moveCount = 0;
};

// "20 valid moves", "1 valid move", "0 valid moves".
std::string validMovesTitle(int count);

// What a game that already holds the most moves a file can store says to one more.
std::string moveLimitMessage();

// The one game being worked on, with everything that goes with it: the position on the board and
// its two move lists, the tree, the header, the notation and the view. There is exactly one per
// process, owned by the main window (or by a batch command) and passed by reference.
class Session {
public:
    explicit Session(Ui& ui) : ui(ui) { newStartNode(false); }

    Ui& ui;
    GameDisplay* display = nullptr;

    Position position;
    LegalMoveList legalMoves;
    ShortMoveList shortMoves;
    bool shortListBuilt = false;
    // Set while the program itself plays moves (imports): short forms are computed, nothing is
    // shown and no game end is announced.
    bool replayMode = false;
    // With replayMode, a caller that reads the moves only through replayMovesTo() and plays them
    // with playReplayed() may set this: the lists are then written out only when asked for, which
    // is most of the cost of an import.
    bool deferListTexts = false;

    // Set by a batch that writes many new game files: each new file is written without its own
    // sync, and the batch syncs the file system once at its end (syncFileSystemOf).
    bool deferSync = false;
    // Set besides deferSync by a batch that writes into a new folder nobody sees yet (a
    // PendingFolder): each game file is then new, created exclusively and written in place.
    bool writesHiddenFolder = false;

    GameTree tree;
    GameHeader header;
    NotationStyle style;
    ViewOrientation orientation = ViewOrientation::White;

    // --- game files ---

    Settings settings;
    // The main window's caption, kept by refreshCaption.
    std::string caption;

    // Saves the game under its name or asks for one; the file commands provide it. It returns
    // false when nothing was saved.
    std::function<bool()> saveCurrent;
    // The reader saves a game it converted from the layout without short forms at once. A batch
    // command that must write only the files it is asked to write clears this: the game is then
    // converted in memory alone.
    bool saveConvertedGames = true;
    // The position library in memory, when there is one: a save disables the saved game's
    // positions in it.
    PositionLibrary* library = nullptr;

    // --- the rules on the session's position ---

    StartSetup startSetup() const;
    // Sets the start position and makes the start node current.
    void resetPosition();
    // Rebuilds both lists (the short forms unless quietMode is set without replayMode) and
    // reports the end of the game unless quietMode or replayMode is set. A mate or stalemate
    // writes " # " or "Stalemate" into an empty comment of the current node.
    PositionOutcome computeLegalMoves();
    // What computeLegalMoves does while replaying with deferListTexts, for a caller that counts
    // no outcome: the importer, before every move. (Returning the outcome it would throw away
    // costs more than the rest.)
    void prepareReplayedMove();
    // The same outcome, announced the same way, with the lists left to be written out when
    // asked for (ensureLegalMoves, ensureShortMoves) or by the next computeLegalMoves.
    PositionOutcome computeOutcome();
    // With deferListTexts the lists are written out only when asked for: these fill legalMoves
    // and shortMoves then. Otherwise they hold them already.
    const LegalMoveList& ensureLegalMoves();
    const ShortMoveList& ensureShortMoves();
    // With deferListTexts, while the list waits to be written out: the legal moves that end on
    // that square, as generated, without their check signs (every legal move for a square off
    // the board, such as file 0); empty otherwise. With a piece type (its White code) only the
    // moves of that kind of piece are needed. Once every legal move was generated for a position,
    // all of them are given whatever is asked: callers pick the moves they want by their texts.
    std::span<const GeneratedMove> replayMovesTo(int toFile, int toRank, int pieceType = 0) const;
    // Plays one of the moves replayMovesTo gave, as playEntry would play its list entry, without
    // writing the entry out and reading it back. rivals holds the moves replayMovesTo gave
    // with it: every legal move of that kind of piece to that square, from which the move's short
    // form is worked out. The position must not have changed since replayMovesTo.
    GameNode* playReplayed(const GeneratedMove& move, std::span<const GeneratedMove> rivals);
    // Moves on the path from the current node back to the last pawn move or capture.
    int fiftyMoveCount() const;
    // The short text of the move with this long text in the current position.
    std::string shortFormOf(std::string_view longText) const;

    // --- the tree ---

    // Starts a new tree: asks about unsaved work unless quietMode, then startNewTree.
    void newStartNode(bool fullRedisplay);
    // Frees the old tree, makes a fresh start node current and shows White at the bottom, without
    // asking: for callers that have dealt with unsaved work already, such as the game file reader,
    // which must never save the old moves once the new file's name and header are in.
    void startNewTree(bool fullRedisplay);
    // Adds a validated move below the current node, plays it and makes it current. Returns null,
    // and changes nothing, when the game already holds the most ids a file can store.
    GameNode* addChild(std::string_view longText);
    // The child of the current node with this long (or short) text; FatalError when none.
    GameNode* findChild(std::string_view text, bool longSearch) const;
    // Plays a list entry: a new move (mark code 160 or "_") becomes a node, an existing one
    // ("*", "?") is followed. A new move becomes a Variation when forceVariation is set.
    // Returns the node that is now current, or null when the move was refused.
    GameNode* playEntry(std::string_view entry, bool forceVariation = false);
    // Replays the path from the start position to the node.
    void goToNode(GameNode* node, bool fullRedisplay);
    // Replays the Game line from the start to its last move.
    void playGameLine();
    void markGameToHere();
    void gameToVariation();
    // Removes the child of the current node named by a legal-move list line as the list box shows
    // it (mark, blank, the move short or long in the current language), with its subtree; asks
    // first when more than one move would go. Returns true when something was removed.
    bool deleteVariation(std::string_view listLine);
    // Goes to the node with this id; "Not found" when there is none.
    bool findById(NodeId id);

    // Starts a new game from a set-up position (a FEN text, the set-up panel).
    void startFromPosition(const Board& board, bool whiteToMove, std::uint8_t castlingLost,
                           std::int16_t enPassantFile);

    // Narrows both lists to the moves of the piece on the square (castling stays listed for a
    // king on its home square) and clears shortListBuilt. Returns the number left.
    int narrowToSquare(int file, int rank);

    // Asks "Game in progress - Save current game?" when the game is modified: Yes saves through
    // saveCurrent, No lets the changes go. Returns whether the caller may go ahead: true for No
    // or a save that went through, false when a Yes's save was cancelled or failed. The game
    // stays modified after No; only a new game in its place (startNewTree, a file read) clears it.
    bool offerSave();

private:
    PositionOutcome announce(int moveCount);
    void redraw();
    void playStored(GameNode* node);
    void collectChildren(std::vector<ChildMove>& children) const;
    std::vector<ChildMove> children_;
    bool shortMovesDeferred_ = false;
    bool legalMovesDeferred_ = false;
    static constexpr int kNoReplayMoves = -2, kAllReplayMoves = -1;
    mutable std::array<GeneratedMove, kMaxMoves> replayMoves_{};
    mutable int replayCount_ = 0;
    mutable int replayTarget_ = kNoReplayMoves; // the cell replayMoves_ were generated for
    mutable int replayType_ = 0;                // and the piece type, 0 for all
    // What is known of the kings of replaySafetyPosition_, handed on from move to move.
    const KingSafety& replaySafety() const;

    mutable KingSafety replaySafety_;
    // replaySafety() was asked for the moves now in replayMoves_, in the position as it stands.
    mutable bool replaySafetyChecked_ = false;
    mutable Position replaySafetyPosition_;
    GameNode* addMoveNode(std::string_view longText, std::string_view shortText, const Move& move,
                          bool forceVariation);
};

} // namespace zrk
