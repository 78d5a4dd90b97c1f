/*
 * A small modal window that holds the replay speed and pause state of an automatic run through a
 * game, while the moves are played elsewhere. Each arrow or Pause click changes the state here,
 * refreshes the text on screen and then emits a signal with the new value. The owner calls start()
 * before a run, so that nothing carries over from the previous one.
 */
#include "reports/qt/autoplay_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "platform/qt/qt_text.h"

namespace zrk {

TAutoplay::TAutoplay(Ui& ui, QWidget* parent) : TDialog(kHelpTopic, parent), ui_(ui) {
    setWindowTitle("Auto play");
    // No system buttons: the window is closed by Cancel or by the end of the game.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(200, 104);

    SpinUp = new QToolButton(this);
    SpinUp->setObjectName("SpinUp");
    SpinUp->setArrowType(Qt::UpArrow);
    SpinUp->setGeometry(12, 10, 24, 18);
    SpinDown = new QToolButton(this);
    SpinDown->setObjectName("SpinDown");
    SpinDown->setArrowType(Qt::DownArrow);
    SpinDown->setGeometry(12, 30, 24, 18);
    auto* faster = new QLabel("Faster", this);
    faster->setGeometry(42, 10, 60, 18);
    auto* slower = new QLabel("Slower", this);
    slower->setGeometry(42, 30, 60, 18);
    Rate = new QLabel(this);
    Rate->setObjectName("Rate");
    Rate->setGeometry(106, 20, 88, 18);
    Pause = new QPushButton("Pause", this);
    Pause->setObjectName("Pause");
    Pause->setGeometry(12, 66, 84, 26);
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");
    Cancel->setGeometry(104, 66, 84, 26);
    // Without this, QDialog would let Enter press one of these buttons.
    for (QPushButton* button : {Pause, Cancel}) button->setAutoDefault(false);
    connect(SpinUp, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
    connect(SpinDown, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
    connect(Pause, &QPushButton::clicked, this, [this] { PauseClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    showRate();
}

// Emits neither signal, so the caller has to read interval() itself when it starts its timer.
void TAutoplay::start() {
    speed_.reset();
    paused_ = false;
    Pause->setText("Pause");
    showRate();
}

void TAutoplay::showRate() {
    Rate->setText(toQString(autoPlayRateText(speed_.interval())));
}

// When the speed cannot go any faster, the click beeps; the label and the signal still follow,
// carrying whatever interval is then in force.
void TAutoplay::SpinButton1UpClick() {
    if (!speed_.faster()) ui_.beep(BeepKind::Warning);
    showRate();
    emit intervalChanged(speed_.interval());
}

void TAutoplay::SpinButton1DownClick() {
    if (!speed_.slower()) ui_.beep(BeepKind::Warning);
    showRate();
    emit intervalChanged(speed_.interval());
}

// The flag flips before the caption is chosen: the first click after start() shows "Resume" and
// emits true.
void TAutoplay::PauseClick() {
    paused_ = !paused_;
    Pause->setText(paused_ ? "Resume" : "Pause");
    emit pausedChanged(paused_);
}

void TAutoplay::CancelClick() {
    reject();
}

} // namespace zrk
