// The start of the program: the directory it works in, from a terminal and from the desktop.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

#include "app/start_place.h"
#include "platform/fake_ui.h"

class StartPlaceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root;
    QString previous;
    QByteArray previousHome, previousConfig;
    zrk::testing::FakeUi ui;
    QStringList asked;
    std::optional<std::string> answer; // what the folder question answers

    QString home() const { return root->path() + "/home"; }
    std::string path(const QString& text) const { return QFile::encodeName(text).toStdString(); }
    std::string remembered() const {
        std::ifstream in(path(home() + "/.config/zrkchess/collection"), std::ios::binary);
        std::string line;
        std::getline(in, line);
        return line;
    }
    std::optional<int> start(std::vector<std::string>& arguments) {
        return zrk::enterStartDirectory(arguments, ui, [this](const std::string& proposed) {
            asked << QString::fromStdString(proposed);
            return answer;
        });
    }
    QString current() const { return QDir::currentPath(); }

private slots:
    void init() {
        root = std::make_unique<QTemporaryDir>();
        previous = QDir::currentPath();
        previousHome = qgetenv("HOME");
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        QDir().mkpath(home() + "/club");
        QDir().mkpath(root->path() + "/terminal");
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home() + "/.config"));
        asked.clear();
        answer.reset();
    }
    void cleanup() {
        QDir::setCurrent(previous);
        qputenv("HOME", previousHome);
        qputenv("XDG_CONFIG_HOME", previousConfig);
        root.reset();
    }

    // The first start from the menu asks, proposing ~/Chess; the next one goes there at once.
    void theMenuAsksOnceThenOpensTheCollectionUsedLast() {
        QDir::setCurrent(home());
        answer = path(home() + "/Chess");
        std::vector<std::string> arguments;
        QCOMPARE(start(arguments), std::optional<int>());
        QCOMPARE(asked, QStringList{home() + "/Chess"});
        QCOMPARE(current(), home() + "/Chess");
        QCOMPARE(remembered(), path(home() + "/Chess"));

        QDir::setCurrent(home());
        QCOMPARE(start(arguments), std::optional<int>());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(current(), home() + "/Chess");
        QVERIFY(ui.messages().empty());
    }

    // Cancel ends the program where it is; nothing is remembered.
    void cancellingTheQuestionEndsTheProgram() {
        QDir::setCurrent(home());
        std::vector<std::string> arguments{"games.pgn"};
        QCOMPARE(start(arguments), std::optional<int>(0));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(current(), home());
        QVERIFY(!QFile::exists(home() + "/.config/zrkchess/collection"));
    }

    // A terminal elsewhere works there and makes it the collection used last; a PGN file named
    // from the menu then opens in that collection, with its path kept whole.
    void aTerminalWorksWhereItIs() {
        QDir::setCurrent(root->path() + "/terminal");
        std::vector<std::string> arguments{"games/0001.ZRK"};
        QCOMPARE(start(arguments), std::optional<int>());
        QCOMPARE(current(), root->path() + "/terminal");
        QCOMPARE(arguments.front(), std::string("games/0001.ZRK"));
        QCOMPARE(remembered(), path(root->path() + "/terminal"));

        QDir::setCurrent(home());
        arguments = {"Downloads/club.pgn.gz"};
        QCOMPARE(start(arguments), std::optional<int>());
        QVERIFY(asked.isEmpty());
        QCOMPARE(current(), root->path() + "/terminal");
        QCOMPARE(arguments.front(), path(home() + "/Downloads/club.pgn.gz"));
    }

    // A game file from the file manager: the program works in its folder and forgets it after.
    void aGameFileWorksInItsFolder() {
        QDir::setCurrent(home());
        std::vector<std::string> arguments{"club/0001.ZRK"};
        QCOMPARE(start(arguments), std::optional<int>());
        QCOMPARE(current(), home() + "/club");
        QCOMPARE(arguments.front(), path(home() + "/club/0001.ZRK"));
        QVERIFY(asked.isEmpty());
        QVERIFY(!QFile::exists(home() + "/.config/zrkchess/collection"));
    }

    // A remembered path that is no directory any more is not used: the question comes again.
    void aRememberedPathThatIsGoneIsNotUsed() {
        QDir().mkpath(home() + "/.config/zrkchess");
        std::ofstream(path(home() + "/.config/zrkchess/collection"))
            << path(home() + "/gone") << "\n";
        QDir::setCurrent(home());
        answer = path(home() + "/club");
        std::vector<std::string> arguments;
        QCOMPARE(start(arguments), std::optional<int>());
        QCOMPARE(asked, QStringList{home() + "/Chess"});
        QCOMPARE(current(), home() + "/club");
        QCOMPARE(remembered(), path(home() + "/club"));
    }
};

QTEST_MAIN(StartPlaceTest)
#include "start_place_test.moc"
