#include "interchange/variation_text.h"

#include <algorithm>

#include "interchange/position_text.h"
#include "interchange/text_delivery.h"
#include "record/nag_symbols.h"
#include "record/tree_notation.h"

namespace zrk {

namespace {

// A buffer past this length is written out as a line after the node that passed it.
constexpr size_t kFlushLength = 200;
// No line of the layout is longer.
constexpr size_t kMaxLineLength = 255;

std::vector<GameNode*> postOrder(GameNode* node) {
    std::vector<GameNode*> nodes;
    GameTree::walkSubtree(node, [&](GameNode* n, int) { nodes.push_back(n); });
    return nodes;
}

std::vector<GameNode*> ringOf(GameNode* parent) {
    std::vector<GameNode*> ring;
    GameNode* first = parent->firstChild;
    if (!first) return ring;
    GameNode* child = first;
    do {
        ring.push_back(child);
        child = child->nextSibling;
    } while (child && child != first);
    return ring;
}

void relink(GameNode* parent, const std::vector<GameNode*>& ring) {
    parent->firstChild = ring.front();
    for (size_t i = 0; i < ring.size(); ++i) ring[i]->nextSibling = ring[(i + 1) % ring.size()];
}

int depthOf(const GameNode* node) {
    int depth = 0;
    for (const GameNode* n = node; n && n->parent; n = n->parent) ++depth;
    return depth;
}

bool hasSiblings(const GameNode* node) {
    return node->nextSibling && node->nextSibling != node;
}

GameNode* lastChild(const GameNode* parent) {
    GameNode* child = parent->firstChild;
    while (child && child->nextSibling != parent->firstChild) child = child->nextSibling;
    return child;
}

// Writes the nodes of the tree as a running text, one Game move and its alternatives to a
// line. The buffer collects the text of the current line; flush() turns it into a line.
class VariationWriter {
public:
    VariationWriter(Session& session, const VariationTextOptions& options,
                    std::vector<std::string>& lines)
        : session_(session), options_(options), lines_(lines) {
        // The page without applet calls numbers the moves as the game does: a set-up game from
        // its first move number, Black's first move as Black's.
        const GameTree& tree = session.tree;
        if (options.html && !options.applets && tree.setUpStart) {
            numberOffset_ = tree.firstMoveNumber - 1;
            blackFirst_ = !tree.whiteStarts;
            if (blackFirst_) gameCounter_ = 2;
        }
    }

    void write(GameNode* node);
    void finish();

private:
    void flush();
    void paragraphStep();

    Session& session_;
    const VariationTextOptions& options_;
    std::vector<std::string>& lines_;
    std::string buffer_;
    int gameCounter_ = 1;
    int paragraph_ = 0;
    bool lastWasGame_ = true;
    int numberOffset_ = 0;
    bool blackFirst_ = false;
    bool firstGameMove_ = true;
};

void VariationWriter::flush() {
    std::string collapsed;
    collapsed.reserve(buffer_.size());
    for (const char c : buffer_) {
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        if ((c == '+' || c == '=') && !collapsed.empty() && collapsed.back() == ' ')
            collapsed.pop_back();
        collapsed += c;
    }
    // A long comment makes the line longer than a line of this layout may be: it goes on over
    // the next lines, each broken before a blank where there is one.
    std::string_view rest = collapsed;
    while (rest.size() > kMaxLineLength) {
        size_t at = rest.rfind(' ', kMaxLineLength);
        if (at == 0 || at == std::string_view::npos) at = kMaxLineLength;
        lines_.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at);
    }
    lines_.emplace_back(rest);
    buffer_.clear();
}

// Eight Game moves in a row share a paragraph; the ninth starts a new one.
void VariationWriter::paragraphStep() {
    if (paragraph_ <= 7) {
        ++paragraph_;
    } else {
        paragraph_ = 0;
        // A paragraph cannot open inside the page's bold run, so the page of today's browsers
        // leaves a blank line instead.
        lines_.push_back(options_.applets ? "<p>" : "<br><br>");
    }
}

void VariationWriter::write(GameNode* node) {
    const bool game = node->isGame;
    const bool odd = gameCounter_ % 2 == 1;
    const bool html = options_.html;
    const bool applets = html && options_.applets && game;
    std::string number;

    // Analysis after the last Game move opens its own line.
    if (!game && node->parent && node->parent->isGame && node->parent->firstChild == node) {
        flush();
        buffer_ = html && lastWasGame_ ? "</strong><br>" : "";
        buffer_ += hasSiblings(node) ? " " : " (";
        lastWasGame_ = false;
    }
    if (game) {
        flush();
        ++gameCounter_;
        const int moveNumber = gameCounter_ / 2 + numberOffset_;
        if (html) paragraphStep();
        if (html && !lastWasGame_) {
            buffer_ += "<strong><br>";
            paragraph_ = 0;
        }
        const bool blackOpens = blackFirst_ && firstGameMove_;
        if (odd || !lastWasGame_ || blackOpens)
            buffer_ += std::to_string(moveNumber) + (html ? " " : ".  ");
        if (!odd && (!html || !lastWasGame_ || blackOpens)) buffer_ += "... ";
        lastWasGame_ = true;
        firstGameMove_ = false;
    } else {
        if (html && lastWasGame_) {
            buffer_ += "</strong><br>";
            paragraph_ = 0;
        }
        lastWasGame_ = false;
        if (hasSiblings(node)) buffer_ += " (";
        if (options_.moveNumbers || html) {
            const int ply = depthOf(node) - 1 + (blackFirst_ ? 1 : 0);
            if (ply % 2 == 0) number = std::to_string(ply / 2 + 1 + numberOffset_) + " ";
        }
    }
    buffer_ += " " + number;

    const std::string move = displayedMove(*node, session_.style()) + nagsAfterMove(node->nags);
    if (applets) {
        flush();
        buffer_ = "<applet code=\"gameMove.class\" width=60 height=24><param name=Text value=\"";
        std::string notation = move;
        notation.erase(0, notation.find_first_not_of(' '));
        buffer_ += htmlEscaped(notation);
        buffer_ += "\"><param name=FEN value=\"";
        session_.playEntry("* " + node->longMove);
        buffer_ += fenText(session_) + "\"></applet>";
        flush();
    } else {
        buffer_ += html ? htmlEscaped(move) : move;
    }
    if (game && !odd && !html) buffer_ += "; ";

    if (!node->comment.empty() && (html || (game && options_.gameComments))) {
        if (html) buffer_ += std::string(game ? "</strong>" : "") + "<cite>";
        buffer_ += " {" + (html ? htmlEscaped(node->comment) : node->comment) + "}";
        if (html) buffer_ += std::string("</cite>") + (game ? "<strong>" : "");
    }
    if (buffer_.size() > kFlushLength) flush();

    // The end of a line closes its bracket and those of the lines it ends with it.
    if (!game && !node->firstChild) {
        buffer_ += " )";
        const GameNode* n = node;
        while (!n->isGame && n->parent) {
            const GameNode* p = n->parent;
            const bool onlyChild = p->firstChild == p->firstChild->nextSibling;
            if (lastChild(p) == n && !onlyChild && !p->isGame) {
                buffer_ += " )";
            } else if (!onlyChild) {
                break;
            }
            n = p;
        }
    }
}

void VariationWriter::finish() {
    flush();
    if (options_.html) {
        if (!lastWasGame_) lines_.push_back("<strong>");
        lines_.push_back("<br>" + resultText(session_.header.result) + "</strong></body></html>");
    }
}

} // namespace

void orderVariations(GameTree& tree) {
    GameNode* root = tree.startNode;
    if (!root) return;
    for (GameNode* node : postOrder(root)) {
        if (node == root) continue;
        node->docWeight = node->isGame ? -1 : 0;
        if (node->isGame) node->parent->firstChild = node;
    }
    GameNode* first = root->firstChild;
    if (!first) return;
    const std::vector<GameNode*> nodes = postOrder(first);
    for (GameNode* node : nodes)
        if (node != first && !node->parent->isGame)
            node->parent->docWeight =
                static_cast<std::int16_t>(node->parent->docWeight + node->docWeight + 1);
    for (GameNode* node : nodes) {
        std::vector<GameNode*> ring = ringOf(node);
        if (ring.size() < 3) continue;
        // The lightest child starts the ring (the ring itself turns, it is not reordered), then
        // the others follow by ascending weight, equal weights in ring order.
        const auto lightest = std::min_element(
            ring.begin(), ring.end(), [](auto* a, auto* b) { return a->docWeight < b->docWeight; });
        std::rotate(ring.begin(), lightest, ring.end());
        std::stable_sort(ring.begin() + 1, ring.end(),
                         [](auto* a, auto* b) { return a->docWeight < b->docWeight; });
        relink(node, ring);
    }
}

std::vector<std::string> variationTextLines(Session& session, const VariationTextOptions& options) {
    orderVariations(session.tree);
    GameTextOptions header;
    header.htmlStyle = options.html;
    header.htmlDocument = options.html && !options.applets;
    header.withComments = true;
    header.clipNum = options.clipNum;
    std::vector<std::string> lines = gameTextLines(session, TextMode::DetailsOnly, header);

    const bool applets = options.html && options.applets;
    if (applets) session.goToNode(session.tree.startNode, false);
    if (options.html) lines.push_back("<br><strong>");

    VariationWriter writer(session, options, lines);
    GameTree::walkParentsFirst(session.tree.startNode->firstChild,
                               [&](GameNode* node) { writer.write(node); });
    writer.finish();
    return lines;
}

std::string writeVariationText(Session& session, const VariationTextOptions& options,
                               Clipboard& clipboard) {
    return deliverLines(variationTextLines(session, options), clipboard, nullptr);
}

} // namespace zrk
