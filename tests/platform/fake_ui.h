#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"

namespace zrk::testing {

// A scripted Ui: records every message, question and fatal error in order, and answers questions
// from a script. A question with no scripted answer left is a test failure, reported by throwing,
// so no test ever waits for a box nobody answers.
//
// Progress is kept as the real Ui keeps it: a box closes an open progress. Each box records
// whether it came while a progress was open, so a test can ask whether a long task put its
// progress away before it spoke (boxesOverProgress).
class FakeUi : public Ui {
public:
    struct Event {
        enum Kind { Message, Question, Fatal, Beep } kind;
        std::string text;
        bool overProgress = false; // a progress was open when the box came
    };

    // Answers for the coming questions, in order.
    void script(std::initializer_list<Answer> answers) {
        answers_.insert(answers_.end(), answers.begin(), answers.end());
    }

    void message(const std::string& text) override { box(Event::Message, text); }

    Answer question(const std::string& text, Buttons buttons, QuestionKind kind) override {
        box(Event::Question, text);
        lastButtons = buttons;
        lastKind = kind;
        if (answers_.empty()) throw UnscriptedQuestion(text);
        const Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    void fatalError(const std::string& text) override { box(Event::Fatal, text); }
    void beep(BeepKind kind) override {
        beeps.push_back(kind);
        events.push_back({Event::Beep, {}});
    }
    void processEvents() override {
        ++eventsRun;
        // What a user does while long work lets the windows run.
        if (duringEvents) std::exchange(duringEvents, nullptr)();
    }
    void progressBegin(const std::string& caption, int total) override {
        progress.push_back("begin " + caption + " " + std::to_string(total));
        progressOpen_ = true;
    }
    void progressStep(int done) override { progress.push_back("step " + std::to_string(done)); }
    void progressEnd() override {
        progress.push_back("end");
        progressOpen_ = false;
    }
    bool progressOpen() const { return progressOpen_; }

    // The texts of the messages (plain boxes only), in order.
    std::vector<std::string> messages() const { return textsOf(Event::Message); }
    std::vector<std::string> questions() const { return textsOf(Event::Question); }
    std::vector<std::string> fatalErrors() const { return textsOf(Event::Fatal); }
    bool allAnswersUsed() const { return answers_.empty(); }
    // The texts of the boxes (messages, questions, fatal errors) that came while a progress was
    // open, in order.
    std::vector<std::string> boxesOverProgress() const {
        std::vector<std::string> texts;
        for (const Event& e : events)
            if (e.overProgress) texts.push_back(e.text);
        return texts;
    }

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
    // Run once, at the next processEvents.
    std::function<void()> duringEvents;

private:
    void box(Event::Kind kind, const std::string& text) {
        events.push_back({kind, text, progressOpen_});
        progressOpen_ = false;
    }
    std::vector<std::string> textsOf(Event::Kind kind) const {
        std::vector<std::string> texts;
        for (const Event& e : events)
            if (e.kind == kind) texts.push_back(e.text);
        return texts;
    }
    std::deque<Answer> answers_;
    bool progressOpen_ = false;
};

} // namespace zrk::testing
