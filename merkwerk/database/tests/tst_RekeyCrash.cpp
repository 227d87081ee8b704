// A re-encryption killed at any moment leaves a file that one of the two keys opens,
// with every row in it.
#include "database/Connection.h"
#include "database/DatabaseKeys.h"
#include "database/Keyring.h"
#include "database/tests/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>

using namespace mw;
using namespace mw::test;

namespace {

const QString kOld = QStringLiteral("536429360455");
const QString kNew = QStringLiteral("Brückenwächter € 東京 🔑");
constexpr int kSites = 4000;
constexpr const char* kChildVariable = "REKEY_CHILD_FOLDER";

// The child: opens the folder's database with whichever key fits, says so, and gives
// it the other key.
int rekeyChild(const QString& folder) {
    DatabaseFixture doubles;
    NoKeyring keyring;
    DatabaseKeys keys(keyring, folder, kOld, kNew);
    ProgramDatabase db(doubles.reporter, folder, keys, {});
    db.CreateDB();
    if (!db.isOpen())
        return 2;
    const QString other = keys.key() == kOld ? kNew : kOld;
    std::puts("ready");
    std::fflush(stdout);
    const RekeyResult result = db.ChangeKey(other, KeySource::Typed);
    return result.outcome == RekeyResult::Outcome::Done ? 0 : 3;
}

qint64 countSites(const QString& path, QString* keyThatOpened) {
    for (const QString& key : {kOld, kNew}) {
        Connection db;
        if (db.open(path, key, false) == Connection::OpenResult::Ok) {
            *keyThatOpened = key;
            return db.scalar(QStringLiteral("SELECT count(*) FROM Sites")).toLongLong();
        }
    }
    return -1;
}

} // namespace

class tst_RekeyCrash : public QObject {
    Q_OBJECT

private slots:
    void killedAtAnyMomentLeavesOneKeyThatOpens() {
        DatabaseFixture f;
        {
            auto db = f.open(kOld);
            QVERIFY(db->isOpen());
            db->connection().execute(QStringLiteral("BEGIN"));
            for (int i = 0; i < kSites; ++i)
                db->connection().execute(
                    QStringLiteral("INSERT INTO Sites (Folder, Name, URL, Comment) "
                                   "VALUES (0, ?, ?, ?)"),
                    {QStringLiteral("Größe %1 東京 😀").arg(i),
                     QStringLiteral("https://example.test/%1").arg(i), QString(200, u'€')});
            db->connection().execute(QStringLiteral("COMMIT"));
        }
        // One whole run first, to spread the kills over the time a re-encryption takes.
        qint64 whole = 0;
        QCOMPARE(runChild(f.folder(), -1, &whole), 0);
        QString key;
        QCOMPARE(countSites(f.dbPath(), &key), qint64(kSites));
        QCOMPARE(key, kNew);

        constexpr int kKills = 16;
        for (int i = 0; i <= kKills; ++i) {
            runChild(f.folder(), whole * i / kKills);
            const qint64 rows = countSites(f.dbPath(), &key);
            QVERIFY2(rows == kSites, qPrintable(QStringLiteral("killed after %1 of %2 ms: %3 rows")
                                                    .arg(whole * i / kKills)
                                                    .arg(whole)
                                                    .arg(rows)));
        }
        // What the killed runs left beside the file goes with the next open.
        f.open(key).reset();
        const QStringList left = QDir(f.folder()).entryList({"Data.DB.rekey-*"}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }

private:
    // Runs the child; with killAfter >= 0 it is killed that many milliseconds after it
    // has opened the database. Gives its exit status, or -1 when it was killed.
    static int runChild(const QString& folder, qint64 killAfter, qint64* ran = nullptr) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), folder);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForStarted() || !child.waitForReadyRead(30000))
            return -2;
        QElapsedTimer clock;
        clock.start();
        if (killAfter >= 0) {
            QThread::msleep(quint64(killAfter)); // the moment of the crash is the point
            child.kill();
        }
        child.waitForFinished(60000);
        if (ran)
            *ran = clock.elapsed();
        return child.exitStatus() == QProcess::CrashExit ? -1 : child.exitCode();
    }
};

int main(int argc, char* argv[]) {
    if (const QString folder = qEnvironmentVariable(kChildVariable); !folder.isEmpty()) {
        QCoreApplication app(argc, argv);
        return rekeyChild(folder);
    }
    QCoreApplication app(argc, argv);
    tst_RekeyCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RekeyCrash.moc"
