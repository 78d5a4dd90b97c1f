#pragma once

#include "platform/qt/qt_dialog.h"
#include "platform/ui.h"
#include "reports/autoplay.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace zrk {

// "Auto play": the small window shown while the main window's timer replays the Game line. It
// holds the speed and the Pause button's state and tells the main window of every change; the
// moves themselves are played by the main window's timer.
class TAutoplay : public TDialog {
    Q_OBJECT

public:
    TAutoplay(Ui& ui, QWidget* parent = nullptr);

    // A new run: 2000 ms, not paused.
    void start();
    int interval() const { return speed_.interval(); }
    bool paused() const { return paused_; }

    static constexpr int kHelpTopic = 28;

    QToolButton* SpinUp;   // the upper arrow of SpinButton1, "Faster"
    QToolButton* SpinDown; // the lower arrow, "Slower"
    QLabel* Rate;
    QPushButton* Pause;
    QPushButton* Cancel;

public slots:
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void PauseClick();
    void CancelClick();

signals:
    void intervalChanged(int intervalMs);
    void pausedChanged(bool paused);

private:
    void showRate();
    Ui& ui_;
    AutoPlaySpeed speed_;
    bool paused_ = false;
};

} // namespace zrk
