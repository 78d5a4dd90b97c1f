#include "record/game_file.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/fatal_error.h"
#include "record/game_extensions.h"
#include "record/game_file_parse.h"
#include "record/node_annotations.h"

namespace zrk {

namespace {

// A corrupt file, as the reader finds it; caught by restoreGame's one handler. detail is the
// box some damage is named in ("Node 7", "Missing ID : 9", "Elapsed"); the handler shows it
// before its general message, once the progress is put away.
struct CorruptFile : std::runtime_error {
    explicit CorruptFile(const std::string& text, std::string detail = {})
        : std::runtime_error(text), detail(std::move(detail)) {}
    std::string detail;
};

// The whole content of a file, read in one piece; anything but a regular file is refused.
bool readGameFile(const std::string& path, std::string& bytes) {
    return readWholeFile(path, bytes);
}

std::string cut(std::string_view text, size_t maximum) {
    return std::string(text.substr(0, maximum));
}

// Damage the parse found at this point of the reading.
void failAt(const ParsedGameFile& file, GameFileStage stage) {
    if (file.damage.stage == stage) throw CorruptFile("Corrupt file", file.damage.detail);
}

// Line 1 into the header: the fields the parse read, and the rest only once all six were there.
void applyHeaderLine(const GameFileHead& head, GameHeader& header) {
    const GameHeader& read = head.header;
    std::string GameHeader::*const fields[] = {&GameHeader::white,
                                               &GameHeader::black,
                                               &GameHeader::tournament,
                                               &GameHeader::startDate,
                                               &GameHeader::adjudicationDate,
                                               &GameHeader::myReference};
    for (int i = 0; i < head.headerFields; ++i) header.*fields[i] = read.*fields[i];
    if (head.headerFields < 6) return;
    header.comment = read.comment;
    header.result = read.result;
    header.iPlayed = read.iPlayed;
}

// Every node but the start node sits exactly once in the ring of its parent's children, and
// every ring closes: anything else is a damaged file.
void checkStructure(GameNode* start, size_t nodeCount) {
    if (start->parent || start->nextSibling) throw CorruptFile("Corrupt file");
    size_t reached = 1;
    std::vector<GameNode*> pending{start};
    std::vector<const GameNode*> seen{start};
    while (!pending.empty()) {
        GameNode* node = pending.back();
        pending.pop_back();
        GameNode* first = node->firstChild;
        if (!first) continue;
        GameNode* child = first;
        do {
            if (child->parent != node || !child->nextSibling || child->docRow == -2 ||
                ++reached > nodeCount)
                throw CorruptFile("Corrupt file");
            child->docRow = -2; // visited; reset below
            pending.push_back(child);
            child = child->nextSibling;
        } while (child != first);
    }
    if (reached != nodeCount) throw CorruptFile("Corrupt file");
    GameTree::walkSubtree(start, [](GameNode* node, int) { node->docRow = 0; });
}

std::string_view withoutCheckSign(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.size() >= 2 && text.substr(text.size() - 2) == " +") text.remove_suffix(2);
    return text;
}

// Replays every stored move against the legal moves of its parent's position: a move the rules
// would refuse (from an empty square, a castling without its rook, no king, an unknown promotion)
// or a move stored twice below one node makes the file corrupt. Leaves startFlags of every node
// as play sets it. With a ply limit only the moves of the first plies are tried (the positions
// the library indexes), each against the legal moves to its own target square, and the nodes
// below them keep the startFlags they were read with.
void checkMoves(GameNode* start, const Position& startPosition, int plyLimit) {
    struct Pending {
        GameNode* node;
        Position position;
        int ply;
    };
    std::vector<Pending> pending{{start, startPosition, 0}};
    GeneratedMove moves[kMaxMoves];
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        GameNode* first = item.node->firstChild;
        // The start position is tried even without moves: a set-up without its kings is refused.
        if (!first && item.node != start) continue;
        const bool limited = plyLimit >= 0;
        if (limited && item.ply >= plyLimit) {
            if (item.node == start) generateLegalMoves(item.position, moves, false);
            continue;
        }
        // With a limit, the whole list only at the start; below it, the moves to each target.
        const bool wholeList = !limited || item.node == start;
        int count = wholeList ? generateLegalMoves(item.position, moves, false) : 0;
        if (!first) continue;
        const KingSafety safety = wholeList ? KingSafety{} : kingSafety(item.position);
        bool used[kMaxMoves] = {};
        Move played[kMaxMoves];
        int playedCount = 0;
        GameNode* child = first;
        char entry[2 + kMaxMoveText] = {'*', ' '};
        do {
            const size_t length = child->longMove.copy(entry + 2, kMaxMoveText);
            const Move move = parseMoveEntry(std::string_view(entry, 2 + length), item.position);
            if (!wholeList) {
                const bool castling = move.kind == CastleKingSide || move.kind == CastleQueenSide;
                if (!castling &&
                    (move.toFile < 1 || move.toFile > 8 || move.toRank < 1 || move.toRank > 8))
                    throw CorruptFile("Corrupt file");
                count = castling ? generateLegalMoves(item.position, moves, false)
                                 : generateLegalMovesTo(item.position,
                                                        cellIndex(move.toFile, move.toRank), moves,
                                                        0, &safety);
                // The same move twice below one node, found through the moves already played.
                for (int i = 0; i < playedCount; ++i)
                    if (played[i] == move) throw CorruptFile("Corrupt file");
                if (playedCount < kMaxMoves) played[playedCount++] = move;
            }
            int found = -1;
            for (int i = 0; i < count && found < 0; ++i)
                if (moves[i].toMove() == move) found = i;
            if (found < 0 || used[found] ||
                withoutCheckSign(longMoveText(moves[found], item.position.board)) !=
                    withoutCheckSign(child->longMove))
                throw CorruptFile("Corrupt file");
            if (wholeList) used[found] = true;
            Position next = item.position;
            makeMove(next, move, item.node->id);
            child->startFlags = static_cast<std::uint8_t>(next.castlingLost & 0xFF);
            pending.push_back({child, next, item.ply + 1});
            child = child->nextSibling;
        } while (child != first);
    }
}

// Files written before the short forms were stored: derive every short form from its position,
// parents first, and save the game at once in the current layout (unless saveConvertedGames is
// off).
void convertOldFormat(Session& session, bool interactive) {
    GameTree& tree = session.tree;
    if (interactive) session.ui().progressBegin("Pre 1.3 format change", 100);
    Session::ModeScope quiet(session, {.quiet = true});

    session.resetPosition();
    GameNode* previous = nullptr;
    int done = 0;
    const int total = std::max<int>(1, tree.lastId);
    GameTree::walkParentsFirst(tree.startNode, [&](GameNode* node) {
        if (node != tree.startNode) {
            if (previous != node->parent) session.goToNode(node->parent, false);
            tree.currentNode = node->parent;
            session.computeLegalMoves();
            node->shortMove = cut(session.shortFormOf(node->longMove), kMaxMoveText);
            if (++done % 10 == 0) {
                if (interactive) session.ui().progressStep(done * 100 / total);
                session.ui().processEvents();
            }
            const Move move = parseMoveEntry("* " + node->longMove, session.position());
            session.playOnBoard(move, node->parent->id);
            node->startFlags = static_cast<std::uint8_t>(session.position().castlingLost & 0xFF);
            tree.currentNode = node;
        }
        previous = node;
    });
    tree.shortFormsValid = true;
    if (!session.savesConvertedGames()) return;
    if (session.canSaveCurrent())
        session.saveCurrent();
    else
        saveGame(session, tree.fileName);
}

// The tree of a file whose head is read: the start position and the display letters of line 2,
// with a fresh start node.
void startGameOfHead(Session& session, const GameFileHead& head) {
    GameTree& tree = session.tree;
    tree.setUpStart = head.setUp;
    tree.startBoard = head.startBoard;
    tree.whiteStarts = head.whiteStarts;
    tree.startEnPassantFile = 0;
    tree.firstMoveNumber = head.firstMoveNumber;
    tree.startHalfmoveClock = head.halfmoveClock;
    tree.shortFormsValid = head.shortFormsValid;
    session.startNewTree(false);
    tree.startNode->startFlags = head.setUp ? head.startFlags : 0;
    session.setInternational(false);
    session.header.excludedFromLibrary = head.excludedFromLibrary;
    // The letters in turn: the last language or orientation letter holds.
    for (char c : head.letters)
        if (c != '#' && c != '*' && c != 'L' && c != 'X') applyDisplayLetter(c, session);
}

// A node for every node line, in file order, its texts decoded; the start node takes the last
// line. byId gets each node under its id.
std::vector<GameNode*> makeNodes(GameTree& tree, const ParsedGameFile& file,
                                 std::vector<GameNode*>& byId, std::vector<GameNode*>& allocated) {
    const bool utf8 = file.head.utf8;
    const size_t count = file.nodes.size();
    std::vector<GameNode*> nodes(count);
    tree.lastId = 0;
    for (size_t l = 0; l < count; ++l) {
        const ParsedNodeLine& line = file.nodes[l];
        GameNode* node = nullptr;
        if (l + 1 == count) {
            node = tree.startNode;
        } else {
            node = tree.allocateNode();
            allocated.push_back(node);
        }
        nodes[l] = node;
        byId[static_cast<size_t>(line.id)] = node;
        node->id = line.id;
        tree.lastId = std::max<std::int16_t>(tree.lastId, static_cast<std::int16_t>(line.id));
        node->isGame = line.isGame;
        node->received = storedText(line.received, kMaxDateText, utf8);
        node->sent = storedText(line.sent, kMaxDateText, utf8);
        node->comment = storedText(line.comment, kMaxCommentText, utf8);
        node->daysTaken = line.daysTaken;
        node->longMove.assign(line.longMove);
        node->shortMove.assign(line.shortMove);
        if (node->longMove.size() > 3 && node->longMove[3] == '*') node->longMove[3] = 'x';
    }
    return nodes;
}

// The parent, first child and next sibling of every node, found by their ids; an id no node has
// makes the file corrupt. Progress goes to ui when there is one.
void linkNodes(const ParsedGameFile& file, const std::vector<GameNode*>& nodes,
               const std::vector<GameNode*>& byId, Ui* ui) {
    const size_t count = nodes.size();
    for (size_t l = 0; l < count; ++l) {
        const ParsedNodeLine& line = file.nodes[l];
        GameNode* node = nodes[l];
        GameNode** targets[] = {&node->parent, &node->firstChild, &node->nextSibling};
        for (size_t i = 0; i < 3; ++i) {
            const std::optional<long> id = line.links[i];
            if (!id) throw CorruptFile("Corrupt file");
            GameNode* target = nullptr;
            if (*id != 0) {
                if (*id < 1 || *id > kMaxNodeId || !byId[static_cast<size_t>(*id)]) {
                    const std::string_view text = line.linkTexts[i];
                    throw CorruptFile("Corrupt file",
                                      "Missing ID : " +
                                          storedText(text, text.size(), file.head.utf8));
                }
                target = byId[static_cast<size_t>(*id)];
            }
            *targets[i] = target;
        }
        const size_t number = l + 1;
        if (ui && number % 10 == 5) ui->progressStep(static_cast<int>(number * 95 / count + 5));
    }
}

// The reading itself: the parse of the text, built into the session step by step; throws
// CorruptFile (or FatalError from the rules) on a damaged file at the point where the damage
// comes to light. replaced is set once the old tree has given way to the new start node.
void readGame(Session& session, bool interactive, const std::string& bytes,
              std::vector<GameNode*>& allocated, bool& replaced, int plyLimit) {
    GameTree& tree = session.tree;
    Ui& ui = session.ui();
    // The value of the last read keeps its room for the next; a read that starts while another
    // is under way on the thread has one of its own.
    thread_local ParsedGameFile lastRead;
    thread_local bool lastReadInUse = false;
    std::optional<ParsedGameFile> own;
    ParsedGameFile& file = lastReadInUse ? own.emplace() : lastRead;
    struct Release {
        bool& inUse;
        bool held;
        ~Release() {
            if (held) inUse = false;
        }
    } release{lastReadInUse, !lastReadInUse};
    lastReadInUse = true;
    parseGameFileHead(bytes, file);
    const GameFileHead& head = file.head;
    failAt(file, GameFileStage::Lines);
    refreshCaption(session);
    applyHeaderLine(head, session.header);
    failAt(file, GameFileStage::HeaderLine);
    session.header.tags.clear();
    failAt(file, GameFileStage::Options);

    // From here on the old game is gone.
    replaced = true;
    startGameOfHead(session, head);
    session.resetPosition();
    if (session.quiet() && session.header.excludedFromLibrary) return;

    parseGameFileBody(file);
    failAt(file, GameFileStage::NodeLines);
    // A table for every possible id, kept from one read to the next and emptied again only
    // where this read filled it: clearing all of it for every game costs more than a short
    // game's whole reading.
    const size_t count = file.nodes.size();
    thread_local std::vector<GameNode*> byId(static_cast<size_t>(kMaxNodeId) + 1, nullptr);
    struct EmptyAgain {
        std::vector<GameNode*>& table;
        const std::vector<ParsedNodeLine>& nodes;
        ~EmptyAgain() {
            for (const ParsedNodeLine& node : nodes) table[static_cast<size_t>(node.id)] = nullptr;
        }
    } emptyAgain{byId, file.nodes};
    const std::vector<GameNode*> nodes = makeNodes(tree, file, byId, allocated);
    if (interactive) ui.progressStep(3);
    if (interactive) ui.progressStep(5);
    linkNodes(file, nodes, byId, interactive ? &ui : nullptr);
    checkStructure(tree.startNode, count);
    if (head.extensionLines) {
        failAt(file, GameFileStage::Extensions);
        if (!readNagLines(file.extensionLines, 0, [&](long id) {
                return id >= 1 && id <= kMaxNodeId ? byId[static_cast<size_t>(id)] : nullptr;
            }))
            throw CorruptFile("Corrupt file");
    }
    Position startPosition;
    resetPosition(startPosition, session.startSetup());
    checkMoves(tree.startNode, startPosition, plyLimit);
    // The lines after the node lines, once the tree they may refer to is known to be sound.
    if (head.extensionLines)
        readExtensionLines(file.extensionLines, session.header, tree, head.utf8);

    if (interactive) {
        ui.progressStep(100);
        if (session.display()) session.display()->enableGameControls();
    }
    updateRecentFiles(session.settings, tree.fileName, session.quiet());
    // A reader of the first plies alone has no use for short forms, and the moves below them are
    // not known to be sound.
    if (!tree.shortFormsValid && plyLimit < 0) convertOldFormat(session, interactive);
    if (!session.quiet()) session.playGameLine();
    tree.gameOpen = true;
}

} // namespace

bool restoreGame(Session& session, bool interactive) {
    std::string bytes;
    const bool read = readGameFile(session.tree.fileName, bytes);
    return restoreGameFromBytes(session, read ? bytes : std::string(), interactive);
}

bool restoreGameIfReadable(Session& session, const std::string& path) {
    Session trial(session.ui());
    trial.setSaveConvertedGames(false); // the real read below converts and saves it
    trial.setStyle(session.style());
    trial.tree.fileName = path;
    if (!restoreGame(trial, false)) return false;
    session.tree.fileName = path;
    return restoreGame(session, false);
}

namespace {

bool restoreFromBytes(Session& session, const std::string& bytes, bool interactive, int plyLimit) {
    GameTree& tree = session.tree;
    Ui& ui = session.ui();
    if (interactive) {
        ui.progressBegin("Restoring the game", 100);
        ui.progressStep(0);
    }
    std::vector<GameNode*> allocated;
    bool replaced = false;
    bool loaded = false;
    std::string detail;
    try {
        readGame(session, interactive, bytes, allocated, replaced, plyLimit);
        loaded = true;
    } catch (const CorruptFile& corrupt) {
        detail = corrupt.detail;
    } catch (const FatalError&) {
    } catch (const std::exception&) {
    }
    if (!loaded) {
        tree.fileName.clear();
        if (replaced) {
            // The half-read game goes; what is left is a start node in the standard position.
            for (GameNode* node : allocated) tree.releaseNode(node);
            GameNode* start = tree.startNode;
            start->parent = start->firstChild = start->nextSibling = nullptr;
            tree.setUpStart = false;
            tree.shortFormsValid = true;
            session.startNewTree(false);
        }
    }
    // A game that no other has replaced keeps its unsaved work marked.
    if (loaded || replaced) tree.modified = false;
    if (interactive) ui.progressEnd();
    refreshCaption(session);
    // Said once the progress is away and the game is whole again.
    if (!loaded) {
        if (!detail.empty()) ui.message(detail);
        ui.message("Cannot restore from this file - absent or corrupt?");
    }
    return loaded;
}

} // namespace

bool restoreGameFromBytes(Session& session, const std::string& bytes, bool interactive) {
    return restoreFromBytes(session, bytes, interactive, -1);
}

bool restoreGameToPly(Session& session, int plies) {
    std::string bytes;
    const bool read = readGameFile(session.tree.fileName, bytes);
    return restoreFromBytes(session, read ? bytes : std::string(), false, std::max(plies, 0));
}

bool restoreGameFromBytesToPly(Session& session, const std::string& bytes, int plies) {
    return restoreFromBytes(session, bytes, false, std::max(plies, 0));
}

void refreshCaption(Session& session) {
    session.setCaption((session.quiet() ? "Analysing : " : "ZRK Chess : ") + session.tree.fileName);
}

char languageLetter(Language language) {
    switch (language) {
    case Language::English:
        return 'E';
    case Language::Spanish:
        return 'S';
    case Language::French:
        return 'F';
    case Language::German:
        return 'G';
    }
    return 'E';
}

char orientationLetter(ViewOrientation orientation) {
    switch (orientation) {
    case ViewOrientation::White:
        return 'W';
    case ViewOrientation::Black:
        return 'B';
    case ViewOrientation::SideToMove:
        return 'M';
    case ViewOrientation::SideNotToMove:
        return 'N';
    }
    return 'W';
}

bool applyDisplayLetter(char letter, Session& session) {
    switch (letter) {
    case 'E':
        session.setLanguage(Language::English);
        return true;
    case 'S':
        session.setLanguage(Language::Spanish);
        return true;
    case 'F':
        session.setLanguage(Language::French);
        return true;
    case 'G':
        session.setLanguage(Language::German);
        return true;
    case 'I':
        session.setInternational(true);
        return true;
    case 'W':
        session.setOrientation(ViewOrientation::White);
        return true;
    case 'B':
        session.setOrientation(ViewOrientation::Black);
        return true;
    case 'M':
        session.setOrientation(ViewOrientation::SideToMove);
        return true;
    case 'N':
        session.setOrientation(ViewOrientation::SideNotToMove);
        return true;
    default:
        return false;
    }
}

} // namespace zrk
