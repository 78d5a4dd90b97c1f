// The dialog kit every window shares: F1 by the one rule, the help topic of the control that has
// the focus, the standard buttons, and the read-only table over core rows.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_row_table.h"

namespace {

// A dialog whose second box has a topic of its own.
class TwoTopicDialog : public zrk::TDialog {
public:
    TwoTopicDialog() : TDialog(5) {
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        layout->addWidget(first);
        layout->addWidget(second);
    }
    QLineEdit* first;
    QLineEdit* second;

protected:
    int helpTopicFor(const QWidget* focus) const override {
        return focus == second ? 6 : TDialog::helpTopicFor(focus);
    }
};

struct Row {
    std::string name;
    int games = 0;
};

zrk::RowsModel<Row> rowModel() {
    return zrk::RowsModel<Row>({[](const Row& row) { return QString::fromStdString(row.name); },
                                [](const Row& row) { return QString::number(row.games); }});
}

QStringList column(const zrk::TRowTable& table, int c) {
    QStringList cells;
    for (int r = 0; r < table.rowCount(); ++r) cells << table.text(r, c);
    return cells;
}

} // namespace

class DialogKitTest : public QObject {
    Q_OBJECT

private slots:
    // F1 alone asks for help, wherever the focus is; with a modifier held it is another key.
    void onlyF1WithoutModifiersAsksForHelp() {
        TwoTopicDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.first->setFocus();
        QSignalSpy help(&dialog, &zrk::TDialog::helpRequested);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool helps;
        } rows[] = {{Qt::Key_F1, Qt::NoModifier, true},
                    {Qt::Key_F1, Qt::ShiftModifier, false},
                    {Qt::Key_F1, Qt::ControlModifier, false},
                    {Qt::Key_F1, Qt::AltModifier, false},
                    {Qt::Key_F2, Qt::NoModifier, false}};
        for (const auto& row : rows) {
            help.clear();
            QTest::keyClick(dialog.first, row.key, row.modifiers);
            QCOMPARE(help.count(), row.helps ? 1 : 0);
            QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers);
            QCOMPARE(zrk::isHelpKey(event), row.helps);
        }
        QVERIFY(dialog.isVisible());
    }

    void theTopicIsThatOfTheFocusedControl() {
        TwoTopicDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy help(&dialog, &zrk::TDialog::helpRequested);
        dialog.first->setFocus();
        QTest::keyClick(dialog.first, Qt::Key_F1);
        dialog.second->setFocus();
        QTest::keyClick(dialog.second, Qt::Key_F1);
        QCOMPARE(help.count(), 2);
        QCOMPARE(help[0].front().toInt(), 5);
        QCOMPARE(help[1].front().toInt(), 6);
        QCOMPARE(dialog.helpTopic(), 5);
    }

    // Cancel closes without a choice, Help asks for the dialog's own topic, OK is the dialog's.
    void theStandardButtons() {
        TwoTopicDialog dialog;
        QPushButton* ok = dialog.makeButton(zrk::TDialog::Button::OK, "OKBtn");
        QPushButton* cancel = dialog.makeButton(zrk::TDialog::Button::Cancel, "CancelBtn");
        QPushButton* helpButton = dialog.makeButton(zrk::TDialog::Button::Help, "HelpBtn");
        QCOMPARE(ok->text(), QString("OK"));
        QCOMPARE(cancel->text(), QString("Cancel"));
        QCOMPARE(helpButton->text(), QString("Help"));
        QCOMPARE(dialog.findChild<QPushButton*>("HelpBtn"), helpButton);
        QSignalSpy help(&dialog, &zrk::TDialog::helpRequested);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.second->setFocus();
        QTest::mouseClick(helpButton, Qt::LeftButton);
        QCOMPARE(help.count(), 1);
        QCOMPARE(help.front().front().toInt(), 5);
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The table shows the caller's rows as they are when it is told to, through the columns;
    // the first rows can be fixed, a column aligned, and a click names its cell.
    void theTableShowsTheRowsItIsGiven() {
        zrk::RowsModel<Row> model = rowModel();
        zrk::TRowTable table;
        table.setModel(&model);
        QCOMPARE(table.columnCount(), 2); // before any row, for the widths
        QCOMPARE(table.rowCount(), 0);
        std::vector<Row> rows{{"#", 0}, {"Bonn", 3}, {"Köln", 12}};
        model.setFixedRows(1, QBrush(Qt::gray));
        model.setAlignment(1, Qt::AlignRight);
        model.showRows(rows);
        QCOMPARE(column(table, 0), (QStringList{"#", "Bonn", "Köln"}));
        QCOMPARE(column(table, 1), (QStringList{"0", "3", "12"}));
        QCOMPARE(model.index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(Qt::gray));
        QVERIFY(!model.index(1, 1).data(Qt::BackgroundRole).isValid());
        QCOMPARE(model.index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignRight));
        QCOMPARE(table.text(3, 0), QString()); // outside the table
        rows[1].games = 4;
        model.showRows(rows);
        QCOMPARE(table.text(1, 1), QString("4"));

        table.resize(300, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QSignalSpy clicks(&table, &zrk::TRowTable::cellClicked);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.cellRect(2, 1).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.front(), (QList<QVariant>{2, 1}));
        table.setCurrentCell(1, 0);
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(table.currentColumn(), 0);
        model.clear();
        QCOMPARE(table.rowCount(), 0);
    }

    // A report that grows while it is made: each step adds the new rows and writes the last
    // one again, without starting the table over.
    void aGrowingReportIsFollowedRowByRow() {
        zrk::RowsModel<Row> model = rowModel();
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        std::vector<Row> report{{"Name", 0}, {"a.zrk", 0}};
        model.followRows(report);
        const int resetsAtStart = resets.count();
        report[1].games = 7; // the last row filled in
        report.push_back({"b.zrk", 1});
        model.followRows(report);
        QCOMPARE(resets.count(), resetsAtStart);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(inserted.back().at(1).toInt(), 2);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(1, 1).data().toString(), QString("7"));
        QCOMPARE(model.index(2, 0).data().toString(), QString("b.zrk"));
        // A shorter report is another report: shown whole.
        model.followRows({{"Name", 0}});
        QCOMPARE(model.rowCount(), 1);
        report.clear();
        QCOMPARE(model.index(0, 0).data().toString(), QString("Name")); // a copy of its own
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DialogKitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "qt_dialog_kit_test.moc"
