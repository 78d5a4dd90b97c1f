/*
 * Collects the chosen header fields of game files and delivers them both to a read-only memo and
 * to the clipboard. The owner calls prepare() first, and each showing then clears the earlier
 * output. Pressing Perform may ask about saving the current game, reads the boxes into a
 * SummaryChoice, runs collectSummary and delivers the lines. running_ marks the time the walk
 * takes, and both a second Perform and reject() are ignored while it is set.
 */
#include "reports/qt/game_summ_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "interchange/text_delivery.h"
#include "platform/qt/qt_text.h"
#include "record/session.h"
#include "reports/qt/walk_input_guard.h"

namespace zrk {

TGameSummForm::TGameSummForm(Clipboard& clipboard, QWidget* parent)
    : TDialog(kHelpTopic, parent), clipboard_(clipboard) {
    setWindowTitle("Games Summary --> Clipboard");
    setModal(true);
    auto* fields = new QGroupBox("Fields selected", this);
    fields->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(fields);
    const SummaryChoice defaults;
    for (int k = 0; k < kSummaryFields; ++k) {
        auto* box = new QCheckBox(kSummaryCaptions[static_cast<size_t>(k)], fields);
        box->setObjectName(QString("CheckBox%1").arg(k + 1));
        box->setChecked(defaults.fields[static_cast<size_t>(k)]);
        boxes[static_cast<size_t>(k)] = box;
        // Fills columns of four from top to bottom: k = 5, which is CheckBox6, lands in row 1 of
        // column 1.
        grid->addWidget(box, k % 4, k / 4);
    }
    MeOnly = new QCheckBox("Only My games", this);
    MeOnly->setObjectName("MeOnly");
    Perform = new QPushButton("Accept settings && Create Clipboard", this);
    Perform->setObjectName("Perform");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Label1 = new QLabel("Tabs will need to be set in your word processor", this);
    Label1->setObjectName("Label1");
    CloseBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "Close", this);
    CloseBtn->setObjectName("CloseBtn");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(MeOnly);
    layout->addWidget(Perform);
    layout->addWidget(Memo1, 1);
    layout->addStretch(0); // takes the memo's room while it is hidden, so the boxes stay put
    layout->addWidget(Label1);
    layout->addWidget(CloseBtn, 0, Qt::AlignRight);
    resize(520, 440);

    connect(Perform, &QPushButton::clicked, this, &TGameSummForm::PerformClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TGameSummForm::CloseClick);
}

// Keeps a pointer to the session but its own copy of the directory, so the session must outlive
// any later Perform. Until this has been called, PerformClick returns at once.
void TGameSummForm::prepare(Session& session, const std::string& directory,
                            std::function<bool()> offerSave) {
    session_ = &session;
    directory_ = directory;
    offerSave_ = std::move(offerSave);
}

void TGameSummForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Runs at every showing through showEvent. The field boxes are left alone, so their ticks last
// from one showing to the next, whereas "Only My games" has to be ticked again.
void TGameSummForm::FormActivate() {
    Memo1->clear();
    Memo1->hide();
    Label1->hide();
    MeOnly->setChecked(false);
}

SummaryChoice TGameSummForm::choice() const {
    SummaryChoice choice;
    for (size_t k = 0; k < boxes.size(); ++k) choice.fields[k] = boxes[k]->isChecked();
    choice.myGamesOnly = MeOnly->isChecked();
    return choice;
}

void TGameSummForm::PerformClick() {
    if (running_ || !session_) return;
    Memo1->clear();
    Memo1->show();
    Label1->hide();
    // An empty offerSave_ counts as consent. The question comes before running_ is set, so
    // refusing leaves nothing to undo; the memo just stays on screen, empty.
    if (offerSave_ && !offerSave_()) return; // the game in progress could not be saved
    running_ = true;
    GamesSummary summary;
    {
        // The braces end the guard's life before any error message or result is shown.
        const WalkInputGuard guard;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        summary = collectSummary(*session_, directory_, choice());
        QApplication::restoreOverrideCursor();
    }
    running_ = false;
    // A failed read drops the whole summary: the memo stays empty, the tab hint hidden and the
    // clipboard is not written by this run.
    if (summary.failedPath) {
        session_->ui().message(summaryReadError(*summary.failedPath));
        return;
    }
    QStringList lines;
    for (const std::string& line : summary.lines) lines << toQString(line);
    Memo1->setPlainText(lines.join('\n'));
    deliverLines(summary.lines, clipboard_, nullptr);
    Label1->show();
}

void TGameSummForm::CloseClick() {
    Memo1->clear();
    Memo1->hide();
    accept();
}

// Escape in a QDialog arrives here. Ignoring it during the walk keeps the window open until
// PerformClick has finished with its widgets.
void TGameSummForm::reject() {
    if (running_) return;
    Memo1->clear();
    Memo1->hide();
    QDialog::reject();
}

} // namespace zrk
