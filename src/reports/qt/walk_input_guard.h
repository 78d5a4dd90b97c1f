#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zrk {

// While a walk over the collection runs, pending window events run between files so that the
// window repaints and its count moves. Of the user's input only the walk's own Cancel (or
// Abandon) button is let through for as long as the guard lives: every other click, key, wheel
// turn or close request anywhere in the program is dropped, so nothing can open, save or start
// another walk in the middle of this one.
class WalkInputGuard : public QObject {
    Q_OBJECT
public:
    // allowed may be null: then no input at all is taken.
    explicit WalkInputGuard(QWidget* allowed = nullptr);
    ~WalkInputGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> allowed_;
};

} // namespace zrk
