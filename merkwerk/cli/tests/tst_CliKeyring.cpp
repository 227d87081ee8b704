// merkwerk-cli and merkwerk with a real desktop keyring (Secret Service). Runs under
// scripts/with-keyring.sh, which gives it a private session bus and keyring.
#include "FileLocks.h"
#include "PtyProcess.h"
#include "database/DatabaseKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using namespace mw;
using namespace mw::test;

namespace {

const QString kMaster = QStringLiteral("Hüter-€-東京-🔑-Schlüssel");

struct Result {
    int status = -1;
    QString out;
    QString err;
};

// Started without a terminal (a session of its own), so that nobody can be asked.
Result Run(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment, const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    Result result;
    if (!process.waitForFinished(20000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QProcessEnvironment WithoutKey() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MERKWERK_DB_PASSWORD"));
    return environment;
}

QProcessEnvironment WithKey(const QString& key) {
    QProcessEnvironment environment = WithoutKey();
    environment.insert(QStringLiteral("MERKWERK_DB_PASSWORD"), key);
    return environment;
}

// Every file below folder that holds the bytes, as relative paths.
QStringList FilesHolding(const QString& folder, const QByteArray& bytes) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            found << QDir(folder).relativeFilePath(file.fileName());
    }
    return found;
}

QByteArray EnvironmentOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the sqlcipher shell reads of the file with the key.
Result Sqlcipher(const QString& database, const QString& key) {
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {database});
    shell.write("PRAGMA key = '" + key.toUtf8() + "';\nSELECT count(*) FROM sqlite_master;\n");
    shell.closeWriteChannel();
    Result result;
    if (!shell.waitForFinished(20000))
        return result;
    result.status = shell.exitCode();
    result.out = QString::fromUtf8(shell.readAllStandardOutput());
    result.err = QString::fromUtf8(shell.readAllStandardError());
    return result;
}

} // namespace

class tst_CliKeyring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QFAIL("no session bus: run this under scripts/with-keyring.sh");
    }
    void masterPasswordLivesInTheKeyringOnly();
};

void tst_CliKeyring::masterPasswordLivesInTheKeyringOnly() {
    const QString cli = QStringLiteral(MERKWERK_CLI_PROGRAM);
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkdir(QStringLiteral("echt")));
    QVERIFY(
        QFile::link(base.filePath(QStringLiteral("echt")), base.filePath(QStringLiteral("link"))));
    // Named through a link: the keyring names the folder by its real path.
    const QString folder = base.filePath(QStringLiteral("link/Daten ä"));
    const QString canonical = base.filePath(QStringLiteral("echt/Daten ä"));
    const QString database = canonical + QStringLiteral("/Data.DB");
    const QByteArray secret = kMaster.toUtf8();

    const Result made = Run(cli, {"--data-dir", folder, "init", "--remember"}, WithKey(kMaster));
    QVERIFY2(made.status == 0, qPrintable(made.err));

    // One item, named by the service and the folder's real path, holding the password.
    // secret-tool shows the secret on standard output and the attributes on its error stream.
    const Result found =
        Run(QStringLiteral("secret-tool"), {"search", "--all", "server", "merkwerk"}, WithoutKey());
    const QString items = found.out + found.err;
    QVERIFY2(items.contains(QStringLiteral("attribute.user = ") + canonical + '\n'),
             qPrintable(items));
    QCOMPARE(items.count(QStringLiteral("attribute.server = merkwerk")), 1);
    const Result lookup = Run(QStringLiteral("secret-tool"),
                              {"lookup", "server", "merkwerk", "user", canonical}, WithoutKey());
    QCOMPARE(lookup.out, kMaster);

    // The file does not open with the public key, only with the master password.
    const Result withBuiltIn = Sqlcipher(database, BuiltInKey());
    QVERIFY2(withBuiltIn.status != 0 && withBuiltIn.err.contains(QLatin1String("not a database")),
             qPrintable(withBuiltIn.out + withBuiltIn.err));
    const Result withMaster = Sqlcipher(database, kMaster);
    QVERIFY2(withMaster.status == 0 && withMaster.out.trimmed().toInt() > 0,
             qPrintable(withMaster.out + withMaster.err));

    // No environment, no terminal: the keyring opens it without a question.
    const Result listed = Run(cli, {"--data-dir", folder, "mkdir", "Reisen ✈"}, WithoutKey());
    QVERIFY2(listed.status == 0, qPrintable(listed.err));
    QVERIFY(Run(cli, {"--data-dir", folder, "ls"}, WithoutKey()).out.contains("Reisen ✈"));

    // The window too: it holds the database open once it started, without a question.
    {
        QProcess window;
        QProcessEnvironment environment = WithoutKey();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(MERKWERK_PROGRAM), {"--data-dir", folder});
        QVERIFY(window.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            HeldExclusivelyByAnother(database) || window.state() == QProcess::NotRunning, 15000);
        QCOMPARE(window.state(), QProcess::Running);
        QVERIFY(!EnvironmentOf(window.processId()).contains(secret));
        window.terminate();
        QVERIFY(window.waitForFinished(15000));
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 0);
    }

    // Nowhere else in clear: not the settings, not the data folder, not the home folder.
    QVERIFY(QFile::exists(canonical + QStringLiteral("/Merkwerk.Ini")));
    QCOMPARE(FilesHolding(canonical, secret), QStringList());
    QCOMPARE(FilesHolding(QDir::homePath(), secret), QStringList());

    const Result forgotten = Run(cli, {"--data-dir", folder, "forget-key"}, WithoutKey());
    QVERIFY2(forgotten.status == 0, qPrintable(forgotten.err));
    const Result gone =
        Run(QStringLiteral("secret-tool"), {"search", "--all", "server", "merkwerk"}, WithoutKey());
    QVERIFY(!(gone.out + gone.err).contains(QLatin1String("attribute.user")));

    // Now only the master password typed on the terminal opens it; a wrong key given in
    // the environment left it at once.
    PtyProcess asked(cli, {"--data-dir", folder, "ls"},
                     WithKey(QStringLiteral("Falscher-Schlüssel")));
    QVERIFY(asked.waitFor("Master password (try 1 of 3): "));
    QVERIFY(!EnvironmentOf(asked.pid()).contains("Falscher-Schl"));
    asked.type(secret);
    QCOMPARE(asked.finish(), 0);
    QVERIFY2(asked.shown().contains("Reisen ✈"), asked.shown().constData());
    QVERIFY(!asked.shown().contains(secret));
}

QTEST_GUILESS_MAIN(tst_CliKeyring)
#include "tst_CliKeyring.moc"
