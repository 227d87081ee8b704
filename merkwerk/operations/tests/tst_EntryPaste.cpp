/*
 * Checks EntryPaste, which copies or moves folders and entries of one part into a target folder.
 * Each test builds its tree through Tables, calls run with folder and entry indexes, a target and
 * a mode, and inspects the returned OperationResult. Copies are reported in created and moves in
 * moved, each as NodeItem with its new or kept index, name, parent and protection. Described turns
 * those lists into readable lines. Refusal codes are compared as the numbers run returns. Dumps
 * and forbidEdits check that nothing is written beyond what the result reports.
 */
#include "OperationsFixture.h"
#include "core/Error.h"
#include "database/tests/TestDatabase.h"
#include "operations/EntryPaste.h"

#include <QTest>

using namespace mw;
using namespace mw::test;

namespace {

// Each new or moved row as "folder Name in Parent", parents named by the rows
// before them in the list, 0 as "root", others as known.
QStringList Described(const std::vector<NodeItem>& items, QHash<qint64, QString> known = {}) {
    // The root folder's 0 is always named root. Unknown parents fall back to their number.
    known.insert(0, QStringLiteral("root"));
    QStringList out;
    for (const NodeItem& item : items) {
        out << QStringLiteral("%1 %2 in %3%4")
                   .arg(item.folder ? "folder" : "entry", item.name,
                        known.value(item.parent, QString::number(item.parent)),
                        item.isProtected ? " (protected)" : "");
        // Each folder's index is recorded as it is described, so later items inside it name it.
        // This works because the lists give a folder before its content.
        if (item.folder)
            known.insert(item.index, item.name);
    }
    return out;
}

// Prefix a copy gets when it is pasted into the folder that already holds its source. Copies into
// another folder keep their name, as the subfolder tests show.
const QString kPrefix = QStringLiteral("Kopie von ");

} // namespace

class tst_EntryPaste : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyIntoSameFolderIsDeepAndNamedAsCopy();
    void copyIntoOwnSubfolderTakesTheTreeAsItWas();
    void copiedNameIsCutToTheColumn_data();
    void copiedNameIsCutToTheColumn();
    void copyStopsAtParentCycle();
    void moveIntoItselfIsRefused_data();
    void moveIntoItselfIsRefused();
    void rowsAlreadyInTarget_data();
    void rowsAlreadyInTarget();
    void moveKeepsNumberAndPassword();
    void pastesFoldersThenEntriesByName_data();
    void pastesFoldersThenEntriesByName();
    void entriesAloneArePasted_data();
    void entriesAloneArePasted();
    void staleTargetChangesNothing_data();
    void staleTargetChangesNothing();
    void engineFaultLeavesEverything_data();
    void engineFaultLeavesEverything();

private:
    void addModes();
    OperationResult paste(int part, const QList<qint64>& folders, const QList<qint64>& entries,
                          qint64 target, int mode);

    std::unique_ptr<DatabaseFixture> f;
    std::unique_ptr<ProgramDatabase> db;
    std::unique_ptr<Tables> rows;
};

void tst_EntryPaste::init() {
    f = std::make_unique<DatabaseFixture>();
    db = f->open();
    rows = std::make_unique<Tables>(db->connection());
}

void tst_EntryPaste::cleanup() {
    rows.reset();
    db.reset();
    f.reset();
}

// Shared data rows that run a test once per mode.
void tst_EntryPaste::addModes() {
    QTest::addColumn<int>("mode");
    QTest::newRow("move") << int(EntryPaste::Move);
    QTest::newRow("copy") << int(EntryPaste::Copy);
}

OperationResult tst_EntryPaste::paste(int part, const QList<qint64>& folders,
                                      const QList<qint64>& entries, qint64 target, int mode) {
    // A new engine for each paste, so no state carries over between calls in one test.
    EntryPaste engine(db->connection(), part);
    return engine.run(folders, entries, target, mode);
}

void tst_EntryPaste::copyIntoSameFolderIsDeepAndNamedAsCopy() {
    const qint64 source = rows->folder(1, 0, "F", "fp");
    rows->site(source, "s1", "sp");
    rows->site(rows->folder(1, source, "G"), "g1");
    // Each copied row must be inserted with its final name and parent at once, since any update
    // now aborts.
    rows->forbidEdits();

    const OperationResult result = paste(1, {source}, {}, 0, EntryPaste::Copy);

    // The nested G keeps its name because only the pasted top folder lands beside its source. The
    // order is the folder tree first, depth first, then the top folder's own entries.
    QCOMPARE(Described(result.created),
             (QStringList{"folder Kopie von F in root (protected)", "folder G in Kopie von F",
                          "entry g1 in G", "entry s1 in Kopie von F (protected)"}));
    const qint64 copy = result.created[0].index;
    const qint64 sub = result.created[1].index;
    const qint64 site = result.created[3].index;
    QCOMPARE(rows->content(1, 0), (QStringList{"F/", "Kopie von F/"}));
    QCOMPARE(rows->content(1, source), (QStringList{"G/", "s1"}));
    QCOMPARE(rows->content(1, copy), (QStringList{"G/", "s1"}));
    QCOMPARE(rows->content(1, sub), QStringList{"g1"});
    QCOMPARE(rows->count("Sites"), 4);
    QCOMPARE(rows->field("Site_Folders", copy, "Password").toString(), QStringLiteral("fp"));
    QVERIFY(rows->field("Site_Folders", copy, "Comment").isNull());
    QCOMPARE(rows->field("Sites", site, "Password").toString(), QStringLiteral("sp"));
    QCOMPARE(rows->field("Sites", site, "URL").toString(), QStringLiteral("https://s1.test/"));
    // Columns the fixture never sets stay NULL in the copy.
    for (const char* column : {"Owner", "Browser", "Comment"})
        QVERIFY2(rows->field("Sites", site, column).isNull(), column);
    // Protection follows the password: G has none, while the top folder and s1 do.
    QVERIFY(!result.created[1].isProtected);
}

void tst_EntryPaste::copyIntoOwnSubfolderTakesTheTreeAsItWas() {
    const qint64 source = rows->folder(1, 0, "F");
    rows->site(source, "f");
    const qint64 sub = rows->folder(1, source, "G");
    rows->site(sub, "g");

    const OperationResult result = paste(1, {source}, {}, sub, EntryPaste::Copy);

    // The tree is read before any writes, so the new F inside G is not copied again. The copy of G
    // holds only g, and four folders result.
    QCOMPARE(Described(result.created, {{sub, "G"}}),
             (QStringList{"folder F in G", "folder G in F", "entry g in G", "entry f in F"}));
    QCOMPARE(rows->content(1, sub), (QStringList{"F/", "g"}));
    QCOMPARE(rows->content(1, result.created[0].index), (QStringList{"G/", "f"}));
    QCOMPARE(rows->content(1, result.created[1].index), QStringList{"g"});
    QCOMPARE(rows->count("Site_Folders"), 4);
}

void tst_EntryPaste::copiedNameIsCutToTheColumn_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The prefix is 10 characters, so a 95-character name becomes the prefix plus 90 x: 100
    // characters in all.
    const QString long95(95, 'x');
    const QString cut = kPrefix + QString(90, 'x');
    QTest::newRow("short site") << 1 << false << "Bank" << kPrefix + "Bank";
    QTest::newRow("95 site") << 1 << false << long95 << cut;
    QTest::newRow("95 site folder") << 1 << true << long95 << cut;
    QTest::newRow("95 contact") << 2 << false << long95 << cut;
    QTest::newRow("95 e-mail folder") << 2 << true << long95 << cut;
    // An emoji is one character: it fits as the hundredth; a letter with its combining
    // mark is not split.
    QTest::newRow("emoji as the last character")
        << 1 << false << QString(89, 'x') + QString::fromUtf8("😀y")
        << kPrefix + QString(89, 'x') + QString::fromUtf8("😀");
    QTest::newRow("combining mark at the cut")
        << 2 << false << QString(89, 'x') + QStringLiteral("u\u0308") << kPrefix + QString(89, 'x');
}

void tst_EntryPaste::copiedNameIsCutToTheColumn() {
    QFETCH(int, part);
    QFETCH(bool, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const qint64 home = rows->folder(part, 0, "Home");
    const qint64 source = folder ? rows->folder(part, home, name) : rows->entry(part, home, name);
    rows->forbidEdits();

    const OperationResult result = folder ? paste(part, {source}, {}, home, EntryPaste::Copy)
                                          : paste(part, {}, {source}, home, EntryPaste::Copy);

    QCOMPARE(result.created.size(), size_t(1));
    QCOMPARE(result.created[0].name, expected);
    const QString table = folder ? Tables::folderTable(part) : Tables::entryTable(part);
    QCOMPARE(rows->field(table, result.created[0].index, "Name").toString(), expected);
    // The source row keeps its full name.
    QCOMPARE(rows->field(table, source, "Name").toString(), name);
}

// X and Y name each other as Parent: only a damaged file holds that.
void tst_EntryPaste::copyStopsAtParentCycle() {
    const qint64 x = rows->folder(1, 0, "X");
    const qint64 y = rows->folder(1, x, "Y");
    rows->setParent(1, x, y);
    rows->site(x, "x1");
    rows->site(y, "y1");

    const OperationResult result = paste(1, {x}, {}, 0, EntryPaste::Copy);

    // Y is copied once under the new X, and X is not copied again under Y, so the copy ends.
    QCOMPARE(Described(result.created),
             (QStringList{"folder X in root", "folder Y in X", "entry y1 in Y", "entry x1 in X"}));
    QCOMPARE(rows->content(1, result.created[1].index), QStringList{"y1"});
}

void tst_EntryPaste::moveIntoItselfIsRefused_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("itself") << "F";
    QTest::newRow("its subfolder") << "G";
    QTest::newRow("deeper below") << "H";
}

void tst_EntryPaste::moveIntoItselfIsRefused() {
    QFETCH(QString, target);
    const qint64 source = rows->folder(1, 0, "F");
    const qint64 g = rows->folder(1, source, "G");
    const qint64 h = rows->folder(1, g, "H");
    const qint64 other = rows->folder(1, 0, "Other");
    const QHash<QString, qint64> folders{{"F", source}, {"G", g}, {"H", h}};

    const OperationResult result =
        paste(1, {source, other}, {}, folders.value(target), EntryPaste::Move);

    // A move into the folder itself or anywhere below it gives code 9 once for F, while Other in
    // the same call is still moved.
    QCOMPARE(result.refusals, std::vector<int>{9});
    QCOMPARE(Described(result.moved, {{folders.value(target), target}}),
             QStringList{"folder Other in " + target});
    // F's tree keeps its parents exactly as before.
    QCOMPARE(rows->field("Site_Folders", source, "Parent").toLongLong(), 0);
    QCOMPARE(rows->field("Site_Folders", g, "Parent").toLongLong(), source);
    QCOMPARE(rows->field("Site_Folders", h, "Parent").toLongLong(), g);
}

void tst_EntryPaste::rowsAlreadyInTarget_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("refusal");
    QTest::newRow("sites") << 1 << 11;
    QTest::newRow("e-mail") << 2 << 12;
}

// An entry already there is refused; a folder already there is left silently.
void tst_EntryPaste::rowsAlreadyInTarget() {
    QFETCH(int, part);
    QFETCH(int, refusal);
    const qint64 target = rows->folder(part, 0, "T");
    const qint64 folder = rows->folder(part, target, "Sub");
    const qint64 entry = rows->entry(part, target, "e");
    const QStringList before = rows->dump();

    const OperationResult result = paste(part, {folder}, {entry}, target, EntryPaste::Move);

    // Only the entry yields a code: 11 for sites and 12 for e-mail. The folder already in the
    // target adds none.
    QCOMPARE(result.refusals, std::vector<int>{refusal});
    QVERIFY(!result.changedAnything());
    // Nothing is written, not even a no-op update to the same parent.
    QCOMPARE(rows->dump(), before);
}

void tst_EntryPaste::moveKeepsNumberAndPassword() {
    const qint64 target = rows->folder(1, 0, "T");
    const qint64 folder = rows->folder(1, 0, "P", "fp");
    const qint64 inside = rows->site(folder, "p1", "ip");
    const qint64 site = rows->site(0, "s", "sp");
    const QString url = rows->field("Sites", site, "URL").toString();

    int steps = 0;
    EntryPaste engine(db->connection(), 1);
    engine.setStepHook([&](int n) { steps = n; });
    const OperationResult result = engine.run({folder}, {site}, target, EntryPaste::Move);

    QCOMPARE(Described(result.moved, {{target, "T"}}),
             (QStringList{"folder P in T (protected)", "entry s in T (protected)"}));
    // A move keeps each row's Index rather than writing a new row.
    QCOMPARE(result.moved[0].index, folder);
    QCOMPARE(result.moved[1].index, site);
    // One step per moved row, P and s, since p1 travels with P without being touched.
    QCOMPARE(steps, 2);
    QCOMPARE(rows->content(1, target), (QStringList{"P/", "s"}));
    QCOMPARE(rows->field("Site_Folders", folder, "Password").toString(), QStringLiteral("fp"));
    QCOMPARE(rows->field("Sites", site, "Password").toString(), QStringLiteral("sp"));
    QCOMPARE(rows->field("Sites", site, "URL").toString(), url);
    // The content of a moved folder keeps pointing at that same folder.
    QCOMPARE(rows->field("Sites", inside, "Folder").toLongLong(), folder);
    QCOMPARE(rows->count("Sites"), 2);
}

void tst_EntryPaste::pastesFoldersThenEntriesByName_data() {
    addModes();
}

void tst_EntryPaste::pastesFoldersThenEntriesByName() {
    QFETCH(int, mode);
    const qint64 target = rows->folder(1, 0, "T");
    const qint64 zeta = rows->folder(1, 0, "Zeta");
    const qint64 alpha = rows->folder(1, 0, QString::fromUtf8("Äpfel"));
    const qint64 b = rows->site(0, "b");
    const qint64 a = rows->site(0, "a");

    // Unknown indexes 9999 and 9998 are skipped; they give no refusal code.
    const OperationResult result = paste(1, {zeta, 9999, alpha}, {b, 9998, a}, target, mode);

    // Folders come before entries, each sorted by name, whatever order they were passed in. Äpfel
    // sorts before Zeta.
    QCOMPARE(Described(mode == EntryPaste::Move ? result.moved : result.created, {{target, "T"}}),
             (QStringList{QString::fromUtf8("folder Äpfel in T"), "folder Zeta in T",
                          "entry a in T", "entry b in T"}));
    QVERIFY(result.refusals.empty());
}

void tst_EntryPaste::entriesAloneArePasted_data() {
    addModes();
}

void tst_EntryPaste::entriesAloneArePasted() {
    QFETCH(int, mode);
    const qint64 target = rows->folder(2, 0, "T");
    const qint64 contact = rows->contact(0, "c");

    paste(2, {}, {contact}, target, mode);

    QCOMPARE(rows->content(2, target), QStringList{"c"});
    // A copy into another folder keeps the name c without the prefix, and leaves the original in
    // the root.
    QCOMPARE(rows->content(2, 0),
             mode == EntryPaste::Move ? QStringList{"T/"} : (QStringList{"T/", "c"}));
}

void tst_EntryPaste::staleTargetChangesNothing_data() {
    addModes();
}

void tst_EntryPaste::staleTargetChangesNothing() {
    QFETCH(int, mode);
    const qint64 folder = rows->folder(1, 0, "F");
    const qint64 site = rows->site(folder, "s");
    const QStringList before = rows->dump();

    // Target 9999 does not exist, so the paste does nothing and is not reported as a refusal.
    const OperationResult result = paste(1, {folder}, {site}, 9999, mode);

    QVERIFY(!result.changedAnything());
    QVERIFY(result.refusals.empty());
    QCOMPARE(rows->dump(), before);
}

void tst_EntryPaste::engineFaultLeavesEverything_data() {
    addModes();
}

void tst_EntryPaste::engineFaultLeavesEverything() {
    QFETCH(int, mode);
    const qint64 target = rows->folder(1, 0, "T");
    const qint64 folder = rows->folder(1, 0, "F");
    for (const char* name : {"a", "b", "c"})
        rows->site(folder, name);
    const QList<qint64> sites{rows->site(0, "s1"), rows->site(0, "s2"), rows->site(0, "s3")};
    const QStringList before = rows->dump();

    EntryPaste engine(db->connection(), 1);
    // The throw comes after two rows have been written in either mode.
    engine.setStepHook([](int n) {
        if (n == 3)
            throw Error(13, "disk full");
    });
    QVERIFY_THROWS_EXCEPTION(Error, engine.run({folder}, sites, target, mode));
    // The dump includes the autoincrement counters, so an equal dump shows that even the copied
    // inserts were rolled back.
    QCOMPARE(rows->dump(), before);
}

QTEST_GUILESS_MAIN(tst_EntryPaste)
#include "tst_EntryPaste.moc"
