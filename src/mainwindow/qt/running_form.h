#pragma once

#include <memory>

#include "platform/qt/qt_dialog.h"
#include "platform/running_tasks.h"

class QListWidget;
class QPushButton;

namespace zrk {

// "Other Tasks": the other programs running on the machine, by module name and sorted, refilled
// from the system's process list each time the window becomes active. A click in the list does
// nothing; Cancel closes the window.
class TRunningForm : public TDialog {
    Q_OBJECT

public:
    explicit TRunningForm(QWidget* parent = nullptr);

    // The process list to read; the system's own unless a test hands in another.
    void setTasks(const RunningTasks* tasks) { tasks_ = tasks ? tasks : &procTasks_; }
    void FormActivate();

    // The module name of this program, left out of the list.
    static constexpr const char* kOwnModule = "zrkchess";

    QListWidget* Box;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ProcRunningTasks procTasks_;
    const RunningTasks* tasks_ = &procTasks_;
};

} // namespace zrk
