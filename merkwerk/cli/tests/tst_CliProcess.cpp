// merkwerk-cli as real processes: two at once, a failure half-way, a read-only medium,
// what killed or failed runs leave behind, and the master password on a real terminal.
#include "FileLocks.h"
#include "PtyProcess.h"
#include "cli/CliApp.h"
#include "database/Connection.h"
#include "database/Statement.h"
#include "database/tests/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mw;
using namespace mw::test;

namespace {

// Every fixture database is opened with this key, and Environment() hands it to every child.
// Because it mixes umlaut, euro sign and CJK letters, it only matches when it passes through as
// the same UTF-8 bytes.
const QString kKey = QStringLiteral("Schlüssel-€-東京");

// A data folder: News (open), Tresor (protected "geheim"); a contact Jürgen.
struct Data {
    // The tests reach the data folder and database file only through folder() and dbPath(), which
    // the methods below wrap.
    DatabaseFixture fixture;
    Data() {
        // Opened with kKey, the same key that Environment() gives the child processes, so the rows
        // inserted here are what the CLI runs see.
        auto db = fixture.open(kKey);
        Connection& c = db->connection();
        // The indexes are set explicitly so that the Sites rows below can point at folders 1 and
        // 2. 'geheim' is the password the protected-folder tests write to standard input.
        c.execute(QStringLiteral("INSERT INTO Site_Folders (\"Index\", Parent, Name, Password) "
                                 "VALUES (1, 0, 'News', NULL), (2, 0, 'Tresor', 'geheim')"));
        // There is one site per folder. The tests' checks for 2 Sites rows therefore mean nothing
        // was added.
        c.execute(QStringLiteral("INSERT INTO Sites (Folder, Name, URL) VALUES "
                                 "(1, 'Wetter ☀', 'https://wetter.test/'), "
                                 "(2, 'Bank', 'https://bank.test/')"));
        c.execute(QStringLiteral("INSERT INTO Emails (Folder, Name, Email) VALUES "
                                 "(0, 'Jürgen', 'juergen@mail.test')"));
    }
    QString folder() const { return fixture.folder(); }
    QString database() const { return fixture.dbPath(); }

    // Opens a new Connection for each query, with kKey, rather than using the fixture's. It
    // returns -1 when the file does not open, and no comparison in the tests accepts that value.
    qint64 count(const QString& sql) {
        Connection c;
        if (c.open(database(), kKey, false) != Connection::OpenResult::Ok)
            return -1;
        return c.scalar(sql).toLongLong();
    }
};

// Each Run() child gets kKey this way, so commands open the database without a terminal or a
// keyring.
QProcessEnvironment Environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MERKWERK_DB_PASSWORD"), kKey);
    return environment;
}

// No key in the environment and no desktop session: only the built-in key and the
// terminal are left.
QProcessEnvironment WithoutKey(const QString& runtimeFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MERKWERK_DB_PASSWORD"));
    // With the session bus address gone and XDG_RUNTIME_DIR pointed at an empty temporary folder,
    // the child finds no keyring to ask.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    return environment;
}

// status stays -1 when the run did not end within the wait. It is -2 when the process ended
// abnormally, for example by a signal, and otherwise it holds the exit code.
struct Result {
    int status = -1;
    QString out;
    QString err;
};

Result Run(const QString& folder, QStringList arguments, const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(Environment());
    // Prepending folder first and then the option leaves "--data-dir", folder at the front, so
    // callers pass only the command and its arguments.
    arguments.prepend(folder);
    arguments.prepend(QStringLiteral("--data-dir"));
    process.start(QStringLiteral(MERKWERK_CLI_PROGRAM), arguments);
    process.write(input);
    // Closing the write channel right after the input gives commands that read standard input an
    // end of file instead of a wait.
    process.closeWriteChannel();
    Result result;
    // On a timeout, status stays -1 and the output is not read.
    if (!process.waitForFinished(60000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QStringList Listing(const QString& folder) {
    // Hidden and System are included so that dot-named leftovers show up. Sorting by name makes
    // comparisons with a literal list independent of directory order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A tmpfs of the given size at a new folder, unmounted again at the end; it needs root.
struct SmallDisk {
    // Members are destroyed after the destructor body, so umount2 runs before QTemporaryDir
    // removes the folder.
    QTemporaryDir mountPoint;
    bool mounted = false;
    explicit SmallDisk(const QByteArray& size) {
        // Without root, mount fails. mounted then stays false, and the tests skip. size takes
        // tmpfs forms such as "4m", "12k" or a plain byte count.
        mounted = ::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0,
                          ("size=" + size + ",mode=0700").constData()) == 0;
    }
    bool makeReadOnly() {
        // Remounts in place as read-only. Files copied in beforehand stay readable, and every
        // write fails.
        return ::mount(nullptr, QFile::encodeName(mountPoint.path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    ~SmallDisk() {
        if (mounted)
            ::umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH);
    }
    QString path() const { return mountPoint.path(); }
};

// Another process holding a POSIX lock on a file, as the engine does on a file in use;
// it ends with the object.
struct LockHolder {
    // Stays -1 if the pipe cannot be made, and then the destructor does nothing.
    pid_t pid = -1;
    explicit LockHolder(const QString& file) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid = ::fork();
        // Child: l_start and l_len left at zero make the write lock cover the whole file. pause()
        // keeps the process, and so the lock, alive until the destructor's SIGKILL.
        if (pid == 0) {
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            ::fcntl(fd, F_SETLK, &lock);
            const char done = 1;
            (void)!::write(ready[1], &done, 1);
            ::pause();
            ::_exit(0);
        }
        // Blocks until the child has written its byte, so the lock is in place before the test
        // goes on.
        char done = 0;
        (void)!::read(ready[0], &done, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

// QTest runs the private slots in order. Each test builds its own Data and temporary folders, so
// no state passes between them.
class tst_CliProcess : public QObject {
    Q_OBJECT

private slots:
    // Also puts kKey into this process's own environment, for anything that inherits it unchanged.
    void initTestCase() { qputenv("MERKWERK_DB_PASSWORD", kKey.toUtf8()); }

    // Whatever fails in a command that changes the file leaves nothing of it behind.
    void failedCommandChangesNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // With --parents, the missing folders would be made before the 315-character URL fails the
        // 255 limit. The checks below show they are not kept.
        QTest::newRow("site too long for its column, after new folders")
            << QStringList{"add",
                           "site",
                           "--folder",
                           "Made/By Accident",
                           "--parents",
                           "--name",
                           "Lang",
                           "--url",
                           "https://x.test/" + QString(300, u'ä')}
            << "--url is longer than 255";
        // @GOOD@ and @BAD@ are replaced in the test body: by a valid shortcut, and by an empty
        // file with no URL line. Importing both must import neither.
        QTest::newRow("second of two files unreadable")
            << QStringList{"import", "@GOOD@", "@BAD@"} << "nothing imported";
    }
    void failedCommandChangesNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        Data data;
        QTemporaryDir files;
        const QString good = files.filePath(QStringLiteral("Gut.URL"));
        QFile shortcut(good);
        QVERIFY(shortcut.open(QIODevice::WriteOnly));
        // Windows shortcut layout with CRLF line ends; this one file imports on its own.
        shortcut.write("[InternetShortcut]\r\nURL=https://gut.test/\r\n");
        shortcut.close();
        arguments.replaceInStrings(QStringLiteral("@GOOD@"), good);
        arguments.replaceInStrings(QStringLiteral("@BAD@"),
                                   files.filePath(QStringLiteral("x.URL")));
        QFile bad(files.filePath(QStringLiteral("x.URL")));
        QVERIFY(bad.open(QIODevice::WriteOnly)); // no URL in it
        bad.close();
        // A byte copy of the whole file, compared after the run. It catches even changes that
        // leave the row counts equal.
        const QByteArray before = [&] {
            QFile f(data.database());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const Result run = Run(data.folder(), arguments);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Standard output must not report progress for any part of a command that failed as a
        // whole.
        QVERIFY2(!run.out.contains(QLatin1String("made folder")) &&
                     !run.out.contains(QLatin1String("imported")),
                 qPrintable(run.out));
        QCOMPARE(data.count(QStringLiteral("SELECT count(*) FROM Site_Folders")), 2);
        QCOMPARE(data.count(QStringLiteral("SELECT count(*) FROM Sites")), 2);
        QFile after(data.database());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }

    // A second writer waits for the first merkwerk-cli instead of failing at once; told
    // to give up, it names the real holder.
    void secondWriterWaitsForTheFirst() {
        Data data;
        QProcess first;
        first.setProcessEnvironment(Environment());
        // Holds the database while it waits for the protected folder's password.
        first.start(QStringLiteral(MERKWERK_CLI_PROGRAM),
                    {"--data-dir", data.folder(), "--password-stdin", "add", "site", "--folder",
                     "Tresor", "--name", "Depot", "--url", "https://depot.test/"});
        QVERIFY(first.waitForStarted());
        // The lock file shows that the first writer holds the data folder before the second one
        // starts.
        QTRY_VERIFY(QFile::exists(data.folder() + QStringLiteral("/.merkwerk-cli.lock")));

        QProcess second;
        second.setProcessEnvironment(Environment());
        second.start(QStringLiteral(MERKWERK_CLI_PROGRAM),
                     {"--data-dir", data.folder(), "mkdir", "Zweiter Ordner"});
        QVERIFY(second.waitForStarted());
        // Still running after a second means the second writer is waiting, not refused.
        QVERIFY(!second.waitForFinished(1000)); // waiting, not refused
        // Only now does the first writer get its password, so it can finish and release the folder
        // to the second.
        first.write("geheim\n");
        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(data.count(QStringLiteral("SELECT count(*) FROM Sites WHERE Name = 'Depot'")), 1);
        QCOMPARE(data.count(QStringLiteral(
                     "SELECT count(*) FROM Site_Folders WHERE Name = 'Zweiter Ordner'")),
                 1);

        // Holding on past the wait: the message names the other merkwerk-cli.
        QProcess holder;
        holder.setProcessEnvironment(Environment());
        holder.start(QStringLiteral(MERKWERK_CLI_PROGRAM),
                     {"--data-dir", data.folder(), "--password-stdin", "mkdir", "Tresor/Innen"});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY(QFile::exists(data.folder() + QStringLiteral("/.merkwerk-cli.lock")));
        // Run blocks until this process ends while the holder still waits. The refusal therefore
        // comes from the CLI's own wait running out, with the holder's pid in the message.
        const Result refused = Run(data.folder(), {"mkdir", "Dritter"});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(
                     QStringLiteral("another merkwerk-cli, process %1").arg(holder.processId())),
                 qPrintable(refused.err));
        holder.kill();
        holder.waitForFinished();
    }

    // The window holds the file: merkwerk-cli says so, rather than blaming itself.
    void windowHoldingTheDatabaseIsNamed() {
        Data data;
        QProcess window;
        QProcessEnvironment environment = Environment();
        // The offscreen platform lets the window program run without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(MERKWERK_PROGRAM), {"--data-dir", data.folder()});
        QVERIFY(window.waitForStarted());
        // Started at once, merkwerk-cli could take the file first and send merkwerk
        // into its own "in use" message.
        QTRY_VERIFY_WITH_TIMEOUT(HeldExclusivelyByAnother(data.database()) ||
                                     window.state() == QProcess::NotRunning,
                                 20000);
        // Reached only once the window holds the file exclusively, or has ended. If it ended, the
        // message check below fails.
        const Result run = Run(data.folder(), {"mkdir", "X"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QLatin1String("merkwerk has it open")), qPrintable(run.err));
        window.kill();
        window.waitForFinished();
    }

    // Reading commands need no write access: a database on a read-only medium.
    void readingCommandsWorkOnAReadOnlyMedium() {
        Data data;
        SmallDisk disk("4m");
        if (!disk.mounted)
            QSKIP("mounting a file system needs root");
        // Copied before the remount, since nothing can be written to the disk afterwards.
        QVERIFY(QFile::copy(data.database(), disk.path() + QStringLiteral("/Data.DB")));
        QVERIFY(disk.makeReadOnly());
        QTemporaryDir out;
        // The export target lies in a writable folder off the read-only medium, so only reading
        // the database is under test.
        const QList<QStringList> commands{
            {"ls", "News"},
            {"search", "wetter"},
            {"search", "--sql", "Name LIKE 'W%'"},
            {"check"},
            {"export", "--format", "text", out.filePath(QStringLiteral("liste.txt"))}};
        for (const QStringList& command : commands) {
            const Result run = Run(disk.path(), command);
            QVERIFY2(run.status == 0,
                     qPrintable(command.join(u' ') + QStringLiteral(": ") + run.err));
        }
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("liste.txt"))));
        QVERIFY(Run(disk.path(), {"mkdir", "Neu"}).status != 0); // writing is refused
    }

    // What a killed export or re-encryption left beside its file goes at the next run;
    // links and files still held by a live process stay.
    void leftoversOfKilledRunsAreRemoved() {
        Data data;
        QTemporaryDir out;
        // Writes a few bytes and returns false if the file cannot be made or written.
        const auto make = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") > 0;
        };
        const QString target = out.filePath(QStringLiteral("Sicherung äöü.mwd"));
        // Dot-suffixed siblings of the export target. .Ab12cd and both journals must go, even
        // .Zz99zz-journal, which has no main file. .Held01 is locked below and must stay.
        for (const char* name : {".Ab12cd", ".Ab12cd-journal", ".Zz99zz-journal", ".Held01"})
            QVERIFY(make(target + QLatin1String(name)));
        QVERIFY(make(out.filePath(QStringLiteral("fremd.txt"))));
        // A symlink named like a leftover. It must survive, and so must fremd.txt, the file it
        // points to.
        QVERIFY(QFile::link(out.filePath(QStringLiteral("fremd.txt")),
                            target + QStringLiteral(".Link99")));
        // Leftovers of a re-encryption beside the database, with its journal. The listing after
        // the run shows only Data.DB.
        const QString rekeyed = data.database() + QStringLiteral(".rekey-Qx81Lm");
        QVERIFY(make(rekeyed));
        QVERIFY(make(rekeyed + QStringLiteral("-journal")));
        // The lock lasts until the end of this test, so it is held during the export run.
        const LockHolder held(target + QStringLiteral(".Held01"));

        const Result run = Run(data.folder(), {"export", "--format", "db", target});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // After the export, only the new file, the held file, the link and the unrelated file are
        // left.
        QCOMPARE(Listing(out.path()), QStringList({"Sicherung äöü.mwd", "Sicherung äöü.mwd.Held01",
                                                   "Sicherung äöü.mwd.Link99", "fremd.txt"}));
        // No lock file or rekey leftover stays in the data folder after the run.
        QCOMPARE(Listing(data.folder()), QStringList{"Data.DB"});
    }

    // A re-encryption that runs out of room leaves the database as it was and nothing
    // beside it.
    // The master password is asked on the terminal, three times at most, and what is
    // typed is not shown.
    void masterPasswordIsAskedOnTheTerminal() {
        Data data;
        QTemporaryDir runtime;
        PtyProcess cli(QStringLiteral(MERKWERK_CLI_PROGRAM),
                       {"--data-dir", data.folder(), "ls", "News"}, WithoutKey(runtime.path()));
        QVERIFY(cli.started());
        QVERIFY2(cli.waitFor("Master password (try 1 of 3): "), cli.shown().constData());
        // A wrong password brings the next try, not an exit.
        cli.type("falsch-Wort");
        QVERIFY2(cli.waitFor("Master password (try 2 of 3): "), cli.shown().constData());
        cli.type(kKey.toUtf8());
        QCOMPARE(cli.finish(), 0);
        QVERIFY2(cli.shown().contains("Wetter ☀"), cli.shown().constData());
        // Neither typed password is echoed into what the terminal showed.
        QVERIFY(!cli.shown().contains("falsch-Wort"));
        QVERIFY(!cli.shown().contains(kKey.toUtf8()));
    }

    // init asks twice for the new master password on the terminal, without showing it.
    void initAsksTwiceOnTheTerminal() {
        QTemporaryDir base;
        QTemporaryDir runtime;
        // The folder does not exist yet; init makes it.
        const QString folder = base.filePath(QStringLiteral("neu"));
        {
            PtyProcess init(QStringLiteral(MERKWERK_CLI_PROGRAM), {"--data-dir", folder, "init"},
                            WithoutKey(runtime.path()));
            QVERIFY(init.waitFor("New master password: "));
            init.type(kKey.toUtf8());
            QVERIFY(init.waitFor("Once more: "));
            init.type(kKey.toUtf8());
            QCOMPARE(init.finish(), 0);
            QVERIFY(!init.shown().contains(kKey.toUtf8()));
        }
        Connection c;
        // The password typed at init is the key the new file opens with.
        QCOMPARE(c.open(folder + QStringLiteral("/Data.DB"), kKey, false),
                 Connection::OpenResult::Ok);
    }

    // With no terminal to ask on, the message says where a key can come from.
    void withoutATerminalTheMessageNamesTheKeySources() {
        Data data;
        QTemporaryDir runtime;
        QProcess process;
        process.setProcessEnvironment(WithoutKey(runtime.path()));
        // setsid starts a new session without a controlling terminal, so the CLI has nowhere to
        // ask.
        process.setChildProcessModifier([] { ::setsid(); }); // no controlling terminal
        process.start(QStringLiteral(MERKWERK_CLI_PROGRAM), {"--data-dir", data.folder(), "ls"});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Compared in full, which fixes both the wording and the order of the key sources.
        QCOMPARE(err,
                 QStringLiteral("merkwerk-cli: no key opens %1/Data.DB, and no master password "
                                "was typed (no terminal to ask on, or the question was "
                                "ended)\nThe key comes, in this order, from "
                                "MERKWERK_DB_PASSWORD, the desktop keyring (merkwerk-cli "
                                "remember-key), the built-in key, or the master password "
                                "typed on a terminal.\n")
                     .arg(data.folder()));
    }

    // A database that does not fit is not left half made.
    void initOnAFullDiskLeavesNothing() {
        // 12 KiB of tmpfs is too small for a new database, so init runs out of room.
        SmallDisk disk("12k");
        if (!disk.mounted)
            QSKIP("mounting a file system needs root");
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        // Built in-process for RunCli. Both callbacks give no answer, so nothing can be typed in.
        CliIo io{outStream,
                 errStream,
                 [] { return std::optional<QString>(); },
                 [](const QString&) { return std::optional<QString>(); },
                 nullptr,
                 kKey};
        QCOMPARE(RunCli({"--data-dir", disk.path(), "init"}, io), 1);
        errStream.flush();
        QVERIFY2(!err.isEmpty(), qPrintable(out));
        // An empty listing: neither a half-made database nor a journal is left.
        QCOMPARE(Listing(disk.path()), QStringList());
    }

    void rekeyOnAFullDiskLeavesNothing() {
        Data data;
        const qint64 size = QFileInfo(data.database()).size();
        // Room for the copy plus 8192 bytes. For example, a 40960-byte file gets a 49152-byte
        // disk, which leaves 8192 bytes after the copy, too little for a second full copy of the
        // database.
        SmallDisk disk(QByteArray::number(size + 8192));
        if (!disk.mounted)
            QSKIP("mounting a file system needs root");
        const QString database = disk.path() + QStringLiteral("/Data.DB");
        QVERIFY(QFile::copy(data.database(), database));
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const QString fresh = QStringLiteral("neu-€-🔑");
        int asked = 0;
        CliIo io{outStream,
                 errStream,
                 [] { return std::optional<QString>(); },
                 [&](const QString&) {
                     ++asked;
                     return std::optional<QString>(fresh);
                 },
                 nullptr,
                 kKey};
        QCOMPARE(RunCli({"--data-dir", disk.path(), "rekey"}, io), 1);
        errStream.flush();
        // After the failure, the disk holds only the original Data.DB, and it still opens with the
        // old key kKey.
        QVERIFY2(err.contains(QLatin1String("nothing changed")), qPrintable(err));
        QCOMPARE(Listing(disk.path()), QStringList{"Data.DB"});
        Connection c;
        QCOMPARE(c.open(database, kKey, false), Connection::OpenResult::Ok);
    }
};

QTEST_MAIN(tst_CliProcess)
#include "tst_CliProcess.moc"
