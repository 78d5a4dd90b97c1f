#include "record/session.h"

#include <cstring>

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
    zrk::resetPosition(position, startSetup());
}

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

void Session::prepareReplayedMove() {
    // The importer is playing moves itself: nothing is generated until it names a target
    // square (replayMovesTo), and the lists are written out only when somebody asks for
    // them (ensureLegalMoves, ensureShortMoves). The move it plays gets its check sign and
    // short form when its node is made.
    collectChildren(children_);
    shortMoves.clear();
    replayTarget_ = kNoReplayMoves;
    replaySafetyChecked_ = false;
    legalMoves.clear();
    legalMovesDeferred_ = true;
    shortMovesDeferred_ = true;
    shortListBuilt = true;
}

PositionOutcome Session::computeLegalMoves() {
    if (replayMode && deferListTexts) {
        prepareReplayedMove();
        PositionOutcome outcome;
        outcome.moveCount = -1;
        return outcome;
    }
    collectChildren(children_);
    shortMoves.clear();
    legalMovesDeferred_ = false;
    shortMovesDeferred_ = false;
    if (!tree.quietMode || replayMode) {
        buildMoveLists(position, children_, legalMoves, shortMoves);
        shortListBuilt = true;
    } else {
        buildLegalMoveList(position, children_, legalMoves);
    }

    return announce(static_cast<int>(legalMoves.size()));
}

PositionOutcome Session::computeOutcome() {
    collectChildren(children_);
    legalMoves.clear();
    shortMoves.clear();
    legalMovesDeferred_ = true;
    shortMovesDeferred_ = true;
    shortListBuilt = true;
    replayTarget_ = kNoReplayMoves;
    replaySafetyChecked_ = false;
    GeneratedMove moves[kMaxMoves];
    return announce(generateLegalMoves(position, moves, false));
}

PositionOutcome Session::announce(int moveCount) {
    PositionOutcome outcome;
    outcome.moveCount = moveCount;
    if (tree.quietMode || replayMode) return outcome;
    outcome.announced = true;
    if (moveCount == 0) {
        const bool inCheck = position.whiteToMove() ? whiteKingAttacked(position.board)
                                                    : blackKingAttacked(position.board);
        (inCheck ? outcome.checkmate : outcome.stalemate) = true;
        if (tree.currentNode && tree.currentNode->comment.empty()) {
            tree.currentNode->comment = inCheck ? " # " : "Stalemate";
            outcome.commentChanged = true;
        }
    }
    outcome.fiftyMoveDraw = fiftyMoveCount() >= 100;
    return outcome;
}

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

const LegalMoveList& Session::ensureLegalMoves() {
    if (legalMovesDeferred_) {
        buildLegalMoveList(position, children_, legalMoves);
        legalMovesDeferred_ = false;
    }
    return legalMoves;
}

std::span<const GeneratedMove> Session::replayMovesTo(int toFile, int toRank, int pieceType) const {
    if (!legalMovesDeferred_) return {};
    const bool all = toFile < 1 || toFile > 8 || toRank < 1 || toRank > 8;
    const int target = all ? kAllReplayMoves : cellIndex(toFile, toRank);
    const int type = all ? 0 : pieceType;
    // Every legal move, once generated, serves any square asked for later: callers pick theirs
    // by text.
    const bool cached =
        replayTarget_ == kAllReplayMoves || (replayTarget_ == target && replayType_ == type);
    if (!cached) {
        replayCount_ = all ? generateLegalMoves(position, replayMoves_.data(), false)
                           : generateLegalMovesTo(position, target, replayMoves_.data(), type,
                                                  &replaySafety());
        replayTarget_ = target;
        replayType_ = type;
        replaySafetyChecked_ = !all;
    }
    return {replayMoves_.data(), static_cast<size_t>(replayCount_)};
}

const ShortMoveList& Session::ensureShortMoves() {
    if (shortMovesDeferred_) {
        buildMoveLists(position, children_, legalMoves, shortMoves);
        legalMovesDeferred_ = shortMovesDeferred_ = false;
    }
    return shortMoves;
}

std::string Session::shortFormOf(std::string_view longText) const {
    if (legalMovesDeferred_) {
        const std::string_view plain =
            longText.size() > 2 && longText.substr(longText.size() - 2) == " +"
                ? longText.substr(0, longText.size() - 2)
                : longText;
        const bool castling = plain.size() > 1 && plain[1] == 'O';
        const std::span<const GeneratedMove> moves =
            castling || plain.size() < 6 ? replayMovesTo(0, 0)
                                         : replayMovesTo(plain[4] - 'a' + 1, plain[5] - '0');
        char buf[20];
        for (const GeneratedMove& m : moves)
            if (std::string_view(
                    buf, static_cast<size_t>(writeLongMoveText(m, position.board, buf))) == plain)
                return shortFormAmong(m, longText, moves, position.board);
        throw FatalError("No short form of " + std::string(longText));
    }
    // The short list is kept while the lists are narrowed to one piece, and its forms were
    // worked out on the full list; without one, the form is worked out here the same way.
    if (!shortMovesDeferred_ && shortMoves.size() == legalMoves.size())
        return zrk::shortFormOf(longText, legalMoves, shortMoves);
    for (const std::string& entry : legalMoves)
        if (std::string_view(entry).substr(2) == longText)
            return shortForm(entry, 2, legalMoves).substr(2);
    throw FatalError("No short form of " + std::string(longText));
}

bool Session::offerSave() {
    if (!tree.modified) return true;
    // No lets the caller go on and replace the game, but until a new game has taken its place
    // it stays marked: a command that stops short (a cancelled file dialog) loses nothing.
    if (ui.question("Game in progress - Save current game?", Buttons::YesNo) != Answer::Yes)
        return true;
    if (saveCurrent) saveCurrent();
    return !tree.modified;
}

void Session::redraw() {
    if (display && !tree.quietMode) display->redraw();
}

void Session::newStartNode(bool fullRedisplay) {
    if (!tree.quietMode) offerSave();
    startNewTree(fullRedisplay);
}

void Session::startNewTree(bool fullRedisplay) {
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
    orientation = ViewOrientation::White;
    resetPosition();
    if (fullRedisplay && display && !tree.quietMode) display->redisplayAll();
    tree.modified = false;
}

namespace {

GameNode* newMoveNode(GameTree& tree, std::string_view longText, std::string_view shortText) {
    GameNode* parent = tree.currentNode;
    GameNode* node = tree.allocateNode();
    node->id = ++tree.lastId;
    node->longMove.assign(longText.substr(0, kMaxMoveText));
    node->shortMove.assign(shortText);
    const bool onlyChild = parent->firstChild == nullptr;
    GameTree::linkChild(parent, node);
    node->isGame = onlyChild ? parent->isGame : false;
    tree.modified = true;
    return node;
}

} // namespace

GameNode* Session::addChild(std::string_view longText) {
    std::string entry = std::string{kHardSpace, ' '} + std::string(longText);
    return playEntry(entry);
}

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

namespace {

bool refuseNewId(Ui& ui, const GameTree& tree) {
    if (tree.lastId < kMaxNodeId) return false;
    ui.message(moveLimitMessage());
    return true;
}

} // namespace

GameNode* Session::addMoveNode(std::string_view longText, std::string_view shortText,
                               const Move& move, bool forceVariation) {
    // Play first: a move the board refuses must not leave a node behind.
    makeMove(position, move, tree.currentNode->id);
    GameNode* node = newMoveNode(tree, longText, shortText);
    if (forceVariation) node->isGame = false;
    return node;
}

GameNode* Session::playEntry(std::string_view entry, bool forceVariation) {
    if (entry.size() < 3) throw FatalError("PlaySelected " + std::string(entry));
    const Move move = parseMoveEntry(entry, position);
    const std::string_view longText = entry.substr(2);
    const char mark = entry[0];
    GameNode* node = nullptr;
    if (mark == kHardSpace || mark == '_') {
        if (refuseNewId(ui, tree)) return nullptr;
        node = addMoveNode(longText, shortFormOf(longText), move, forceVariation);
    } else {
        node = findChild(longText, true);
        makeMove(position, move, tree.currentNode->id);
    }
    node->startFlags = static_cast<std::uint8_t>(position.castlingLost & 0xFF);
    tree.currentNode = node;
    return node;
}

const KingSafety& Session::replaySafety() const {
    // Compared whole, the position cannot have been changed by any other way behind its back.
    if (!replaySafety_.valid ||
        std::memcmp(&replaySafetyPosition_.board, &position.board, sizeof position.board) != 0 ||
        replaySafetyPosition_.plyCount != position.plyCount ||
        replaySafetyPosition_.castlingLost != position.castlingLost ||
        replaySafetyPosition_.enPassantFile != position.enPassantFile) {
        replaySafety_ = kingSafety(position);
        replaySafetyPosition_ = position;
    }
    return replaySafety_;
}

GameNode* Session::playReplayed(const GeneratedMove& move, std::span<const GeneratedMove> rivals) {
    // The rivals of a search for one square were found with the safety of this very position.
    const bool checked = replaySafetyChecked_ && rivals.data() == replayMoves_.data();
    const KingSafety safetyBefore = checked ? replaySafety_ : replaySafety();
    replaySafetyChecked_ = false;
    const int movedPiece = position.board[move.from];
    GeneratedMove withCheck = move;
    withCheck.givesCheck = givesCheck(position, move, &safetyBefore);
    char buf[20];
    const std::string_view longText(
        buf, static_cast<size_t>(writeLongMoveText(withCheck, position.board, buf)));
    GameNode* node = nullptr;
    if (treeMarkOf(longText, children_) == static_cast<char>(TreeMark::New)) {
        if (refuseNewId(ui, tree)) return nullptr;
        char shortText[kMaxShortFormText];
        const size_t shortLength =
            writeShortFormAmong(move, longText, rivals, position.board, shortText);
        node = addMoveNode(longText, {shortText, shortLength}, move.toMove(), false);
    } else {
        node = findChild(longText, true);
        makeMove(position, move.toMove(), tree.currentNode->id);
    }
    node->startFlags = static_cast<std::uint8_t>(position.castlingLost & 0xFF);
    tree.currentNode = node;
    if (safetyBefore.valid) {
        replaySafety_ = kingSafetyAfter(safetyBefore, movedPiece, move, withCheck.givesCheck);
        replaySafetyPosition_ = position;
    }
    return node;
}

void Session::playStored(GameNode* node) {
    std::string entry = std::string{node->isGame ? '*' : '?', ' '} + node->longMove;
    playEntry(entry);
}

void Session::goToNode(GameNode* node, bool fullRedisplay) {
    std::vector<GameNode*> path;
    for (GameNode* n = node; n && n->parent; n = n->parent) path.push_back(n);
    resetPosition();
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        GameNode* child = findChild((*it)->longMove, true);
        const Move move = parseMoveEntry("* " + child->longMove, position);
        makeMove(position, move, tree.currentNode->id);
        child->startFlags = static_cast<std::uint8_t>(position.castlingLost & 0xFF);
        tree.currentNode = child;
    }
    redraw();
    if (fullRedisplay && display && !tree.quietMode) display->redisplayAll();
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
            child = child->nextSibling;
            if (!child || ++steps > 800)
                throw FatalError("Bad tree structure at ID = " + std::to_string(current->id));
            if (child->isGame) {
                gameChild = child;
                break;
            }
        } while (child != first);
        if (!gameChild) break;
        const Move move = parseMoveEntry("* " + gameChild->longMove, position);
        makeMove(position, move, current->id);
        gameChild->startFlags = static_cast<std::uint8_t>(position.castlingLost & 0xFF);
        tree.currentNode = gameChild;
    }
    redraw();
}

void Session::markGameToHere() {
    GameTree::walkSubtree(tree.startNode, [](GameNode* node, int) { node->isGame = false; });
    for (GameNode* n = tree.currentNode; n; n = n->parent) n->isGame = true;
    tree.modified = true;
    redraw();
}

void Session::gameToVariation() {
    GameNode* current = tree.currentNode;
    if (!current->isGame) {
        ui.message("You are already at a variation position");
        return;
    }
    GameTree::walkSubtree(current, [](GameNode* node, int) { node->isGame = false; });
    current->isGame = true;
    tree.modified = true;
    redraw();
}

bool Session::deleteVariation(std::string_view listLine) {
    // The line as the list box shows it becomes English: the long line itself, or a lookup
    // pattern whose matching entry's short line is the form stored in the node.
    const std::string pattern = listTextToPattern(listLine, 2, style);
    std::string line = pattern;
    if (style.shortAlgebraic) {
        for (size_t i = 0; i < legalMoves.size() && i < shortMoves.size(); ++i)
            if (matchesPattern(pattern, legalMoves[i])) {
                line = shortMoves[i];
                break;
            }
    }
    const std::string text = line.size() > 2 ? line.substr(2, 20) : std::string();
    GameNode* child = findChild(text, !style.shortAlgebraic);
    const int count = GameTree::subtreeSize(child);
    if (count != 1) {
        const std::string question = "Starting from " + displayedMove(*child, style) + ", " +
                                     std::to_string(count) + " variation moves will be removed";
        if (ui.question(question, Buttons::OkCancel, QuestionKind::Warning) != Answer::Ok)
            return false;
    }
    tree.modified = true;
    GameNode* successor = child->nextSibling;
    GameNode* parent = child->parent;
    GameTree::walkSubtree(child, [this](GameNode* node, int) { tree.releaseNode(node); });
    if (successor == child) {
        parent->firstChild = nullptr;
    } else {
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
    tree.startNode->startFlags = castlingLost;
    resetPosition();
}

int Session::narrowToSquare(int file, int rank) {
    const char fileLetter = static_cast<char>('a' + file - 1);
    const char rankDigit = static_cast<char>('0' + rank);
    const bool kingHome = (position.whiteToMove() && file == 5 && rank == 1) ||
                          (!position.whiteToMove() && file == 5 && rank == 8);
    LegalMoveList keptLong;
    ShortMoveList keptShort;
    for (size_t i = 0; i < legalMoves.size(); ++i) {
        const std::string& entry = legalMoves[i];
        const bool castling = entry.size() > 3 && entry[3] == 'O';
        const bool fromHere = entry.size() > 4 && entry[3] == fileLetter && entry[4] == rankDigit;
        if (castling ? kingHome : fromHere) {
            keptLong.push_back(entry);
            if (i < shortMoves.size()) keptShort.push_back(shortMoves[i]);
        }
    }
    legalMoves = std::move(keptLong);
    shortMoves = std::move(keptShort);
    shortListBuilt = false;
    return static_cast<int>(legalMoves.size());
}

bool Session::findById(NodeId id) {
    GameNode* node = tree.nodeById(id);
    if (!node) {
        ui.message("Not found");
        return false;
    }
    goToNode(node, true);
    return true;
}

} // namespace zrk
