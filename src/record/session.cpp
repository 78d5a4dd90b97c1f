/*
 * Works on one game held in two forms: a tree of moves, and the position reached by playing the
 * path down to tree.currentNode. A move passes from a list entry or stored text through the parser
 * to makeMove, and tree.currentNode then steps to the matching child. Going elsewhere in the tree
 * replays the path from the start position. The move lists belong to the position and children
 * seen by the last computeLegalMoves, computeOutcome or deferLists; playing a move does not
 * refresh them, so one of these must run before the lists are read for the new position.
 */
#include "record/session.h"

#include "platform/fatal_error.h"
#include "record/tree_notation.h"

namespace zrk {

std::string validMovesTitle(int count) {
    return std::to_string(count) + " valid move" + (count == 1 ? "" : "s");
}

std::string moveLimitMessage() {
    return "No more moves can be added: a game holds at most " + std::to_string(kMaxNodeId) +
           " moves";
}

// The result points at the tree's own start board instead of copying it, so it must not outlive
// the tree or be kept across a change of the start position.
StartSetup Session::startSetup() const {
    StartSetup start;
    start.setUpStart = tree.setUpStart;
    start.startBoard = &tree.startBoard;
    start.whiteStarts = tree.whiteStarts;
    start.startFlags = tree.startNode ? tree.startNode->startFlags : 0;
    start.enPassantFile = tree.startEnPassantFile;
    return start;
}

void Session::resetPosition() {
    tree.currentNode = tree.startNode;
    zrk::resetPosition(position_, startSetup());
}

// Siblings normally form a ring, so the walk ends on coming back to the first child; a chain that
// ends in null is accepted too. Without a current node or children the list is left empty.
void Session::collectChildren(std::vector<ChildMove>& children) const {
    children.clear();
    const GameNode* first = tree.currentNode ? tree.currentNode->firstChild : nullptr;
    if (!first) return;
    const GameNode* child = first;
    do {
        children.push_back({child->longMove, child->isGame});
        child = child->nextSibling;
    } while (child && child != first);
}

// Modes are only ever added: a scope that asks for replay inside a quiet one runs with both. The
// whole set is saved, so nested scopes must end in the reverse order of their creation, or an
// outer set would be overwritten by an inner one.
Session::ModeScope::ModeScope(Session& session, Modes on)
    : session_(&session), saved_(session.modes_) {
    Modes& modes = session.modes_;
    modes.quiet = modes.quiet || on.quiet;
    modes.replay = modes.replay || on.replay;
    modes.deferLists = modes.deferLists || on.deferLists;
    modes.deferSync = modes.deferSync || on.deferSync;
    modes.hiddenFolder = modes.hiddenFolder || on.hiddenFolder;
}

// The session pointer doubles as the "still active" mark: cleared here, it makes the destructor's
// call after an explicit end() do nothing.
void Session::ModeScope::end() {
    if (!session_) return;
    session_->modes_ = saved_;
    session_ = nullptr;
}

void Session::deferLists() {
    // Nothing is generated until a ReplayCursor names a target square, and the lists are
    // written out only when somebody asks for them (ensureLegalMoves, ensureShortMoves).
    collectChildren(children_);
    shortMoves_.clear();
    // A ReplayCursor compares this number with the one it noted and drops the moves it generated
    // for an earlier position.
    ++listGeneration_;
    legalMoves_.clear();
    legalMovesDeferred_ = true;
    shortMovesDeferred_ = true;
    // The lists, once written out, will come from the full position, so an earlier narrowing to
    // one piece no longer counts.
    shortListBuilt_ = true;
}

PositionOutcome Session::computeLegalMoves() {
    if (deferringLists()) {
        deferLists();
        PositionOutcome outcome;
        // Minus one means "not counted". Zero would read as a position without legal moves, that
        // is mate or stalemate.
        outcome.moveCount = -1;
        return outcome;
    }
    collectChildren(children_);
    shortMoves_.clear();
    ++listGeneration_;
    legalMovesDeferred_ = false;
    shortMovesDeferred_ = false;
    // Quiet work without replay leaves the short list empty; shortFormOf then works out a single
    // short form from the long list when one is needed.
    if (!modes_.quiet || modes_.replay) {
        buildMoveLists(position_, children_, legalMoves_, shortMoves_);
        shortListBuilt_ = true;
    } else {
        buildLegalMoveList(position_, children_, legalMoves_);
    }

    return announce(static_cast<int>(legalMoves_.size()));
}

// Counts the moves in a local array and leaves both lists deferred, so the end of the game can be
// announced without writing out any text.
PositionOutcome Session::computeOutcome() {
    collectChildren(children_);
    legalMoves_.clear();
    shortMoves_.clear();
    legalMovesDeferred_ = true;
    shortMovesDeferred_ = true;
    shortListBuilt_ = true;
    ++listGeneration_;
    GeneratedMove moves[kMaxMoves];
    return announce(generateLegalMoves(position_, moves, false));
}

// Turns a count of legal moves into the end-of-game report. It looks at the position and the
// current node as they stand, so it must run before another move is played.
PositionOutcome Session::announce(int moveCount) {
    PositionOutcome outcome;
    outcome.moveCount = moveCount;
    if (modes_.quiet || modes_.replay) return outcome;
    outcome.announced = true;
    if (moveCount == 0) {
        const bool inCheck = position_.whiteToMove() ? whiteKingAttacked(position_.board)
                                                     : blackKingAttacked(position_.board);
        (inCheck ? outcome.checkmate : outcome.stalemate) = true;
        // A comment already in the node is kept. The caller learns from commentChanged that the
        // text on show is out of date.
        if (tree.currentNode && tree.currentNode->comment.empty()) {
            tree.currentNode->comment = inCheck ? " # " : "Stalemate";
            outcome.commentChanged = true;
        }
    }
    // The count is in half moves, so fifty moves by both sides make 100.
    outcome.fiftyMoveDraw = fiftyMoveCount() >= 100;
    return outcome;
}

// Walks back from the current node and reads the long texts: a pawn move begins with a blank, as
// in " e2-e4", and a capture has 'x' at index 3, as in "Ng1xf3". Castling, " O-O", also begins
// with a blank and is told apart by the 'O' after it. After " e2-e4", "Ng8-f6", "Ng1-f3" the
// result is 2.
int Session::fiftyMoveCount() const {
    int count = 0;
    for (const GameNode* n = tree.currentNode; n && n->parent; n = n->parent) {
        const std::string& m = n->longMove;
        const bool pawnMove = !m.empty() && m[0] == ' ' && !(m.size() > 1 && m[1] == 'O');
        const bool capture = m.size() > 3 && m[3] == 'x';
        if (pawnMove || capture) return count;
        ++count;
    }
    // No capture or pawn move since the start: a set-up start brings the plies before it.
    return count + (tree.setUpStart ? tree.startHalfmoveClock : 0);
}

// The moves come from the position as it is now, the tree marks from the children collected when
// the lists were deferred. The first reading must therefore come before the position changes.
const LegalMoveList& Session::ensureLegalMoves() const {
    if (legalMovesDeferred_) {
        buildLegalMoveList(position_, children_, legalMoves_);
        legalMovesDeferred_ = false;
    }
    return legalMoves_;
}

// Both lists are written together because a short form depends on the other moves of the position,
// so both marks are cleared even if only the short list was still waiting.
const ShortMoveList& Session::ensureShortMoves() const {
    if (shortMovesDeferred_) {
        buildMoveLists(position_, children_, legalMoves_, shortMoves_);
        legalMovesDeferred_ = shortMovesDeferred_ = false;
    }
    return shortMoves_;
}

std::string Session::shortFormOf(std::string_view longText) const {
    if (legalMovesDeferred_) {
        // The generated moves carry no check signs, so a trailing " +" is taken off before
        // comparing: "Ng1-f3 +" is looked for as "Ng1-f3".
        const std::string_view plain =
            longText.size() > 2 && longText.substr(longText.size() - 2) == " +"
                ? longText.substr(0, longText.size() - 2)
                : longText;
        const bool castling = plain.size() > 1 && plain[1] == 'O';
        // Indexes 4 and 5 hold the target square: in "Ng1-f3" the 'f' gives file 6 and the '3'
        // rank 3. Only moves to that square can make the short form ambiguous, so the others need
        // not be generated. Castling or a text too short to name a square falls back on the full
        // set.
        const int toFile = plain.size() < 6 ? 0 : plain[4] - 'a' + 1;
        const int toRank = plain.size() < 6 ? 0 : plain[5] - '0';
        const bool all = castling || toFile < 1 || toFile > 8 || toRank < 1 || toRank > 8;
        GeneratedMove generated[kMaxMoves];
        const int count =
            all ? generateLegalMoves(position_, generated, false)
                : generateLegalMovesTo(position_, cellIndex(toFile, toRank), generated, 0, nullptr);
        const std::span<const GeneratedMove> moves(generated, static_cast<size_t>(count));
        char buf[20];
        for (const GeneratedMove& m : moves)
            if (std::string_view(
                    buf, static_cast<size_t>(writeLongMoveText(m, position_.board, buf))) == plain)
                return shortFormAmong(m, longText, moves, position_.board);
        // Reached when the text matches no legal move of this position, for instance when it is
        // asked for after the move has already been played.
        throw FatalError("No short form of " + std::string(longText));
    }
    // The short list is kept while the lists are narrowed to one piece, and its forms were
    // worked out on the full list; without one, the form is worked out here the same way.
    if (!shortMovesDeferred_ && shortMoves_.size() == legalMoves_.size())
        return zrk::shortFormOf(longText, legalMoves_, shortMoves_);
    for (const std::string& entry : legalMoves_)
        if (std::string_view(entry).substr(2) == longText)
            return shortForm(entry, 2, legalMoves_).substr(2);
    throw FatalError("No short form of " + std::string(longText));
}

bool Session::offerSave() {
    if (!tree.modified) return true;
    // No lets the caller go on and replace the game, but until a new game has taken its place
    // it stays marked: a command that stops short (a cancelled file dialog) loses nothing.
    if (ui_.question("Game in progress - Save current game?", Buttons::YesNo) != Answer::Yes)
        return true;
    // The modified flag decides, not the result of the save: a save that was cancelled, or a
    // missing save function, leaves the flag set and so stops the caller.
    if (saveCurrent_) saveCurrent_();
    return !tree.modified;
}

void Session::redraw() {
    if (display_ && !modes_.quiet) display_->redraw();
}

void Session::newStartNode(bool fullRedisplay) {
    if (!modes_.quiet) offerSave();
    startNewTree(fullRedisplay);
}

void Session::startNewTree(bool fullRedisplay) {
    // Read before freeTree, which takes the old start node away. A set-up start keeps its castling
    // flags in the new tree; a normal start gets zero.
    const std::uint8_t flags = tree.setUpStart && tree.startNode ? tree.startNode->startFlags : 0;
    tree.freeTree();
    GameNode* start = tree.allocateNode();
    start->isGame = true;
    start->startFlags = tree.setUpStart ? flags : 0;
    start->longMove = "Start node";
    start->shortMove = "Start";
    start->id = 1;
    tree.startNode = start;
    tree.lastId = 1;
    orientation_ = ViewOrientation::White;
    resetPosition();
    if (fullRedisplay && display_ && !modes_.quiet) display_->redisplayAll();
    tree.modified = false;
}

namespace {

// Hangs a node below the current one without making it current. Ids only count upwards within a
// tree, so the id of a deleted move is not given out again.
GameNode* newMoveNode(GameTree& tree, std::string_view longText, std::string_view shortText) {
    GameNode* parent = tree.currentNode;
    GameNode* node = tree.allocateNode();
    node->id = ++tree.lastId;
    node->longMove.assign(longText.substr(0, kMaxMoveText));
    node->shortMove.assign(shortText);
    // Must be asked before linkChild, after which the parent has a child in any case. The first
    // child of a Game move carries the Game on; a later sibling starts a variation, and so does
    // anything below a variation.
    const bool onlyChild = parent->firstChild == nullptr;
    GameTree::linkChild(parent, node);
    node->isGame = onlyChild ? parent->isGame : false;
    tree.modified = true;
    return node;
}

} // namespace

// The hard space marks the entry as new, so playEntry adds a node without looking for an existing
// child with the same text. The caller has to know that the move is not in the tree yet.
GameNode* Session::addChild(std::string_view longText) {
    std::string entry = std::string{kHardSpace, ' '} + std::string(longText);
    return playEntry(entry);
}

// The text must match exactly, check sign included. A miss throws, so callers may use the result
// without testing it for null.
GameNode* Session::findChild(std::string_view text, bool longSearch) const {
    const GameNode* first = tree.currentNode ? tree.currentNode->firstChild : nullptr;
    if (first) {
        GameNode* child = const_cast<GameNode*>(first);
        do {
            if ((longSearch ? child->longMove : child->shortMove) == text) return child;
            child = child->nextSibling;
        } while (child && child != first);
    }
    throw FatalError(std::string(longSearch ? "L" : "S") + "/Missing from tree - " +
                     std::string(text));
}

// Leaves tree.currentNode on the parent, which makeMove and newMoveNode both rely on; the caller
// sets the new node's flags and makes it current.
GameNode* Session::addMoveNode(std::string_view longText, std::string_view shortText,
                               const Move& move, bool forceVariation) {
    // Play first: a move the board refuses must not leave a node behind.
    makeMove(position_, move, tree.currentNode->id);
    GameNode* node = newMoveNode(tree, longText, shortText);
    if (forceVariation) node->isGame = false;
    return node;
}

GameNode* Session::playEntry(std::string_view entry, bool forceVariation) {
    // An entry is a mark, a blank and at least one character of move text.
    if (entry.size() < 3) throw FatalError("PlaySelected " + std::string(entry));
    const Move move = parseMoveEntry(entry, position_);
    const std::string_view longText = entry.substr(2);
    const char mark = entry[0];
    GameNode* node = nullptr;
    if (mark == kHardSpace || mark == '_') {
        if (refuseNewId()) return nullptr;
        // The short form is worked out while the position is still the one before the move, since
        // addMoveNode plays it only after its arguments are ready.
        node = addMoveNode(longText, shortFormOf(longText), move, forceVariation);
    } else {
        node = findChild(longText, true);
        makeMove(position_, move, tree.currentNode->id);
    }
    // Stored after the move, so the node holds the low byte of the castling rights lost in the
    // position it leads to.
    node->startFlags = static_cast<std::uint8_t>(position_.castlingLost & 0xFF);
    tree.currentNode = node;
    return node;
}

void Session::playStored(GameNode* node) {
    std::string entry = std::string{node->isGame ? '*' : '?', ' '} + node->longMove;
    playEntry(entry);
}

// The path is gathered upwards through the parents and played in reverse from the start position.
// The start node has no parent and is left out, so the start node itself, or null, leads to the
// start position.
void Session::goToNode(GameNode* node, bool fullRedisplay) {
    std::vector<GameNode*> path;
    for (GameNode* n = node; n && n->parent; n = n->parent) path.push_back(n);
    resetPosition();
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        GameNode* child = findChild((*it)->longMove, true);
        // The parser takes a list entry, so a mark and a blank are put before the stored text.
        const Move move = parseMoveEntry("* " + child->longMove, position_);
        makeMove(position_, move, tree.currentNode->id);
        child->startFlags = static_cast<std::uint8_t>(position_.castlingLost & 0xFF);
        tree.currentNode = child;
    }
    redraw();
    if (fullRedisplay && display_ && !modes_.quiet) display_->redisplayAll();
}

void Session::playGameLine() {
    resetPosition();
    for (;;) {
        GameNode* current = tree.currentNode;
        GameNode* first = current->firstChild;
        if (!first) break;
        GameNode* gameChild = nullptr;
        int steps = 0;
        GameNode* child = first;
        do {
            // Steps on before testing, so the first child is looked at last, when the ring closes.
            // A null link, or more than 800 steps without closing it, is reported as a damaged
            // tree instead of looping for ever.
            child = child->nextSibling;
            if (!child || ++steps > 800)
                throw FatalError("Bad tree structure at ID = " + std::to_string(current->id));
            if (child->isGame) {
                gameChild = child;
                break;
            }
        } while (child != first);
        if (!gameChild) break;
        const Move move = parseMoveEntry("* " + gameChild->longMove, position_);
        makeMove(position_, move, current->id);
        gameChild->startFlags = static_cast<std::uint8_t>(position_.castlingLost & 0xFF);
        tree.currentNode = gameChild;
    }
    redraw();
}

// Clears the Game mark throughout the tree, then sets it from the current node up to the start.
// Moves that followed the current one in the Game become variations.
void Session::markGameToHere() {
    GameTree::walkSubtree(tree.startNode, [](GameNode* node, int) { node->isGame = false; });
    for (GameNode* n = tree.currentNode; n; n = n->parent) n->isGame = true;
    tree.modified = true;
    redraw();
}

void Session::gameToVariation() {
    GameNode* current = tree.currentNode;
    if (!current->isGame) {
        ui_.message("You are already at a variation position");
        return;
    }
    GameTree::walkSubtree(current, [](GameNode* node, int) { node->isGame = false; });
    // The current move keeps its mark and so becomes the last move of the Game; what followed it
    // is now a variation.
    current->isGame = true;
    tree.modified = true;
    redraw();
}

bool Session::deleteVariation(std::string_view listLine) {
    // The line as the list box shows it becomes English: the long line itself, or a lookup
    // pattern whose matching entry's short line is the form stored in the node.
    const std::string pattern = listTextToPattern(listLine, 2, style_);
    std::string line = pattern;
    if (style_.shortAlgebraic) {
        for (size_t i = 0; i < legalMoves_.size() && i < shortMoves_.size(); ++i)
            if (matchesPattern(pattern, legalMoves_[i])) {
                line = shortMoves_[i];
                break;
            }
    }
    const std::string text = line.size() > 2 ? line.substr(2, 20) : std::string();
    // The search uses the form the list line was reduced to: the stored short text in short
    // notation, the long text otherwise.
    GameNode* child = findChild(text, !style_.shortAlgebraic);
    const int count = GameTree::subtreeSize(child);
    if (count != 1) {
        const std::string question = "Starting from " + displayedMove(*child, style_) + ", " +
                                     std::to_string(count) + " variation moves will be removed";
        if (ui_.question(question, Buttons::OkCancel, QuestionKind::Warning) != Answer::Ok)
            return false;
    }
    tree.modified = true;
    // Both links are read before the subtree is released, because the child must not be read
    // afterwards.
    GameNode* successor = child->nextSibling;
    GameNode* parent = child->parent;
    GameTree::walkSubtree(child, [this](GameNode* node, int) { tree.releaseNode(node); });
    if (successor == child) {
        parent->firstChild = nullptr;
    } else {
        // Goes round the ring from the successor to the sibling before the child, comparing the
        // child's address without reading the node. With A, B, C and B removed, it goes from C to
        // A and links A to C.
        GameNode* predecessor = successor;
        while (predecessor->nextSibling != child) predecessor = predecessor->nextSibling;
        predecessor->nextSibling = successor;
        if (parent->firstChild == child) parent->firstChild = successor;
    }
    redraw();
    return true;
}

void Session::startFromPosition(const Board& board, bool whiteToMove, std::uint8_t castlingLost,
                                std::int16_t enPassantFile) {
    tree.setUpStart = true;
    tree.startBoard = board;
    tree.whiteStarts = whiteToMove;
    tree.startEnPassantFile = enPassantFile;
    tree.firstMoveNumber = 1;
    tree.startHalfmoveClock = 0;
    newStartNode(false);
    // The new start node was given the flags of the old one, so the right ones are stored now and
    // the position is set again from them.
    tree.startNode->startFlags = castlingLost;
    resetPosition();
}

// In an entry the from square stands at indexes 3 and 4, after the mark, the blank and the piece
// letter: file 7, rank 1 keeps "Ng1-f3". Castling names no square and is kept for e1 with White to
// move or e8 with Black. The lists are cut in place, so computeLegalMoves must run before another
// piece is chosen.
int Session::narrowToSquare(int file, int rank) {
    const char fileLetter = static_cast<char>('a' + file - 1);
    const char rankDigit = static_cast<char>('0' + rank);
    const bool kingHome = (position_.whiteToMove() && file == 5 && rank == 1) ||
                          (!position_.whiteToMove() && file == 5 && rank == 8);
    LegalMoveList keptLong;
    ShortMoveList keptShort;
    for (size_t i = 0; i < legalMoves_.size(); ++i) {
        const std::string& entry = legalMoves_[i];
        const bool castling = entry.size() > 3 && entry[3] == 'O';
        const bool fromHere = entry.size() > 4 && entry[3] == fileLetter && entry[4] == rankDigit;
        if (castling ? kingHome : fromHere) {
            keptLong.push_back(entry);
            // The short list can be empty while the long one is not, after quiet work; otherwise
            // the two are cut in step so that their indexes still match.
            if (i < shortMoves_.size()) keptShort.push_back(shortMoves_[i]);
        }
    }
    legalMoves_ = std::move(keptLong);
    shortMoves_ = std::move(keptShort);
    shortListBuilt_ = false;
    return static_cast<int>(legalMoves_.size());
}

bool Session::findById(NodeId id) {
    GameNode* node = tree.nodeById(id);
    if (!node) {
        ui_.message("Not found");
        return false;
    }
    goToNode(node, true);
    return true;
}

} // namespace zrk
