// What other processes can learn of the database key: the programs' own environment and
// core files, and the environment of every program they start.
#include "database/DatabaseKeys.h"
#include "database/ProgramDatabase.h"
#include "database/tests/TestDatabase.h"
#include "platform/SystemServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mw;
using namespace mw::test;

namespace {

// Text outside Windows-1252 too, so that a conversion cannot hide it.
const QByteArray kSecret = QStringLiteral("Schlüssel-€-東京-🔑-4711").toUtf8();

QByteArray ReadProc(qint64 pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether another process holds a lock on the file, as the engine does on a database
// it has open.
bool LockedByAnother(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// The core file size limit of a running process, as "soft hard".
QByteArray CoreLimit(qint64 pid) {
    for (const QByteArray& line : ReadProc(pid, "limits").split('\n'))
        if (line.startsWith("Max core file size"))
            return line.mid(26).simplified().split(' ').mid(0, 2).join(' ');
    return {};
}

// The kernel writes "core" files into the working folder with this pattern only.
bool CoreFilesLandInWorkingFolder() {
    QFile pattern(QStringLiteral("/proc/sys/kernel/core_pattern"));
    if (!pattern.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = pattern.readAll().trimmed();
    return text.startsWith("core") && !text.contains('/');
}

// Core files allowed up to the hard limit for the programs the test starts, as a user
// who debugs would have it; the programs must lower it themselves.
void AllowCoreFiles() {
    rlimit limit{};
    getrlimit(RLIMIT_CORE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_CORE, &limit);
}

struct Started {
    QProcess process;
    QTemporaryDir work;

    void start(const QString& program, const QStringList& arguments, const QString& dataFolder) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MERKWERK_DB_PASSWORD"), QString::fromUtf8(kSecret));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("MERKWERK_HOME"), dataFolder);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work.path());
        process.start(program, arguments);
    }
    ~Started() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace

class tst_ProcessSecrets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AllowCoreFiles(); }

    // Each program, running: its environment block no longer holds the key, core files
    // are off, and a signal that would write one leaves none.
    void runningProgramsHoldNoKeyWhereOthersLook_data() {
        QTest::addColumn<bool>("window");
        QTest::newRow("merkwerk") << true;
        QTest::newRow("merkwerk-cli") << false;
    }
    void runningProgramsHoldNoKeyWhereOthersLook() {
        QFETCH(bool, window);
        DatabaseFixture data;
        {
            auto db = data.open(QString::fromUtf8(kSecret));
            // merkwerk-cli waits for the password of this site on its standard input.
            db->connection().execute(
                QStringLiteral("INSERT INTO Sites (Folder, Name, URL, Password) VALUES (0, 'Bank', "
                               "'https://bank.test/', 'geheim')"));
        }
        Started run;
        if (window)
            run.start(QStringLiteral(MERKWERK_PROGRAM),
                      {QStringLiteral("--data-dir"), data.folder()}, data.folder());
        else
            run.start(QStringLiteral(MERKWERK_CLI_PROGRAM),
                      {QStringLiteral("--password-stdin"), QStringLiteral("ls")}, data.folder());
        QVERIFY(run.process.waitForStarted());
        const qint64 pid = run.process.processId();
        // Well into its run: the database is open.
        QTRY_VERIFY_WITH_TIMEOUT(
            LockedByAnother(data.dbPath()) || run.process.state() == QProcess::NotRunning, 20000);
        QCOMPARE(run.process.state(), QProcess::Running);
        QVERIFY(ReadProc(pid, "cmdline").size() > 0); // readable as the test's user
        QVERIFY2(!ReadProc(pid, "environ").contains(kSecret), "key in the process's environment");
        QCOMPARE(CoreLimit(pid), QByteArray("0 0"));

        // A signal whose default action writes a core file, and that no sanitizer catches.
        ::kill(pid_t(pid), SIGQUIT);
        QVERIFY(run.process.waitForFinished(20000));
        QCOMPARE(run.process.exitStatus(), QProcess::CrashExit);
        if (CoreFilesLandInWorkingFolder())
            QVERIFY2(QDir(run.work.path()).entryList(QDir::Files).isEmpty(),
                     "a core file was written");
    }

    // The key is read once, wiped and removed: a program started afterwards, as the
    // browser or mail program would be, inherits nothing of it.
    void startedProgramInheritsNoKey() {
        qputenv("MERKWERK_DB_PASSWORD", kSecret);
        QCOMPARE(EnvironmentKey().toUtf8(), kSecret);
        QCOMPARE(EnvironmentKey().toUtf8(), kSecret); // kept for later calls
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("environ"));
        SystemDesktop desktop;
        QVERIFY(desktop.startProgram(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("cat /proc/self/environ > \"$0.part\" && "
                                                     "mv \"$0.part\" \"$0\""),
                                      out}));
        QTRY_VERIFY(QFile::exists(out));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray environment = file.readAll();
        QVERIFY(environment.contains("PATH=")); // the rest of it is there
        QVERIFY(!environment.contains(kSecret));
        QVERIFY(!environment.contains("MERKWERK_DB_PASSWORD"));
    }
};

QTEST_MAIN(tst_ProcessSecrets)
#include "tst_ProcessSecrets.moc"
