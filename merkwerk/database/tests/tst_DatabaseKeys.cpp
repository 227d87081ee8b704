/*
 * Tests how DatabaseKeys chooses the key for an encrypted database file. For an existing file it
 * tries the environment's key, then the keyring's item for the folder's canonical path, then the
 * built-in key, and only after those calls the Ask callback. Each test builds a MemoryKeyring, a
 * DatabaseKeys over the temporary folder and a Connection, then calls open with the path, a create
 * flag and a mode. It checks the outcome, the recorded KeySource and how many keyring reads
 * happened. init gives every test function and data row the same path with no file on it, and
 * failAsk turns any question into a test failure.
 */
#include "database/Connection.h"
#include "database/DatabaseKeys.h"
#include "database/Keyring.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace mw;

namespace {

// Remembers in memory and counts how often it was asked.
class MemoryKeyring : public Keyring {
public:
    // Returned by available(); with false, the data rows expect zero reads even when an item is
    // stored.
    bool present = true;
    QHash<QString, QString> items;
    // Only read() raises it, so a test can tell whether the key search consulted the keyring at
    // all; planting items through the public hash does not count.
    int reads = 0;
    bool available() const override { return present; }
    // An unknown folder gives nullopt, meaning nothing remembered; a known folder gives its stored
    // text even when that text does not fit the file.
    std::optional<QString> read(const QString& folder) override {
        ++reads;
        if (!items.contains(folder))
            return std::nullopt;
        return items.value(folder);
    }
    // Inserting overwrites an earlier item for the same folder; like forget, it returns an empty
    // QString.
    QString remember(const QString& folder, const QString& key) override {
        items.insert(folder, key);
        return {};
    }
    QString forget(const QString& folder) override {
        items.remove(folder);
        return {};
    }
};

// Given to every DatabaseKeys as the built-in key; files made with it open through
// KeySource::BuiltIn.
const QString kBuiltIn = QStringLiteral("536429360455");
// Umlauts, ß, the euro sign, CJK characters and an emoji beyond the Basic Multilingual Plane check
// that a key survives the environment, the keyring and the engine intact.
const QString kOwn = QStringLiteral("Übergrößenträger € 東京 🔑");

} // namespace

class tst_DatabaseKeys : public QObject {
    Q_OBJECT

private slots:
    // dir_ lives as long as the test object, so removing the file is what lets each row start
    // without a database.
    void init() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("Data.DB"));
        QFile::remove(path_);
    }

    // A new file gets the environment's key, else the built-in one; the keyring is not
    // asked and nobody is asked.
    void newFileNeedsNoQuestion_data() {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<int>("source");
        // An empty environment string means there is no environment key, so creation falls to the
        // built-in key.
        QTest::newRow("built-in") << QString() << int(KeySource::BuiltIn);
        QTest::newRow("environment") << kOwn << int(KeySource::Environment);
    }
    void newFileNeedsNoQuestion() {
        QFETCH(QString, environment);
        QFETCH(int, source);
        MemoryKeyring keyring;
        // A planted item makes reads == 0 prove that creation skips the keyring, rather than that
        // it found nothing there.
        keyring.items.insert(canonicalFolder(), QStringLiteral("stale"));
        DatabaseKeys keys(keyring, dir_.path(), environment, kBuiltIn);
        Connection db;
        // true creates the file; failAsk fails the test if the creation path asks anything.
        const auto outcome = keys.open(db, path_, true, DatabaseKeys::Mode::Write, failAsk());
        QCOMPARE(outcome.result, Connection::OpenResult::Ok);
        QCOMPARE(int(keys.source()), source);
        QCOMPARE(keyring.reads, 0);
        QCOMPARE(keys.usesBuiltInKey(), environment.isEmpty());
    }

    // The sources in their order; the first key that fits wins, later ones are not
    // consulted.
    void firstFittingSourceOpens_data() {
        QTest::addColumn<QString>("fileKey");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<bool>("keyringPresent");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("keyringReads");
        const QString none;
        QTest::newRow("environment, keyring unasked")
            << kOwn << kOwn << QStringLiteral("x") << true << int(KeySource::Environment) << 0;
        // The environment's key is tried first and fails on a kOwn file, so the keyring's item
        // opens it after exactly one read.
        QTest::newRow("keyring after a wrong environment key")
            << kOwn << QStringLiteral("wrong") << kOwn << true << int(KeySource::Keyring) << 1;
        QTest::newRow("built-in after a stale keyring item")
            << kBuiltIn << none << QStringLiteral("old") << true << int(KeySource::BuiltIn) << 1;
        // The keyring holds kOwn, which does not fit this file anyway; with present false it is
        // not read at all, and the built-in key opens.
        QTest::newRow("built-in without a desktop")
            << kBuiltIn << none << kOwn << false << int(KeySource::BuiltIn) << 0;
    }
    void firstFittingSourceOpens() {
        QFETCH(QString, fileKey);
        QFETCH(QString, environment);
        QFETCH(QString, remembered);
        QFETCH(bool, keyringPresent);
        QFETCH(int, source);
        QFETCH(int, keyringReads);
        makeFile(fileKey);
        MemoryKeyring keyring;
        keyring.present = keyringPresent;
        // The item is stored under the canonical folder path, the same text the search has to look
        // up.
        keyring.items.insert(canonicalFolder(), remembered);
        DatabaseKeys keys(keyring, dir_.path(), environment, kBuiltIn);
        Connection db;
        // false opens the file that makeFile already made with fileKey.
        const auto outcome = keys.open(db, path_, false, DatabaseKeys::Mode::Write, failAsk());
        QCOMPARE(outcome.result, Connection::OpenResult::Ok);
        QCOMPARE(int(keys.source()), source);
        QCOMPARE(keys.key(), fileKey);
        QCOMPARE(keyring.reads, keyringReads);
    }

    // When no source fits: three questions at most, an empty answer counts as a try,
    // and Cancel stops at once.
    void questionWhenNothingFits_data() {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("asked");
        using A = QList<std::optional<QString>>;
        // answers is indexed by attempt - 1: "a" fails, the empty answer fails but still counts as
        // attempt 2, and kOwn opens on attempt 3.
        QTest::newRow("third try") << A{"a", "", kOwn} << true << false << 3;
        // The fourth answer would fit, but it is never requested: after three wrong answers the
        // open ends with WrongPassword.
        QTest::newRow("three wrong") << A{"a", "b", "c", kOwn} << false << false << 3;
        // nullopt is Cancel: only attempt 1 happens, and the right key at index 1 is never
        // reached.
        QTest::newRow("cancel") << A{std::nullopt, kOwn} << false << true << 1;
    }
    void questionWhenNothingFits() {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(bool, opens);
        QFETCH(bool, cancelled);
        QFETCH(int, asked);
        makeFile(kOwn);
        MemoryKeyring keyring;
        // The environment key fails, the empty keyring has no item and the built-in key does not
        // fit a kOwn file, so every row ends at the question.
        DatabaseKeys keys(keyring, dir_.path(), QStringLiteral("wrong"), kBuiltIn);
        QList<int> attempts;
        Connection db;
        const auto outcome =
            keys.open(db, path_, false, DatabaseKeys::Mode::ReadOnly, [&](int attempt) {
                attempts << attempt;
                // QList::value gives a default optional, i.e. nullopt, past the end of the list.
                return answers.value(attempt - 1);
            });
        QCOMPARE(outcome.result == Connection::OpenResult::Ok, opens);
        QCOMPARE(outcome.cancelled, cancelled);
        QCOMPARE(attempts.size(), asked);
        QCOMPARE(attempts.first(), 1);
        if (opens)
            QCOMPARE(keys.source(), KeySource::Typed);
        else
            QCOMPARE(outcome.result, Connection::OpenResult::WrongPassword);
    }

    // A locked file does not open with another key: no question, no keyring.
    void lockedFileEndsTheSearch() {
        makeFile(kBuiltIn);
        Connection holder;
        // holder keeps the file open, so the second open must report Locked rather than treat the
        // failure as a wrong key.
        QCOMPARE(holder.open(path_, kBuiltIn, false), Connection::OpenResult::Ok);
        MemoryKeyring keyring;
        DatabaseKeys keys(keyring, dir_.path(), QString(), kBuiltIn);
        Connection db;
        const auto outcome = keys.open(db, path_, false, DatabaseKeys::Mode::Write, failAsk());
        QCOMPARE(outcome.result, Connection::OpenResult::Locked);
        QVERIFY(!outcome.asked);
    }

    // The environment's key leaves the environment at the first call and stays known.
    void environmentKeyIsTakenOnce() {
        // The test expects the first call to remove the variable from the process environment and
        // the second call to still return the key, so the value must be kept after removal.
        qputenv("MERKWERK_DB_PASSWORD", kOwn.toUtf8());
        QCOMPARE(EnvironmentKey(), kOwn);
        QVERIFY(!qEnvironmentVariableIsSet("MERKWERK_DB_PASSWORD"));
        QCOMPARE(EnvironmentKey(), kOwn);
    }

private:
    // Every test except questionWhenNothingFits passes this, so any call to Ask marks the test
    // failed.
    static DatabaseKeys::Ask failAsk() {
        return [](int) -> std::optional<QString> {
            QTest::qFail("unexpected question", __FILE__, __LINE__);
            return std::nullopt;
        };
    }
    // The keyring is keyed by the canonical path, which can differ from the temporary directory's
    // path when it passes through a symbolic link.
    QString canonicalFolder() const { return QFileInfo(dir_.path()).canonicalFilePath(); }
    void makeFile(const QString& key) {
        Connection db;
        // One table is created so later opens meet a real database written with that key.
        QCOMPARE(db.open(path_, key, true), Connection::OpenResult::Ok);
        db.execute(QStringLiteral("CREATE TABLE t (x)"));
    }

    QTemporaryDir dir_;
    QString path_;
};

QTEST_GUILESS_MAIN(tst_DatabaseKeys)
#include "tst_DatabaseKeys.moc"
