/*
 * Tests the startup checks, the error reporter and the path helpers against fakes for the
 * prompter, the terminator and the system info. Each StartupChecks test builds its fakes, queues
 * any answer the prompter is to give, runs the checks and treats a thrown ProgramExit as the
 * program ending. It then compares the last prompt's text, title, icon and buttons. The
 * error-report test runs two guarded steps, the first of which throws, and checks that the user's
 * answer decides whether the second one runs. The version text and the data folder resolution are
 * checked against fixed values and environment variables.
 */
#include "shell/core/ErrorReporter.h"
#include "shell/core/ProgramPaths.h"
#include "shell/core/StartupChecks.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"

#include <QTest>

using namespace mw;
using namespace mw::test;

class tst_ShellCore : public QObject {
    Q_OBJECT

private slots:
    void platformCheck_data();
    void platformCheck();
    void diskSpace_data();
    void diskSpace();
    void diskCheckNamesTheRoot();
    void errorReport_data();
    void errorReport();
    void versionText();
    void dataFolderChoice();
};

// The rows cover the NT boundary (3.50 refused, 3.51 passes), a later NT, the 95 family passing
// and the 16-bit platform refused with its own text; an empty refusal means the checks must pass.
void tst_ShellCore::platformCheck_data() {
    QTest::addColumn<int>("platformId");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("NT 3.50 refused") << 2 << 3 << 50 << "You need Windows NT 3.51 at least !";
    QTest::newRow("NT 3.51 passes") << 2 << 3 << 51 << "";
    QTest::newRow("NT 6.1 passes") << 2 << 6 << 1 << "";
    QTest::newRow("95 family passes") << 1 << 4 << 0 << "";
    QTest::newRow("16-bit platform refused")
        << 0 << 3 << 11 << "You have to use a 32-Bit-Version of Windows. !";
}

void tst_ShellCore::platformCheck() {
    QFETCH(int, platformId);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, refusal);
    FakePrompter prompter;
    FakeTerminator terminator;
    FakeSystemInfo system;
    system.version = {platformId, major, minor};
    // Only a refusal prompts, so an answer is queued only for those rows.
    if (!refusal.isEmpty()) prompter.answerMessage(MsgAnswer::OK);
    StartupChecks checks(prompter, system, terminator, "/tmp");
    bool ended = false;
    try {
        checks.run();
    } catch (const ProgramExit&) {
        ended = true;
    }
    // The program must end exactly when a refusal is expected.
    QCOMPARE(ended, !refusal.isEmpty());
    if (ended) {
        // The refusal is the last prompt, shown with the title No execution and a critical icon.
        QCOMPARE(prompter.last().text, refusal);
        QCOMPARE(prompter.last().title, QStringLiteral("No execution"));
        QCOMPARE(prompter.last().icon, MsgIcon::Critical);
    }
}

// The rows test the threshold of 1,000,000 free bytes: exactly that many pass without a question,
// and one byte less asks whether to go on. The last row's value 1 is only a marker that diskSpace
// turns into a large disk geometry.
void tst_ShellCore::diskSpace_data() {
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<bool>("ends");
    QTest::newRow("exactly 1,000,000 bytes pass") << quint64(1000000) << -1 << false;
    QTest::newRow("999,999 bytes, user goes on") << quint64(999999) << int(MsgAnswer::Yes) << false;
    QTest::newRow("999,999 bytes, user stops") << quint64(999999) << int(MsgAnswer::No) << true;
    QTest::newRow("huge disk does not wrap") << quint64(1) << -1 << false;
}

void tst_ShellCore::diskSpace() {
    QFETCH(quint64, freeBytes);
    QFETCH(int, answer);
    QFETCH(bool, ends);
    FakePrompter prompter;
    FakeTerminator terminator;
    FakeSystemInfo system;
    // The marker selects a geometry with values up to 2^40 that must pass without a question
    // rather than wrap to a small figure; the other rows put the free byte count in the third
    // field, with ones in the first two.
    system.disk = freeBytes == 1 ? DiskGeometry{1u << 20, 1u << 24, 1ull << 40}
                                 : DiskGeometry{1, 1, freeBytes};
    if (answer >= 0) prompter.answerMessage(MsgAnswer(answer));
    StartupChecks checks(prompter, system, terminator, "/");
    bool ended = false;
    try {
        checks.run();
    } catch (const ProgramExit&) {
        ended = true;
    }
    QCOMPARE(ended, ends);
    // Exactly one prompt when an answer was queued, and none otherwise.
    QCOMPARE(prompter.prompts().size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        // The drive named in the text, '/', is the path given to StartupChecks.
        QCOMPARE(prompter.last().text, QStringLiteral("There is not enough drivespace available at "
                                                      "'/'\r\n\r\nDo want to continue ?"));
        QCOMPARE(prompter.last().title, QStringLiteral("Problem"));
        QCOMPARE(prompter.last().buttons, MsgButtons::YesNo);
    }
}

// CHECK_DiskSpace asks the system about the root of its path: 'D:\' stays as it is, and
// 'C:\Programme\Merkwerk' is reduced to 'C:\'. The same fake is reused, so askedRoot holds the
// latest call's root.
void tst_ShellCore::diskCheckNamesTheRoot() {
    FakePrompter prompter;
    FakeTerminator terminator;
    FakeSystemInfo system;
    StartupChecks(prompter, system, terminator, "D:\\").CHECK_DiskSpace(1, true, {});
    QCOMPARE(system.askedRoot, QStringLiteral("D:\\"));
    StartupChecks(prompter, system, terminator, "C:\\Programme\\Merkwerk")
        .CHECK_DiskSpace(1, true, {});
    QCOMPARE(system.askedRoot, QStringLiteral("C:\\"));
}

void tst_ShellCore::errorReport_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes goes on with the next step") << int(MsgAnswer::Yes);
    QTest::newRow("no ends the program") << int(MsgAnswer::No);
}

void tst_ShellCore::errorReport() {
    QFETCH(int, answer);
    FakePrompter prompter;
    FakeTerminator terminator;
    // The title comes from this text lookup: id 60 gives Fehler, any other id empty text.
    ErrorReporter reporter(prompter, terminator,
                           [](int id) { return id == 60 ? QStringLiteral("Fehler") : QString(); });
    prompter.answerMessage(MsgAnswer(answer));
    QStringList ran;
    // The first guard catches Error 3021 and asks the user; Yes lets it return and the second step
    // run, while No makes it throw ProgramExit, so the second step never starts.
    auto run = [&] {
        reporter.guard("frmMain.ShowFiles", [&] {
            ran << "first";
            throw Error(3021, "No current record.");
        });
        reporter.guard("frmMain.ShowFiles", [&] { ran << "second"; });
    };
    if (MsgAnswer(answer) == MsgAnswer::Yes) {
        run();
        QCOMPARE(ran, (QStringList{"first", "second"}));
    } else {
        QVERIFY_THROWS_EXCEPTION(ProgramExit, run());
        QCOMPARE(ran, QStringList{"first"});
    }
    // The report names the place, the error number and the description on separate CRLF lines,
    // then asks whether to continue.
    QCOMPARE(prompter.last().text,
             QStringLiteral("Caused in: frmMain.ShowFiles\r\nErr-No: 3021\r\nDescription:\r\n"
                            "No current record.\r\n\r\nDo you want to continue ?"));
    QCOMPARE(prompter.last().title, QStringLiteral("Fehler"));
    QCOMPARE(prompter.last().icon, MsgIcon::Question);
    QCOMPARE(prompter.last().buttons, MsgButtons::YesNo);
}

void tst_ShellCore::versionText() {
    QCOMPARE(VersionText(), QStringLiteral("4.0"));
}

// The order of precedence is --data-dir on the command line, then MERKWERK_HOME, then
// XDG_DATA_HOME with merkwerk appended.
void tst_ShellCore::dataFolderChoice() {
    qputenv("MERKWERK_HOME", "/tmp/mw-home");
    qputenv("XDG_DATA_HOME", "/tmp/xdg");
    QCOMPARE(ResolveDataFolder({"merkwerk", "--data-dir", "/tmp/given"}),
             QStringLiteral("/tmp/given"));
    QCOMPARE(ResolveDataFolder({"merkwerk"}), QStringLiteral("/tmp/mw-home"));
    qunsetenv("MERKWERK_HOME");
    QCOMPARE(ResolveDataFolder({"merkwerk"}), QStringLiteral("/tmp/xdg/merkwerk"));
}

// Runs without a GUI application, because none of these tests shows a window.
QTEST_GUILESS_MAIN(tst_ShellCore)
#include "tst_ShellCore.moc"
