#pragma once

#include <string>

namespace zrk {

// Everything the core says to the user goes through this port: plain messages, questions, the
// fatal error box, beeps, letting pending events run, and progress of long work. Texts are
// UTF-8, as everywhere in the core. The window layer implements it on Qt; tests use a
// scripted fake that records every message and answers questions from a script.
enum class Buttons { YesNo, YesNoCancel, OkCancel };
enum class Answer { Yes, No, Cancel, Ok };
enum class QuestionKind { Warning, Confirmation };
enum class BeepKind { Default, Warning, Question, Error };

class Ui {
public:
    virtual ~Ui() = default;

    // An information box with one OK button.
    virtual void message(const std::string& text) = 0;

    // A question box; the answer decides the caller's next step.
    virtual Answer question(const std::string& text, Buttons buttons,
                            QuestionKind kind = QuestionKind::Confirmation) = 0;

    // The box "Error : " + text + "?" with a single Yes button. The real implementation ends the
    // program once it is closed; the fake records it and returns.
    virtual void fatalError(const std::string& text) = 0;

    virtual void beep(BeepKind kind) = 0;

    // Lets pending window events run, so gauges move and Abandon buttons are noticed.
    virtual void processEvents() = 0;

    // Progress of long work: begin with a caption and a total, step to a value, end. A message,
    // a question or the fatal error box is never shown under a progress window, whichever long
    // task opened it: a Ui whose progress is a modal window of its own closes it before the box
    // (a progress window over a box takes the keys and the mouse from it, and nothing could
    // answer the box), and the steps that follow show nothing until a new progress begins. A
    // gauge inside a window that stays usable (the compression's) may stay.
    virtual void progressBegin(const std::string& caption, int total) = 0;
    virtual void progressStep(int done) = 0;
    virtual void progressEnd() = 0;
};

} // namespace zrk
