/*
 * Asks the system for the local date on each call.
 */
#include "platform/qt/qt_clock.h"

#include <QDate>

namespace zrk {

Date QtClock::today() const {
    const QDate date = QDate::currentDate();
    return Date{date.year(), date.month(), date.day()};
}

} // namespace zrk
