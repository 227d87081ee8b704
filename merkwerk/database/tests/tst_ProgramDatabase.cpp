/*
 * Tests ProgramDatabase through DatabaseFixture: creating the encrypted file with six tables,
 * reopening it, rebuilding a dropped table, and handling a changed structure, a locked file and
 * unreadable files. It also covers field rules, folder ancestry, deletion and the path builder.
 * The fixture supplies the folder, a reporter and a prompter; answers are queued on the prompter
 * before the call that asks, and its prompts are read back afterwards. Fatal outcomes show up as
 * ProgramExit. alterFile changes the file through a separate Connection, using the same password
 * the fixture's files are opened with.
 */
#include "TestDatabase.h"

#include "common/tests/DiskFaults.h"
#include "core/ProgramPaths.h"
#include "database/FieldAccess.h"
#include "database/TableCatalog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sqlite3.h>

using namespace mw;
using namespace mw::test;
using namespace common::test;

namespace {

// SHA-256 of the whole file, used to show that a failed open left the file byte for byte as it
// was.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Changes a table behind the program's back, as another tool would.
void alterFile(const QString& path, const QString& password, const QStringList& statements) {
    // create is false, so the file must already exist and the password must fit it; the statements
    // run in the given order.
    Connection c;
    QCOMPARE(c.open(path, password, false), Connection::OpenResult::Ok);
    for (const QString& sql : statements)
        c.execute(sql);
}

// Compared with the table the program creates, this Sites has a declared Name size of 120 instead
// of 100 and no PrimaryKey index.
const QString kSitesWithLongName = QStringLiteral(
    "CREATE TABLE \"Sites\" (\"Index\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Folder\" INTEGER "
    "DEFAULT 0, \"Name\" TEXT(120), \"URL\" TEXT(255), \"Owner\" TEXT(50), \"Browser\" INTEGER, "
    "\"Comment\" TEXT, \"Password\" TEXT(10))");

} // namespace

class tst_ProgramDatabase : public QObject {
    Q_OBJECT

private slots:
    void createsEncryptedFileWithSixTables();
    void reopensWithoutQuestions();
    void createsMissingTableSilently();
    void structureMismatch_data();
    void structureMismatch();
    void typeOnlyDifferencePasses();
    void fileHeldByAnotherProgram();
    void unreadableFiles_data();
    void unreadableFiles();
    void databaseFilesArePrivate();
    void blankTextIsStoredAsNull();
    void textLongerThanFieldIsRefused();
    void isChild_data();
    void isChild();
    void isChildSurvivesCycle();
    void deleteMissingTableSaysSo();
    void deleteEntryRemovesOneRow();
    void pathAtRoot_data();
    void pathAtRoot();
};

void tst_ProgramDatabase::createsEncryptedFileWithSixTables() {
    DatabaseFixture f;
    auto db = f.open();
    QVERIFY(db->isOpen());
    // A new file needs neither a key question nor a repair question.
    QVERIFY(f.prompter.prompts().isEmpty());

    const QStringList names = TableCatalog::TableNames(db->connection());
    QCOMPARE(names, (QStringList{"Emails", "Email_Folders", "WebBrowser", "Sites", "Site_Folders",
                                 "Email_Programs"}));
    // schema() is indexed from 1 in the order that TableNames lists, so names.at(t - 1) pairs with
    // schema()[t].
    for (int t = 1; t <= 6; ++t) {
        const TableDefinition read = TableCatalog::ReadTable(db->connection(), names.at(t - 1));
        QVERIFY2(TableCatalog::StructureMatches(db->schema()[t], read),
                 qPrintable(names.at(t - 1)));
        // Each table's first index is PrimaryKey, written as +Index for ascending order on the
        // Index field.
        QCOMPARE(read.Indexes.first().Name, QStringLiteral("PrimaryKey"));
        QCOMPARE(read.Indexes.first().Fields, QStringLiteral("+Index"));
    }
    // Required fields and defaults come back from the engine.
    const TableDefinition browser = TableCatalog::ReadTable(db->connection(), "WebBrowser");
    // In WebBrowser, fields 1 and 3 are required and field 2 is not, as read back from the engine
    // rather than from the program's own schema.
    QVERIFY(browser.Fields.at(1).Required && browser.Fields.at(3).Required);
    QVERIFY(!browser.Fields.at(2).Required);
    const TableDefinition sites = TableCatalog::ReadTable(db->connection(), "Sites");
    QCOMPARE(sites.Fields.at(1).DefaultValue, QStringLiteral("0"));
    QCOMPARE(sites.Fields.at(2).Size, 100);
    // The ProgramDatabase is destroyed before the raw file is read and opened again.
    db.reset();

    // Without the key the file is noise.
    QFile file(f.dbPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An unencrypted database starts with the 16-byte header "SQLite format 3" followed by NUL;
    // encrypted pages lack it.
    QVERIFY(!file.read(16).startsWith("SQLite format 3"));
    Connection plain;
    QCOMPARE(plain.open(f.dbPath(), "wrong", false), Connection::OpenResult::WrongPassword);
}

void tst_ProgramDatabase::reopensWithoutQuestions() {
    DatabaseFixture f;
    {
        auto db = f.open();
        Recordset& rs = db->rsSites();
        rs.addNew();
        SetField(rs, "Name", "Example");
        rs.update();
    }
    // The second open finds the row written by the first one and asks nothing.
    auto db = f.open();
    QVERIFY(f.prompter.prompts().isEmpty());
    QCOMPARE(CountRecords(db->rsSites()), 1);
    QCOMPARE(GetField(db->rsSites(), "Name"), QStringLiteral("Example"));
}

void tst_ProgramDatabase::createsMissingTableSilently() {
    DatabaseFixture f;
    {
        auto db = f.open();
        Recordset& rs = db->rsEmails();
        rs.addNew();
        SetField(rs, "Name", "Kept");
        rs.update();
    }
    // Only Sites is dropped; the Emails row must still be there after the program recreates the
    // missing table.
    alterFile(f.dbPath(), "pw-123", {"DROP TABLE \"Sites\""});
    auto db = f.open();
    QVERIFY(f.prompter.prompts().isEmpty());
    QVERIFY(db->FindTable("Sites") >= 0);
    QCOMPARE(CountRecords(db->rsEmails()), 1);
}

void tst_ProgramDatabase::structureMismatch_data() {
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("yes replaces the table by an empty one") << true;
    QTest::newRow("no closes the database and ends") << false;
}

void tst_ProgramDatabase::structureMismatch() {
    QFETCH(bool, answerYes);
    DatabaseFixture f;
    // Creates the file and releases it at once, so alterFile can change it.
    f.open().reset();
    alterFile(f.dbPath(), "pw-123",
              {"DROP TABLE \"Sites\"", kSitesWithLongName,
               "INSERT INTO \"Sites\" (\"Name\") VALUES ('old row')"});

    f.prompter.answerMessage(answerYes ? MsgAnswer::Yes : MsgAnswer::No);
    // The database is built and CreateDB is called here so the ProgramExit can be caught while db
    // remains available for the checks below.
    auto db = std::make_unique<ProgramDatabase>(f.reporter, f.folder(), "pw-123");
    bool ended = false;
    try {
        db->CreateDB();
    } catch (const ProgramExit&) {
        ended = true;
    }
    QCOMPARE(f.prompter.prompts().size(), 1);
    const auto& question = f.prompter.last();
    // Message 606 carries the table name and is followed by 607 after a blank line; 60 is the
    // title.
    QCOMPARE(question.text, QStringLiteral("[606 Sites]\r\n\r\n[607]"));
    QCOMPARE(question.title, QStringLiteral("[60]"));
    QCOMPARE(question.icon, MsgIcon::Critical);
    QCOMPARE(question.buttons, MsgButtons::YesNo);
    QCOMPARE(ended, !answerYes);
    if (answerYes) {
        // Yes drops the old row: the rebuilt Sites is empty and matches the schema.
        QCOMPARE(CountRecords(db->rsSites()), 0);
        QVERIFY(TableCatalog::StructureMatches(db->schema()[tblSites],
                                               TableCatalog::ReadTable(db->connection(), "Sites")));
    } else {
        QVERIFY(!db->isOpen());
        // The file is released: it opens again at once.
        Connection again;
        QCOMPARE(again.open(f.dbPath(), "pw-123", false), Connection::OpenResult::Ok);
    }
}

void tst_ProgramDatabase::typeOnlyDifferencePasses() {
    DatabaseFixture f;
    f.open().reset();
    QString sql = kSitesWithLongName;
    // Name goes back to 100 and the index is added, so only Browser's declared type differs
    // (SINGLE instead of INTEGER), and no question may come.
    sql.replace("TEXT(120)", "TEXT(100)").replace("\"Browser\" INTEGER", "\"Browser\" SINGLE");
    alterFile(f.dbPath(), "pw-123",
              {"DROP TABLE \"Sites\"", sql,
               "CREATE UNIQUE INDEX \"Sites.PrimaryKey\" ON \"Sites\" (\"Index\")"});
    auto db = f.open();
    QVERIFY(f.prompter.prompts().isEmpty());
}

void tst_ProgramDatabase::fileHeldByAnotherProgram() {
    DatabaseFixture f;
    f.open().reset();
    Connection other;
    QCOMPARE(other.open(f.dbPath(), "pw-123", false), Connection::OpenResult::Ok);

    // The fatal message has only an OK button, so OK is queued before the open.
    f.prompter.answerMessage(MsgAnswer::OK);
    QVERIFY_THROWS_EXCEPTION(ProgramExit, f.open());
    const auto& message = f.prompter.last();
    // The engine's own text comes first, then 601, 602 with the file path, and 603, joined by CR
    // LF.
    QVERIFY(message.text.endsWith(QStringLiteral("\r\n\r\n[601]\r\n[602 ") + f.dbPath() +
                                  QStringLiteral("]\r\n\r\n[603]")));
    QVERIFY(message.text.startsWith(QStringLiteral("database is locked")));
    QCOMPARE(message.icon, MsgIcon::Critical);
    QCOMPARE(message.buttons, MsgButtons::OK);
}

void tst_ProgramDatabase::unreadableFiles_data() {
    QTest::addColumn<QString>("make"); // how the file comes about; "write": content as given
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected"); // %1: the file's path
    // A wrong key gets 604, 605 and 2210 without the path; damaged and unencrypted files get 2206
    // or 2207 with the path in %1.
    const QString wrongPassword = QStringLiteral("[604]\r\n\r\n[605 Merkwerk 4.0]\r\n\r\n[2210]");
    const QString damaged = QStringLiteral("[2206 %1]\r\n\r\n[605 Merkwerk 4.0]");
    const QString unencrypted = QStringLiteral("[2207 %1]\r\n\r\n[605 Merkwerk 4.0]");
    QTest::newRow("password changed") << "other password" << QByteArray() << wrongPassword;
    // 4096 bytes of a repeated four-byte pattern look like encrypted pages, so they are reported
    // as a wrong password, not as damage.
    QTest::newRow("whole pages of noise cannot be told from another key")
        << "write" << QByteArray("\x5a\xa5\x3c\xc3").repeated(1024) << wrongPassword;
    QTest::newRow("not a database")
        << "write" << QByteArray("just some text\n").repeated(400) << damaged;
    // A zero-length file is reported as damaged, not created anew.
    QTest::newRow("empty file") << "write" << QByteArray() << damaged;
    // cut N removes the last N bytes of a valid file: 100 and 1024 are the two cases the row names
    // describe.
    QTest::newRow("database cut off mid-page") << "cut 100" << QByteArray() << damaged;
    QTest::newRow("database cut off at a page boundary") << "cut 1024" << QByteArray() << damaged;
    QTest::newRow("broken inside, though the key fits")
        << "broken schema" << QByteArray() << damaged;
    // The 16-byte plain header padded with zeros to 4096 bytes.
    QTest::newRow("plain unencrypted database header")
        << "write" << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0') << unencrypted;
    QTest::newRow("plain database of the engine") << "plain" << QByteArray() << unencrypted;
}

void tst_ProgramDatabase::unreadableFiles() {
    QFETCH(QString, make);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    DatabaseFixture f;
    if (make == "other password") {
        // The file is written with another password, so the fixture's later open with its usual
        // password does not fit.
        f.open("another password").reset();
    } else if (make.startsWith("cut ")) {
        f.open().reset();
        QFile file(f.dbPath());
        // make.mid(4) is the number after "cut "; "cut 100" shrinks the file by 100 bytes.
        QVERIFY(file.resize(file.size() - make.mid(4).toInt()));
    } else if (make == "broken schema") {
        f.open().reset();
        // writable_schema lets the stored CREATE statement of Sites be replaced by a truncated
        // one, so the key fits but the schema cannot be parsed.
        alterFile(f.dbPath(), "pw-123",
                  {"PRAGMA writable_schema=ON",
                   "UPDATE sqlite_master SET sql = 'CREATE TABLE Sites(' WHERE name = 'Sites'"});
    } else if (make == "plain") {
        // The engine's own API without a key writes a plain, unencrypted database.
        sqlite3* plain = nullptr;
        QCOMPARE(sqlite3_open(f.dbPath().toUtf8().constData(), &plain), SQLITE_OK);
        QCOMPARE(sqlite3_exec(plain, "CREATE TABLE Sites (Name TEXT)", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(plain);
    } else {
        QFile file(f.dbPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Taken before the failed open; the checks below require the same bytes and size afterwards.
    const QByteArray before = fileHash(f.dbPath());
    const qint64 sizeBefore = QFileInfo(f.dbPath()).size();

    f.prompter.answerMessage(MsgAnswer::OK);
    QVERIFY_THROWS_EXCEPTION(ProgramExit, f.open());
    QCOMPARE(f.prompter.last().text, expected.arg(f.dbPath()));
    QCOMPARE(f.prompter.last().icon, MsgIcon::Critical);
    QCOMPARE(fileHash(f.dbPath()), before);
    QCOMPARE(QFileInfo(f.dbPath()).size(), sizeBefore);
    // Hidden also lists dot files, so no journal, backup or temporary file may remain beside
    // Data.DB.
    QCOMPARE(QDir(f.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Data.DB"});
}

void tst_ProgramDatabase::databaseFilesArePrivate() {
    // umask 022 leaves the read bits for group and others, so the 0600 checks below cannot pass
    // through the umask alone.
    Umask umask(022);
    DatabaseFixture f;
    auto db = f.open();
    // The write makes the engine create a journal, whose mode is checked together with the
    // database's.
    db->connection().execute("INSERT INTO Sites (Name) VALUES (?)", {QStringLiteral("Bank")});
    // Held exclusively, the engine keeps its journal beside the file while it is open.
    QCOMPARE(ModeOf(f.dbPath()), 0600);
    QCOMPARE(ModeOf(f.dbPath() + "-journal"), 0600);
}

void tst_ProgramDatabase::blankTextIsStoredAsNull() {
    DatabaseFixture f;
    auto db = f.open();
    Recordset& rs = db->rsSites();
    rs.addNew();
    SetField(rs, "Name", "  padded  ");
    SetField(rs, "Owner", "   ");
    rs.update();
    rs.moveLast();
    // Surrounding blanks are trimmed before storing.
    QCOMPARE(GetField(rs, "Name"), QStringLiteral("padded"));
    // Text of only blanks is stored as NULL, and GetField turns NULL into an empty QString.
    QVERIFY(rs.value("Owner").isNull());
    QCOMPARE(GetField(rs, "Owner"), QString());
    // Folder was never set, so the table's default 0 applies.
    QCOMPARE(GetField(rs, "Folder"), QStringLiteral("0")); // the default
    QCOMPARE(db->connection().scalar("SELECT count(*) FROM Sites WHERE Owner IS NULL").toInt(), 1);
}

void tst_ProgramDatabase::textLongerThanFieldIsRefused() {
    DatabaseFixture f;
    auto db = f.open();
    Recordset& rs = db->rsSites();
    rs.addNew();
    // Password is TEXT(10): 10 characters pass, while 11 raise Error 3163 from SetField itself,
    // before update.
    SetField(rs, "Password", QString(10, 'x'));
    try {
        SetField(rs, "Password", QString(11, 'x'));
        QFAIL("an 11-character password was accepted");
    } catch (const Error& e) {
        QCOMPARE(e.number(), 3163);
    }
    // Required fields of the browser list must not be left empty.
    Recordset& browsers = db->rsWebBrowser();
    browsers.addNew();
    SetField(browsers, "Name", "Viewer");
    // Only Name is set, so a required field stays empty and update throws.
    QVERIFY_THROWS_EXCEPTION(Error, browsers.update());
}

void tst_ProgramDatabase::isChild_data() {
    QTest::addColumn<int>("folder");
    QTest::addColumn<int>("ancestor");
    QTest::addColumn<bool>("expected");
    // Folders: 1 top, 2 below 1, 3 below 2, 4 top.
    QTest::newRow("folder with itself") << 3 << 3 << true;
    // The root has no ancestor but itself.
    QTest::newRow("root with a folder") << 0 << 2 << false;
    QTest::newRow("root with itself") << 0 << 0 << true;
    // Ancestor 0 matches a folder that exists in the table; for the empty e-mail folders the same
    // pair gives false below.
    QTest::newRow("any folder below the root") << 3 << 0 << true;
    QTest::newRow("grandchild") << 3 << 1 << true;
    QTest::newRow("parent is not below its child") << 1 << 3 << false;
    QTest::newRow("other branch") << 3 << 4 << false;
}

void tst_ProgramDatabase::isChild() {
    QFETCH(int, folder);
    QFETCH(int, ancestor);
    QFETCH(bool, expected);
    DatabaseFixture f;
    auto db = f.open();
    db->connection().execute("INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES "
                             "(1,0,'a'),(2,1,'b'),(3,2,'c'),(4,0,'d')");
    // The first argument picks the folder table: 1 for site folders, 2 for e-mail folders.
    QCOMPARE(db->IsChild(1, folder, ancestor), expected);
    // The e-mail part has its own folder table, empty here.
    if (folder != ancestor)
        QCOMPARE(db->IsChild(2, folder, ancestor), false);
}

void tst_ProgramDatabase::isChildSurvivesCycle() {
    DatabaseFixture f;
    auto db = f.open();
    // Folders 1 and 2 are each other's parent; the search for ancestor 7 must end and return
    // false.
    db->connection().execute("INSERT INTO Email_Folders (\"Index\", Parent, Name) VALUES "
                             "(1,2,'a'),(2,1,'b')");
    QCOMPARE(db->IsChild(2, 1, 7), false);
}

void tst_ProgramDatabase::deleteMissingTableSaysSo() {
    DatabaseFixture f;
    auto db = f.open();
    f.prompter.answerMessage(MsgAnswer::OK);
    // A missing table gives message 610 and leaves the six tables untouched.
    db->DeleteTable("Nowhere");
    QCOMPARE(f.prompter.last().text, QStringLiteral("[610]"));
    QCOMPARE(TableCatalog::TableNames(db->connection()).size(), 6);
}

void tst_ProgramDatabase::deleteEntryRemovesOneRow() {
    DatabaseFixture f;
    auto db = f.open();
    db->connection().execute("INSERT INTO WebBrowser (Name, Filename) VALUES ('a','x'),('b','y')");
    // The table was empty, so 'a' got Index 1; only that row is removed.
    db->DeleteEntry(tblWebBrowser, 1);
    QCOMPARE(db->connection().scalar("SELECT group_concat(Name) FROM WebBrowser").toString(),
             QStringLiteral("b"));
}

void tst_ProgramDatabase::pathAtRoot_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    // A root folder already ends in a separator, so none is added: "/" gives "/Data.DB", not
    // "//Data.DB"; backslashes stay as given.
    QTest::newRow("file system root") << "/"
                                      << "/Data.DB";
    QTest::newRow("drive root") << "D:\\"
                                << "D:\\Data.DB";
    QTest::newRow("ordinary folder") << "/home/user/merkwerk"
                                     << "/home/user/merkwerk/Data.DB";
    QTest::newRow("windows folder") << "C:\\Programme\\Merkwerk"
                                    << "C:\\Programme\\Merkwerk\\Data.DB";
}

void tst_ProgramDatabase::pathAtRoot() {
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(ProgramFilePath(folder, "Data.DB"), expected);
}

QTEST_GUILESS_MAIN(tst_ProgramDatabase)
#include "tst_ProgramDatabase.moc"
