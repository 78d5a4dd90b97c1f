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
    bool announced = false; // false while quiet or replaying: nothing is to be shown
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
    explicit Session(Ui& ui) : ui_(ui) { newStartNode(false); }

    // The modes a stretch of work runs in. They are switched on only through a ModeScope, which
    // puts every mode back as it found it when the work ends, however it ends.
    struct Modes {
        // Batch work: nothing is redrawn, no question about unsaved work is asked, no game end is
        // announced, and the short forms of the list are left out.
        bool quiet = false;
        // The program itself plays moves (imports): short forms are computed, nothing is shown
        // and no game end is announced.
        bool replay = false;
        // With replay, for a caller that reads and plays the moves only through a ReplayCursor:
        // the lists are then written out only when asked for, which is most of the cost of an
        // import.
        bool deferLists = false;
        // A batch that writes many new game files: each new file is written without its own
        // sync, and the batch syncs the file system once at its end (syncFileSystemOf).
        bool deferSync = false;
        // Besides deferSync, for a batch that writes into a new folder nobody sees yet (a
        // PendingFolder): each game file is then new, created exclusively and written in place.
        bool hiddenFolder = false;
    };

    // Switches the modes asked for on, and puts all of them back as they were at its end (or at
    // end(), for a caller whose last steps run in the modes of before).
    class ModeScope {
    public:
        ModeScope(Session& session, Modes on);
        ModeScope(const ModeScope&) = delete;
        ModeScope& operator=(const ModeScope&) = delete;
        ~ModeScope() { end(); }
        void end();

    private:
        Session* session_;
        Modes saved_;
    };

    bool quiet() const { return modes_.quiet; }
    bool replaying() const { return modes_.replay; }
    // Replaying with the lists written out only when asked for.
    bool deferringLists() const { return modes_.replay && modes_.deferLists; }
    bool defersSync() const { return modes_.deferSync; }
    bool writesHiddenFolder() const { return modes_.hiddenFolder; }

    Ui& ui() const { return ui_; }
    GameDisplay* display() const { return display_; }
    void setDisplay(GameDisplay* display) { display_ = display; }

    // The position on the board: that of the current node, or of a replay under way.
    const Position& position() const { return position_; }
    // Plays a move on the board alone, the tree and its current node left as they are: for a
    // replay of stored moves whose caller sets the tree right itself.
    void playOnBoard(const Move& move, NodeId fromId) { makeMove(position_, move, fromId); }
    // The position itself, for the set-up panel, which edits the board in place while a start
    // position is being set up. Nothing else writes it but the session's own moves.
    Position& setUpPosition() { return position_; }

    GameTree tree;
    GameHeader header;
    Settings settings;

    // The notation the moves are shown and read in.
    const NotationStyle& style() const { return style_; }
    void setStyle(const NotationStyle& style) { style_ = style; }
    void setLanguage(Language language) { style_.language = language; }
    void setShortAlgebraic(bool shortAlgebraic) { style_.shortAlgebraic = shortAlgebraic; }
    void setInternational(bool international) { style_.international = international; }

    ViewOrientation orientation() const { return orientation_; }
    void setOrientation(ViewOrientation orientation) { orientation_ = orientation; }

    // --- game files ---

    // The main window's caption, kept by refreshCaption.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }

    // Saves the game under its name or asks for one; the file commands provide it. It returns
    // false when nothing was saved.
    void setSaveCurrent(std::function<bool()> save) { saveCurrent_ = std::move(save); }
    bool canSaveCurrent() const { return static_cast<bool>(saveCurrent_); }
    // Saves through the function set; false when none is set or nothing was saved.
    bool saveCurrent() { return saveCurrent_ && saveCurrent_(); }
    // The reader saves a game it converted from the layout without short forms at once. A batch
    // command that must write only the files it is asked to write clears this: the game is then
    // converted in memory alone.
    bool savesConvertedGames() const { return saveConvertedGames_; }
    void setSaveConvertedGames(bool save) { saveConvertedGames_ = save; }
    // The position library in memory, when there is one: a save disables the saved game's
    // positions in it.
    PositionLibrary* library() const { return library_; }
    void setLibrary(PositionLibrary* library) { library_ = library; }

    // --- the rules on the session's position ---

    StartSetup startSetup() const;
    // Sets the start position and makes the start node current.
    void resetPosition();
    // Rebuilds both lists (the short forms unless quiet without replay) and reports the end of
    // the game unless quiet or replaying. A mate or stalemate writes " # " or "Stalemate" into an
    // empty comment of the current node. While deferringLists the lists are only marked to be
    // written out when asked for.
    PositionOutcome computeLegalMoves();
    // The same outcome, announced the same way, with the lists left to be written out when
    // asked for (ensureLegalMoves, ensureShortMoves) or by the next computeLegalMoves.
    PositionOutcome computeOutcome();
    // The lists of the position: written out here when they wait to be (deferred lists), else
    // as the last computeLegalMoves or narrowToSquare left them. Every reader takes them here.
    const LegalMoveList& ensureLegalMoves() const;
    const ShortMoveList& ensureShortMoves() const;
    // The lists wait to be written out (a replay with deferred lists, or computeOutcome).
    bool listsDeferred() const { return legalMovesDeferred_; }
    // False once narrowToSquare has cut the lists to one piece: the short forms shown are then
    // not those of the whole list.
    bool shortListBuilt() const { return shortListBuilt_; }
    // Moves on the path from the current node back to the last pawn move or capture.
    int fiftyMoveCount() const;
    // The short text of the move with this long text in the current position.
    std::string shortFormOf(std::string_view longText) const;

    // --- the tree ---

    // Starts a new tree: asks about unsaved work unless quiet, then startNewTree.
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
    friend class ReplayCursor;

    PositionOutcome announce(int moveCount);
    void redraw();
    void playStored(GameNode* node);
    void collectChildren(std::vector<ChildMove>& children) const;
    // The lists wait to be written out, as a replay with deferred lists wants them before every
    // move. Each call starts a new generation of the lists.
    void deferLists();
    // The game already holds the most ids a file can store: says so and returns true.
    bool refuseNewId() {
        if (tree.lastId < kMaxNodeId) return false;
        ui_.message(moveLimitMessage());
        return true;
    }
    GameNode* addMoveNode(std::string_view longText, std::string_view shortText, const Move& move,
                          bool forceVariation);

    Ui& ui_;
    GameDisplay* display_ = nullptr;
    Position position_;
    Modes modes_;
    NotationStyle style_;
    ViewOrientation orientation_ = ViewOrientation::White;
    std::string caption_;
    std::function<bool()> saveCurrent_;
    bool saveConvertedGames_ = true;
    PositionLibrary* library_ = nullptr;

    // Written out on demand by the const accessors when deferred.
    mutable LegalMoveList legalMoves_;
    mutable ShortMoveList shortMoves_;
    bool shortListBuilt_ = false;
    mutable std::vector<ChildMove> children_;
    mutable bool shortMovesDeferred_ = false;
    mutable bool legalMovesDeferred_ = false;
    // Counts the times the lists were made anew, so a ReplayCursor knows its moves are stale.
    std::uint64_t listGeneration_ = 0;
};

} // namespace zrk
