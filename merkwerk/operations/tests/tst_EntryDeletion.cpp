/*
 * Checks EntryDeletion: which folders and entries it asks the password gate about and in what
 * order, what it removes, and what it reports. Each test builds a tree through Tables.
 * forbidOrphans makes any folder deleted before its content abort, so passing tests prove a
 * bottom-up order. GateLog stands in for the gate. It records every question and refuses chosen
 * names. The tests show that questions are asked as nodes are added, before execute. Then execute
 * deletes what was granted and returns OperationResult, whose removed holds only the topmost
 * removed nodes.
 */
#include "OperationsFixture.h"
#include "core/Error.h"
#include "database/tests/TestDatabase.h"
#include "operations/EntryDeletion.h"

#include <QTest>

using namespace mw;
using namespace mw::test;

namespace {

// Records each question as "style:name" and refuses the names in refused.
struct GateLog {
    QStringList calls;
    QStringList refused;

    // The lambda captures this, so the GateLog must outlive any EntryDeletion holding the gate;
    // here it is a member of the test object. Style 3 is what the tests see for folders and 4 for
    // entries.
    PasswordGate gate() {
        return [this](const QString&, const QString& name, int style) {
            calls << QStringLiteral("%1:%2").arg(style).arg(name);
            return !refused.contains(name);
        };
    }
};

} // namespace

class tst_EntryDeletion : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusedSiteKeepsItsFoldersUpToTheNamedOne();
    void refusedFolderKeepsEverythingInside();
    void asksDepthFirstByName();
    void namedRowsAreTakenByName();
    void rowNamedTwiceIsAskedOnce_data();
    void rowNamedTwiceIsAskedOnce();
    void emailFolderGoesWholeWithItsContacts();
    void parentCycleEnds_data();
    void parentCycleEnds();
    void nothingGrantedChangesNothing();
    void engineFaultLeavesEverything();

private:
    std::unique_ptr<DatabaseFixture> f;
    std::unique_ptr<ProgramDatabase> db;
    std::unique_ptr<Tables> rows;
    GateLog log;
};

// Each test gets a fresh database, fresh triggers and an empty log, so no calls or refusals leak
// between tests.
void tst_EntryDeletion::init() {
    f = std::make_unique<DatabaseFixture>();
    db = f->open();
    rows = std::make_unique<Tables>(db->connection());
    rows->forbidOrphans();
    log = {};
}

void tst_EntryDeletion::cleanup() {
    // Reset in reverse order of creation: Tables borrows the connection, which belongs to the
    // database from the fixture.
    rows.reset();
    db.reset();
    f.reset();
}

void tst_EntryDeletion::refusedSiteKeepsItsFoldersUpToTheNamedOne() {
    const qint64 outside = rows->folder(1, 0, "Outside");
    rows->site(outside, "o1");
    const qint64 top = rows->folder(1, 0, "Top");
    const qint64 t1 = rows->site(top, "t1");
    const qint64 a = rows->folder(1, top, "A");
    const qint64 a1 = rows->site(a, "a1");
    const qint64 b = rows->folder(1, a, "B");
    rows->site(b, "secret", "pw");
    const qint64 b1 = rows->site(b, "b1");
    const qint64 c = rows->folder(1, top, "C");
    rows->site(c, "c1");
    rows->site(rows->folder(1, c, "D"), "d1");
    // Refusing secret keeps B, and with it A and Top, which would otherwise lose content. C and D
    // hold nothing refused and go whole.
    log.refused = {"secret"};

    EntryDeletion deletion(db->connection(), 1, log.gate());
    deletion.addFolder(top);
    int steps = 0;
    deletion.setStepHook([&](int n) { steps = n; });
    const OperationResult result = deletion.execute();

    QCOMPARE(rows->content(1, 0), (QStringList{"Outside/", "Top/"}));
    QCOMPARE(rows->content(1, top), QStringList{"A/"});
    QCOMPARE(rows->content(1, a), QStringList{"B/"});
    QCOMPARE(rows->content(1, b), QStringList{"secret"});
    QCOMPARE(rows->content(1, outside), QStringList{"o1"});
    QCOMPARE(rows->count("Sites"), 2);
    QCOMPARE(rows->count("Site_Folders"), 4);
    // C is reported alone, without D or its sites, because removed lists only topmost nodes.
    QCOMPARE(Nodes(result.removed),
             Nodes({FolderNode(c), EntryNode(t1), EntryNode(a1), EntryNode(b1)}));
    // The hook receives a running count of deleted rows: sites t1, a1, b1, c1, d1, then folders D
    // and C make 7.
    QCOMPARE(steps, 7);
    // A gate refusal is not a refusal code; refusals stays empty.
    QVERIFY(result.refusals.empty());
}

void tst_EntryDeletion::refusedFolderKeepsEverythingInside() {
    const qint64 top = rows->folder(1, 0, "Top");
    rows->site(top, "t1");
    const qint64 locked = rows->folder(1, top, "Locked", "pw");
    rows->site(locked, "l1", "pw");
    const qint64 deep = rows->folder(1, locked, "Deep");
    rows->site(deep, "d1");
    const qint64 open = rows->folder(1, top, "Open");
    rows->site(open, "o1");
    log.refused = {"Locked"};

    EntryDeletion deletion(db->connection(), 1, log.gate());
    deletion.addFolder(top);
    deletion.execute();

    // Refusing Locked stops the walk there: l1, Deep and d1 are never asked about, though Deep and
    // d1 have no password.
    QCOMPARE(log.calls, (QStringList{"3:Top", "4:t1", "3:Locked", "3:Open", "4:o1"}));
    QCOMPARE(rows->content(1, top), QStringList{"Locked/"});
    QCOMPARE(rows->content(1, locked), (QStringList{"Deep/", "l1"}));
    QCOMPARE(rows->content(1, deep), QStringList{"d1"});
}

void tst_EntryDeletion::asksDepthFirstByName() {
    const qint64 top = rows->folder(1, 0, "Top");
    rows->site(top, "b");
    rows->site(top, QString::fromUtf8("Ärger"), "pw");
    rows->site(top, "a");
    rows->site(rows->folder(1, top, "Zeta"), "x");
    const qint64 alpha = rows->folder(1, top, "alpha", "pw");
    rows->site(alpha, "y");
    rows->site(rows->folder(1, alpha, "Mitte"), "m");

    EntryDeletion deletion(db->connection(), 1, log.gate());
    deletion.addFolder(top);

    // Shows the order: the folder, then its entries by name, then each subfolder depth first.
    // Ärger sorts between a and b and alpha before Zeta, so the collation is not plain byte order.
    QCOMPARE(log.calls, (QStringList{"3:Top", "4:a", QString::fromUtf8("4:Ärger"), "4:b", "3:alpha",
                                     "4:y", "3:Mitte", "4:m", "3:Zeta", "4:x"}));
    // Asking happens in addFolder, before any execute.
    QCOMPARE(rows->count("Sites"), 6); // asking writes nothing
}

void tst_EntryDeletion::namedRowsAreTakenByName() {
    const qint64 zeta = rows->folder(1, 0, "Zeta");
    const qint64 alpha = rows->folder(1, 0, "alpha");
    const qint64 b = rows->site(0, "b");
    const qint64 a = rows->site(0, "A");

    EntryDeletion deletion(db->connection(), 1, log.gate());
    // Unknown indexes 9999 and 9998 are skipped without a question, and each list is asked about
    // by name, not in the order given.
    deletion.addFolders({zeta, 9999, alpha});
    deletion.addEntries({b, 9998, a});

    QCOMPARE(log.calls, (QStringList{"3:alpha", "3:Zeta", "4:A", "4:b"}));
}

void tst_EntryDeletion::rowNamedTwiceIsAskedOnce_data() {
    QTest::addColumn<QStringList>("named");
    QTest::newRow("folder, then site inside") << QStringList{"Top", "s"};
    QTest::newRow("site, then its folder") << QStringList{"s", "Top"};
    QTest::newRow("folder, then subfolder") << QStringList{"Top", "Sub"};
    QTest::newRow("subfolder, then folder") << QStringList{"Sub", "Top"};
    QTest::newRow("folder twice") << QStringList{"Top", "Top"};
}

void tst_EntryDeletion::rowNamedTwiceIsAskedOnce() {
    QFETCH(QStringList, named);
    const qint64 top = rows->folder(1, 0, "Top", "pw");
    const qint64 s = rows->site(top, "s", "pw");
    const qint64 sub = rows->folder(1, top, "Sub", "pw");
    rows->site(sub, "u", "pw");
    const QHash<QString, NodeRef> nodes{
        {"Top", FolderNode(top)}, {"s", EntryNode(s)}, {"Sub", FolderNode(sub)}};

    EntryDeletion deletion(db->connection(), 1, log.gate());
    for (const QString& name : named) {
        const NodeRef node = nodes.value(name);
        // Adds in the order of the data row, so each combination of overlapping nodes is tried.
        node.folder ? deletion.addFolder(node.index) : deletion.addEntry(node.index);
    }
    const OperationResult result = deletion.execute();

    QStringList asked = log.calls;
    asked.sort();
    // Sorted because the asking order depends on which node was added first; each node is still
    // asked exactly once.
    QCOMPARE(asked, (QStringList{"3:Sub", "3:Top", "4:s", "4:u"}));
    // s and Sub lie inside Top, so only Top is reported, whichever was added first.
    QCOMPARE(Nodes(result.removed), Nodes({FolderNode(top)}));
    QCOMPARE(rows->count("Sites") + rows->count("Site_Folders"), 0);
}

void tst_EntryDeletion::emailFolderGoesWholeWithItsContacts() {
    const qint64 keep = rows->folder(2, 0, "Keep");
    rows->contact(keep, "k");
    const qint64 team = rows->folder(2, 0, "Team");
    rows->contact(team, "t1");
    const qint64 sub = rows->folder(2, team, "Sub");
    rows->contact(sub, "s1");
    rows->contact(rows->folder(2, sub, "Deeper"), "d1");
    const qint64 loose = rows->contact(keep, "loose");

    EntryDeletion deletion(db->connection(), 2, log.gate());
    deletion.addEntry(loose);
    deletion.addFolder(team);
    QVERIFY(!deletion.isEmpty());
    const OperationResult result = deletion.execute();

    // In the e-mail part the gate is never called, so every named folder goes whole with its
    // subfolders and contacts.
    QVERIFY(log.calls.isEmpty());
    QCOMPARE(rows->content(2, 0), QStringList{"Keep/"});
    QCOMPARE(rows->content(2, keep), QStringList{"k"});
    QCOMPARE(rows->count("Emails"), 1);
    QCOMPARE(rows->count("Email_Folders"), 1);
    QCOMPARE(Nodes(result.removed), Nodes({FolderNode(team), EntryNode(loose)}));
}

void tst_EntryDeletion::parentCycleEnds_data() {
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("all granted") << QStringList{} << QStringList{};
    QTest::newRow("site refused") << QStringList{"y2"} << QStringList{"X/", "Y/", "y2"};
}

// X and Y name each other as Parent: only a damaged file holds that.
void tst_EntryDeletion::parentCycleEnds() {
    QFETCH(QStringList, refused);
    QFETCH(QStringList, left);
    // The trigger would block this deletion because neither folder of the cycle can be deleted
    // while the other still names it as Parent.
    db->connection().execute("DROP TRIGGER temp.no_orphans_1"); // one of a cycle goes first
    const qint64 x = rows->folder(1, 0, "X");
    const qint64 y = rows->folder(1, x, "Y");
    // X now has Y as its parent while Y has X, so neither is reachable from the root.
    rows->setParent(1, x, y);
    const qint64 x1 = rows->site(x, "x1");
    const qint64 y1 = rows->site(y, "y1");
    rows->site(y, "y2", "pw");
    log.refused = refused;

    EntryDeletion deletion(db->connection(), 1, log.gate());
    deletion.addFolder(x);
    deletion.addFolder(y);
    const OperationResult result = deletion.execute();

    // Y is asked about once, though it is both named and found inside X.
    QCOMPARE(log.calls, (QStringList{"3:X", "4:x1", "3:Y", "4:y1", "4:y2"}));
    QStringList remaining = rows->content(1, x) + rows->content(1, y);
    remaining.sort();
    QCOMPARE(remaining, left);
    // When y2 is refused, Y stays for it and X stays because Y names it as Parent, so the sorted
    // remainder is {"X/", "Y/", "y2"}.
    if (refused.isEmpty())
        QCOMPARE(Nodes(result.removed), Nodes({FolderNode(x)}));
    else
        QCOMPARE(Nodes(result.removed), Nodes({EntryNode(x1), EntryNode(y1)}));
}

void tst_EntryDeletion::nothingGrantedChangesNothing() {
    const qint64 top = rows->folder(1, 0, "Top", "pw");
    rows->site(top, "t1");
    const qint64 s = rows->site(0, "s", "pw");
    log.refused = {"Top", "s"};
    const QStringList before = rows->dump();

    EntryDeletion deletion(db->connection(), 1, log.gate());
    deletion.addFolder(9999);
    deletion.addEntry(9998);
    // Indexes that do not exist add nothing.
    QVERIFY(deletion.isEmpty());
    deletion.addFolder(top);
    deletion.addEntry(s);
    // Refused nodes add nothing either, so the deletion stays empty.
    QVERIFY(deletion.isEmpty());
    QVERIFY(!deletion.execute().changedAnything());
    // The dump also covers the autoincrement counters, so not even a deleted and reinserted row
    // would pass.
    QCOMPARE(rows->dump(), before);

    EntryDeletion once(db->connection(), 1,
                       [](const QString&, const QString&, int) { return true; });
    once.addEntry(s);
    QCOMPARE(once.execute().removed.size(), size_t(1));
    // A second execute on the same object removes nothing more.
    QVERIFY(!once.execute().changedAnything());
}

void tst_EntryDeletion::engineFaultLeavesEverything() {
    const qint64 top = rows->folder(1, 0, "Top");
    for (const char* name : {"a", "b", "c"})
        rows->site(top, name);
    const qint64 sub = rows->folder(1, top, "Sub");
    for (const char* name : {"d", "e"})
        rows->site(sub, name);
    const QStringList before = rows->dump();

    EntryDeletion deletion(db->connection(), 1, log.gate());
    deletion.addFolder(top);
    // The throw comes after three rows have been deleted inside the operation.
    deletion.setStepHook([](int n) {
        if (n == 4)
            throw Error(13, "disk full");
    });
    QVERIFY_THROWS_EXCEPTION(Error, deletion.execute());
    // An equal dump shows the three deletions were rolled back when the error left execute.
    QCOMPARE(rows->dump(), before);
}

QTEST_GUILESS_MAIN(tst_EntryDeletion)
#include "tst_EntryDeletion.moc"
