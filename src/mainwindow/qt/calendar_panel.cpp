/*
 * Builds the calendar's controls and keeps them in step with a single date, date_. A change by the
 * user passes through the control's handler to setDate, which stores the new date and has showDate
 * write it to every control. Those writes make the controls signal again, and the showing_ flag
 * keeps such echoes from being taken for new input. The constructor sets no date and leaves the
 * panel hidden, so the owner gives it a date and shows it. Closing is only requested through
 * flipRequested; the panel does not hide itself then.
 */
#include "mainwindow/qt/calendar_panel.h"

#include <QCalendarWidget>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace zrk {

TCalendarPanel::TCalendarPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("CalendarGroup");
    setGeometry(128, 112, 345, 289);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // A child widget does not paint its own Window colour unless this is set, so the grey chosen
    // below depends on it.
    setAutoFillBackground(true);
    QPalette panel = palette();
    panel.setColor(QPalette::Window, QColor(192, 192, 192));
    panel.setColor(QPalette::WindowText, Qt::black);
    setPalette(panel);

    CurrentDate = new QLineEdit(this);
    CurrentDate->setObjectName("CurrentDate");
    CurrentDate->setGeometry(8, 8, 121, 24);
    CurrentDate->setReadOnly(true);
    CurrentDate->setFocusPolicy(Qt::NoFocus);
    QPalette yellow = CurrentDate->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    yellow.setColor(QPalette::Text, Qt::black);
    CurrentDate->setPalette(yellow);

    // The month stepper: the up arrow goes back a month, the down arrow on.
    auto* spin = new QWidget(this);
    spin->setObjectName("SpinButton1");
    spin->setGeometry(136, 6, 20, 28);
    spin->setToolTip("Click to move up or down a month");
    SpinUp = new QToolButton(spin);
    SpinUp->setObjectName("SpinUp");
    SpinUp->setArrowType(Qt::UpArrow);
    SpinUp->setGeometry(0, 0, 20, 14);
    SpinDown = new QToolButton(spin);
    SpinDown->setObjectName("SpinDown");
    SpinDown->setArrowType(Qt::DownArrow);
    SpinDown->setGeometry(0, 14, 20, 14);
    for (QToolButton* arrow : {SpinUp, SpinDown}) {
        arrow->setToolTip(spin->toolTip());
        arrow->setFocusPolicy(Qt::NoFocus);
    }

    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(264, 8, 73, 25);
    CancelBtn->setToolTip("Remove the calendar");

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName("Calendar1");
    Calendar1->setGeometry(8, 40, 329, 168);
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    // The panel's own stepper, year bar and month tabs take the place of the built-in navigation
    // bar.
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The year bar below has the same limits, so each year it offers has a page here. Change both
    // together.
    Calendar1->setDateRange(QDate(kFirstCalendarYear, 1, 1), QDate(kLastCalendarYear, 12, 31));

    auto* yearLabel = new QLabel("Year: ", this);
    yearLabel->setGeometry(8, 216, 40, 17);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName("ScrollBar1");
    ScrollBar1->setGeometry(48, 216, 289, 17);
    ScrollBar1->setRange(kFirstCalendarYear, kLastCalendarYear);
    // A click beside the slider moves ten years, an arrow one year.
    ScrollBar1->setPageStep(10);
    ScrollBar1->setToolTip("Select year");

    TabSet1 = new QTabBar(this);
    TabSet1->setObjectName("TabSet1");
    TabSet1->setGeometry(8, 244, 329, 28);
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setDrawBase(false);
    TabSet1->setUsesScrollButtons(false);
    TabSet1->setExpanding(true);
    // Twelve tabs share the panel's width: a small font keeps each name whole.
    QFont small = TabSet1->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    TabSet1->setFont(small);
    TabSet1->setStyleSheet("QTabBar::tab { min-width: 20px; padding: 2px 0px; }");
    TabSet1->setToolTip("Select month");
    // Tab indexes run from 0, so January is tab 0 and December tab 11. The tabs are added before
    // currentChanged is connected: the first one added becomes current and signals it, which would
    // otherwise set the month to January.
    for (int month = 1; month <= 12; ++month) TabSet1->addTab(monthAbbreviation(month));

    connect(SpinUp, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
    connect(SpinDown, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { emit flipRequested(); });
    // The index is -1 when no tab is current, and that names no month.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int index) {
        if (!showing_ && index >= 0) TabSet1Click(index);
    });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int year) {
        if (!showing_) ScrollBar1Change(year);
    });
    // A picked day replaces the whole date, since the day may belong to a neighbouring month shown
    // on the same page.
    connect(Calendar1, &QCalendarWidget::selectionChanged, this, [this] {
        if (showing_) return;
        const QDate picked = Calendar1->selectedDate();
        setDate({picked.year(), picked.month(), picked.day()});
    });
    hide();
}

// The date changes only here, and no signal tells the owner of it; the owner reads date() when it
// needs the value.
void TCalendarPanel::setDate(const CalendarMonth& date) {
    date_ = date;
    showDate(date);
}

void TCalendarPanel::showDate(const CalendarMonth& date) {
    // Without the flag, going from March 1996 to May 1997 would re-enter setDate from ScrollBar1's
    // valueChanged while the tabs still stood at March. The flag is cleared only after the last
    // control is written.
    showing_ = true;
    Calendar1->setCurrentPage(date.year, date.month);
    Calendar1->setSelectedDate(QDate(date.year, date.month, date.day));
    ScrollBar1->setValue(date.year);
    TabSet1->setCurrentIndex(date.month - 1);
    CurrentDate->setText(QString::fromLatin1(currentDateText(date).c_str()));
    showing_ = false;
}

// Arrives only for clicks that no child control has taken for itself, such as those on the bare
// panel.
void TCalendarPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    emit flipRequested();
}

} // namespace zrk
