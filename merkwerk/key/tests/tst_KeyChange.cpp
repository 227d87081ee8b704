// Changing the database's key and what the keyring holds, on real files: afterwards the
// file opens with the key asked for and with no other, every row is still there, and the
// keyring holds the new password or nothing.
#include "MemoryKeyring.h"
#include "common/tests/DiskFaults.h"
#include "database/Connection.h"
#include "database/DatabaseKeys.h"
#include "database/ProgramDatabase.h"
#include "database/tests/TestDatabase.h"
#include "key/logic/KeyChange.h"

#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

using namespace mw;
using namespace mw::test;
using Outcome = KeyChangeResult::Outcome;

namespace {

// Both keys mix umlauts, the euro sign, CJK and an emoji, so every key tested holds characters
// beyond Latin-1.
const QString kOld = QStringLiteral("Alter Schlüssel € 東京 🗝");
const QString kNew = QStringLiteral("Neuer Schlüssel ä€ 東京 😀");
// kRows rows go into each of Sites and Emails, so a file that keeps every row counts 2 * kRows =
// 300.
constexpr int kRows = 150;

// With Start::BuiltIn the file is locked with BuiltInKey(); every other start locks it with kOld.
enum class Start { BuiltIn, Environment, Keyring, Typed };
// What the keyring holds for the folder afterwards.
enum class Held { Nothing, Old, New };

// Returns 0 when stat fails. change() expects the inode to differ exactly when the key changed.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// Declared so these enums can be QTest data columns.
Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Held)

class tst_KeyChange : public QObject {
    Q_OBJECT

private slots:
    void change_data();
    void change();
    void failedCopyKeepsTheOldKeyAndTheKeyring();
    void keyringThatRefusesLeavesNoOldPassword();
};

// db is declared after keys and is given *keys, so it is destroyed first and never outlives the
// keys it uses.
struct KeyFixture {
    DatabaseFixture f;
    MemoryKeyring keyring;
    std::unique_ptr<DatabaseKeys> keys;
    std::unique_ptr<ProgramDatabase> db;

    QString folder() const { return QFileInfo(f.folder()).canonicalFilePath(); }

    // Data.DB locked with the start's key, with sites and contacts in it, opened the way
    // start says.
    void open(Start start, bool inKeyring) {
        const QString key = start == Start::BuiltIn ? BuiltInKey() : kOld;
        {
            // The rows go in through a first connection closed at the end of this block, before
            // the database is opened the way start says.
            auto made = f.open(key);
            Connection& c = made->connection();
            c.execute(QStringLiteral("BEGIN"));
            for (int i = 0; i < kRows; ++i) {
                c.execute(QStringLiteral("INSERT INTO Sites (Folder, Name, URL) VALUES (0, ?, ?)"),
                          {QStringLiteral("Größe %1 東京 😀").arg(i),
                           QStringLiteral("https://example.test/€/%1").arg(i)});
                c.execute(QStringLiteral("INSERT INTO Emails (Folder, Name) VALUES (0, ?)"),
                          {QStringLiteral("Jürgen %1 \u0007 €").arg(i)});
            }
            c.execute(QStringLiteral("COMMIT"));
        }
        // The item is stored before DatabaseKeys is built, so Start::Keyring finds kOld there;
        // inKeyring lets another start hold it too.
        if (start == Start::Keyring || inKeyring)
            keyring.items.insert(folder(), key);
        // Only Start::Environment passes kOld as the environment key; the callback answering kOld
        // is what leaves Start::Typed typed.
        keys = std::make_unique<DatabaseKeys>(
            keyring, f.folder(), start == Start::Environment ? kOld : QString(), BuiltInKey());
        db = std::make_unique<ProgramDatabase>(f.reporter, f.folder(), *keys,
                                               [](int) { return std::optional(kOld); });
        db->CreateDB();
        QVERIFY(db->isOpen());
        const KeySource expected = start == Start::BuiltIn       ? KeySource::BuiltIn
                                   : start == Start::Environment ? KeySource::Environment
                                   : start == Start::Keyring     ? KeySource::Keyring
                                                                 : KeySource::Typed;
        QCOMPARE(keys->source(), expected);
    }

    // Closes the database and tries the file with a fresh connection.
    Connection::OpenResult reopen(const QString& key, qint64* rows = nullptr) {
        // The database is saved before a second connection reads the file.
        db->SaveDB();
        Connection c;
        const auto result = c.open(f.dbPath(), key, false);
        if (rows && result == Connection::OpenResult::Ok)
            *rows = c.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Sites) + "
                                            "(SELECT COUNT(*) FROM Emails)"))
                        .toLongLong();
        return result;
    }
};

void tst_KeyChange::change_data() {
    QTest::addColumn<Start>("start");
    QTest::addColumn<bool>("inKeyring");
    QTest::addColumn<bool>("builtIn");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("keyAfter");
    QTest::addColumn<Held>("held");

    const QString none;
    const QString builtIn = BuiltInKey();
    // Columns in order: start, inKeyring, builtIn, current, newPassword, repeated, remember,
    // outcome, keyAfter, held.
    QTest::newRow("built-in to own, remembered")
        << Start::BuiltIn << false << false << none << kNew << kNew << true << Outcome::Done << kNew
        << Held::New;
    QTest::newRow("built-in to own, not remembered")
        << Start::BuiltIn << false << false << none << kNew << kNew << false << Outcome::Done
        << kNew << Held::Nothing;
    QTest::newRow("typed own to another with the current one")
        << Start::Typed << false << false << kOld << kNew << kNew << false << Outcome::Done << kNew
        << Held::Nothing;
    QTest::newRow("typed own: wrong current password")
        << Start::Typed << false << false << QStringLiteral("falsch") << kNew << kNew << true
        << Outcome::WrongCurrent << kOld << Held::Nothing;
    // Back to the built-in key on a typed key still needs the current password; empty does not
    // match kOld, so WrongCurrent.
    QTest::newRow("typed own: no current password")
        << Start::Typed << false << true << none << none << none << false << Outcome::WrongCurrent
        << kOld << Held::Nothing;
    // kNew typed as current does not match kOld; the refusal comes before any write, so the item
    // inKeyring stored stays.
    QTest::newRow("environment's own: wrong current password")
        << Start::Environment << true << false << kNew << kNew << kNew << true
        << Outcome::WrongCurrent << kOld << Held::Old;
    QTest::newRow("typed own back to built-in")
        << Start::Typed << false << true << kOld << none << none << false << Outcome::Done
        << builtIn << Held::Nothing;
    QTest::newRow("keyring's own back to built-in: the keyring forgets")
        << Start::Keyring << false << true << none << none << none << true << Outcome::Done
        << builtIn << Held::Nothing;
    QTest::newRow("keyring's own to another, no current password needed")
        << Start::Keyring << false << false << none << kNew << kNew << true << Outcome::Done << kNew
        << Held::New;
    QTest::newRow("keyring's own to another, not remembered: the old one goes")
        << Start::Keyring << false << false << none << kNew << kNew << false << Outcome::Done
        << kNew << Held::Nothing;
    // No new password, but remember true against remembered_ false: the right current password
    // lets updateKeyring store kOld without rekeying.
    QTest::newRow("remember only") << Start::Typed << false << false << kOld << none << none << true
                                   << Outcome::Done << kOld << Held::Old;
    // From the keyring, remembered_ is true and remember false, so the item is forgotten; no
    // current password is needed.
    QTest::newRow("forget only") << Start::Keyring << false << false << none << none << none
                                 << false << Outcome::Done << kOld << Held::Nothing;
    // Unchanged is returned before the current password is checked, so the empty current password
    // causes no WrongCurrent.
    QTest::newRow("nothing asked") << Start::Typed << false << false << none << none << none
                                   << false << Outcome::Unchanged << kOld << Held::Nothing;
    QTest::newRow("passwords differ")
        << Start::BuiltIn << false << false << none << kNew << kNew + QStringLiteral(" ") << true
        << Outcome::Mismatch << builtIn << Held::Nothing;
    // An empty new password with a non-empty repetition still differs, so Mismatch.
    QTest::newRow("repetition only") << Start::Typed << false << false << kOld << none << kNew
                                     << false << Outcome::Mismatch << kOld << Held::Nothing;
    // Remember asked with no own password typed while on the built-in key gives EmptyPassword.
    QTest::newRow("empty own password on the built-in key")
        << Start::BuiltIn << false << false << none << none << none << true
        << Outcome::EmptyPassword << builtIn << Held::Nothing;
    // PublicPassword is returned before the current password would be checked.
    QTest::newRow("the public key as own password")
        << Start::Typed << false << false << kOld << builtIn << builtIn << false
        << Outcome::PublicPassword << kOld << Held::Nothing;
}

void tst_KeyChange::change() {
    QFETCH(Start, start);
    QFETCH(bool, inKeyring);
    QFETCH(bool, builtIn);
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeated);
    QFETCH(bool, remember);
    QFETCH(Outcome, outcome);
    QFETCH(QString, keyAfter);
    QFETCH(Held, held);

    KeyFixture k;
    k.open(start, inKeyring);
    // Taken before the change so the check after it can tell whether the file was replaced.
    const ino_t before = inodeOf(k.f.dbPath());
    KeyChange change(*k.db);
    const KeyChangeResult result =
        change.apply({builtIn, current, newPassword, repeated, remember});
    QCOMPARE(result.outcome, outcome);
    const QString oldKey = start == Start::BuiltIn ? BuiltInKey() : kOld;
    // Only a new key makes a new file: the keyring alone never rekeys.
    QCOMPARE(result.rekeyed, keyAfter != oldKey);
    QCOMPARE(inodeOf(k.f.dbPath()) != before, keyAfter != oldKey);
    QCOMPARE(k.keys->key(), keyAfter);
    QCOMPARE(k.keys->usesBuiltInKey(), keyAfter == BuiltInKey());
    // Example: "remember only" leaves kOld held and not built in, so true; "keyring's own back to
    // built-in" leaves nothing, so false.
    QCOMPARE(change.remembered(), held != Held::Nothing && keyAfter != BuiltInKey());

    const std::optional<QString> item = k.keyring.read(k.folder());
    switch (held) {
    case Held::Nothing:
        QVERIFY(!item);
        break;
    case Held::Old:
        QCOMPARE(item, std::optional(kOld));
        break;
    case Held::New:
        QCOMPARE(item, std::optional(kNew));
        break;
    }

    qint64 rows = 0;
    // Every row must survive under the key expected afterwards.
    QCOMPARE(k.reopen(keyAfter, &rows), Connection::OpenResult::Ok);
    QCOMPARE(rows, qint64(2 * kRows));
    // Once the key changed, the old one must be refused.
    if (keyAfter != oldKey)
        QCOMPARE(k.reopen(oldKey), Connection::OpenResult::WrongPassword);
}

// A copy that cannot be written: the file keeps its key, the keyring its item.
void tst_KeyChange::failedCopyKeepsTheOldKeyAndTheKeyring() {
    KeyFixture k;
    k.open(Start::Keyring, false);
    KeyChange change(*k.db);
    KeyChangeResult result;
    {
        // Half the file's size is too small for a full copy; the limit holds only for this block,
        // so the checks below run without it.
        common::test::FileSizeLimit limit(QFileInfo(k.f.dbPath()).size() / 2);
        result = change.apply({false, QString(), kNew, kNew, false});
    }
    QCOMPARE(result.outcome, Outcome::RekeyFailed);
    QVERIFY(!result.rekeyed);
    // rekey returned RekeyFailed before updateKeyring or the reset of remembered_, so key, source
    // and keyring item all stay.
    QCOMPARE(k.keys->key(), kOld);
    QCOMPARE(k.keys->source(), KeySource::Keyring);
    QCOMPARE(k.keyring.read(k.folder()), std::optional(kOld));
    QVERIFY(k.db->isOpen());
    qint64 rows = 0;
    QCOMPARE(k.reopen(kOld, &rows), Connection::OpenResult::Ok);
    QCOMPARE(rows, qint64(2 * kRows));
}

// The new key holds; the keyring that would not take it does not keep the old one
// either, and the next start asks.
void tst_KeyChange::keyringThatRefusesLeavesNoOldPassword() {
    KeyFixture k;
    k.open(Start::Keyring, false);
    // remember() now fails with this reason, while forget() still succeeds.
    k.keyring.refuseRemember = QStringLiteral("locked € 東京");
    KeyChange change(*k.db);
    const KeyChangeResult result = change.apply({false, QString(), kNew, kNew, true});
    QCOMPARE(result.outcome, Outcome::KeyringFailed);
    QCOMPARE(result.reason, QStringLiteral("locked € 東京"));
    QVERIFY(result.rekeyed);
    // ChangeKey took kNew with source Keyring; the refused remember then made rekey adopt kNew as
    // Typed and forget the old item.
    QCOMPARE(k.keys->source(), KeySource::Typed);
    QVERIFY(!k.keyring.read(k.folder()));
    QVERIFY(!change.remembered());
    QCOMPARE(k.reopen(kNew), Connection::OpenResult::Ok);
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_KeyChange)
#include "tst_KeyChange.moc"
