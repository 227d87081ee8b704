/*
 * Tests that entries exported to a database file, read from bookmarks, vCards or shortcut files,
 * or taken from damaged and crafted files come into the open database as the expected folder tree,
 * or not at all. Each test gets a fresh ExchangeFixture from init, builds a source file either
 * through EntryExport or directly with MakeFile and raw SQL, then calls an EntryImport method and
 * compares the whole tree through Describe. The OperationResult and the skipped count are members
 * shared by the import helper and the checks, so init clears them and tests that import twice
 * clear result by hand. ParentsFirst checks the order of the created list, and row dumps or file
 * listings taken before an import prove that a refused or failed import changes nothing.
 */
#include "ExchangeFixture.h"
#include "core/Error.h"
#include "database/DatabaseKeys.h"
#include "database/TableCatalog.h"
#include "exchange/logic/EntryImport.h"
#include "exchange/logic/ExportDatabaseReader.h"

#include <QTest>
#include <sys/stat.h>

using namespace mw;
using namespace mw::test;

namespace {

// Every file built here is keyed with this password, so it is also the default password of the
// import helper.
const QString kFilePassword = QStringLiteral("datei-pw");
// A site name full of quotes, a semicolon and SQL keywords; the sites row of
// exportedTreeComesBackWhole expects it back character for character after export and import.
const QString kHostile = QStringLiteral("S1 \"'); DROP TABLE Sites; --");

// Marks NULL apart from an empty text, so a column that the import leaves NULL cannot pass for one
// it fills with "".
QString Value(const Statement& s, int column) {
    return s.isNull(column) ? QStringLiteral("<null>") : s.text(column);
}

// Every row of a part with its path of folder names, sorted: "F path|columns" for
// folders, "E path|columns" for entries. Browser and Program come last.
QStringList Describe(Connection& db, int part) {
    // Folder index mapped to its parent index and name, read once so the path lambda can walk up
    // without further queries.
    QHash<qint64, QPair<qint64, QString>> folders;
    {
        Statement s(db.handle(), QStringLiteral("SELECT \"Index\", Parent, Name FROM ") +
                                     Tables::folderTable(part));
        while (s.step())
            folders.insert(s.int64(0), {s.int64(1), s.text(2)});
    }
    // Builds "A/B/name" by prefixing parent names until it reaches 0; the 100-step cap ends the
    // walk on a cycle of folders. An index missing from the map yields the pair (0, ""), so the
    // result becomes "/name" and the walk stops.
    const auto path = [&](qint64 folder, const QString& name) {
        QString p = name;
        for (int depth = 0; folder != 0 && depth < 100; ++depth) {
            p = folders.value(folder).second + QLatin1Char('/') + p;
            folder = folders.value(folder).first;
        }
        return p;
    };
    // Only part 1 folders carry a password column, so folder lines differ in width between the
    // parts.
    const QString folderColumns =
        part == 1 ? QStringLiteral("Password, Comment") : QStringLiteral("Comment");
    const QString entryColumns =
        part == 1 ? QStringLiteral("URL, Owner, Password, Comment, Browser")
                  : QStringLiteral("Company, Email, Address, Birthday, Homepage, Telephone, Fax, "
                                   "Comment, Program");
    QStringList lines;
    // Folders come from the same query shape with Parent in column 0; entries use Folder there, so
    // both go through path with the same call.
    for (const bool folder : {true, false}) {
        // Column 0 feeds the path and column 1 is the name; columns from 2 on are the values
        // joined with '|', e.g. "F Eltern|p1|c1".
        Statement s(db.handle(),
                    QStringLiteral("SELECT %1, Name, %2 FROM %3")
                        .arg(folder ? QStringLiteral("Parent") : QStringLiteral("Folder"),
                             folder ? folderColumns : entryColumns,
                             folder ? Tables::folderTable(part) : Tables::entryTable(part)));
        while (s.step()) {
            QStringList values{(folder ? QStringLiteral("F ") : QStringLiteral("E ")) +
                               path(s.int64(0), s.text(1))};
            for (int c = 2; c < s.columnCount(); ++c)
                values << Value(s, c);
            lines << values.join(QLatin1Char('|'));
        }
    }
    // Sorting makes the comparison independent of the row order the import writes in.
    lines.sort();
    return lines;
}

// Whether every created row's parent is the target or a folder created before it.
bool ParentsFirst(const std::vector<NodeItem>& created, qint64 target) {
    QSet<qint64> known{target};
    for (const NodeItem& item : created) {
        // An entry never makes its own index known, so only created folders can serve as parents
        // of later rows.
        if (!known.contains(item.parent))
            return false;
        if (item.folder)
            known.insert(item.index);
    }
    return true;
}

// A database file holding the given tables, filled by the statements.
void MakeFile(const QString& path, const QString& password, const QList<TableDefinition>& tables,
              const QStringList& statements = {}) {
    // QCOMPARE inside this void helper returns only from the helper on failure; the calling test
    // goes on with a file that may not exist.
    Connection file;
    QCOMPARE(file.open(path, password, true), Connection::OpenResult::Ok);
    for (const TableDefinition& table : tables)
        TableCatalog::CreateTable(file, table);
    for (const QString& sql : statements)
        file.execute(sql);
}

// The schema is built once on first use; the returned reference points into that static object and
// stays valid for the whole run.
const TableDefinition& Table(TableNo number) {
    static const Schema schema = BuildSchema();
    return schema[number];
}

// Part 1 is sites with their folders, every other part is e-mail contacts with theirs.
QList<TableDefinition> SchemaTables(int part) {
    return part == 1 ? QList<TableDefinition>{Table(tblSites), Table(tblSiteFolders)}
                     : QList<TableDefinition>{Table(tblEmails), Table(tblEmailFolders)};
}

} // namespace

class tst_EntryImport : public QObject {
    Q_OBJECT

private slots:
    // A new fixture per test function and cleared result and skipped keep created rows and skip
    // counts from leaking between rows of data-driven tests.
    void init() {
        f = std::make_unique<ExchangeFixture>();
        result = {};
        skipped = 0;
    }
    void cleanup() { f.reset(); }

    void exportedTreeComesBackWhole_data();
    void exportedTreeComesBackWhole();
    void importTwiceGivesTwoCopies();
    void structureCheck_data();
    void structureCheck();
    void longTextsAreCutAndForeignNumbersLeftBehind();
    void damagedLinksEnd();
    void failureInTheMiddleLeavesNothing();
    void plainFileIsImported();
    void builtInKeyExportImportsUnderAnOwnKey();
    void unusableFiles_data();
    void unusableFiles();
    void craftedFilesEndInTheChild_data();
    void craftedFilesEndInTheChild();
    void deepChainIsKeptTo200Levels();
    void optionLikeAddressesAreLeftOut();

    void shortcutReader_data();
    void shortcutReader();
    void shortcutNameAndFolder_data();
    void shortcutNameAndFolder();

private:
    // result and skipped are written through references, so two calls in one test add to the same
    // members unless result is cleared in between.
    EntryImport::Outcome import(const QString& path, int part, qint64 folder = 0,
                                const QString& password = kFilePassword) {
        return EntryImport(f->db()).importDatabase(path, part, folder, password, result, skipped);
    }

    std::unique_ptr<ExchangeFixture> f;
    OperationResult result;
    int skipped = 0;
};

void tst_EntryImport::exportedTreeComesBackWhole_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("created");
    // Browser 7 written into the source comes back as <null>, and the exported folder password p1
    // stays with Eltern. Created order puts each folder before its contents and sub-folders before
    // the folder's own entries: Eltern/, Kind/, Enkel, then the hostile site, then the chosen top
    // entry Oben.
    QTest::newRow("sites") << 1
                           << QStringList{"E Eltern/Kind/Enkel|https://enkel.test/|<null>|<null>|"
                                          "<null>|<null>",
                                          "E Eltern/" + kHostile +
                                              "|https://s1.test/|o|sp|sc|<null>",
                                          "E Oben|https://oben.test/|<null>|<null>|<null>|<null>",
                                          "F Eltern/Kind|<null>|ck", "F Eltern|p1|c1"}
                           << QStringList{"Eltern/", "Kind/", "Enkel", kHostile, "Oben"};
    // Program 3 on Anna comes back as 0, and Carla's columns that were never set stay <null>.
    QTest::newRow("e-mail") << 2
                            << QStringList{"E Carla|<null>|carla@x.test|<null>|<null>|<null>|"
                                           "<null>|<null>|<null>|0",
                                           "E Firma/Abteilung/Anna|Co|anna@x.test|Weg 1|"
                                           "01.02.1990|https://anna.test/|123|456|ca|0",
                                           "F Firma/Abteilung|<null>", "F Firma|fc"}
                            << QStringList{"Firma/", "Abteilung/", "Anna", "Carla"};
}

void tst_EntryImport::exportedTreeComesBackWhole() {
    QFETCH(int, part);
    QFETCH(QStringList, tree);
    QFETCH(QStringList, created);
    ExportSelection selection;
    Connection& db = f->db();
    if (part == 1) {
        const qint64 parent = f->rows.folder(1, 0, QStringLiteral("Eltern"), QStringLiteral("p1"));
        // Eltern is the only site folder at this point, so the unfiltered UPDATE gives the comment
        // c1 to it alone.
        db.execute(QStringLiteral("UPDATE Site_Folders SET Comment = 'c1'"));
        const qint64 child = f->rows.folder(1, parent, QStringLiteral("Kind"));
        db.execute(QStringLiteral("UPDATE Site_Folders SET Comment = 'ck' WHERE Name = 'Kind'"));
        f->site(child, QStringLiteral("Enkel"), QStringLiteral("https://enkel.test/"));
        // Written by raw SQL so the hostile name and owner, password, comment and browser values
        // reach the export; the values are bound, not pasted into the statement.
        db.execute(QStringLiteral("INSERT INTO Sites (Folder, Name, URL, Owner, Password, Comment, "
                                  "Browser) VALUES (?, ?, 'https://s1.test/', 'o', 'sp', 'sc', 7)"),
                   {parent, kHostile});
        selection = {{f->site(0, QStringLiteral("Oben"), QStringLiteral("https://oben.test/"))},
                     {parent}};
        // Draußen is neither chosen nor inside a chosen folder, so its absence from the imported
        // tree shows the export keeps to the selection.
        f->site(0, QStringLiteral("Draußen"), QStringLiteral("https://draussen.test/"));
    } else {
        const qint64 firm = f->rows.folder(2, 0, QStringLiteral("Firma"));
        db.execute(QStringLiteral("UPDATE Email_Folders SET Comment = 'fc'"));
        const qint64 unit = f->rows.folder(2, firm, QStringLiteral("Abteilung"));
        db.execute(QStringLiteral("INSERT INTO Emails (Folder, Name, Email, Company, Address, "
                                  "Birthday, Homepage, Telephone, Fax, Program, Comment) VALUES "
                                  "(?, 'Anna', 'anna@x.test', 'Co', 'Weg 1', '01.02.1990', "
                                  "'https://anna.test/', '123', '456', 3, 'ca')"),
                   {unit});
        db.execute(QStringLiteral("INSERT INTO Emails (Folder, Name, Email) VALUES "
                                  "(0, 'Carla', 'carla@x.test')"));
        // lastInsertId is Carla's row, so she is the single chosen entry beside the folder Firma.
        selection = {{db.lastInsertId()}, {firm}};
        f->rows.contact(0, QStringLiteral("Draußen"));
    }
    const QString path = f->file(QStringLiteral("export.db"));
    EntryExport(db, part, GrantAll()).writeDatabase(selection, path, kFilePassword);
    // The listing holds only the export itself, so writing left no side files behind in the
    // folder.
    QCOMPARE(Listing(f->out.path()), QStringList{"export.db"});
    {
        Connection file;
        QCOMPARE(file.open(path, kFilePassword, false), Connection::OpenResult::Ok);
        // The file must pass the check for its own part and fail it for the other; 3 - part maps 1
        // to 2 and 2 to 1.
        QVERIFY(Check_IDB(file, part));
        QVERIFY(!Check_IDB(file, 3 - part));
    }

    // A second, empty fixture receives the import, so Describe shows only the imported rows.
    ExchangeFixture other;
    QCOMPARE(EntryImport(other.db()).importDatabase(path, part, 0, kFilePassword, result, skipped),
             EntryImport::Outcome::Imported);
    QCOMPARE(skipped, 0);
    QCOMPARE(Describe(other.db(), part), tree);
    QStringList names;
    for (const NodeItem& item : result.created)
        names << item.name + (item.folder ? QStringLiteral("/") : QString());
    QCOMPARE(names, created);
    QVERIFY(ParentsFirst(result.created, 0));
    // The first created item is the top folder; Eltern carries the password p1 and is expected
    // protected, while the e-mail folder Firma is not.
    QCOMPARE(result.created.front().isProtected, part == 1);
}

void tst_EntryImport::importTwiceGivesTwoCopies() {
    // The folder password pw travels with the export, so the copies keep it and before matches
    // them after the target prefix.
    const qint64 folder = f->rows.folder(1, 0, QStringLiteral("Ordner"), QStringLiteral("pw"));
    f->site(folder, QStringLiteral("Drin"), QStringLiteral("https://drin.test/"));
    const qint64 top = f->site(0, QStringLiteral("Oben"), QStringLiteral("https://oben.test/"));
    const QString path = f->file(QStringLiteral("export.db"));
    EntryExport(f->db(), 1, GrantAll()).writeDatabase({{top}, {folder}}, path, kFilePassword);
    const QStringList before = Describe(f->db(), 1);
    const qint64 target = f->rows.folder(1, 0, QStringLiteral("Ziel"));

    // The first import lands under Ziel, and every created parent must be Ziel or a folder created
    // earlier in the same import.
    QCOMPARE(import(path, 1, target), EntryImport::Outcome::Imported);
    QVERIFY(ParentsFirst(result.created, target));
    result = {};
    QCOMPARE(import(path, 1, 999), EntryImport::Outcome::Imported); // no such folder: the root
    QVERIFY(ParentsFirst(result.created, 0));

    // The original rows, one copy at the root and one copy under Ziel, plus Ziel itself: inserting
    // at position 2 puts "Ziel/" right after the "E " or "F " marker.
    QStringList expected = before + before;
    for (const QString& line : before)
        expected << QString(line).insert(2, QStringLiteral("Ziel/"));
    expected << QStringLiteral("F Ziel|<null>|<null>");
    expected.sort();
    QCOMPARE(Describe(f->db(), 1), expected);
}

void tst_EntryImport::structureCheck_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("passes");
    QTest::newRow("as defined") << "" << true;
    QTest::newRow("a field after Password") << "extra field" << true;
    QTest::newRow("lower-case sites") << "lower case" << false;
    QTest::newRow("Name of 120") << "wide name" << false;
    QTest::newRow("no PrimaryKey index") << "no index" << false;
    QTest::newRow("URL required") << "required url" << false;
    QTest::newRow("no folder table") << "no folders" << false;
}

// Each row changes one thing in the defined site tables, writes them to a fresh file and expects
// Check_IDB to pass or fail.
void tst_EntryImport::structureCheck() {
    QFETCH(QString, change);
    QFETCH(bool, passes);
    TableDefinition sites = Table(tblSites);
    TableDefinition folders = Table(tblSiteFolders);
    // An extra trailing field still passes; the lower-case table name, the wider field at index 2,
    // the dropped indexes, the required field at index 3 and the missing folder table each fail.
    if (change == QLatin1String("extra field"))
        sites.Fields.append({dbVariableField, {}, QStringLiteral("Extra"), false, 20, dbText});
    else if (change == QLatin1String("lower case"))
        sites.Name = QStringLiteral("sites");
    else if (change == QLatin1String("wide name"))
        sites.Fields[2].Size = 120;
    else if (change == QLatin1String("no index"))
        sites.Indexes.clear();
    else if (change == QLatin1String("required url"))
        sites.Fields[3].Required = true;
    QList<TableDefinition> tables{sites};
    if (change != QLatin1String("no folders"))
        tables << folders;
    const QString path = f->file(QStringLiteral("check.db"));
    MakeFile(path, kFilePassword, tables);

    Connection file;
    QCOMPARE(file.open(path, kFilePassword, false), Connection::OpenResult::Ok);
    QCOMPARE(Check_IDB(file, 1), passes);
}

void tst_EntryImport::longTextsAreCutAndForeignNumbersLeftBehind() {
    const QString path = f->file(QStringLiteral("wide.db"));
    // One file holds the site and e-mail tables, so the same file is imported once per part.
    // SQLite's printf with "%.150c" repeats the character 150 times.
    MakeFile(path, kFilePassword, SchemaTables(1) + SchemaTables(2),
             {"INSERT INTO Site_Folders (\"Index\", Parent, Name, Password) "
              "VALUES (1, 0, printf('%.150c', 'f'), '12345678901234')",
              "INSERT INTO Sites (Folder, Name, URL, Owner, Password, Browser) VALUES "
              "(1, printf('%.150c', 'n'), printf('%.300c', 'u'), printf('%.80c', 'o'), "
              "'12345678901234', 7)",
              "INSERT INTO Emails (Folder, Name, Company, Birthday, Program) VALUES "
              "(0, printf('%.150c', 'n'), printf('%.80c', 'c'), '01.02.1990 extra', 3)"});

    QCOMPARE(import(path, 1), EntryImport::Outcome::Imported);
    QCOMPARE(import(path, 2), EntryImport::Outcome::Imported);
    // Names are cut to 100 characters, the URL to 255, the owner to 50 and both passwords to 10;
    // Browser 7 becomes <null>.
    QCOMPARE(Describe(f->db(), 1), QStringList({"E " + QString(100, 'f') + "/" + QString(100, 'n') +
                                                    "|" + QString(255, 'u') + "|" +
                                                    QString(50, 'o') + "|1234567890|<null>|<null>",
                                                "F " + QString(100, 'f') + "|1234567890|<null>"}));
    // Company is cut to 50 and the birthday "01.02.1990 extra" to its first 10 characters; Program
    // 3 becomes 0.
    QCOMPARE(Describe(f->db(), 2),
             QStringList({"E " + QString(100, 'n') + "|" + QString(50, 'c') +
                          "|<null>|<null>|01.02.1990|<null>|<null>|<null>|<null>|0"}));
    // The folder is created first, under its cut name of 100 'f'.
    QCOMPARE(result.created.front().name, QString(100, 'f'));
}

// A row numbered 0 would be its own parent; a cycle of folders hangs nowhere.
void tst_EntryImport::damagedLinksEnd() {
    const QString path = f->file(QStringLiteral("damaged.db"));
    MakeFile(path, kFilePassword, SchemaTables(1),
             {"INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (0, 0, 'Null')",
              "INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (5, 6, 'Kreis A')",
              "INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (6, 5, 'Kreis B')",
              "INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (7, 0, 'Echt')",
              "INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (8, 7, 'Unter')",
              "INSERT INTO Sites (\"Index\", Folder, Name) VALUES (0, 0, 'Null-Seite')",
              "INSERT INTO Sites (Folder, Name) VALUES (5, 'Im Kreis')",
              "INSERT INTO Sites (Folder, Name) VALUES (8, 'Drin')"});

    QCOMPARE(import(path, 1), EntryImport::Outcome::Imported);
    // Folder 0 and the site numbered 0 are gone, as are Kreis A, Kreis B and the site inside them;
    // only the chain Echt/Unter/Drin arrives.
    QCOMPARE(Describe(f->db(), 1),
             QStringList({"E Echt/Unter/Drin|<null>|<null>|<null>|<null>|<null>",
                          "F Echt/Unter|<null>|<null>", "F Echt|<null>|<null>"}));
}

void tst_EntryImport::failureInTheMiddleLeavesNothing() {
    const QString path = f->file(QStringLiteral("export.db"));
    MakeFile(path, kFilePassword, SchemaTables(1),
             {"INSERT INTO Site_Folders (Parent, Name) VALUES (0, 'Ordner')",
              "INSERT INTO Sites (Folder, Name) VALUES (1, 'A')",
              "INSERT INTO Sites (Folder, Name) VALUES (1, 'B')",
              "INSERT INTO Sites (Folder, Name) VALUES (0, 'C')"});
    f->site(0, QStringLiteral("Schon da"), QStringLiteral("https://da.test/"));
    // The temporary trigger exists only on the fixture's connection. With "Schon da" making one
    // row, the first imported site raises the count to 2, and the next insert aborts, so the
    // import fails partway through.
    f->db().execute(QStringLiteral(
        "CREATE TEMP TRIGGER full BEFORE INSERT ON main.Sites WHEN (SELECT count(*) FROM "
        "main.Sites) >= 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const QStringList before = f->rows.dump();

    QVERIFY_THROWS_EXCEPTION(Error, import(path, 1));
    // Equal dumps show the folder and site already written before the abort were undone as well.
    QCOMPARE(f->rows.dump(), before);
    QVERIFY(result.created.empty());
}

// A plain database, as the engine's own export writes one from an encrypted file, is
// opened without a key whatever password the import is given.
void tst_EntryImport::plainFileIsImported() {
    const qint64 folder = f->rows.folder(1, 0, QStringLiteral("Ordner"), QStringLiteral("pw"));
    f->site(folder, QStringLiteral("Drin"), QStringLiteral("https://drin.test/"));
    const QString encrypted = f->file(QStringLiteral("export.db"));
    const QString plain = f->file(QStringLiteral("plain.db"));
    EntryExport(f->db(), 1, GrantAll()).writeDatabase({{}, {folder}}, encrypted, kFilePassword);
    QVERIFY(QFile(plain).open(QIODevice::WriteOnly)); // ATTACH creates no file here
    {
        Connection file;
        QCOMPARE(file.open(encrypted, kFilePassword, false), Connection::OpenResult::Ok);
        // sqlcipher_export copies the whole encrypted database into the attached one, giving a
        // plain copy of the same tables.
        file.execute(QStringLiteral("ATTACH DATABASE ? AS plain KEY ''"), {plain});
        file.execute(QStringLiteral("SELECT sqlcipher_export('plain')"));
    }
    const QByteArray before = ReadAll(plain);
    // Every unencrypted SQLite file begins with this 16-byte header, which proves the copy is
    // plain.
    QVERIFY(before.startsWith(QByteArray("SQLite format 3\0", 16)));
    const QStringList tree = Describe(f->db(), 1);

    // The plain file holds only site tables, so part 1 imports and part 2 is refused as no
    // database.
    QCOMPARE(import(plain, 1, 0, QStringLiteral("irgendwas")), EntryImport::Outcome::Imported);
    QCOMPARE(import(plain, 2, 0, QStringLiteral("irgendwas")), EntryImport::Outcome::NotADatabase);
    QStringList twice = tree + tree;
    twice.sort();
    QCOMPARE(Describe(f->db(), 1), twice);
    // The import leaves the plain file byte for byte as it was, and the listing shows it created
    // no journal or other file beside it.
    QCOMPARE(ReadAll(plain), before);
    QCOMPARE(Listing(f->out.path()), QStringList({"export.db", "plain.db"}));
}

// An export made under the built-in key (by an earlier build, or by a database without a
// key of its own) still imports into a database that now has its own key.
void tst_EntryImport::builtInKeyExportImportsUnderAnOwnKey() {
    const qint64 folder = f->rows.folder(1, 0, QStringLiteral("Bücher"), QString());
    // Names with umlauts, CJK characters, the euro sign and an emoji check that text survives the
    // key change unchanged.
    f->site(folder, QStringLiteral("東京 € 😀"), QStringLiteral("https://drin.test/"));
    const QString path = f->file(QStringLiteral("export.db"));
    // The export is written under BuiltInKey, while the import below is given a different password
    // and still succeeds.
    EntryExport(f->db(), 1, GrantAll()).writeDatabase({{}, {folder}}, path, BuiltInKey());
    const QStringList tree = Describe(f->db(), 1);
    QCOMPARE(import(path, 1, 0, QStringLiteral("eigenes Passwort")),
             EntryImport::Outcome::Imported);
    QStringList twice = tree + tree;
    twice.sort();
    QCOMPARE(Describe(f->db(), 1), twice);
}

void tst_EntryImport::unusableFiles_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"missing", "text", "empty", "wrong password", "other part"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void tst_EntryImport::unusableFiles() {
    QFETCH(QString, kind);
    const QString path = f->file(QStringLiteral("file.db"));
    // "text" is 4096 bytes that are no database at all and "empty" is a file of zero length;
    // "missing" creates nothing.
    if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kind == QLatin1String("text") ? QByteArray(4096, 'x') : QByteArray());
    } else if (kind != QLatin1String("missing")) {
        // "wrong password" and "other part" share a valid e-mail export; the first is opened with
        // another password, the second is imported as part 1.
        MakeFile(path, kFilePassword, SchemaTables(2),
                 {"INSERT INTO Emails (Folder, Name) VALUES (0, 'Anna')"});
    }
    const QByteArray before = ReadAll(path);
    const QStringList rows = f->rows.dump();

    QCOMPARE(
        import(path, 1, 0,
               kind == QLatin1String("wrong password") ? QStringLiteral("falsch") : kFilePassword),
        EntryImport::Outcome::NotADatabase);
    // Whatever the kind, the file keeps its bytes, no file appears for "missing", and the database
    // rows stay as they were.
    QCOMPARE(ReadAll(path), before);
    QCOMPARE(Listing(f->out.path()),
             kind == QLatin1String("missing") ? QStringList() : QStringList{"file.db"});
    QCOMPARE(f->rows.dump(), rows);
}

void tst_EntryImport::craftedFilesEndInTheChild_data() {
    QTest::addColumn<QString>("kind");
    // The engine divides by the row count of a statistics line that says 0.
    QTest::newRow("statistics that divide by zero") << "stat1";
    // A table whose definition is a query: the engine crashes reading the schema.
    QTest::newRow("table defined by a query") << "ctas";
    // Opening a pipe with no writer never returns: the time limit ends it.
    QTest::newRow("named pipe without a writer") << "fifo";
}

// Files the engine below us crashes or hangs on: the child that reads them ends, the
// import says the file is no export, and nothing changes.
void tst_EntryImport::craftedFilesEndInTheChild() {
    QFETCH(QString, kind);
    const QString path = f->file(QStringLiteral("crafted.mwd"));
    if (kind == QLatin1String("fifo")) {
        // The pipe has no writer, so opening it for reading blocks until the time limit set on the
        // next line ends the read.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        SetExportReadTimeLimit(std::chrono::milliseconds(1500));
    } else {
        // For stat1 the file gets real statistics through ANALYZE, which are then replaced by the
        // crafted line; otherwise the schema table gets a table entry defined by a query.
        const bool stat = kind == QLatin1String("stat1");
        MakeFile(path, kFilePassword, SchemaTables(1),
                 stat ? QStringList{"INSERT INTO Sites (Folder, Name) VALUES (0, 'Ärger €')",
                                    "ANALYZE", "DELETE FROM sqlite_stat1",
                                    "INSERT INTO sqlite_stat1 VALUES('Sites', NULL, '10 sz=1')"}
                      : QStringList{"PRAGMA writable_schema = ON",
                                    "INSERT INTO sqlite_master VALUES('table', 'zz', 'zz', 0, "
                                    "'CREATE TABLE zz AS SELECT 1')"});
    }
    const QStringList rows = f->rows.dump();
    QCOMPARE(import(path, 1), EntryImport::Outcome::NotADatabase);
    // Set back to 30 seconds here, so the rows after the fifo row do not run under the short
    // limit.
    SetExportReadTimeLimit(std::chrono::seconds(30));
    QCOMPARE(f->rows.dump(), rows);
    QVERIFY(result.created.empty());
}

// An export of a chain deeper than the bookmark reader keeps: the first 200 levels are
// made, the rest is left out and counted, and what lay deep down sits in the deepest
// folder kept.
void tst_EntryImport::deepChainIsKeptTo200Levels() {
    const QString path = f->file(QStringLiteral("deep.mwd"));
    {
        Connection file;
        QCOMPARE(file.open(path, kFilePassword, true), Connection::OpenResult::Ok);
        TableCatalog::CreateTable(file, Table(tblSites));
        TableCatalog::CreateTable(file, Table(tblSiteFolders));
        // One transaction wraps the 251 inserts. Each level's index equals its number and its
        // parent is the level before, so level 1 hangs at the root and level 250 is the deepest.
        file.execute(QStringLiteral("BEGIN"));
        for (int level = 1; level <= 250; ++level)
            file.execute(QStringLiteral("INSERT INTO Site_Folders (\"Index\", Parent, Name) "
                                        "VALUES (?, ?, ?)"),
                         {level, level - 1, QStringLiteral("Ebene %1 🌲").arg(level)});
        file.execute(QStringLiteral("INSERT INTO Sites (Folder, Name, URL) VALUES "
                                    "(250, 'Grund', 'https://grund.test/')"));
        file.execute(QStringLiteral("COMMIT"));
    }
    QCOMPARE(import(path, 1), EntryImport::Outcome::Imported);
    // 250 levels minus the 200 kept gives the 50 skipped.
    QCOMPARE(skipped, 50);
    QCOMPARE(f->db().scalar(QStringLiteral("SELECT count(*) FROM Site_Folders")).toInt(), 200);
    const qint64 deepest =
        f->db()
            .scalar(QStringLiteral("SELECT \"Index\" FROM Site_Folders WHERE Name = ?"),
                    {QStringLiteral("Ebene 200 🌲")})
            .toLongLong();
    // Grund lay in level 250 and must now sit in Ebene 200, the deepest folder that was created.
    QCOMPARE(f->db()
                 .scalar(QStringLiteral("SELECT Folder FROM Sites WHERE Name = 'Grund'"))
                 .toLongLong(),
             deepest);
}

// A program takes "--gpu-launcher=…" or "-Ffile" as an option, not as what to open:
// such addresses do not come in from foreign files.
void tst_EntryImport::optionLikeAddressesAreLeftOut() {
    int skippedHere = 0;
    const QString bookmarks = f->file(QStringLiteral("bookmarks.html"));
    {
        QFile file(bookmarks);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second address starts with a blank and a tab before "-P", so blanks are expected to
        // be dropped before the check; the third, with non-ASCII text, must stay.
        file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                   "<DT><A HREF=\"--gpu-launcher=touch pwned\">Böse</A>\n"
                   "<DT><A HREF=\" \t-P evil\">Auch böse</A>\n"
                   "<DT><A HREF=\"https://münchen.test/€\">Gut</A>\n</DL><p>\n");
    }
    QCOMPARE(EntryImport(f->db()).importBookmarks(bookmarks, 0, result, skippedHere),
             EntryImport::Outcome::Imported);
    // Both option-like addresses are counted as skipped, and only "Gut" reaches the sites table.
    QCOMPARE(skippedHere, 2);
    QCOMPARE(f->db().scalar(QStringLiteral("SELECT group_concat(Name) FROM Sites")).toString(),
             QStringLiteral("Gut"));

    const QString cards = f->file(QStringLiteral("cards.vcf"));
    {
        QFile file(cards);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first card has an option-like e-mail beside a name and a telephone; the second has
        // an option-like e-mail and nothing else.
        file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jörg 東京\r\nEMAIL:-Fevilrc\r\n"
                   "TEL:+49 30 1234\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:--help\r\nEND:VCARD\r\n");
    }
    skippedHere = 0;
    QCOMPARE(EntryImport(f->db()).importVCards(cards, 0, result, skippedHere),
             EntryImport::Outcome::Imported);
    // Two skips and a single contact row: Jörg stays with his telephone but no e-mail, and the
    // second card adds no row.
    QCOMPARE(skippedHere, 2);
    Statement contacts(f->db().handle(),
                       QStringLiteral("SELECT Name, Email, Telephone FROM Emails"));
    QVERIFY(contacts.step());
    QCOMPARE(contacts.text(0), QStringLiteral("Jörg 東京"));
    QVERIFY(contacts.text(1).isEmpty());
    QCOMPARE(contacts.text(2), QStringLiteral("+49 30 1234"));
    QVERIFY(!contacts.step());

    const QString shortcut = f->file(QStringLiteral("Böse.URL"));
    {
        QFile file(shortcut);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[InternetShortcut]\r\nURL=--gpu-launcher=touch pwned\r\n");
    }
    // A shortcut whose only address looks like an option is refused as a whole rather than
    // imported without a URL.
    QCOMPARE(EntryImport(f->db()).importShortcut(shortcut, 0, result),
             EntryImport::Outcome::NotAShortcut);
}

void tst_EntryImport::shortcutReader_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("url"); // empty: not a shortcut
    // Rows with an empty url must be refused and add no site; every other row must add one site
    // with exactly that address.
    QTest::newRow("as written") << QByteArray("[InternetShortcut]\r\nURL=https://a.test/\r\n")
                                << "https://a.test/";
    // Section and key match without regard to case, LF line ends work, and blanks around "=" and
    // the value are dropped while the query's commas, '%' and '@' stay.
    QTest::newRow("LF, other case, blanks")
        << QByteArray("[internetshortcut]\nurl =  https://a.test/?x=1,2&p=%20@b  \n")
        << "https://a.test/?x=1,2&p=%20@b";
    // Keys in other sections, such as BASEURL, are ignored; only URL inside [InternetShortcut]
    // counts.
    QTest::newRow("other sections first")
        << QByteArray("[DEFAULT]\r\nBASEURL=https://base.test/\r\n[InternetShortcut]\r\n"
                      "IconIndex=0\r\nURL=https://b.test/\r\n")
        << "https://b.test/";
    // Bytes that are not valid UTF-8 are expected to be read as Windows-1252, as the expected
    // address shows.
    QTest::newRow("Windows-1252") << QByteArray(
                                         "[InternetShortcut]\nURL=https://b\xE4r.test/\x80\n")
                                  << "https://bär.test/€";
    // A leading UTF-8 byte order mark makes the two-byte sequence read as one character and is not
    // part of the section name.
    QTest::newRow("UTF-8") << QByteArray(
                                  "\xEF\xBB\xBF[InternetShortcut]\nURL=https://b\xC3\xA4r.test/\n")
                           << "https://bär.test/";
    QTest::newRow("no section") << QByteArray("URL=https://a.test/\n") << "";
    QTest::newRow("other section") << QByteArray("[Other]\nURL=https://a.test/\n") << "";
    QTest::newRow("no URL key") << QByteArray("[InternetShortcut]\nIconFile=x.ico\n") << "";
    // A value made only of blanks counts as no URL once it is trimmed.
    QTest::newRow("empty value") << QByteArray("[InternetShortcut]\r\nURL=  \r\n") << "";
    QTest::newRow("empty file") << QByteArray() << "";
}

void tst_EntryImport::shortcutReader() {
    QFETCH(QByteArray, content);
    QFETCH(QString, url);
    const QString path = f->file(QStringLiteral("Link.URL"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    // Closing flushes the content to disk before the import opens the file by path.
    file.close();

    const EntryImport::Outcome outcome = EntryImport(f->db()).importShortcut(path, 0, result);
    QCOMPARE(outcome,
             url.isEmpty() ? EntryImport::Outcome::NotAShortcut : EntryImport::Outcome::Imported);
    QCOMPARE(f->rows.count(QStringLiteral("Sites")), url.isEmpty() ? 0 : 1);
    if (!url.isEmpty())
        QCOMPARE(f->db().scalar(QStringLiteral("SELECT URL FROM Sites")).toString(), url);
}

void tst_EntryImport::shortcutNameAndFolder_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("existingFolder");
    QTest::addColumn<QString>("line");
    QTest::newRow("into a folder")
        << "Mein Link.URL" << true
        << "E Ziel/Mein Link|https://a.test/|<null>|<null>|<null>|<null>";
    QTest::newRow("no such folder: the root")
        << "Mein Link.url" << false << "E Mein Link|https://a.test/|<null>|<null>|<null>|<null>";
    QTest::newRow("long name cut")
        << QString(150, 'n') + ".URL" << false
        << "E " + QString(100, 'n') + "|https://a.test/|<null>|<null>|<null>|<null>";
}

void tst_EntryImport::shortcutNameAndFolder() {
    QFETCH(QString, fileName);
    QFETCH(bool, existingFolder);
    QFETCH(QString, line);
    // 999 stands for a folder that does not exist, which the import is expected to replace with
    // the root, 0.
    const qint64 folder = existingFolder ? f->rows.folder(1, 0, QStringLiteral("Ziel")) : 999;
    const QString path = f->file(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[InternetShortcut]\r\nURL=https://a.test/\r\n");
    file.close();

    QCOMPARE(EntryImport(f->db()).importShortcut(path, folder, result),
             EntryImport::Outcome::Imported);
    // filter keeps lines containing "E ", so the folder line "F Ziel|…" drops out and only the
    // entry is compared.
    QCOMPARE(Describe(f->db(), 1).filter(QStringLiteral("E ")), QStringList{line});
    QCOMPARE(result.created.size(), size_t(1));
    // The created item's parent is the chosen folder when it exists and 0 otherwise.
    QCOMPARE(result.created.front().parent, existingFolder ? folder : 0);
}

QTEST_GUILESS_MAIN(tst_EntryImport)
#include "tst_EntryImport.moc"
