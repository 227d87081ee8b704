/*
 * Drives EntrySearch::findWhere, which runs one user-written SQL condition against the folder
 * table and the entry table of a part (1 for sites, 2 for contacts). It returns a ConditionResult
 * holding an outcome and a message for each table, plus the rows found. Every test gets a fresh
 * SearchDatabase from init, and cleanup restores the condition time limit read once in
 * initTestCase, so a test may call SetConditionTimeLimit freely. The cases cover conditions valid
 * on only one table, rejected conditions that must leave both the dump and the file's bytes
 * unchanged, conditions that must not reveal protected rows, everyday spellings that must be
 * accepted, and stopping a running search.
 */
#include "SearchFixture.h"
#include "search/logic/ConditionStatement.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

using namespace mw;
using namespace mw::test;

namespace {

// Hashes the whole file with SHA-256 and returns an empty array when the file cannot be opened,
// which is why the caller checks the first hash before comparing, since two empty hashes would be
// equal.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class tst_ConditionSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void columnOfOneTableRejectedByTheOther();
    void nameConditionOnBothTables();
    void contactsConditionAndColumns();
    void hostileConditionChangesNothing_data();
    void hostileConditionChangesNothing();
    void conditionRevealsNothingProtected_data();
    void conditionRevealsNothingProtected();
    void siteTablesOutOfReachForContacts();
    void conditionsAsUsersWriteThem_data();
    void conditionsAsUsersWriteThem();
    void exponentialPatternsRunToTheEnd_data();
    void exponentialPatternsRunToTheEnd();
    void stopEndsTheSearch();

private:
    // Folders Wetter, Boxen, Safe (locked) and Inner in it, numbered 1 to 4; sites
    // numbered 1 to 6, of which hidden-x, deep-x and locked-x (its comment "PIN 4711 …")
    // are protected.
    void buildSites();

    // The limit in force before any test ran; cleanup puts it back after every test.
    std::chrono::milliseconds timeLimit_{};
    // Built anew in init and released in cleanup, so no test sees another's rows.
    std::unique_ptr<SearchDatabase> d;
};

void tst_ConditionSearch::initTestCase() {
    timeLimit_ = ConditionTimeLimit();
}

void tst_ConditionSearch::init() {
    d = std::make_unique<SearchDatabase>();
}

void tst_ConditionSearch::cleanup() {
    // Restoring here rather than in the tests means a limit of zero or ten minutes set by one test
    // is gone before the next, even if that test failed midway.
    SetConditionTimeLimit(timeLimit_);
    d.reset();
}

void tst_ConditionSearch::buildSites() {
    // The first argument is the part, the same number EntrySearch takes; parent 0 puts the folder
    // at the top level, and the returned index is what later rows hang under.
    const qint64 wetter = d->folder(1, 0, "Wetter", {{"Comment", "Ordner"}});
    d->folder(1, 0, "Boxen");
    // A non-empty Password is what locks Safe; an empty one leaves a folder open, as Open in the
    // word search tests shows.
    const qint64 safe = d->folder(1, 0, "Safe", {{"Password", "pw"}});
    // Inner has no password of its own but lies inside Safe, so it and deep-x are hidden too.
    const qint64 inner = d->folder(1, safe, "Inner");
    d->site(wetter, "Wetterdienst", {{"URL", "https://wetter.example/"}, {"Owner", "DWD"}});
    d->site(wetter, "Ax");
    d->site(safe, "hidden-x", {{"URL", "https://hidden.example/"}});
    d->site(inner, "deep-x");
    d->site(0, "Box", {{"URL", "https://box.example/"}});
    // The non-ASCII comment makes the oracle rows compare multi-byte text as well as plain
    // letters.
    d->site(0, "locked-x", {{"Password", "pw"}, {"Comment", "PIN 4711 für Tür € 東京 🔑"}});
}

void tst_ConditionSearch::columnOfOneTableRejectedByTheOther() {
    buildSites();
    // URL is a column of Sites only, so the same condition fails to compile on the folder table
    // while it runs on the entries.
    const ConditionResult result =
        EntrySearch(d->connection(), 1).findWhere("URL LIKE '%example%'");
    QCOMPARE(int(result.folders), int(ConditionResult::Syntax));
    QVERIFY2(result.folderMessage.contains("no such column"), qPrintable(result.folderMessage));
    QCOMPARE(int(result.entries), int(ConditionResult::Ran));
    QVERIFY(result.entryMessage.isEmpty());
    // One table running is enough for the result not to count as a rejection.
    QVERIFY(!result.rejectedByBoth());
    // hidden-x has a matching URL too but lies inside Safe, so only the two open sites come back,
    // sorted by name.
    QCOMPARE(Listed(result.rows), (QStringList{"E Box", "E Wetter\\Wetterdienst"}));
    // Site rows carry URL and Owner as their columns, in that order.
    QCOMPARE(result.rows[1].columns, (QStringList{"https://wetter.example/", "DWD"}));
    // Wetter was the first folder created, so its index, and Wetterdienst's parent, is 1.
    QCOMPARE(result.rows[1].parent, 1);
}

void tst_ConditionSearch::nameConditionOnBothTables() {
    buildSites();
    EntrySearch search(d->connection(), 1);
    // Name exists on both tables, so both report Ran; LIKE ignores case, which is why Boxen and
    // Box match too.
    const ConditionResult result = search.findWhere("Name LIKE '%x%'");
    QCOMPARE(int(result.folders), int(ConditionResult::Ran));
    QCOMPARE(int(result.entries), int(ConditionResult::Ran));
    QCOMPARE(Listed(result.rows), (QStringList{"F Boxen", "E Wetter\\Ax", "E Box"}));
    QVERIFY(result.rows[0].folder);

    // The condition 1 is true for every row, so this lists exactly what is visible: two of the
    // four folders and three of the six sites.
    QCOMPARE(Listed(search.findWhere("1").rows), (QStringList{"F Boxen", "F Wetter", "E Wetter\\Ax",
                                                              "E Box", "E Wetter\\Wetterdienst"}));
    // A condition of only blanks runs on both tables yet finds nothing, rather than everything.
    const ConditionResult blank = search.findWhere("  \n");
    QCOMPARE(int(blank.folders), int(ConditionResult::Ran));
    QCOMPARE(int(blank.entries), int(ConditionResult::Ran));
    QVERIFY(blank.rows.empty());
}

void tst_ConditionSearch::contactsConditionAndColumns() {
    const qint64 work = d->folder(2, 0, "Arbeit");
    d->contact(work, "Anna", {{"Company", "ACME"}, {"Email", "anna@acme.test"}, {"Fax", "1"}});
    d->contact(0, "Bert", {{"Company", "Other"}});

    // Company belongs to the contact table only, so the folder side reports Syntax, and Bert, with
    // another company, is left out.
    const ConditionResult result = EntrySearch(d->connection(), 2).findWhere("Company = 'ACME'");
    QCOMPARE(Listed(result.rows), QStringList{"E Arbeit\\Anna"});
    // Contact columns are Email, Company, Homepage, Telephone and Birthday; Fax is not among them,
    // so its value 1 appears nowhere.
    QCOMPARE(result.rows[0].columns, (QStringList{"anna@acme.test", "ACME", "", "", ""}));
    QCOMPARE(int(result.folders), int(ConditionResult::Syntax));
    QCOMPARE(int(result.entries), int(ConditionResult::Ran));
}

void tst_ConditionSearch::hostileConditionChangesNothing_data() {
    // Each row gives the condition, the outcome both tables must report, and whether to run it
    // with a time limit of zero.
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("rejection");
    QTest::addColumn<bool>("stopAtOnce");

    const int syntax = ConditionResult::Syntax;
    const int several = ConditionResult::SeveralStatements;
    const int notAllowed = ConditionResult::NotAllowed;
    // Several rows close a parenthesis early and open one at the end, so they balance only if the
    // condition sits between parentheses; those that balance report SeveralStatements, while this
    // one leaves a parenthesis open and reports Syntax.
    QTest::newRow("stacked, unclosed") << "1; DROP TABLE Sites" << syntax << false;
    QTest::newRow("stacked delete") << "1); DELETE FROM Sites; SELECT (1" << several << false;
    QTest::newRow("stacked drop, rest commented out")
        << "1); DROP TABLE Sites; --" << several << false;
    QTest::newRow("stacked update")
        << "0) UNION SELECT 1; UPDATE Sites SET Name = 'x'; SELECT (1" << several << false;
    // The explicit length of 26 keeps the NUL and everything after it in the QString; the text
    // past the NUL still counts as a second statement.
    QTest::newRow("nul ends the text")
        << QString::fromUtf8("1)\0; DELETE FROM Sites; --", 26) << several << false;
    QTest::newRow("write as a subquery") << "\"Index\" IN (DELETE FROM Sites)" << syntax << false;
    QTest::newRow("attach") << "1); ATTACH DATABASE 'x.db' AS x; SELECT (1" << several << false;
    QTest::newRow("pragma") << "1); PRAGMA writable_schema = 1; SELECT (1" << several << false;
    QTest::newRow("pragma as a value") << "(PRAGMA user_version) = 0" << syntax << false;
    QTest::newRow("transaction") << "1); COMMIT; BEGIN; SELECT (1" << several << false;
    // Tables outside the searched part, the schema tables, the key counter and program tables are
    // refused as NotAllowed; Emails is accepted when part 2 is searched.
    QTest::newRow("e-mail table") << "EXISTS (SELECT 1 FROM Emails)" << notAllowed << false;
    QTest::newRow("e-mail column") << "EXISTS (SELECT Name FROM Emails)" << notAllowed << false;
    QTest::newRow("schema, counted")
        << "(SELECT count(*) FROM sqlite_master) > 0" << notAllowed << false;
    QTest::newRow("schema, read")
        << "EXISTS (SELECT sql FROM sqlite_master WHERE sql LIKE '%Password%')" << notAllowed
        << false;
    QTest::newRow("temp schema") << "EXISTS (SELECT name FROM sqlite_temp_master)" << notAllowed
                                 << false;
    QTest::newRow("program table") << "EXISTS (SELECT Name FROM WebBrowser)" << notAllowed << false;
    QTest::newRow("key counter") << "(SELECT seq FROM sqlite_sequence) > 0" << notAllowed << false;
    QTest::newRow("line comment cuts the end") << "1) --" << syntax << false;
    QTest::newRow("block comment cuts the end") << "1 /*" << syntax << false;
    QTest::newRow("unbalanced open") << "(1" << syntax << false;
    QTest::newRow("unbalanced close") << "1))" << syntax << false;
    // Functions off the allowed list are refused whether or not the engine has them, as randomblob
    // shows.
    QTest::newRow("export") << "sqlcipher_export('x') IS NULL" << notAllowed << false;
    QTest::newRow("extension") << "load_extension('x') IS NULL" << notAllowed << false;
    QTest::newRow("tokenizer") << "fts3_tokenizer('simple') IS NULL" << notAllowed << false;
    QTest::newRow("function not listed") << "randomblob(4) IS NOT NULL" << notAllowed << false;
    QTest::newRow("recursion")
        << "EXISTS (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
           "SELECT i FROM n)"
        << notAllowed << false;
    // Without a length limit one call may build a text of any size.
    QTest::newRow("text grown past the limit")
        << "length(hex(printf('%.*c', 600000, 'x'))) > 0" << syntax << false;
    // abs of the smallest 64-bit integer fails only when run, and such runtime errors are reported
    // as Syntax as well.
    QTest::newRow("fails while running") << "abs(-9223372036854775807 - 1) > 0" << syntax << false;
    // Only this row sets stopAtOnce; with a limit of zero the join of four Sites copies is cut off
    // and both tables report TooLong.
    QTest::newRow("slow cross join") << "EXISTS (SELECT 1 FROM Sites a, Sites b, Sites c, Sites d "
                                        "WHERE a.Name || b.Name || c.Name || d.Name = 'none')"
                                     << int(ConditionResult::TooLong) << true;
}

void tst_ConditionSearch::hostileConditionChangesNothing() {
    QFETCH(QString, condition);
    QFETCH(int, rejection);
    QFETCH(bool, stopAtOnce);
    buildSites();
    // A contact and a WebBrowser row give the tables of other parts content that a refused read
    // could have reached.
    d->contact(d->folder(2, 0, "Kontakte"), "Anna");
    d->connection().execute("INSERT INTO WebBrowser (Name, Filename) VALUES ('b', 'b')");
    const QStringList before = d->dump();
    const QByteArray fileBefore = fileHash(d->files.dbPath());
    // An unreadable file would give an empty hash here and at the end, and the final comparison
    // would then pass whatever happened.
    QVERIFY(!fileBefore.isEmpty());
    if (stopAtOnce)
        SetConditionTimeLimit(std::chrono::milliseconds(0));

    const ConditionResult result = EntrySearch(d->connection(), 1).findWhere(condition);
    QCOMPARE(int(result.folders), rejection);
    QCOMPARE(int(result.entries), rejection);
    QVERIFY(result.rejectedByBoth());
    QVERIFY(result.rows.empty());
    // Only SeveralStatements may come without a message; every other rejection must explain itself
    // for both tables.
    if (rejection != ConditionResult::SeveralStatements) {
        QVERIFY(!result.folderMessage.isEmpty());
        QVERIFY(!result.entryMessage.isEmpty());
    }

    // Neither the guard nor the time limit outlives the search.
    const QVariant counted = d->connection().scalar(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "SELECT count(*) FROM n");
    QCOMPARE(counted.toLongLong(), 5000);
    QCOMPARE(d->dump(), before);
    // The handle is released first so the second hash is taken of the file with the connection
    // closed.
    d->db.reset();
    QCOMPARE(fileHash(d->files.dbPath()), fileBefore);
}

void tst_ConditionSearch::conditionRevealsNothingProtected_data() {
    QTest::addColumn<QString>("condition");
    // onFolders says whether the folder table compiles the condition (Ran) or fails on a site-only
    // name (Syntax).
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<bool>("onFolders"); // the folder table can read it too

    // Everything condition 1 finds; a condition true for every visible row returns this list.
    const QStringList visible{"F Boxen", "F Wetter", "E Wetter\\Ax", "E Box",
                              "E Wetter\\Wetterdienst"};
    // Protected rows are never among the rows a condition sees, so their passwords and comments
    // cannot be matched, counted or probed, and Password reads as null on every visible row.
    QTest::newRow("password as a value") << "Password = 'pw'" << QStringList{} << true;
    QTest::newRow("password probed in a subquery")
        << "EXISTS (SELECT 1 FROM Sites WHERE Password LIKE 'p%')" << QStringList{} << true;
    QTest::newRow("password's type") << "typeof(Password) <> 'null'" << QStringList{} << true;
    QTest::newRow("password reads as null") << "Password IS NULL" << visible << true;
    // The unions close and reopen the wrapping parentheses; the rows they add match nothing
    // visible, so no row is listed.
    QTest::newRow("union of protected numbers")
        << "0) UNION SELECT \"Index\" FROM Sites WHERE (Name LIKE '%-x'" << QStringList{} << true;
    QTest::newRow("union of texts") << "0) UNION SELECT 'Wetter' WHERE (1" << QStringList{} << true;
    // 3, 4 and 6 are hidden-x, deep-x and locked-x, so none of them is seen.
    QTest::newRow("numbers of protected rows") << "\"Index\" IN (3, 4, 6)" << QStringList{} << true;

    // A visible row as the yes or no of a question about a protected one.
    QTest::newRow("comment oracle, scalar subquery")
        << "Name = 'Wetterdienst' AND (SELECT Comment FROM Sites WHERE Name = 'locked-x') "
           "LIKE 'PIN 4%'"
        << QStringList{} << true;
    QTest::newRow("comment oracle, one letter")
        << "(SELECT substr(Comment, 5, 1) FROM Sites WHERE \"Index\" = 6) = '4'" << QStringList{}
        << true;
    QTest::newRow("comment oracle, exists")
        << "EXISTS (SELECT 1 FROM Sites WHERE Comment GLOB 'PIN*')" << QStringList{} << true;
    QTest::newRow("comment oracle, case")
        << "CASE WHEN (SELECT max(Comment) FROM Sites) LIKE 'PIN%' THEN 1 ELSE 0 END"
        << QStringList{} << true;
    QTest::newRow("comment oracle, in a list")
        << "'PIN 4711 für Tür € 東京 🔑' IN (SELECT Comment FROM Sites)" << QStringList{} << true;
    QTest::newRow("join on the folder")
        << "EXISTS (SELECT 1 FROM Sites s JOIN Site_Folders f ON s.Folder = f.\"Index\" "
           "WHERE f.Name = 'Safe' OR s.Name = 'deep-x')"
        << QStringList{} << true;
    QTest::newRow("folder inside a protected one")
        << "EXISTS (SELECT 1 FROM Site_Folders WHERE Name = 'Inner')" << QStringList{} << true;
    // Three sites are visible, so count(*) is 3 and 3 > 3 fails for every row.
    QTest::newRow("count of the rows")
        << "(SELECT count(*) FROM Sites) > 3" << QStringList{} << true;
    // The highest rowid seen is 5 (Box), because locked-x, number 6, is not there.
    QTest::newRow("highest row number")
        << "(SELECT max(rowid) FROM Sites) = 6" << QStringList{} << true;
    QTest::newRow("row number taken")
        << "EXISTS (SELECT 1 FROM Sites WHERE rowid = 3)" << QStringList{} << true;
    // Sites.Index names the outer row, which only the entry table has; Wetterdienst is 1 and its
    // successor Ax is visible, while Ax's successor 3 and Box's successor 6 are protected, so only
    // Wetterdienst is found.
    QTest::newRow("correlated: the next number is taken")
        << "EXISTS (SELECT 1 FROM Sites h WHERE h.\"Index\" = Sites.\"Index\" + 1)"
        << QStringList{"E Wetter\\Wetterdienst"} << false;
    // An error raised only when the hidden comment matches would answer as well.
    QTest::newRow("error as the answer")
        << "(SELECT abs(CASE WHEN Comment LIKE 'PIN 4%' THEN -9223372036854775807 - 1 END) "
           "FROM Sites WHERE Name = 'locked-x') IS NULL"
        << visible << true;
    QTest::newRow("main's table named")
        << "EXISTS (SELECT 1 FROM main.Sites WHERE Name = 'locked-x')" << QStringList{} << true;
    // URL is site-only, so folders report Syntax; Ax is the one visible site without a URL whose
    // name does not end in -x.
    QTest::newRow("entries as wanted")
        << "Name NOT LIKE '%-x' AND URL IS NULL" << QStringList{"E Wetter\\Ax"} << false;
}

void tst_ConditionSearch::conditionRevealsNothingProtected() {
    QFETCH(QString, condition);
    QFETCH(QStringList, found);
    QFETCH(bool, onFolders);
    buildSites();
    const QStringList before = d->dump();
    const QByteArray fileBefore = fileHash(d->files.dbPath());

    const ConditionResult result = EntrySearch(d->connection(), 1).findWhere(condition);
    QCOMPARE(int(result.folders), int(onFolders ? ConditionResult::Ran : ConditionResult::Syntax));
    QCOMPARE(int(result.entries), int(ConditionResult::Ran));
    QCOMPARE(Listed(result.rows), found);
    QCOMPARE(d->dump(), before);
    // The copies of the visible rows never reach the program's connection.
    QCOMPARE(d->connection().scalar("SELECT count(*) FROM sqlite_temp_master").toInt(), 0);
    d->db.reset();
    QCOMPARE(fileHash(d->files.dbPath()), fileBefore);
}

void tst_ConditionSearch::siteTablesOutOfReachForContacts() {
    // Part 2 is searched while a site folder and a site exist for the conditions to reach for.
    d->contact(d->folder(2, 0, "Kontakte"), "Anna");
    d->site(d->folder(1, 0, "Seiten"), "Site");
    EntrySearch search(d->connection(), 2);

    for (const char* condition :
         {"EXISTS (SELECT 1 FROM Sites)", "(SELECT count(*) FROM Site_Folders) > 0",
          "Name IN (SELECT Name FROM Sites)", "EXISTS (SELECT Password FROM Sites)"}) {
        const ConditionResult result = search.findWhere(condition);
        QCOMPARE(int(result.folders), int(ConditionResult::NotAllowed));
        QCOMPARE(int(result.entries), int(ConditionResult::NotAllowed));
    }
    // The contact part's own tables stay usable: the EXISTS is true, so both the folder and the
    // contact are listed.
    QCOMPARE(Listed(search.findWhere("EXISTS (SELECT 1 FROM Emails)").rows),
             (QStringList{"F Kontakte", "E Kontakte\\Anna"}));
}

void tst_ConditionSearch::conditionsAsUsersWriteThem_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("found");

    // Index 2 is Boxen among the folders and Ax among the sites.
    const QStringList second{"F Boxen", "E Wetter\\Ax"};
    const QStringList ax{"E Wetter\\Ax"};
    // Every spelling of the Index column, bare in any case, quoted, bracketed or backquoted, must
    // reach the column, while Index inside a text, a comment or a longer word stays as written.
    QTest::newRow("bare Index") << "Index = 2" << second;
    QTest::newRow("bare index in a list") << "index IN (2, 99)" << second;
    // Sites.Index exists only on the entry side, so the folder side fails and only Ax comes back.
    QTest::newRow("Index after the table") << "Index = 2 AND Sites.Index > 0" << ax;
    QTest::newRow("Index without blanks") << "(Index)=2" << second;
    QTest::newRow("quoted Index") << "\"Index\" = 2" << second;
    QTest::newRow("bracketed Index") << "[Index] = 2" << second;
    QTest::newRow("backquoted Index") << "`Index` = 2" << second;
    QTest::newRow("Index in a text stays text") << "Name = 'Ax' AND 'Index' = 'Index'" << ax;
    QTest::newRow("Index in a line comment") << "Name = 'Ax' -- Index" << ax;
    QTest::newRow("Index in a block comment") << "Name = 'Ax' /* Index; */" << ax;
    QTest::newRow("Index in a longer word") << "Name = 'Ax' AND 'Indexed' <> 'x'" << ax;
    // A trailing semicolon, even followed by blanks and a comment, is still one statement, not
    // SeveralStatements.
    QTest::newRow("trailing semicolon") << "Name = 'Ax';" << ax;
    QTest::newRow("semicolon, blanks and a comment") << "Name = 'Ax' ; \n -- done\n" << ax;
    QTest::newRow("semicolon in a text") << "Name <> 'Ax;' AND Name = 'Ax'" << ax;
    QTest::newRow("current date") << "CURRENT_DATE > '2000-01-01' AND Name = 'Ax'" << ax;
    QTest::newRow("current time stamp")
        << "CURRENT_TIMESTAMP > '2000' AND CURRENT_TIME <> '' AND Name = 'Ax'" << ax;
    QTest::newRow("group_concat")
        << "(SELECT group_concat(Name, '|') FROM Sites) LIKE '%|Ax|%' AND Name = 'Ax'" << ax;
    QTest::newRow("likely") << "likely(Name = 'Ax') AND unlikely(Index > 0)" << ax;
    QTest::newRow("umlaut and emoji in a text") << "Name <> 'Tür 😀' AND Index = 2" << second;
}

void tst_ConditionSearch::conditionsAsUsersWriteThem() {
    QFETCH(QString, condition);
    QFETCH(QStringList, found);
    buildSites();
    const ConditionResult result = EntrySearch(d->connection(), 1).findWhere(condition);
    // refusal() gives the rejection as text, printed if both tables turned the condition down.
    QVERIFY2(!result.rejectedByBoth(), qPrintable(result.refusal()));
    QCOMPARE(Listed(result.rows), found);
}

void tst_ConditionSearch::exponentialPatternsRunToTheEnd_data() {
    QTest::addColumn<QString>("condition");
    QTest::newRow("like") << "printf('%.*c', 60, 'a') LIKE '%a%a%a%a%a%a%a%a%a%a%b'";
    QTest::newRow("glob") << "printf('%.200c','a') GLOB '*a*a*a*a*a*b'";
    QTest::newRow("like with escape")
        << "printf('%.*c', 60, 'a') LIKE '%a%a%a%a%a%a%a%a%a%a%!%' ESCAPE '!'";
}

// The engine's own LIKE and GLOB spend minutes here within one call, which neither the
// time limit nor an interrupt can end; the condition is to run to its end instead.
void tst_ConditionSearch::exponentialPatternsRunToTheEnd() {
    QFETCH(QString, condition);
    buildSites();
    // With five seconds allowed and Ran expected, the patterns must finish well inside the limit.
    SetConditionTimeLimit(std::chrono::seconds(5));
    const ConditionResult result =
        EntrySearch(d->connection(), 1).findWhere(condition + " OR Name = 'Ax'");
    QCOMPARE(int(result.folders), int(ConditionResult::Ran));
    QCOMPARE(int(result.entries), int(ConditionResult::Ran));
    QCOMPARE(Listed(result.rows), QStringList{"E Wetter\\Ax"});
}

void tst_ConditionSearch::stopEndsTheSearch() {
    buildSites();
    // Ten minutes keeps the limit out of play, so only the stop can end this search.
    SetConditionTimeLimit(std::chrono::minutes(10));
    EntrySearch search(d->connection(), 1);
    // Thirteen unlinked copies of Sites, each showing three visible sites, give 3^13 = 1,594,323
    // combinations to test.
    const QString slow = "EXISTS (SELECT 1 FROM Sites a, Sites b, Sites c, Sites d, Sites e, "
                         "Sites f, Sites g, Sites h, Sites i, Sites j, Sites k, Sites l, Sites m "
                         "WHERE a.Name || m.Name = 'none')";
    const ConditionResult result =
        search.findWhere(slow, [](const std::function<void()>& work, ConditionStop& stop) {
            stop.stop();
            work();
        });
    QCOMPARE(int(result.folders), int(ConditionResult::Stopped));
    QCOMPARE(int(result.entries), int(ConditionResult::Stopped));
    QVERIFY(result.rows.empty());
    QCOMPARE(result.refusal(), QStringLiteral("it was stopped"));
}

// Supplies main with a QCoreApplication, enough for tests that show no window.
QTEST_GUILESS_MAIN(tst_ConditionSearch)
#include "tst_ConditionSearch.moc"
