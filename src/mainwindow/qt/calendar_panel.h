#pragma once

#include <QFrame>

#include "mainwindow/calendar_month.h"

class QCalendarWidget;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabBar;
class QToolButton;

namespace zrk {

// The calendar panel of the main window: a month calendar with its weeks starting on Sunday, a
// month stepper, a year bar and month tabs, and the month and year written out in CurrentDate.
// The panel keeps one CalendarMonth and every control shows it; each control's change goes
// through the calendar rules and is shown by all of them again.
class TCalendarPanel : public QFrame {
    Q_OBJECT

public:
    explicit TCalendarPanel(QWidget* parent);

    void setDate(const CalendarMonth& date);
    const CalendarMonth& date() const { return date_; }

    void SpinButton1DownClick() { setDate(nextMonth(date_)); }
    void SpinButton1UpClick() { setDate(previousMonth(date_)); }
    void TabSet1Click(int index) { setDate(withMonth(date_, index + 1)); }
    void ScrollBar1Change(int year) { setDate(withYear(date_, year)); }

    QLineEdit* CurrentDate;
    QToolButton* SpinUp;
    QToolButton* SpinDown;
    QPushButton* CancelBtn;
    QCalendarWidget* Calendar1;
    QScrollBar* ScrollBar1;
    QTabBar* TabSet1;

signals:
    // The Cancel button or a double click on the panel: the calendar goes away.
    void flipRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void showDate(const CalendarMonth& date);
    CalendarMonth date_;
    bool showing_ = false;
};

} // namespace zrk
