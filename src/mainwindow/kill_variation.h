#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrk {

class Session;

// The lines of the legal-move list that are Variations of the current node (mark "?"), in the
// order the list shows them.
std::vector<std::string> variationChoices(const std::vector<std::string>& shownLines);

// What Kill Variation does with the lines the legal-move list shows: say there is nothing to
// remove, ask about the one Variation, or let the user pick one of several.
struct KillVariationStep {
    enum class Kind { None, One, Several };
    Kind kind = Kind::None;
    // None: "No variations exist from this position"; One: "Delete variation " and the move.
    std::string text;
    // The Variation lines: the one to remove (One) or the choices for the dialog (Several).
    std::vector<std::string> lines;
};
KillVariationStep killVariationStep(const std::vector<std::string>& shownLines);

// Removes the child of the current node that a shown list line names, with its subtree (the
// tree asks first when more than one move would go). True when something was removed.
bool deleteShownVariation(Session& session, std::string_view shownLine);

// Kill Variation up to its dialog: no Variation is reported, a single one is removed once the
// user confirms. When there are several, nothing is asked: choices holds them for the selection
// dialog, whose pick goes to deleteShownVariation.
struct KillVariationOutcome {
    bool removed = false;
    std::vector<std::string> choices;
};
KillVariationOutcome killVariation(Session& session, const std::vector<std::string>& shownLines);

} // namespace zrk
