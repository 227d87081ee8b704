/*
 * Checks that a copy or delete of a large folder, killed halfway, leaves the database file
 * openable, intact and with its old contents. The test writes one unrelated folder and site plus a
 * folder of kSites sites, closes the file and hashes it. It then runs the MW_CRASH_CHILD program
 * on that folder; the child prints "middle" when its step count reaches half the folder's sites
 * and waits. After the kill, a changed hash proves the half-done work reached the disk. The
 * reopened file must then pass integrity_check and hold the row counts it had before.
 */
#include "OperationsFixture.h"
#include "database/Transaction.h"
#include "database/tests/TestDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace mw;
using namespace mw::test;

namespace {

// With 3000 sites the child stops at step 1500, deep enough that its small page cache has spilled
// changes into the file.
constexpr int kSites = 3000;
// Milliseconds allowed for each wait on the child.
constexpr int kWait = 60000;

struct Counts {
    qint64 sites = 0;
    qint64 folders = 0;
};

Counts CountRows(Tables& rows) {
    return {rows.count("Sites"), rows.count("Site_Folders")};
}

// SHA-256 of the whole file; a file that cannot be opened gives an empty hash.
QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// A killed program leaves the file whole and the change all or nothing.
class tst_EntryCrash : public QObject {
    Q_OBJECT

private slots:
    void killedInTheMiddle_data();
    void killedInTheMiddle();
};

void tst_EntryCrash::killedInTheMiddle_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("copy") << "copy";
    QTest::newRow("delete") << "delete";
}

void tst_EntryCrash::killedInTheMiddle() {
    QFETCH(QString, operation);
    DatabaseFixture f;
    qint64 big = 0;
    Counts before;
    {
        auto db = f.open();
        Tables rows(db->connection());
        // The Other folder and its site lie outside the folder the child works on, so the compared
        // counts also cover untouched rows.
        rows.site(rows.folder(1, 0, "Other"), "o");
        Transaction transaction(db->connection());
        big = rows.folder(1, 0, "Big");
        for (int i = 0; i < kSites; ++i)
            rows.site(big, QStringLiteral("site %1").arg(i), i % 7 ? QVariant() : QVariant("pw"));
        transaction.commit();
        before = CountRows(rows);
    } // closed: the child takes the file for itself
    const QByteArray fileBefore = FileHash(f.dbPath());

    QProcess child;
    child.start(QStringLiteral(MW_CRASH_CHILD),
                {f.dbPath(), QStringLiteral("pw-123"), operation, QString::number(big)});
    QVERIFY2(child.waitForStarted(kWait), qPrintable(child.errorString()));
    // canReadLine needs a whole line, so partial output keeps waiting; each wait fails the test
    // after kWait.
    while (!child.canReadLine())
        QVERIFY2(child.waitForReadyRead(kWait), "the child never reached the middle");
    QCOMPARE(child.readLine().trimmed(), QByteArray("middle"));
    // kill() gives the child no chance to finish or roll back, so it ends as CrashExit.
    child.kill();
    QVERIFY(child.waitForFinished(kWait));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // Without this check, the test could pass with nothing written at all, since an untouched file
    // is trivially whole.
    QVERIFY2(FileHash(f.dbPath()) != fileBefore, "the half-done change never reached the file");

    Connection reopened;
    QCOMPARE(reopened.open(f.dbPath(), QStringLiteral("pw-123"), false),
             Connection::OpenResult::Ok);
    // integrity_check returns the single row "ok" only when it finds no damage.
    QCOMPARE(reopened.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    Tables rows(reopened);
    // Killed before its commit: none of the change may be left, and never a part of it.
    const Counts found = CountRows(rows);
    QCOMPARE(found.sites, before.sites);
    QCOMPARE(found.folders, before.folders);
}

QTEST_GUILESS_MAIN(tst_EntryCrash)
#include "tst_EntryCrash.moc"
