// One rule for the help key in the whole program: F1 with no modifier held opens the help,
// F1 with Shift, Ctrl or Alt opens none, in the main window and in every window it owns.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "mainwindow/qt/help_window.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/fake_ui.h"
#include "resources.h"

using zrk::testing::FakeUi;

class HelpKeyRuleTest : public QObject {
    Q_OBJECT

private:
    FakeUi* ui = nullptr;
    zrk::TChess* window = nullptr;
    zrk::THelpWindow* help = nullptr;

    // Whether the key, given to what has the focus in the window, opened the help.
    bool opensHelp(QWidget* shown, Qt::KeyboardModifiers modifiers) {
        help->hide();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == shown ? focus : shown, Qt::Key_F1, modifiers);
        return help->isVisible();
    }

private slots:
    void initTestCase() { zrk::initResources(); }

    void init() {
        ui = new FakeUi;
        zrk::MainWindowPorts ports;
        ports.ui = ui;
        ports.runDialog = [](QDialog& dialog) {
            dialog.reject();
            return dialog.result();
        };
        window = new zrk::TChess(ports);
        QVERIFY(window->startedWell());
        window->New1Click();
        window->show();
        help = window->findChild<zrk::THelpWindow*>("THelpWindow");
        QVERIFY(help);
    }
    void cleanup() {
        delete window;
        delete ui;
    }

    void f1WithAModifierOpensNoHelpAnywhere() {
        const Qt::KeyboardModifiers modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                                   Qt::AltModifier};
        QStringList problems;
        int windows = 0;
        QList<QWidget*> shown{window};
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isWindow() && widget != help && widget->objectName().startsWith("T"))
                shown << widget;
        for (QWidget* each : shown) {
            each->show();
            each->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(each));
            for (const Qt::KeyboardModifiers modifier : modifiers)
                if (opensHelp(each, modifier))
                    problems << each->objectName() + " opens the help on F1 with a modifier";
            if (!opensHelp(each, Qt::NoModifier))
                problems << each->objectName() + " opens no help on F1";
            if (each != window) each->hide();
            ++windows;
        }
        for (const QString& problem : problems) qWarning("%s", qPrintable(problem));
        QVERIFY(windows > 20);
        QVERIFY2(problems.isEmpty(), "the help key is not the same everywhere");
    }

    // In the move details the two date boxes have the dates' topic, the rest the window's, and
    // the Help button its own; F1 asks for the topic of the box the key goes to.
    void f1InTheMoveDetailsAsksForTheTopicOfTheBox() {
        zrk::TMoveDetails& details = window->dialogs().moveDetails;
        details.show();
        QVERIFY(QTest::qWaitForWindowExposed(&details));
        QSignalSpy asked(&details, &zrk::TDialog::helpRequested);
        QWidget* comment = details.Comment;
        const std::pair<QWidget*, int> rows[] = {
            {details.Received, zrk::TMoveDetails::kDatesHelpTopic},
            {details.Sent, zrk::TMoveDetails::kDatesHelpTopic},
            {comment, zrk::TMoveDetails::kHelpTopic}};
        for (const auto& [box, topic] : rows) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_F1);
            QCOMPARE(asked.takeFirst().front().toInt(), topic);
        }
        QTest::mouseClick(details.HelpBtn, Qt::LeftButton);
        QCOMPARE(asked.takeFirst().front().toInt(), zrk::TMoveDetails::kHelpButtonTopic);
        details.hide();
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HelpKeyRuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "help_key_rule_test.moc"
