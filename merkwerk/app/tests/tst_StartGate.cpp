/*
 * Tests the start gate that runs before the program proper. Given a command line with --data-dir,
 * or only environment variables, the gate must settle on a data folder, create it with owner-only
 * rights and take a lock file in it. When it cannot, it refuses with an exit code and one critical
 * message through the fake prompter. The cases cover a new folder, no base folder at all, folders
 * that cannot be created, a lock that disk faults keep from being written, a running instance
 * asked to show itself, and a lock whose holder does not answer. Refusal texts are compared in
 * full, so any change of wording in the gate must be mirrored here.
 */
#include "app/StartGate.h"
#include "common/InstanceGuard.h"
#include "common/tests/DiskFaults.h"
#include "tests/support/FakePrompter.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>
#include <optional>

using namespace mw;
using namespace mw::test;
using namespace common::test;
using common::InstanceGuard;
using namespace std::chrono_literals;

namespace {

// Suffix ending every English refusal text below, after a blank line made of two CRLF pairs.
const QString kNotExecuted = QStringLiteral("\r\n\r\nMerkwerk 4.0 will not be executed!");

// Lists every entry of the folder, hidden ones included but not . and .., sorted by name, so a
// before-and-after comparison shows whether a refused start left anything behind, such as a lock
// file.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Clears environment variables while it lives.
class ClearedEnvironment {
public:
    // Records each name, its value and whether it was set at all before unsetting it, so a
    // variable set to an empty value can be told apart from one that was absent.
    explicit ClearedEnvironment(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
    }
    // Restores only the variables that were set before; those that were unset stay unset.
    ~ClearedEnvironment() {
        for (const auto& [name, value, wasSet] : saved_)
            if (wasSet)
                qputenv(name, value);
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved_;
};

} // namespace

class tst_StartGate : public QObject {
    Q_OBJECT

private slots:
    void newFolderIsMadePrivateAndClaimed();
    void noBaseFolderIsRefused();
    void uncreatableFolderIsRefused_data();
    void uncreatableFolderIsRefused();
    void failedLockIsRefused_data();
    void failedLockIsRefused();
    void runningInstanceIsRaised();
    void silentInstanceIsRefused();
};

void tst_StartGate::newFolderIsMadePrivateAndClaimed() {
    // A umask of 022 alone would give 0755 folders and 0644 files, so the 0700 and 0600 checks
    // show that the gate sets the modes itself.
    Umask umask(022);
    QTemporaryDir dir;
    // Neither level exists yet: the gate must create the intermediate "share" folder too, and that
    // folder gets 0700 as well.
    const QString folder = dir.filePath("share/merkwerk");
    FakePrompter prompter;
    StartGate gate(prompter);
    QVERIFY(gate.enter({"merkwerk", "--data-dir", folder}));
    QCOMPARE(gate.folder(), folder);
    QCOMPARE(ModeOf(dir.filePath("share")), 0700);
    QCOMPARE(ModeOf(folder), 0700);
    QCOMPARE(ModeOf(folder + "/.merkwerk.lock"), 0600);
    QVERIFY(prompter.prompts().isEmpty());
}

void tst_StartGate::noBaseFolderIsRefused() {
    // With all three variables cleared, the gate has no way to find a base folder and must refuse
    // rather than fall back to a path under the root.
    ClearedEnvironment env{"HOME", "XDG_DATA_HOME", "MERKWERK_HOME"};
    // Remembers whether the path an empty HOME would lead to already exists, so the final check
    // shows that the gate created nothing there.
    const bool rootHadOne = QFileInfo::exists("/.local/share/merkwerk");
    FakePrompter prompter;
    // The refusal is shown as a message, which needs an OK answer queued in the fake.
    prompter.answerMessage(MsgAnswer::OK);
    StartGate gate(prompter);
    QVERIFY(!gate.enter({"merkwerk"}));
    QCOMPARE(gate.exitCode(), 1);
    QCOMPARE(prompter.last().text,
             "The data folder cannot be determined: neither HOME nor XDG_DATA_HOME is set. Name "
             "it with --data-dir or set MERKWERK_HOME." +
                 kNotExecuted);
    QCOMPARE(prompter.last().title, QStringLiteral("Error"));
    QCOMPARE(prompter.last().icon, MsgIcon::Critical);
    // refusal() keeps exactly the text that was shown.
    QCOMPARE(gate.refusal(), prompter.last().text);
    QCOMPARE(QFileInfo::exists("/.local/share/merkwerk"), rootHadOne);
}

void tst_StartGate::uncreatableFolderIsRefused_data() {
    QTest::addColumn<bool>("readOnlyDisk");
    QTest::addColumn<QString>("reason");
    // Two ways creation fails: the path runs below a regular file, or the disk is a small file
    // system mounted read-only. The reason text follows a CRLF after the quoted folder.
    QTest::newRow("below a file") << false << "Not a directory";
    QTest::newRow("on a read-only file system") << true << "Read-only file system";
}

void tst_StartGate::uncreatableFolderIsRefused() {
    QFETCH(bool, readOnlyDisk);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    SmallFileSystem disk;
    QString folder;
    if (readOnlyDisk) {
        // Mounting needs rights the test run may lack; the read-only row is then skipped, not
        // failed.
        if (!disk.mounted())
            QSKIP("no right to mount a small file system here");
        QVERIFY(disk.makeReadOnly());
        folder = disk.filePath("merkwerk");
    } else {
        // An empty regular file named "file" makes "file/merkwerk" impossible to create.
        QVERIFY(QFile(dir.filePath("file")).open(QIODevice::WriteOnly));
        folder = dir.filePath("file/merkwerk");
    }
    FakePrompter prompter;
    prompter.answerMessage(MsgAnswer::OK);
    StartGate gate(prompter);
    QVERIFY(!gate.enter({"merkwerk", "--data-dir", folder}));
    QCOMPARE(gate.exitCode(), 1);
    QCOMPARE(prompter.prompts().size(), 1);
    QCOMPARE(prompter.last().text,
             "The data folder '" + folder + "' cannot be created.\r\n" + reason + kNotExecuted);
}

void tst_StartGate::failedLockIsRefused_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("language"); // of the settings file in the folder
    QTest::addColumn<QString>("expected"); // %1 the folder, %2 its file system's root
    const QString cannotWrite = QStringLiteral("Merkwerk cannot write to the data folder '%1'.");
    QTest::newRow("writes refused past a size limit")
        << "limit"
        << "1" << cannotWrite + "\r\nFile too large" + kNotExecuted;
    // The settings file's Language=2 switches the refusal text to German, while the reason
    // supplied by the system stays English.
    QTest::newRow("in German when the settings say so")
        << "limit"
        << "2"
        << QString::fromUtf8("Merkwerk kann im Datenordner '%1' nicht schreiben.\r\nFile too "
                             "large\r\n\r\nMerkwerk 4.0 wird nicht ausgeführt.");
    QTest::newRow("read-only file system")
        << "read-only"
        << "1" << cannotWrite + "\r\nRead-only file system" + kNotExecuted;
    // The full-disk reason names the root of the small file system with a trailing slash, filled
    // in as %2.
    QTest::newRow("full disk") << "full"
                               << "1"
                               << cannotWrite +
                                      "\r\nThere is not enough drivespace available at '%2'" +
                                      kNotExecuted;
}

void tst_StartGate::failedLockIsRefused() {
    QFETCH(QString, fault);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    SmallFileSystem disk;
    QTemporaryDir plain;
    // Only the size-limit fault works on a plain temporary directory; the other faults need the
    // mounted small file system.
    if (fault != "limit" && !disk.mounted())
        QSKIP("no right to mount a small file system here");
    const QString folder = (fault == "limit" ? plain.path() : disk.path()) + "/merkwerk";
    QVERIFY(QDir().mkdir(folder));
    {
        QFile ini(folder + "/Merkwerk.Ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Options]\r\nLanguage=" + language.toLatin1() + "\r\n");
    }
    if (fault == "full")
        QVERIFY(disk.fill());
    if (fault == "read-only")
        QVERIFY(disk.makeReadOnly());
    // Snapshot taken after the faults are in place, so the final comparison sees only what the
    // gate itself added.
    const QStringList before = entries(folder);

    FakePrompter prompter;
    prompter.answerMessage(MsgAnswer::OK);
    StartGate gate(prompter);
    {
        // The limit object lives only inside these braces, so it is in force for the gate's
        // attempt and gone again for the checks that follow.
        std::optional<FileSizeLimit> limit;
        if (fault == "limit")
            limit.emplace(0);
        QVERIFY(!gate.enter({"merkwerk", "--data-dir", folder}));
    }
    QCOMPARE(gate.exitCode(), 1);
    QCOMPARE(prompter.prompts().size(), 1);
    expected.replace("%1", folder).replace("%2", disk.path() + "/");
    QCOMPARE(prompter.last().text, expected);
    QCOMPARE(prompter.last().icon, MsgIcon::Critical);
    // A failed lock must leave the folder exactly as it was.
    QCOMPARE(entries(folder), before);
}

void tst_StartGate::runningInstanceIsRaised() {
    QTemporaryDir dir;
    // A real InstanceGuard in this process takes the lock first and stands for the running
    // instance.
    InstanceGuard first(QStringLiteral("merkwerk"), dir.path());
    QCOMPARE(first.tryLock(), InstanceGuard::Lock::Taken);
    QSignalSpy raised(&first, &InstanceGuard::raiseRequested);
    const QStringList before = entries(dir.path());

    FakePrompter prompter;
    StartGate gate(prompter);
    // Finding a running instance that answers is not an error: exit code 0, no message, and the
    // other instance is asked to come forward.
    QVERIFY(!gate.enter({"merkwerk", "--data-dir", dir.path()}));
    QCOMPARE(gate.exitCode(), 0);
    QVERIFY(prompter.prompts().isEmpty());
    // wait runs the event loop for up to 2 s, so the raise request can reach the first guard.
    QVERIFY(raised.wait(2000));
    QCOMPARE(entries(dir.path()), before);
}

void tst_StartGate::silentInstanceIsRefused() {
    QTemporaryDir dir;
    // Held by a live process that does not listen: it cannot be asked to show itself.
    QLockFile held(dir.filePath(".merkwerk.lock"));
    // A timeout of 0 returns at once; the lock is then held, but nothing listens for a raise
    // request.
    QVERIFY(held.tryLock(0));
    FakePrompter prompter;
    prompter.answerMessage(MsgAnswer::OK);
    // The 300 ms given to the gate keeps the wait short for an answer that never comes.
    StartGate gate(prompter, 300ms);
    QVERIFY(!gate.enter({"merkwerk", "--data-dir", dir.path()}));
    QCOMPARE(gate.exitCode(), 1);
    QCOMPARE(prompter.last().text, "Merkwerk is already running with the data folder '" +
                                       dir.path() + "' but does not answer." + kNotExecuted);
}

QTEST_GUILESS_MAIN(tst_StartGate)
#include "tst_StartGate.moc"
