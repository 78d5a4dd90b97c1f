#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace zrk::testing {

// A scripted Ui: records every message, question and fatal error in order, and answers questions
// from a script. A question with no scripted answer left is a test failure, reported by throwing,
// so no test ever waits for a box nobody answers.
class FakeUi : public Ui {
public:
    struct Event {
        enum Kind { Message, Question, Fatal, Beep } kind;
        std::string text;
    };

    // Answers for the coming questions, in order.
    void script(std::initializer_list<Answer> answers) {
        answers_.insert(answers_.end(), answers.begin(), answers.end());
    }

    void message(const std::string& text) override { events.push_back({Event::Message, text}); }

    Answer question(const std::string& text, Buttons buttons, QuestionKind kind) override {
        events.push_back({Event::Question, text});
        lastButtons = buttons;
        lastKind = kind;
        if (answers_.empty()) throw UnscriptedQuestion(text);
        const Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    void fatalError(const std::string& text) override { events.push_back({Event::Fatal, text}); }
    void beep(BeepKind kind) override {
        beeps.push_back(kind);
        events.push_back({Event::Beep, {}});
    }
    void processEvents() override { ++eventsRun; }
    void progressBegin(const std::string& caption, int total) override {
        progress.push_back("begin " + caption + " " + std::to_string(total));
    }
    void progressStep(int done) override { progress.push_back("step " + std::to_string(done)); }
    void progressEnd() override { progress.push_back("end"); }

    // The texts of the messages (plain boxes only), in order.
    std::vector<std::string> messages() const { return textsOf(Event::Message); }
    std::vector<std::string> questions() const { return textsOf(Event::Question); }
    std::vector<std::string> fatalErrors() const { return textsOf(Event::Fatal); }
    bool allAnswersUsed() const { return answers_.empty(); }

    struct UnscriptedQuestion : std::runtime_error {
        explicit UnscriptedQuestion(const std::string& text)
            : std::runtime_error("unscripted question: " + text) {}
    };

    std::vector<Event> events;
    std::vector<BeepKind> beeps;
    std::vector<std::string> progress;
    Buttons lastButtons = Buttons::YesNo;
    QuestionKind lastKind = QuestionKind::Confirmation;
    int eventsRun = 0;

private:
    std::vector<std::string> textsOf(Event::Kind kind) const {
        std::vector<std::string> texts;
        for (const Event& e : events)
            if (e.kind == kind) texts.push_back(e.text);
        return texts;
    }
    std::deque<Answer> answers_;
};

} // namespace zrk::testing
