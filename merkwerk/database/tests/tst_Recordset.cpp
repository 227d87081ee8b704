/*
 * Tests Recordset, the cursor that ProgramDatabase hands out per table or that is built directly
 * over a Connection with an optional condition and bound values. Rows are walked in German name
 * order. Rows added after the cursor is filled sit at its end until requery. findFirst searches by
 * key or field and sets noMatch, and edit, update and deleteCurrent change the current row. init
 * opens a fresh fixture and database for each test, and cleanup releases them in reverse order.
 * The last test checks that Statement accepts only one SQL statement.
 */
#include "TestDatabase.h"

#include "database/FieldAccess.h"
#include "database/Statement.h"

#include <QTest>

using namespace mw;
using namespace mw::test;

class tst_Recordset : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void walksInGermanNameOrder();
    void addedRowIsLastUntilReopened();
    void findFirstByKeyAndByField();
    void filteredCursorFindsOnlyItsRows();
    void editAndDelete();
    void emptyCursorIsAtEnd();
    void secondStatementIsRefused();

private:
    void addSite(const QString& name, int folder = 0);
    QStringList namesInOrder(Recordset& rs);

    std::unique_ptr<DatabaseFixture> f;
    std::unique_ptr<ProgramDatabase> db;
};

void tst_Recordset::init() {
    f = std::make_unique<DatabaseFixture>();
    db = f->open();
}

// db was opened from the fixture, so it is released first.
void tst_Recordset::cleanup() {
    db.reset();
    f.reset();
}

void tst_Recordset::addSite(const QString& name, int folder) {
    Recordset& rs = db->rsSites();
    rs.addNew();
    SetField(rs, "Name", name);
    SetField(rs, "Folder", folder);
    rs.update();
}

QStringList tst_Recordset::namesInOrder(Recordset& rs) {
    QStringList names;
    // Starts from the first row and leaves the cursor at eof.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << GetField(rs, "Name");
    return names;
}

void tst_Recordset::walksInGermanNameOrder() {
    for (const char* name :
         {"Zebra", "öl", "Äpfel", "Straße", "apfel", "Übel", "Bär", "ähnlich", "Ofen"})
        addSite(QString::fromUtf8(name));
    Recordset rs(db->connection(), "Sites");
    QCOMPARE(namesInOrder(rs).join(' '),
             QString::fromUtf8("ähnlich apfel Äpfel Bär Ofen öl Straße Übel Zebra"));
    QCOMPARE(CountRecords(rs), 9);
    QCOMPARE(GetField(rs, "Name"), QString::fromUtf8("ähnlich")); // left on the first row
}

void tst_Recordset::addedRowIsLastUntilReopened() {
    addSite("Beta");
    addSite("Delta");
    Recordset& rs = db->rsSites();
    rs.moveFirst();
    // Alpha is added after the cursor was positioned, so it shows up last, with key 3, until
    // requery sorts it to the front.
    addSite("Alpha");
    rs.moveLast();
    QCOMPARE(GetField(rs, "Name"), QStringLiteral("Alpha"));
    QCOMPARE(rs.key(), 3);

    rs.requery();
    QCOMPARE(namesInOrder(rs), (QStringList{"Alpha", "Beta", "Delta"}));

    // Also when the cursor was never walked before the row was added.
    rs.requery();
    addSite("Aaron");
    rs.moveLast();
    QCOMPARE(GetField(rs, "Name"), QStringLiteral("Aaron"));
}

void tst_Recordset::findFirstByKeyAndByField() {
    addSite("One");
    addSite("Two");
    addSite("Three");
    Recordset& rs = db->rsSites();
    rs.requery();
    QVERIFY(rs.findFirst("Index", 2));
    QCOMPARE(GetField(rs, "Name"), QStringLiteral("Two"));
    rs.moveNext(); // from a row found by key the walk goes on in name order
    QVERIFY(rs.eof());

    // The name search ignores case: "three" finds "Three".
    QVERIFY(rs.findFirst("Name", QStringLiteral("three")));
    QCOMPARE(rs.key(), 3);
    QVERIFY(!rs.findFirst("Index", 99));
    // A failed findFirst returns false and sets noMatch.
    QVERIFY(rs.noMatch());
    // The quote is matched as part of the value, so the OR clause selects nothing.
    QVERIFY(!rs.findFirst("Name", QStringLiteral("x' OR '1'='1")));
}

void tst_Recordset::filteredCursorFindsOnlyItsRows() {
    addSite("In", 7);
    addSite("Out", 8);
    // The condition's ? is bound to 7, so only the row In is in the cursor.
    Recordset rs(db->connection(), "Sites", "\"Folder\" = ?", {7});
    QCOMPARE(namesInOrder(rs), QStringList{"In"});
    // Index 2 is Out in folder 8, outside the condition, so the search inside this cursor misses
    // it.
    QVERIFY(!rs.findFirst("Index", 2));
    QVERIFY(rs.findFirst("Index", 1));
    // The cursor's own condition may hold any text; a search adds to it, never cuts it.
    Recordset words(db->connection(), "Sites", "\"Name\" <> ' ORDER BY '");
    QVERIFY(words.findFirst("Name", QStringLiteral("Out")));
    QCOMPARE(words.value("Folder").toInt(), 8);
}

void tst_Recordset::editAndDelete() {
    addSite("A");
    addSite("B");
    addSite("C");
    Recordset& rs = db->rsSites();
    rs.moveFirst();
    rs.edit();
    SetField(rs, "URL", "http://a.example/");
    rs.update();
    QCOMPARE(GetField(rs, "URL"), QStringLiteral("http://a.example/"));

    rs.moveNext();
    // B is deleted; the next move lands on C, and two rows remain.
    rs.deleteCurrent();
    rs.moveNext();
    QCOMPARE(GetField(rs, "Name"), QStringLiteral("C"));
    QCOMPARE(CountRecords(rs), 2);
}

void tst_Recordset::emptyCursorIsAtEnd() {
    Recordset& rs = db->rsEmails();
    QVERIFY(rs.isEmpty());
    QVERIFY(rs.eof());
    QCOMPARE(CountRecords(rs), 0);
    // An empty cursor reads an empty string, but edit throws, because there is no current row.
    QCOMPARE(GetField(rs, "Name"), QString());
    QVERIFY_THROWS_EXCEPTION(Error, rs.edit());
}

void tst_Recordset::secondStatementIsRefused() {
    sqlite3* handle = db->connection().handle();
    // Blanks, a closing semicolon and comments after the one statement are fine.
    for (const char* sql : {"SELECT 1", "SELECT 1;", "SELECT 1; ", "SELECT 1; -- done\n/* x */"}) {
        Statement ok(handle, QString::fromUtf8(sql));
        QVERIFY2(ok.step(), sql);
    }
    // A second statement, harmless or not, must not be dropped silently.
    addSite("Kept");
    for (const char* sql :
         {"SELECT 1; DELETE FROM Sites", "SELECT 1;SELECT 2", "SELECT 1; garbage"})
        QVERIFY_THROWS_EXCEPTION(Error, Statement(handle, QString::fromUtf8(sql)));
    // The DELETE after the first statement never ran, so the row Kept is still there.
    QCOMPARE(CountRecords(db->rsSites()), 1);
}

QTEST_GUILESS_MAIN(tst_Recordset)
#include "tst_Recordset.moc"
