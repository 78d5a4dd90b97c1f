/*
 * Sorts the lines of a move list into no, one or several Variations and acts on that: a message, a
 * removal after a question, or a list of choices handed back. Deciding is kept apart from acting:
 * killVariationStep works on the strings alone, and killVariation takes its result to the Session
 * and its Ui.
 */
#include "mainwindow/kill_variation.h"

#include "record/session.h"
#include "rules/notation.h"

namespace zrk {

std::vector<std::string> variationChoices(const std::vector<std::string>& shownLines) {
    std::vector<std::string> choices;
    for (const std::string& line : shownLines)
        if (!line.empty() && line[0] == '?') choices.push_back(line);
    return choices;
}

KillVariationStep killVariationStep(const std::vector<std::string>& shownLines) {
    KillVariationStep step;
    step.lines = variationChoices(shownLines);
    if (step.lines.empty()) {
        step.text = "No variations exist from this position";
    } else if (step.lines.size() == 1) {
        step.kind = KillVariationStep::Kind::One;
        // The first character is the "?" mark, so the shown line "?Nf3" is asked about as "Delete
        // variation Nf3"; step.lines keeps the mark for deleteShownVariation.
        step.text = "Delete variation " + step.lines.front().substr(1);
    } else {
        step.kind = KillVariationStep::Kind::Several;
    }
    return step;
}

bool deleteShownVariation(Session& session, std::string_view shownLine) {
    // deleteVariation reads the line as the list shows it, in any language and notation.
    return session.deleteVariation(shownLine);
}

KillVariationOutcome killVariation(Session& session, const std::vector<std::string>& shownLines) {
    KillVariationOutcome outcome;
    KillVariationStep step = killVariationStep(shownLines);
    switch (step.kind) {
    case KillVariationStep::Kind::None:
        session.ui().message(step.text);
        break;
    case KillVariationStep::Kind::One:
        if (session.ui().question(step.text, Buttons::OkCancel, QuestionKind::Warning) ==
            Answer::Ok)
            outcome.removed = deleteShownVariation(session, step.lines.front());
        break;
    case KillVariationStep::Kind::Several:
        // removed stays false here, as nothing has been deleted yet.
        outcome.choices = std::move(step.lines);
        break;
    }
    return outcome;
}

} // namespace zrk
