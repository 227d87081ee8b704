/*
 * Qt Test cases for the core start-up pieces: the platform and disk checks, the error reporter,
 * command-line parsing, the choice, creation and tightening of the data folder, file writes that
 * survive failures, and the cutting and cleaning of text. The checks run against FakePrompter,
 * FakeTerminator and FakeSystemInfo. A test queues the answer the prompter returns and counts an
 * ended program as a caught ProgramExit. File tests work in temporary folders under a set umask,
 * and where allowed they mount a small file system to make writes fail; tests that cannot build
 * their fault skip themselves.
 */
#include "common/tests/DiskFaults.h"
#include "core/CommandLine.h"
#include "core/DataFolderAccess.h"
#include "core/ErrorReporter.h"
#include "core/FileWriter.h"
#include "core/PlainText.h"
#include "core/ProgramPaths.h"
#include "core/StartupChecks.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"

#include <QDir>
#include <QTest>
#include <optional>

using namespace mw;
using namespace mw::test;
using namespace common::test;

// Each slot ending in _data fills the rows that Qt Test feeds to the slot of the same name without
// the suffix.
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
    void commandLine_data();
    void commandLine();
    void dataFolderChoice();
    void dataFolderNeedsAnAbsoluteBase_data();
    void dataFolderNeedsAnAbsoluteBase();
    void writtenFileIsPrivate_data();
    void writtenFileIsPrivate();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void createdDataFolderIsPrivate();
    void uncreatableDataFolder_data();
    void uncreatableDataFolder();
    void looseDataFolderIsRestricted_data();
    void looseDataFolderIsRestricted();
    void cutByCharacters_data();
    void cutByCharacters();
    void controlCharacters_data();
    void controlCharacters();
};

namespace {

// Sets or clears environment variables while it lives.
class Environment {
public:
    // Records the old value, or that the variable was unset, before changing it; a value of
    // nullopt unsets the variable.
    void set(const char* name, const std::optional<QByteArray>& value) {
        saved_.append({name, qEnvironmentVariableIsSet(name)
                                 ? std::optional<QByteArray>(qgetenv(name))
                                 : std::nullopt});
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Restores in reverse order, so a name set twice ends with its first saved value, the one from
    // before the test.
    ~Environment() {
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

private:
    QList<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// Hidden names are included, and . and .. are left out. Sorting by name lets two listings compare
// equal, and a leftover temporary file, even a dot file, shows up as an extra name.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

void tst_ShellCore::platformCheck_data() {
    QTest::addColumn<int>("platformId");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("refusal");
    // An empty refusal means the platform passes and no message box is expected.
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
    // The prompter gets an answer only when a box is expected: the OK that the refusal's box
    // returns.
    if (!refusal.isEmpty())
        prompter.answerMessage(MsgAnswer::OK);
    StartupChecks checks(prompter, system, terminator, "/tmp");
    bool ended = false;
    try {
        checks.run();
    } catch (const ProgramExit&) {
        ended = true;
    }
    // A refusal must end the program, and a pass must not.
    QCOMPARE(ended, !refusal.isEmpty());
    if (ended) {
        QCOMPARE(prompter.last().text, refusal);
        QCOMPARE(prompter.last().title, QStringLiteral("No execution"));
        QCOMPARE(prompter.last().icon, MsgIcon::Critical);
    }
}

void tst_ShellCore::diskSpace_data() {
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<bool>("ends");
    // With one byte per sector and one sector per cluster, the free clusters equal the free bytes,
    // so these rows sit at exactly 1,000,000 and one byte below it.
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
    // A freeBytes of 1 picks huge geometry. The factors multiply to 2^84 bytes, which in 64 bits
    // would wrap to 0 and look full; StartupChecks multiplies in 128 bits, so the check passes
    // without a question.
    system.disk = freeBytes == 1 ? DiskGeometry{1u << 20, 1u << 24, 1ull << 40}
                                 : DiskGeometry{1, 1, freeBytes};
    if (answer >= 0)
        prompter.answerMessage(MsgAnswer(answer));
    StartupChecks checks(prompter, system, terminator, "/");
    bool ended = false;
    try {
        checks.run();
    } catch (const ProgramExit&) {
        ended = true;
    }
    QCOMPARE(ended, ends);
    // A question is expected exactly when the row gives an answer; rows at or above the minimum
    // must not prompt.
    QCOMPARE(prompter.prompts().size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(prompter.last().text, QStringLiteral("There is not enough drivespace available at "
                                                      "'/'\r\n\r\nDo want to continue ?"));
        QCOMPARE(prompter.last().title, QStringLiteral("Problem"));
        QCOMPARE(prompter.last().buttons, MsgButtons::YesNo);
    }
}

void tst_ShellCore::diskCheckNamesTheRoot() {
    FakePrompter prompter;
    FakeTerminator terminator;
    FakeSystemInfo system;
    // A minimum of 1 byte; only the root passed to the system object is checked. "D:\" is already
    // a root and stays as it is, while the second folder is cut back to its drive.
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
    // The lookup gives "Fehler" only for text 60, so the expected title shows that the error box
    // takes its title from that text.
    ErrorReporter reporter(prompter, terminator,
                           [](int id) { return id == 60 ? QStringLiteral("Fehler") : QString(); });
    // One queued answer is enough: only the first guarded step throws, so at most one box appears.
    prompter.answerMessage(MsgAnswer(answer));
    QStringList ran;
    auto run = [&] {
        reporter.guard("frmMain.ShowFiles", [&] {
            ran << "first";
            throw Error(3021, "No current record.");
        });
        reporter.guard("frmMain.ShowFiles", [&] { ran << "second"; });
    };
    // Yes lets guard report the error and return, so the second step runs. No ends the program
    // inside the first guard, so the second step never runs.
    if (MsgAnswer(answer) == MsgAnswer::Yes) {
        run();
        QCOMPARE(ran, (QStringList{"first", "second"}));
    } else {
        QVERIFY_THROWS_EXCEPTION(ProgramExit, run());
        QCOMPARE(ran, QStringList{"first"});
    }
    // The message gives where the error happened, its number and its description on separate
    // lines, then asks whether to go on.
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

void tst_ShellCore::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("before");  // answered before the toolkit starts
    QTest::addColumn<int>("exitCode"); // -1: the program goes on
    QTest::addColumn<QString>("text"); // a part of what is printed
    const QString m = QStringLiteral("merkwerk");
    QTest::newRow("plain") << QStringList{m} << false << -1 << QString();
    QTest::newRow("folder") << QStringList{m, "--data-dir", "/x"} << false << -1 << QString();
    QTest::newRow("folder=") << QStringList{m, "--data-dir=/x"} << false << -1 << QString();
    // InformationRequest answers help and version requests before the toolkit starts, with exit
    // code 0. The -h row shows that such a request is found even after toolkit options such as
    // -platform offscreen.
    QTest::newRow("help") << QStringList{m, "--help"} << true << 0 << "Usage: merkwerk";
    QTest::newRow("-h after toolkit option")
        << QStringList{m, "-platform", "offscreen", "-h"} << true << 0 << "MERKWERK_DB_PASSWORD";
    QTest::newRow("version") << QStringList{m, "-v"} << true << 0 << "merkwerk 4.0.0\n";
    // Misuse finishes with exit code 2: an unknown option, a missing or empty value, and a stray
    // word all count.
    QTest::newRow("unknown") << QStringList{m, "--data-folder", "/x"} << false << 2
                             << "Unknown option 'data-folder'";
    QTest::newRow("no value") << QStringList{m, "--data-dir"} << false << 2 << "--help";
    QTest::newRow("empty value") << QStringList{m, "--data-dir="} << false << 2 << "needs a folder";
    QTest::newRow("stray word") << QStringList{m, "/x"} << false << 2 << "unexpected argument '/x'";
}

void tst_ShellCore::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, before);
    QFETCH(int, exitCode);
    QFETCH(QString, text);
    // Every row goes through InformationRequest first; only rows it does not answer are passed on
    // to UsageCheck.
    const CommandLineAnswer info = InformationRequest(arguments);
    QCOMPARE(info.finish, before);
    const CommandLineAnswer a = before ? info : UsageCheck(arguments);
    // A result that does not finish maps to -1, matching the rows where the program goes on.
    QCOMPARE(a.finish ? a.exitCode : -1, exitCode);
    QVERIFY2(a.text.contains(text), qPrintable(a.text));
    if (exitCode == 2)
        QVERIFY(a.text.startsWith(QStringLiteral("merkwerk: ")));
}

void tst_ShellCore::dataFolderChoice() {
    // The order of choice is --data-dir first, then MERKWERK_HOME, then XDG_DATA_HOME with
    // "merkwerk" added.
    qputenv("MERKWERK_HOME", "/tmp/mw-home");
    qputenv("XDG_DATA_HOME", "/tmp/xdg");
    QCOMPARE(ResolveDataFolder({"merkwerk", "--data-dir", "/tmp/given"}),
             QStringLiteral("/tmp/given"));
    QCOMPARE(ResolveDataFolder({"merkwerk"}), QStringLiteral("/tmp/mw-home"));
    qunsetenv("MERKWERK_HOME");
    QCOMPARE(ResolveDataFolder({"merkwerk"}), QStringLiteral("/tmp/xdg/merkwerk"));
}

void tst_ShellCore::dataFolderNeedsAnAbsoluteBase_data() {
    QTest::addColumn<QByteArray>("home"); // "-": not set
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("expected");
    // An empty expected folder means no folder can be found. A HOME that is unset, empty or
    // relative gives no base, and a relative XDG_DATA_HOME is passed over in favour of
    // HOME/.local/share/merkwerk.
    QTest::newRow("neither HOME nor XDG_DATA_HOME") << QByteArray("-") << QByteArray("-") << "";
    QTest::newRow("empty HOME") << QByteArray("") << QByteArray("-") << "";
    QTest::newRow("relative HOME") << QByteArray("home") << QByteArray("") << "";
    QTest::newRow("HOME alone") << QByteArray("/tmp/h") << QByteArray("-")
                                << "/tmp/h/.local/share/merkwerk";
    QTest::newRow("XDG_DATA_HOME without HOME")
        << QByteArray("-") << QByteArray("/tmp/xdg") << "/tmp/xdg/merkwerk";
    QTest::newRow("relative XDG_DATA_HOME is ignored")
        << QByteArray("/tmp/h") << QByteArray("share") << "/tmp/h/.local/share/merkwerk";
}

void tst_ShellCore::dataFolderNeedsAnAbsoluteBase() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    auto value = [](const QByteArray& v) {
        return v == "-" ? std::nullopt : std::optional<QByteArray>(v);
    };
    Environment env;
    // MERKWERK_HOME is cleared so it cannot win over the two bases under test; Environment puts
    // all three back when the test ends.
    env.set("MERKWERK_HOME", std::nullopt);
    env.set("HOME", value(home));
    env.set("XDG_DATA_HOME", value(xdg));
    QCOMPARE(ResolveDataFolder({"merkwerk"}), expected);
    // An explicit folder needs no base.
    QCOMPARE(ResolveDataFolder({"merkwerk", "--data-dir=/tmp/given"}),
             QStringLiteral("/tmp/given"));
}

void tst_ShellCore::writtenFileIsPrivate_data() {
    QTest::addColumn<int>("oldMode"); // -1: no old file
    QTest::newRow("new file") << -1;
    QTest::newRow("file readable by all") << 0644;
    QTest::newRow("read-only file") << 0444;
}

void tst_ShellCore::writtenFileIsPrivate() {
    QFETCH(int, oldMode);
    // Under umask 022 a plainly created file would get 0644, so the 0600 checked below must come
    // from WriteFileSafely.
    Umask umask(022);
    QTemporaryDir dir;
    const QString path = dir.filePath("Merkwerk.Ini");
    if (oldMode >= 0) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
    }
    // 23 bytes repeated 2000 times give 46,000 bytes, and all of them must arrive.
    const QByteArray content = QByteArray("[Options]\r\nLanguage=2\r\n").repeated(2000);
    WriteFileSafely(path, content);
    QCOMPARE(FileBytes(path), content);
    // The old mode does not carry over: a 0644 file, or even a 0444 one, is replaced by a file
    // with mode 0600.
    QCOMPARE(ModeOf(path), 0600);
    // Only the target remains, so no temporary file is left beside it.
    QCOMPARE(entries(dir.path()), QStringList{"Merkwerk.Ini"});
}

void tst_ShellCore::failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("write refused past a size limit") << "limit"
                                                     << "Path/File access error: ";
    QTest::newRow("full file system") << "full"
                                      << "No space left on device";
    QTest::newRow("read-only file system") << "read-only"
                                           << "is not writable";
}

void tst_ShellCore::failedWriteKeepsTheOldFile() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    SmallFileSystem disk;
    QTemporaryDir plain;
    // Only the size-limit fault works in a plain temporary folder; the full and read-only cases
    // need the mounted small file system.
    if (fault != "limit" && !disk.mounted())
        QSKIP("no right to mount a small file system here");
    const QString folder = fault == "limit" ? plain.path() : disk.path();
    const QString path = folder + "/Merkwerk.Ini";
    const QByteArray old = "[Options]\r\nLanguage=2\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    QStringList before = entries(folder);
    if (fault == "full") {
        QVERIFY(disk.fill());
        // The folder is listed again after filling, so whatever the filling put there counts as
        // already present.
        before = entries(folder);
    }
    if (fault == "read-only")
        QVERIFY(disk.makeReadOnly());

    // Small enough to stay in the write buffer: only the flush meets the fault.
    const QByteArray content = QByteArray("[Options]\r\nLanguage=1\r\n").repeated(40);
    try {
        // The limit is made inside the try block. It holds only while WriteFileSafely runs and is
        // lifted before the checks that read the file again. The 40 copies make 920 bytes.
        std::optional<FileSizeLimit> limit;
        if (fault == "limit")
            limit.emplace(16);
        WriteFileSafely(path, content);
        QFAIL("the failed write was not reported");
    } catch (const Error& e) {
        // Each fault must be reported as an Error with number 75, whose description names the
        // cause and ends with the file's path.
        QCOMPARE(e.number(), 75);
        QVERIFY2(e.description().contains(reason), qPrintable(e.description()));
        QVERIFY2(e.description().endsWith(path), qPrintable(e.description()));
    }
    // The failed write must leave the old 23 bytes in place.
    QCOMPARE(FileBytes(path), old);
    QCOMPARE(entries(folder), before); // no temporary file left behind
}

void tst_ShellCore::createdDataFolderIsPrivate() {
    Umask umask(022);
    QTemporaryDir dir;
    // The parent is opened to 0755 first, to show that CreateDataFolder leaves the mode of an
    // existing folder alone.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath("share/merkwerk");
    // 0 means success. Both missing levels, share and merkwerk, are created with 0700 despite the
    // 022 umask.
    QCOMPARE(CreateDataFolder(folder), 0);
    QCOMPARE(ModeOf(dir.filePath("share")), 0700);
    QCOMPARE(ModeOf(folder), 0700);
    QCOMPARE(ModeOf(dir.path()), 0755); // what was there stays as it was
    // Asking again for a folder that already exists also gives 0.
    QCOMPARE(CreateDataFolder(folder), 0);
}

void tst_ShellCore::uncreatableDataFolder_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("error");
    // Failures come back as errno values: ENOTDIR when a file stands in the path or in the
    // folder's place, and EROFS on a read-only file system.
    QTest::newRow("below a file") << "below-file" << ENOTDIR;
    QTest::newRow("a file in its place") << "file" << ENOTDIR;
    QTest::newRow("read-only file system") << "read-only" << EROFS;
}

void tst_ShellCore::uncreatableDataFolder() {
    QFETCH(QString, fault);
    QFETCH(int, error);
    QTemporaryDir dir;
    SmallFileSystem disk;
    QString folder = dir.filePath("merkwerk");
    if (fault == "read-only") {
        if (!disk.mounted())
            QSKIP("no right to mount a small file system here");
        QVERIFY(disk.makeReadOnly());
        folder = disk.filePath("share/merkwerk");
    } else {
        // Opening for writing creates a file named merkwerk where the folder should go; for
        // below-file, the folder is asked for beneath that file.
        QFile file(dir.filePath("merkwerk"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (fault == "below-file")
            folder += "/sub";
    }
    QCOMPARE(CreateDataFolder(folder), error);
}

void tst_ShellCore::looseDataFolderIsRestricted_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind"); // own, link (to a file outside), foreign (other owner)
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("fileModeAfter");
    // RestrictDataFolder returns true when it changed anything, and the folder ends at 0700 in
    // every row. Only Data.DB, its journal and Merkwerk.Ini are tightened: they lose group and
    // other bits but keep the owner's, so 0644 becomes 0600 and 0444 becomes 0400.
    QTest::newRow("private folder and files") << 0700 << "Data.DB"
                                              << "own" << 0600 << false << 0600;
    QTest::newRow("folder open to all") << 0755 << "Data.DB"
                                        << "own" << 0600 << true << 0600;
    QTest::newRow("database readable by all") << 0700 << "Data.DB"
                                              << "own" << 0644 << true << 0600;
    QTest::newRow("journal writable by group") << 0700 << "Data.DB-journal"
                                               << "own" << 0660 << true << 0600;
    QTest::newRow("settings readable by all") << 0700 << "Merkwerk.Ini"
                                              << "own" << 0644 << true << 0600;
    QTest::newRow("owner's read-only file stays read-only") << 0700 << "Merkwerk.Ini"
                                                            << "own" << 0444 << true << 0400;
    QTest::newRow("a file not of merkwerk is left alone") << 0700 << "notes.txt"
                                                          << "own" << 0644 << false << 0644;
    // A link to a file elsewhere is not followed, and a file owned by another user is left alone,
    // so neither changes mode.
    QTest::newRow("a link is not followed") << 0700 << "Data.DB"
                                            << "link" << 0644 << false << 0644;
    QTest::newRow("another user's file is left alone") << 0700 << "Data.DB"
                                                       << "foreign" << 0644 << false << 0644;
}

void tst_ShellCore::looseDataFolderIsRestricted() {
    QFETCH(int, folderMode);
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(int, fileMode);
    QFETCH(bool, changed);
    QFETCH(int, fileModeAfter);
    // Giving a file to another user needs root, so without it the foreign row is skipped.
    if (kind == "foreign" && ::getuid() != 0)
        QSKIP("only root can give a file to another user");
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString target = kind == "link" ? outside.filePath("elsewhere") : dir.filePath(file);
    QVERIFY(QFile(target).open(QIODevice::WriteOnly));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(fileMode)), 0);
    // In the link row the entry in the data folder is a link to a file in a second temporary
    // folder, and the mode checked afterwards is that outside file's mode.
    if (kind == "link")
        QVERIFY(QFile::link(target, dir.filePath(file)));
    if (kind == "foreign")
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
    // The folder's mode is set last, after its files exist.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(folderMode)), 0);

    QCOMPARE(RestrictDataFolder(dir.path()), changed);
    QCOMPARE(ModeOf(dir.path()), 0700);
    QCOMPARE(ModeOf(target), fileModeAfter);
    // A second call finds nothing left to change and returns false.
    QVERIFY(!RestrictDataFolder(dir.path())); // said once
}

// A limit counts what the user sees as one character and never leaves half of one.
void tst_ShellCore::cutByCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<int>("count");
    const QString emoji = QStringLiteral("😀");
    // CharacterCount counts code points here: "Größe €" gives 7 and each emoji gives 1.
    QTest::newRow("ascii") << "abcdef" << 3 << "abc" << 6;
    QTest::newRow("umlauts and euro") << "Größe €" << 5 << "Größe" << 7;
    QTest::newRow("emoji counts once") << "ab" + emoji + emoji << 3 << "ab" + emoji << 4;
    // 254 letters plus the emoji make 255, so at limit 255 the emoji stays whole and only "b" is
    // cut.
    QTest::newRow("emoji not halved")
        << QString(254, u'a') + emoji + "b" << 255 << QString(254, u'a') + emoji << 256;
    QTest::newRow("combining mark stays with its letter")
        << QStringLiteral("Mu\u0308ller") << 2 << "M" << 7;
    QTest::newRow("fits") << "東京" << 2 << "東京" << 2;
    QTest::newRow("empty") << "" << 0 << "" << 0;
}

void tst_ShellCore::cutByCharacters() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, cut);
    QFETCH(int, count);
    QCOMPARE(CharacterCount(text), qsizetype(count));
    QCOMPARE(CutToCharacters(text, limit), cut);
    // Whatever the input, the result must never count more than the limit.
    QVERIFY(CharacterCount(CutToCharacters(text, limit)) <= limit);
}

void tst_ShellCore::controlCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("lines");
    // SingleLine turns the CRLF pair into one space; WithoutControls keeps it as a single \n.
    QTest::newRow("line break in a URL") << "https://a.test/\r\nIconFile=x"
                                         << "https://a.test/ IconFile=x"
                                         << "https://a.test/\nIconFile=x";
    // A tab becomes a space in SingleLine but stays in WithoutControls; both drop the bell.
    QTest::newRow("tab and bell in a name") << "Ordner\tA\aB"
                                            << "Ordner AB"
                                            << "Ordner\tAB";
    // SingleLine turns U+2028 into a space, which WithoutControls keeps; U+0085 becomes a space in
    // SingleLine and is dropped by WithoutControls; both drop U+009B.
    QTest::newRow("unicode separators and C1") << "a\u2028b\u0085c\u009bd"
                                               << "a b cd"
                                               << "a\u2028bcd";
    // Letters with accents, the euro sign, CJK text and emoji pass through both unchanged.
    QTest::newRow("real text stays") << "Köln € 東京 😀"
                                     << "Köln € 東京 😀"
                                     << "Köln € 東京 😀";
}

void tst_ShellCore::controlCharacters() {
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(QString, lines);
    QCOMPARE(SingleLine(text), line);
    QCOMPARE(WithoutControls(text), lines);
}

// Runs the test class without creating a GUI application.
QTEST_GUILESS_MAIN(tst_ShellCore)
#include "tst_Core.moc"
