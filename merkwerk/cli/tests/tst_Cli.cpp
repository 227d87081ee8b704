/*
 * Drives RunCli in the same process, as main does, but with streams that write into strings,
 * scripted standard input and terminal answers, and a keyring held in memory. Each test makes its
 * own data folder from DatabaseFixture, fills it through a short-lived database handle that is
 * gone again before any command runs, and then checks exit status, printed text and the database
 * file itself. Cli prepends --data-dir to every command line and keeps its scripted input across
 * calls, so answers one run leaves unused go to the next. The only state the tests share is
 * MERKWERK_DB_PASSWORD, which initTestCase sets to kKey; tests that change it put kKey back.
 */
#include "cli/CliApp.h"
#include "database/Connection.h"
#include "database/DatabaseKeys.h"
#include "database/Keyring.h"
#include "database/Statement.h"
#include "database/tests/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <deque>
#include <sys/stat.h>

using namespace mw;
using namespace mw::test;

namespace {

// The key every Folder's database is made with, and the value initTestCase puts into
// MERKWERK_DB_PASSWORD, so a Cli left without environmentKey opens these folders with it.
const QString kKey = QStringLiteral("pw-123");
// A master password as users choose them.
const QString kOwn = QStringLiteral("Übergrößenträger € 東京 🔑");

// The desktop keyring as the command line sees it; a reason in refusal makes it refuse
// to remember.
class MemoryKeyring : public Keyring {
public:
    // False makes available() report no keyring and read() give nullopt even for folders held in
    // items.
    bool present = true;
    QString refusal;
    QHash<QString, QString> items;
    // Counts every call to read(), whether or not it finds the folder; keySourcesInTheirOrder uses
    // the count to learn whether the keyring was consulted at all.
    int reads = 0;
    bool available() const override { return present; }
    // Items are looked up by the folder string exactly as given, so tests store them under the
    // canonical path of the data folder.
    std::optional<QString> read(const QString& folder) override {
        ++reads;
        if (!present || !items.contains(folder))
            return std::nullopt;
        return items.value(folder);
    }
    // An empty returned string means the key was stored; any other string is the reason it was
    // not, and then items stays as it was.
    QString remember(const QString& folder, const QString& key) override {
        if (!refusal.isEmpty())
            return refusal;
        items.insert(folder, key);
        return {};
    }
    // Forgetting a folder that has no item still succeeds, which the second forget-key in
    // rememberAndForgetTheKey relies on.
    QString forget(const QString& folder) override {
        items.remove(folder);
        return {};
    }
};

// A data folder with a small tree, closed again so that the command line can have it:
// News/Weather/Wetter; Private (protected "geheim") holding Bank; Top (protected
// "geheim") at the top; a contact folder Family with Anna.
struct Folder {
    // Owns the data folder and its database file; the handle it opens with kKey lives only inside
    // the constructor, so no handle is left open when the command line opens the file.
    DatabaseFixture fixture;
    Folder() {
        auto db = fixture.open(kKey);
        Connection& c = db->connection();
        // Index values are given explicitly because other rows refer to them: Parent 0 is the top,
        // Weather's Parent 1 is News, and the Password 'geheim' protects Private.
        c.execute(QStringLiteral("INSERT INTO Site_Folders (\"Index\", Parent, Name, Password) "
                                 "VALUES (1, 0, 'News', NULL), (2, 1, 'Weather', NULL), "
                                 "(3, 0, 'Private', 'geheim')"));
        // Folder is a Site_Folders Index: Wetter lies in Weather (2), Bank in the protected
        // Private (3), and Top at the top (0) with a password of its own.
        c.execute(QStringLiteral("INSERT INTO Sites (Folder, Name, URL, Owner, Password) VALUES "
                                 "(2, 'Wetter', 'https://wetter.test/', 'DWD', NULL), "
                                 "(3, 'Bank', 'https://bank.test/', '', NULL), "
                                 "(0, 'Top', 'https://top.test/', '', 'geheim')"));
        c.execute(QStringLiteral("INSERT INTO Email_Folders (\"Index\", Parent, Name) "
                                 "VALUES (1, 0, 'Family')"));
        // The birthday is plain text; listsAndSearches expects ls to print it back unchanged.
        c.execute(QStringLiteral("INSERT INTO Emails (Folder, Name, Email, Birthday) VALUES "
                                 "(1, 'Anna', 'anna@mail.test', '24.12.1970')"));
    }
    QString path() const { return fixture.folder(); }
};

// One run of the command line with captured streams and scripted terminal answers.
struct Run {
    // Stays -1 only if RunCli never returned a status.
    int status = -1;
    QString out;
    QString err;
};

struct Cli {
    // input feeds --password-stdin line by line; answers are given to the terminal prompts in the
    // order they are asked.
    explicit Cli(QString folder, std::deque<QString> input = {}, std::deque<QString> answers = {})
        : dir(std::move(folder)), stdinLines(std::move(input)), terminal(std::move(answers)) {}

    QString dir;
    std::deque<QString> stdinLines;
    std::deque<QString> terminal; // empty: no terminal
    // Every prompt that was asked, including those that got no answer, so tests can count how
    // often the terminal was asked.
    QStringList prompts;
    // Null means the command line has no keyring, as CliIo allows.
    Keyring* keyring = nullptr;
    std::optional<QString> environmentKey; // nullopt: MERKWERK_DB_PASSWORD

    // Each call is a separate run of the command line with fresh output strings; stdinLines and
    // terminal are consumed and are not refilled between calls.
    Run operator()(QStringList arguments) {
        Run run;
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        CliIo io{out,
                 err,
                 [this]() -> std::optional<QString> {
                     // Once the scripted lines are used up, this is the end of standard input.
                     if (stdinLines.empty())
                         return std::nullopt;
                     QString line = stdinLines.front();
                     stdinLines.pop_front();
                     return line;
                 },
                 [this](const QString& prompt) -> std::optional<QString> {
                     // The prompt is recorded before the empty check, so asking without a terminal
                     // still counts: the "no terminal" row of keySourcesInTheirOrder expects one
                     // prompt.
                     prompts << prompt;
                     if (terminal.empty())
                         return std::nullopt;
                     QString answer = terminal.front();
                     terminal.pop_front();
                     return answer;
                 },
                 keyring,
                 environmentKey};
        // Prepending dir first and then the option gives "--data-dir dir" ahead of the caller's
        // arguments.
        arguments.prepend(dir);
        arguments.prepend(QStringLiteral("--data-dir"));
        run.status = RunCli(arguments, io);
        // QTextStream buffers, so the strings in run hold the whole output only after both
        // flushes.
        out.flush();
        err.flush();
        return run;
    }
};

// Skipping empty parts drops the empty piece after the trailing newline: "a\nb\n" gives {"a",
// "b"}.
QStringList Lines(const QString& text) {
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// A new Connection each time, so the result says only whether this key opens the file now.
Connection::OpenResult Opens(const QString& path, const QString& key) {
    Connection c;
    return c.open(path, key, false);
}

// The tables as the database file declares them.
QStringList Declared(const QString& path, const QString& key) {
    // An empty list when the key does not open the file; comparing two files' declarations
    // therefore needs a non-empty check as well, which initMakesTheWindowsDatabase makes.
    Connection c;
    if (c.open(path, key, false) != Connection::OpenResult::Ok)
        return {};
    QStringList rows;
    // Ordered by name so the list does not depend on the order in which the tables were created.
    Statement query(c.handle(),
                    QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
    while (query.step())
        rows << query.text(0) + ' ' + query.text(1) + ' ' + query.text(2);
    return rows;
}

int Mode(const QString& path) {
    struct stat st {};
    // Keeps the permission bits only: a regular file with mode 0100600 gives 0600; -1 when stat
    // fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The key sources a refusal must name when nothing opened the database.
const QString kWhere = QStringLiteral("MERKWERK_DB_PASSWORD, the desktop keyring");

} // namespace

// Each slot makes its own Folder or DatabaseFixture, so no test sees the rows or keys another one
// changed.
class tst_Cli : public QObject {
    Q_OBJECT

private slots:
    // A Cli whose environmentKey stays nullopt takes its key from this variable, as later tests
    // that change it show.
    void initTestCase() { qputenv("MERKWERK_DB_PASSWORD", kKey.toUtf8()); }
    void listsAndSearches();
    void protectedRowsNeedThePassword();
    void makesFoldersAndEntries_data();
    void makesFoldersAndEntries();
    void hostileConditionsChangeNothing_data();
    void hostileConditionsChangeNothing();
    void conditionsSeeVisibleRowsOnly();
    void exportsAndImportsAgain();
    void readsBookmarksOfOtherPrograms();
    void vCardsGoOutAndComeBack();
    void checkFindsUnreachableRows();
    void rekeyChangesThePasswordOrNothing();
    void refusesWhatItCannotOpen();
    void everyCommandRunsItsOwnHandler();
    void addTakesWhatTheColumnHolds_data();
    void addTakesWhatTheColumnHolds();
    void keySourcesInTheirOrder_data();
    void keySourcesInTheirOrder();
    void initMakesTheWindowsDatabase_data();
    void initMakesTheWindowsDatabase();
    void initLeavesAnExistingFileAlone();
    void rekeySettlesTheKeyring_data();
    void rekeySettlesTheKeyring();
    void rememberAndForgetTheKey();
};

void tst_Cli::listsAndSearches() {
    Folder f;
    Cli cli{f.path()};
    // With no terminal the protected site Top is left out; the protected folder Private is still
    // listed, marked in its last column.
    Run top = cli({"ls"});
    QCOMPARE(top.status, 0);
    QCOMPARE(Lines(top.out), (QStringList{"folder\t1\tNews\t", "folder\t3\tPrivate\tprotected"}));

    // --json gives an array of objects whose keys name the columns, here for the one site in
    // News/Weather.
    Run json = cli({"ls", "News/Weather", "--json"});
    QCOMPARE(json.status, 0);
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toObject()["url"].toString(), "https://wetter.test/");
    QCOMPARE(rows[0].toObject()["owner"].toString(), "DWD");

    Run mail = cli({"ls", "Family", "--part", "mail"});
    // The empty tab-separated fields are contact columns the fixture left empty.
    QCOMPARE(Lines(mail.out), QStringList{"contact\t1\tAnna\tanna@mail.test\t\t\t\t24.12.1970"});

    // Matching ignores case by default: "wet" finds "Wetter", printed with its whole folder path,
    // URL and owner.
    Run found = cli({"search", "wet"});
    QCOMPARE(found.status, 0);
    QCOMPARE(Lines(found.out),
             QStringList{"site\t1\tNews/Weather/Wetter\thttps://wetter.test/\tDWD"});
    // Finding nothing is status 1, not 0.
    QCOMPARE(cli({"search", "WET", "--match-case"}).status, 1); // nothing found
    QCOMPARE(cli({"search", "wet", "--fields", "url"}).out, found.out);
    // An unknown field name is a usage error (2), not a failed search (1).
    QCOMPARE(cli({"search", "wet", "--fields", "colour"}).status, 2);
    // The SQL condition finds the same row as the text search, printed the same way.
    QCOMPARE(Lines(cli({"search", "--sql", "Owner = 'DWD'"}).out), Lines(found.out));

    Run missing = cli({"ls", "News/Sport"});
    QCOMPARE(missing.status, 1);
    // Errors go to err with the program name in front, and nothing else is written there.
    QCOMPARE(missing.err, "merkwerk-cli: no folder 'News/Sport'\n");
}

void tst_Cli::protectedRowsNeedThePassword() {
    Folder f;
    {
        // No terminal and no password: the protected site is left out and said so,
        // the protected folder is not entered.
        Cli cli{f.path()};
        Run top = cli({"ls"});
        QCOMPARE(top.status, 0);
        QVERIFY(!top.out.contains("Top"));
        QVERIFY(top.err.contains("1 protected item(s) left out"));
        // Entering a protected folder without its password fails with status 1 rather than showing
        // it empty.
        QCOMPARE(cli({"ls", "Private"}).status, 1);
        QVERIFY(!cli({"search", "bank"}).out.contains("Bank"));
    }
    {
        // The one stdin line is read by --password-stdin, so the terminal is never asked.
        Cli cli(f.path(), {"geheim"});
        Run inside = cli({"ls", "Private", "--password-stdin"});
        QCOMPARE(inside.status, 0);
        QVERIFY(inside.out.contains("https://bank.test/"));
        QVERIFY(cli.prompts.isEmpty());
    }
    {
        // Asked on the terminal once per run; a wrong answer opens nothing, and the
        // password is never printed.
        Cli cli(f.path(), {}, {"falsch"});
        Run wrong = cli({"ls"});
        QCOMPARE(cli.prompts.size(), 1);
        QVERIFY(!wrong.out.contains("Top"));
        // The first run used up its answer; a new one is scripted, and the run asks again instead
        // of keeping the password from before.
        cli.terminal = {"geheim"};
        Run right = cli({"ls"});
        QVERIFY(right.out.contains("https://top.test/"));
        // Neither stream shows the right password.
        QVERIFY(!right.out.contains("geheim") && !right.err.contains("geheim"));
    }
    {
        Cli cli{f.path()};
        // The export goes into the data folder itself; Bank (inside a protected folder) and Top (a
        // protected site) must both be missing from it.
        const QString page = QDir(f.path()).filePath("list.txt");
        QCOMPARE(cli({"export", "--format", "text", page}).status, 0);
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("wetter.test") && !text.contains("bank.test") &&
                !text.contains("top.test"));
    }
}

void tst_Cli::makesFoldersAndEntries_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("listFolder");
    QTest::addColumn<QString>("listed");
    // listFolder and listed are used only when status is 0: ls of listFolder, "" being the top,
    // must contain listed.
    QTest::newRow("mkdir") << QStringList{"mkdir", "News/Sport"} << 0 << "News"
                           << "Sport";
    // Without --parents the missing folder A makes A/B fail.
    QTest::newRow("mkdir without parents") << QStringList{"mkdir", "A/B"} << 1 << ""
                                           << "";
    QTest::newRow("mkdir with parents") << QStringList{"mkdir", "A/B", "--parents"} << 0 << "A"
                                        << "folder\t";
    QTest::newRow("mkdir existing") << QStringList{"mkdir", "News"} << 1 << ""
                                    << "";
    // With --parents an existing folder is no error, and nothing is added.
    QTest::newRow("mkdir existing with parents")
        << QStringList{"mkdir", "News", "--parents"} << 0 << ""
        << "News";
    QTest::newRow("site") << QStringList{"add",    "site",       "--folder", "News",
                                         "--name", "Tagesschau", "--url",    "https://ts.test/"}
                          << 0 << "News"
                          << "Tagesschau\thttps://ts.test/";
    // A missing required option is a usage error (2), while a missing target folder is a failure
    // (1).
    QTest::newRow("site without url")
        << QStringList{"add", "site", "--folder", "News", "--name", "X"} << 2 << ""
        << "";
    QTest::newRow("site into missing folder")
        << QStringList{"add", "site", "--folder", "Gone", "--name", "X", "--url", "u"} << 1 << ""
        << "";
    // A name of 101 characters is expected to be refused with status 1; addTakesWhatTheColumnHolds
    // ties such limits to the declared column sizes.
    QTest::newRow("site name too long")
        << QStringList{"add", "site", "--name", QString(101, u'n'), "--url", "u"} << 1 << ""
        << "";
    QTest::newRow("contact") << QStringList{"add",      "contact",     "--part",      "mail",
                                            "--folder", "Family",      "--name",      "Bernd",
                                            "--email",  "b@mail.test", "--telephone", "030 1"}
                             << 0 << "Family"
                             << "Bernd\tb@mail.test";
    // Without --part mail the command works on the sites part, where contacts are not understood.
    QTest::newRow("contact in the sites part")
        << QStringList{"add", "contact", "--name", "Bernd"} << 2 << ""
        << "";
}

void tst_Cli::makesFoldersAndEntries() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, listFolder);
    QFETCH(QString, listed);
    Folder f;
    Cli cli{f.path()};
    const Run run = cli(arguments);
    QCOMPARE(run.status, status);
    // A successful run writes nothing to err, and every failure writes its reason there.
    QCOMPARE(run.err.isEmpty(), status == 0);
    if (status == 0) {
        QStringList ls{"ls", listFolder};
        // Contacts were added to the mail part, so they are listed there.
        if (arguments.contains("mail"))
            ls << "--part"
               << "mail";
        // The second call only builds the failure message; each call opens the folder anew.
        QVERIFY2(cli(ls).out.contains(listed), qPrintable(cli(ls).out));
    }
}

void tst_Cli::hostileConditionsChangeNothing_data() {
    QTest::addColumn<QString>("condition");
    // Each condition tries to reach past the single condition the search takes; reason is the part
    // of the refusal that says how it was stopped.
    QTest::addColumn<QString>("reason"); // what the refusal names
    QTest::newRow("second statement") << "1; DROP TABLE Sites"
                                      << "SQLite cannot read it (near";
    QTest::newRow("second statement, closed") << "1); DROP TABLE Sites; --"
                                              << "it consists of more than one statement";
    QTest::newRow("another table") << "(SELECT count(*) FROM Emails) >= 0"
                                   << "(Emails cannot be read)";
    QTest::newRow("the catalogue") << "(SELECT count(*) FROM sqlite_master) > 0"
                                   << "only the two tables of this part";
    QTest::newRow("an extension") << "load_extension('/tmp/x.so') IS NULL"
                                  << "the function load_extension() is not allowed";
    QTest::newRow("a pragma function") << "(SELECT 1 FROM pragma_table_info('Sites')) = 1"
                                       << "pragma_table_info cannot be read";
    // 26 copies of Site_Folders, each with the fixture's 3 folders, would join into 3^26 (about
    // 2.5 * 10^12) rows, so this condition is stopped by the time limit.
    QTest::newRow("too long")
        << "EXISTS (SELECT 1 FROM Site_Folders a, Site_Folders b, Site_Folders c, Site_Folders d, "
           "Site_Folders e, Site_Folders f, Site_Folders g, Site_Folders h, Site_Folders i, "
           "Site_Folders j, Site_Folders k, Site_Folders l, Site_Folders m, Site_Folders n, "
           "Site_Folders o, Site_Folders p, Site_Folders q, Site_Folders r, Site_Folders s, "
           "Site_Folders t, Site_Folders u, Site_Folders v, Site_Folders w, Site_Folders x, "
           "Site_Folders y, Site_Folders z WHERE a.Name || z.Name = 'none')"
        << "it ran longer than";
}

void tst_Cli::hostileConditionsChangeNothing() {
    QFETCH(QString, condition);
    QFETCH(QString, reason);
    Folder f;
    Cli cli{f.path()};
    const Run run = cli({"search", "--sql", condition});
    // Every refusal is status 1 and starts with the same words.
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.startsWith("merkwerk-cli: the condition was refused: "), qPrintable(run.err));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    // The last line of check is "ok" only when the data is whole, so no second statement dropped
    // or changed anything.
    QCOMPARE(Lines(cli({"check"}).out).last(), "ok");
    QVERIFY(cli({"ls", "News/Weather"}).out.contains("Wetter"));
}

// Conditions as users write them, and ones that would learn about a protected row.
void tst_Cli::conditionsSeeVisibleRowsOnly() {
    Folder f;
    {
        // Gives the protected site Top a comment, so that a condition could try to learn about it.
        auto db = f.fixture.open(kKey);
        db->connection().execute(
            QStringLiteral("UPDATE Sites SET Comment = 'PIN 4711 für 東京 🔑' WHERE Name = 'Top'"));
    }
    Cli cli{f.path()};
    const QString news = "folder\t1\tNews";
    const QString wetter = "site\t1\tNews/Weather/Wetter\thttps://wetter.test/\tDWD";
    // Each condition with the lines it must print: "Index = 1" matches both the folder News and
    // the site Wetter, both of Index 1; a trailing semicolon is accepted; the GLOB never matches
    // but must still finish within the limit.
    const std::pair<const char*, QStringList> written[] = {
        {"Index = 1", {news, wetter}},
        {"Index IN (1, 99);", {news, wetter}},
        {"CURRENT_DATE > '2000' AND Owner = 'DWD'", {wetter}},
        {"printf('%.200c','a') GLOB '*a*a*a*a*a*b' OR Name = 'Wetter'", {wetter}}};
    for (const auto& [condition, lines] : written) {
        const Run run = cli({"search", "--sql", condition});
        QVERIFY2(run.status == 0, qPrintable(condition + (": " + run.err)));
        QCOMPARE(Lines(run.out), lines);
    }
    // Each condition is true only if it can read the protected Top row or the protected folder
    // Private; count(*) is 3 over all sites but 1 over the visible Wetter alone.
    for (const char* oracle :
         {"Name = 'Wetter' AND (SELECT Comment FROM Sites WHERE Name = 'Top') LIKE 'PIN 4%'",
          "Name = 'Wetter' AND EXISTS (SELECT 1 FROM Sites WHERE Comment LIKE '%4711%')",
          "Name = 'Wetter' AND (SELECT count(*) FROM Sites) = 3",
          "Name = 'Wetter' AND EXISTS (SELECT 1 FROM Site_Folders WHERE Name = 'Private')"}) {
        const Run run = cli({"search", "--sql", oracle});
        // Nothing found is status 1 with no output at all.
        QCOMPARE(run.status, 1); // nothing found
        QVERIFY2(run.out.isEmpty(), qPrintable(oracle + (": " + run.out)));
    }
    for (const char* empty : {"", " \n "}) {
        const Run run = cli({"search", "--sql", empty});
        // An empty or blank condition is not understood (2), and says so in one line.
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, "merkwerk-cli: the condition is empty\n");
    }
}

void tst_Cli::exportsAndImportsAgain() {
    Folder f;
    Cli cli{f.path()};
    QTemporaryDir out;
    const QString db = out.filePath("news.db");
    // A db export of the folder News only; the later import brings it back under Copy.
    QCOMPARE(cli({"export", "--format", "db", "--folder", "News", db}).status, 0);
    for (const char* format : {"text", "html", "bookmarks"})
        QCOMPARE(cli({"export", "--format", format, out.filePath(format)}).status, 0);
    // The shortcut format writes a tree of .URL files under a directory, one folder per folder.
    QCOMPARE(cli({"export", "--format", "shortcuts", out.path()}).status, 0);
    QVERIFY(QFile::exists(out.filePath("News/Weather/Wetter.URL")));
    // HTML is not a format for the mail part.
    QCOMPARE(cli({"export", "--format", "html", "--part", "mail", out.filePath("x")}).status, 2);
    // The exported database cannot be read by the group or others.
    QCOMPARE(QFile(db).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    QCOMPARE(cli({"mkdir", "Copy"}).status, 0);
    // One run imports both the db export and a single shortcut into Copy.
    Run imported = cli({"import", "--folder", "Copy", db, out.filePath("News/Weather/Wetter.URL")});
    QCOMPARE(imported.status, 0);
    QVERIFY(cli({"ls", "Copy/News/Weather"}).out.contains("https://wetter.test/"));
    // The shortcut arrives directly in Copy as a site, next to the copied folder tree.
    QVERIFY(cli({"ls", "Copy"}).out.contains("site\t"));
    // A file that is no export: said so, and the others still go in.
    const QString junk = out.filePath("junk.db");
    // Opening for writing makes an empty file, which is no export.
    QFile(junk).open(QIODevice::WriteOnly);
    QCOMPARE(cli({"import", junk}).status, 1);
}

// A file another bookmark manager exported from 1,000 bookmarks: every link arrives,
// in its folder, with its address as written.
void tst_Cli::readsBookmarksOfOtherPrograms() {
    Folder f;
    Cli cli(f.path());
    QFile fixture(QFINDTESTDATA("data/buku-1000.html"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(fixture.readAll());
    QStringList expected;
    static const QRegularExpression href(QStringLiteral("HREF=\"([^\"]*)\""));
    // Collects every address as the file writes it, one per HREF.
    for (const QRegularExpressionMatch& m : href.globalMatch(html))
        expected << m.captured(1);
    QCOMPARE(expected.size(), 1000);

    QCOMPARE(cli({"mkdir", "Buku"}).status, 0);
    Run imported = cli({"import", "--folder", "Buku", fixture.fileName()});
    QCOMPARE(imported.status, 0);
    QVERIFY2(imported.out.contains(": 1001 imported"), qPrintable(imported.out));
    const QJsonArray rows =
        QJsonDocument::fromJson(cli({"ls", "Buku/buku bookmarks", "--json"}).out.toUtf8()).array();
    QStringList urls;
    for (const QJsonValue& row : rows)
        urls << row.toObject()["url"].toString();
    // Both lists are sorted, so only the set of addresses is compared, not their order.
    urls.sort();
    expected.sort();
    QCOMPARE(urls, expected);
    // The searched name holds characters HTML escapes; it is found by its plain text.
    QVERIFY(cli({"search", "Seite 999 & mehr <4>"}).out.contains("https://reise999.example/"));

    // Script links are no sites: left out and counted.
    QTemporaryDir dir;
    const QString small = dir.filePath("small.html");
    QFile out(small);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // One javascript: link and one https link: the first is left out and counted, the second
    // imported.
    out.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
              "<DT><A HREF=\"javascript:alert(1)\">Bookmarklet</A>\n"
              "<DT><A HREF=\"https://ok.test/\">OK</A>\n</DL>\n");
    out.close();
    Run one = cli({"import", small});
    QCOMPARE(one.status, 0);
    QVERIFY2(one.out.contains(": 1 imported, 1 left out"), qPrintable(one.out));
    // Bookmarks cannot go into the mail part: a usage error.
    QCOMPARE(cli({"import", "--part", "mail", small}).status, 2);
}

void tst_Cli::vCardsGoOutAndComeBack() {
    Folder f;
    Cli cli(f.path());
    // The values hold a comma, a semicolon, a line break and a backslash, all characters vCard has
    // to escape, so the round trip tests the escaping.
    QCOMPARE(cli({"add",         "contact",
                  "--part",      "mail",
                  "--folder",    "Family",
                  "--name",      "Jörg Müller",
                  "--email",     "j@mail.test",
                  "--company",   "Müller, Söhne; Co",
                  "--address",   "Hauptstr. 1\n10115 Berlin",
                  "--telephone", "030 1",
                  "--fax",       "030 2",
                  "--homepage",  "https://mueller.test/",
                  "--comment",   "a\\b"})
                 .status,
             0);
    QTemporaryDir dir;
    const QString cards = dir.filePath("family.vcf");
    QCOMPARE(
        cli({"export", "--part", "mail", "--format", "vcard", "--folder", "Family", cards}).status,
        0);
    QCOMPARE(cli({"export", "--format", "vcard", cards}).status, 2); // sites are no cards
    QCOMPARE(cli({"mkdir", "--part", "mail", "Copy"}).status, 0);
    // The cards go into a new folder, so the copy and the original can be compared.
    QCOMPARE(cli({"import", "--part", "mail", "--folder", "Copy", cards}).status, 0);

    const auto contacts = [&](const char* folder) {
        QJsonArray rows =
            QJsonDocument::fromJson(cli({"ls", folder, "--part", "mail", "--json"}).out.toUtf8())
                .array();
        QList<QJsonObject> objects;
        for (const QJsonValue& row : rows) {
            QJsonObject o = row.toObject();
            // The copies get indexes of their own, so index is left out of the comparison.
            o.remove("index");
            objects << o;
        }
        return objects;
    };
    QCOMPARE(contacts("Copy"), contacts("Family"));
    // Anna and Jörg Müller, from the fixture and from the add above.
    QCOMPARE(contacts("Copy").size(), 2);
    // Fields ls does not show came back too.
    QVERIFY(cli({"search", "--part", "mail", "--sql",
                 "Address = 'Hauptstr. 1' || char(10) || '10115 Berlin' AND Fax = '030 2' AND "
                 "Comment = 'a\\b' AND Folder <> 1"})
                .out.contains("Jörg Müller"));
}

void tst_Cli::checkFindsUnreachableRows() {
    Folder f;
    Cli cli{f.path()};
    Run fine = cli({"check"});
    QCOMPARE(fine.status, 0);
    // Sites hold News, Weather and Private with three entries; mail holds Family with Anna.
    QCOMPARE(Lines(fine.out),
             (QStringList{"sites: 3 folders, 3 entries", "mail: 1 folders, 1 entries", "ok"}));
    {
        auto db = f.fixture.open(kKey);
        // Folders 8 and 9 are each other's parent, a loop that never reaches the top, and contact
        // folder 77 does not exist, so none of these rows can be reached.
        db->connection().execute(QStringLiteral(
            "INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (8, 9, 'a'), (9, 8, 'b')"));
        db->connection().execute(
            QStringLiteral("INSERT INTO Emails (Folder, Name) VALUES (77, 'lost')"));
    }
    Run broken = cli({"check"});
    QCOMPARE(broken.status, 1);
    // Unreachable rows are still counted in the totals: 3 + 2 = 5 site folders, 1 + 1 = 2
    // contacts.
    QCOMPARE(Lines(broken.out),
             (QStringList{"sites: 5 folders, 3 entries; unreachable: 2 folders, 0 entries",
                          "mail: 1 folders, 2 entries; unreachable: 0 folders, 1 entries",
                          "problems found"}));
}

void tst_Cli::rekeyChangesThePasswordOrNothing() {
    Folder f;
    // The two answers differ, so the new password is not confirmed and the old key must still open
    // the file.
    Cli cli(f.path(), {}, {"neu", "anders"});
    QCOMPARE(cli({"rekey"}).status, 1);
    Connection old;
    QCOMPARE(old.open(f.fixture.dbPath(), kKey, false), Connection::OpenResult::Ok);
    old.close();

    cli.terminal = {"neu", "neu"};
    Run done = cli({"rekey"});
    QCOMPARE(done.status, 0);
    // The new password is never printed.
    QVERIFY(!done.out.contains("neu"));
    // No keyring to clear here: said so, since one elsewhere may still hold the old key.
    QVERIFY2(done.err.contains("forget-key in the desktop session"), qPrintable(done.err));
    Connection fresh;
    QCOMPARE(fresh.open(f.fixture.dbPath(), QStringLiteral("neu"), false),
             Connection::OpenResult::Ok);
    fresh.close();
    // The environment still holds the old key, which no longer opens the file.
    QCOMPARE(cli({"ls"}).status, 1); // the environment still names the old one
    qputenv("MERKWERK_DB_PASSWORD", "neu");
    QVERIFY(cli({"ls", "News/Weather"}).out.contains("https://wetter.test/"));
    // The copy took the file's place: nothing else is left, and it is the owner's only.
    QCOMPARE(QDir(f.path()).entryList(QDir::Files), QStringList{"Data.DB"});
    QCOMPARE(QFile(f.fixture.dbPath()).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // Put back for the tests that follow.
    qputenv("MERKWERK_DB_PASSWORD", kKey.toUtf8());
}

void tst_Cli::refusesWhatItCannotOpen() {
    Folder f;
    Cli cli{f.path()};
    {
        // merkwerk holds its database exclusively while it runs.
        Connection held;
        QCOMPARE(held.open(f.fixture.dbPath(), kKey, false), Connection::OpenResult::Ok);
        Run locked = cli({"ls"});
        QCOMPARE(locked.status, 1);
        QVERIFY(locked.err.contains("in use"));
    }
    qputenv("MERKWERK_DB_PASSWORD", "wrong");
    Run wrong = cli({"ls"});
    QCOMPARE(wrong.status, 1);
    // Without a keyring or terminal, a wrong environment key leaves nothing that opens the file,
    // and the refusal names the sources it tried.
    QVERIFY2(wrong.err.contains("no key opens") && wrong.err.contains(kWhere),
             qPrintable(wrong.err));
    qputenv("MERKWERK_DB_PASSWORD", kKey.toUtf8());

    QTemporaryDir empty;
    Run none = Cli{empty.path()}({"ls"});
    QCOMPARE(none.status, 1);
    QVERIFY(none.err.contains("no database in"));
    // An unknown command is not understood even where there is no database.
    QCOMPARE(Cli{empty.path()}({"frobnicate"}).status, 2);
}

// Only rekey asks for a new database password: every other command, listed or not, runs
// its own handler and leaves the key as it was.
void tst_Cli::everyCommandRunsItsOwnHandler() {
    const QStringList commands = CliCommands();
    // The commands in the order the usage lists them.
    QCOMPARE(commands, (QStringList{"ls", "search", "mkdir", "add", "export", "import", "check",
                                    "init", "rekey", "remember-key", "forget-key"}));
    Folder f;
    // Each usage line starts with two spaces, the command name and a space.
    const QString usage = Cli{f.path()}({"--help"}).out;
    for (const QString& name : commands)
        QVERIFY2(usage.contains("\n  " + name + ' '), qPrintable(name));

    // Near misses must not reach a handler: other case, a trailing space, an extra letter.
    for (const QString& name : commands + QStringList{"frobnicate", "Rekey", "rekey ", "rekeys"}) {
        Folder fresh;
        // A fresh database per command, with two matching terminal answers that would make any
        // rekey succeed.
        Cli cli(fresh.path(), {}, {"neu", "neu"});
        const Run run = cli({name});
        const bool rekeys = name == "rekey";
        // Only the rekey handler asks for a new master password.
        QVERIFY2(cli.prompts.contains("New master password: ") == rekeys, qPrintable(name));
        if (!commands.contains(name)) {
            QCOMPARE(run.status, 2);
            QCOMPARE(run.err, "merkwerk-cli: unknown command '" + name +
                                  "' (merkwerk-cli --help lists them)\n");
        }
        Connection c;
        // After rekey only "neu" opens the file; after every other command kKey still does.
        QCOMPARE(c.open(fresh.fixture.dbPath(), rekeys ? QStringLiteral("neu") : kKey, false),
                 Connection::OpenResult::Ok);
    }
}

void tst_Cli::addTakesWhatTheColumnHolds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Each option of add with the table and column it is stored in.
    const std::tuple<const char*, const char*, const char*, const char*> rows[] = {
        {"site", "name", "Sites", "Name"},
        {"site", "url", "Sites", "URL"},
        {"site", "owner", "Sites", "Owner"},
        {"contact", "name", "Emails", "Name"},
        {"contact", "email", "Emails", "Email"},
        {"contact", "company", "Emails", "Company"},
        {"contact", "address", "Emails", "Address"},
        {"contact", "birthday", "Emails", "Birthday"},
        {"contact", "homepage", "Emails", "Homepage"},
        {"contact", "telephone", "Emails", "Telephone"},
        {"contact", "fax", "Emails", "Fax"}};
    for (const auto& [kind, option, table, column] : rows)
        QTest::addRow("%s --%s", kind, option) << kind << option << table << column;
}

// Each option holds as many characters as its column declares in the database file, and
// a value one longer is refused before anything is stored.
void tst_Cli::addTakesWhatTheColumnHolds() {
    QFETCH(QString, kind);
    QFETCH(QString, option);
    QFETCH(QString, table);
    QFETCH(QString, column);
    Folder f;
    int size = 0;
    {
        Connection c;
        QCOMPARE(c.open(f.fixture.dbPath(), kKey, false), Connection::OpenResult::Ok);
        // The CREATE TABLE statement of the table as the database file declares it.
        const QString created =
            c.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table})
                .toString();
        // Finds the declared length, as in "Name" TEXT(n), for the column under test.
        const QRegularExpressionMatch declared =
            QRegularExpression('"' + column + "\" TEXT\\((\\d+)\\)").match(created);
        QVERIFY2(declared.hasMatch(), qPrintable(created));
        size = declared.captured(1).toInt();
    }
    const bool site = kind == "site";
    // The name, and for sites the URL, are required, so they are given unless they are the option
    // under test.
    QStringList base{"add", kind, "--part", site ? "sites" : "mail"};
    if (option != "name")
        base << "--name"
             << "Jörg";
    if (site && option != "url")
        base << "--url"
             << "https://ö.test/";
    // Characters, not bytes: every one of them takes two or three in UTF-8.
    const auto text = [](int length) {
        // Alternates ö (two UTF-8 bytes) and 東 (three): length 3 gives "ö東ö", 3 characters and 7
        // bytes.
        QString t;
        while (t.size() < length)
            t += t.size() % 2 ? u'東' : u'ö';
        return t;
    };
    Cli cli{f.path()};
    // One character over the declared size is refused with status 1.
    const Run tooLong = cli(base + QStringList{"--" + option, text(size + 1)});
    QCOMPARE(tooLong.status, 1);
    // The name has its own wording; every other option is named by its flag.
    const QString refusal =
        option == "name"
            ? QStringLiteral("the name is longer than %1 characters").arg(size)
            : QStringLiteral("--%1 is longer than %2 characters").arg(option).arg(size);
    QCOMPARE(tooLong.err, "merkwerk-cli: " + refusal + '\n');

    const Run fits = cli(base + QStringList{"--" + option, text(size)});
    QCOMPARE(fits.status, 0);
    Connection c;
    QCOMPARE(c.open(f.fixture.dbPath(), kKey, false), Connection::OpenResult::Ok);
    // add prints the new row's index, which finds the stored value.
    QCOMPARE(c.scalar("SELECT \"" + column + "\" FROM \"" + table + "\" WHERE \"Index\" = ?",
                      {fits.out.trimmed().toLongLong()})
                 .toString(),
             text(size));
    // One row more than the fixture holds (3 sites or 1 contact): the refused run stored nothing.
    QCOMPARE(c.scalar("SELECT count(*) FROM \"" + table + '"').toInt(), site ? 4 : 2);
}

// The key that opens the file comes from the environment, the keyring, the built-in key
// and the terminal, in that order; the key that opened it also locks the export.
void tst_Cli::keySourcesInTheirOrder_data() {
    QTest::addColumn<QString>("fileKey");
    QTest::addColumn<QString>("environment");
    // Each row: the key the file is made with, the environment key, the keyring item, the terminal
    // answers, how many prompts and keyring reads are expected, and the failure text.
    QTest::addColumn<QString>("remembered"); // empty: nothing in the keyring
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("keyringReads");
    QTest::addColumn<QString>("failure"); // empty: it opens
    const QString b = BuiltInKey();
    // The environment key opens the file, so the keyring is never read.
    QTest::newRow("environment first") << kOwn << kOwn << "alt" << QStringList{} << 0 << 0 << "";
    QTest::newRow("keyring after a wrong environment")
        << kOwn << "falsch" << kOwn << QStringList{} << 0 << 1 << "";
    QTest::newRow("keyring") << kOwn << "" << kOwn << QStringList{} << 0 << 1 << "";
    // The remembered "alt" fails, then the built-in key opens the file without a prompt.
    QTest::newRow("built-in key") << b << ""
                                  << "alt" << QStringList{} << 0 << 1 << "";
    // Each try is asked as "try n of 3"; the second answer opens it.
    QTest::newRow("typed on the second try")
        << kOwn << "falsch"
        << "alt" << QStringList{"falsch", kOwn} << 2 << 1 << "";
    QTest::newRow("an empty answer is a try") << kOwn << ""
                                              << "" << QStringList{"", kOwn} << 2 << 1 << "";
    // The fourth answer is never asked for: after three wrong tries the run fails.
    QTest::newRow("three wrong tries") << kOwn << ""
                                       << "" << QStringList{"a", "b", "c", kOwn} << 3 << 1
                                       << "the master password was wrong 3 times";
    // One prompt is asked, gets no answer, and the run fails with no more tries.
    QTest::newRow("no terminal") << kOwn << ""
                                 << "" << QStringList{} << 1 << 1
                                 << "no master password was typed (no terminal";
}

void tst_Cli::keySourcesInTheirOrder() {
    QFETCH(QString, fileKey);
    QFETCH(QString, environment);
    QFETCH(QString, remembered);
    QFETCH(QStringList, typed);
    QFETCH(int, asked);
    QFETCH(int, keyringReads);
    QFETCH(QString, failure);
    DatabaseFixture fixture;
    {
        auto db = fixture.open(fileKey);
        db->connection().execute(
            QStringLiteral("INSERT INTO Sites (Folder, Name, URL) VALUES (0, 'Wetter ☀', 'w')"));
    }
    MemoryKeyring keyring;
    if (!remembered.isEmpty())
        keyring.items.insert(QFileInfo(fixture.folder()).canonicalFilePath(), remembered);
    Cli cli(fixture.folder(), {}, std::deque<QString>(typed.begin(), typed.end()));
    cli.keyring = &keyring;
    cli.environmentKey = environment;
    QTemporaryDir out;
    const QString exported = out.filePath("export.mwd");
    // A db export, so the key that opened the file must also open the export.
    const Run run = cli({"export", "--format", "db", exported});
    QCOMPARE(cli.prompts.size(), asked);
    for (int i = 0; i < asked; ++i)
        QCOMPARE(cli.prompts[i], QStringLiteral("Master password (try %1 of 3): ").arg(i + 1));
    QCOMPARE(keyring.reads, keyringReads);
    QVERIFY(!run.out.contains(kOwn) && !run.err.contains(kOwn));
    if (!failure.isEmpty()) {
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(failure) && run.err.contains(kWhere), qPrintable(run.err));
        // A run that could not open the database leaves no export behind.
        QVERIFY(!QFile::exists(exported));
        return;
    }
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(Opens(exported, fileKey), Connection::OpenResult::Ok);
}

// init makes what merkwerk makes on its first start, under the key it is given, or
// nothing at all.
void tst_Cli::initMakesTheWindowsDatabase_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("keyringThere");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("key");        // empty: no file is made
    QTest::addColumn<QString>("remembered"); // what the keyring holds afterwards
    const QString b = BuiltInKey();
    // Typed twice to be confirmed; no keyring item without --remember.
    QTest::newRow("master password typed twice")
        << QStringList{} << "" << QStringList{kOwn, kOwn} << true << 0 << kOwn << "";
    QTest::newRow("typed twice, differently")
        << QStringList{} << "" << QStringList{kOwn, "anders"} << true << 1 << ""
        << "";
    QTest::newRow("typed empty") << QStringList{} << "" << QStringList{"", ""} << true << 1 << ""
                                 << "";
    QTest::newRow("no terminal") << QStringList{} << "" << QStringList{} << true << 1 << ""
                                 << "";
    QTest::newRow("from the environment")
        << QStringList{} << kOwn << QStringList{} << true << 0 << kOwn << "";
    // --builtin-key uses the built-in key even when the environment names another.
    QTest::newRow("built-in key") << QStringList{"--builtin-key"} << kOwn << QStringList{} << true
                                  << 0 << b << "";
    QTest::newRow("remembered") << QStringList{"--remember"} << "" << QStringList{kOwn, kOwn}
                                << true << 0 << kOwn << kOwn;
    QTest::newRow("remembered from the environment")
        << QStringList{"--remember"} << kOwn << QStringList{} << true << 0 << kOwn << kOwn;
    // The two options together are not understood (2), and nothing is made.
    QTest::newRow("built-in key is not remembered")
        << QStringList{"--builtin-key", "--remember"} << "" << QStringList{} << true << 2 << ""
        << "";
    // --remember without a keyring fails, and no file is made.
    QTest::newRow("remembered without a keyring")
        << QStringList{"--remember"} << kOwn << QStringList{} << false << 1 << ""
        << "";
}

void tst_Cli::initMakesTheWindowsDatabase() {
    QFETCH(QStringList, options);
    QFETCH(QString, environment);
    QFETCH(QStringList, typed);
    QFETCH(bool, keyringThere);
    QFETCH(int, status);
    QFETCH(QString, key);
    QFETCH(QString, remembered);
    // The data folder does not exist yet, and is reached through a link.
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkdir("real"));
    QVERIFY(QFile::link(base.filePath("real"), base.filePath("link")));
    // The folder is named through the link and holds a space and a non-ASCII character; keyring
    // items must use the resolved path.
    const QString folder = base.filePath("link/Daten ö/merkwerk");
    const QString canonical = base.filePath("real/Daten ö/merkwerk");
    const QString database = canonical + "/Data.DB";
    MemoryKeyring keyring;
    keyring.present = keyringThere;
    Cli cli(folder, {}, std::deque<QString>(typed.begin(), typed.end()));
    cli.keyring = &keyring;
    cli.environmentKey = environment;
    const Run run = cli(QStringList{"init"} + options);
    QVERIFY2(run.status == status, qPrintable(run.err));
    QVERIFY(!run.out.contains(kOwn) && !run.err.contains(kOwn));
    QCOMPARE(keyring.items.value(QFileInfo(canonical).canonicalFilePath()), remembered);
    // At most one item, under the canonical folder path.
    QCOMPARE(keyring.items.size(), remembered.isEmpty() ? 0 : 1);
    if (key.isEmpty()) {
        QVERIFY(!QFile::exists(database));
        return;
    }
    // The file is the owner's only, and so are both directories init made.
    QCOMPARE(Mode(database), 0600);
    QCOMPARE(Mode(canonical), 0700);
    QCOMPARE(Mode(base.filePath("real/Daten ö")), 0700);
    // A database as DatabaseFixture makes it under the built-in key; the new file must declare
    // exactly the same tables.
    DatabaseFixture window;
    window.open(BuiltInKey());
    QCOMPARE(Declared(database, key), Declared(window.dbPath(), BuiltInKey()));
    QVERIFY(!Declared(database, key).isEmpty());
    // The new database works at once, here with the key the keyring or the terminal gives.
    Cli again(folder, {}, {key});
    again.keyring = &keyring;
    // No environment key, so the keyring or the one scripted answer must open it.
    again.environmentKey = QString();
    QVERIFY(again({"mkdir", "Neu"}).status == 0);
}

// An existing file, or a link where the file would be, stays as it is.
void tst_Cli::initLeavesAnExistingFileAlone() {
    Folder f;
    QFile file(f.fixture.dbPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file's bytes before init, compared afterwards.
    const QByteArray before = file.readAll();
    file.close();
    Cli cli(f.path(), {}, {kOwn, kOwn});
    const Run run = cli({"init"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("exists already; nothing changed"), qPrintable(run.err));
    // The existing file is refused before any password is asked.
    QVERIFY(cli.prompts.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);

    QTemporaryDir other;
    const QString target = other.filePath("elsewhere.db");
    // Data.DB is a link to a file that does not exist.
    QVERIFY(QFile::link(target, other.filePath("Data.DB")));
    const Run dangling = Cli(other.path())({"init", "--builtin-key"});
    QCOMPARE(dangling.status, 1);
    // init neither creates the link's target nor replaces the link.
    QVERIFY(!QFile::exists(target));
    QVERIFY(QFileInfo(other.filePath("Data.DB")).isSymLink());
}

// After a new key the keyring holds it (--remember) or nothing for the folder: an old
// item would give the old password away.
void tst_Cli::rekeySettlesTheKeyring_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("key");        // what opens the file afterwards
    QTest::addColumn<QString>("remembered"); // what the keyring holds afterwards
    QTest::addColumn<QString>("message");
    // Contains characters of two, three and four UTF-8 bytes.
    const QString fresh = QStringLiteral("neu-€-😀");
    // Each row: options, the keyring's refusal, expected status, the key that opens the file
    // afterwards, the keyring item afterwards, and a text out or err must contain.
    QTest::newRow("new password forgets the old one") << QStringList{} << "" << 0 << fresh << ""
                                                      << "has a new master password";
    QTest::newRow("new password remembered")
        << QStringList{"--remember"} << "" << 0 << fresh << fresh << "keyring remembers it";
    QTest::newRow("built-in key") << QStringList{"--builtin-key"} << "" << 0 << BuiltInKey() << ""
                                  << "public built-in key again";
    // Not understood: the file keeps kKey and the keyring keeps its item.
    QTest::newRow("built-in key is not remembered")
        << QStringList{"--builtin-key", "--remember"} << "" << 2 << kKey << kKey
        << "the built-in key is public";
    // The key changes, but the keyring refuses to store the new one: status 1, naming the
    // keyring's reason.
    QTest::newRow("keyring refuses")
        << QStringList{"--remember"} << "the collection is locked" << 1 << fresh << kKey
        << "not remembered in the desktop keyring: the collection is locked";
}

void tst_Cli::rekeySettlesTheKeyring() {
    QFETCH(QStringList, options);
    QFETCH(QString, refusal);
    QFETCH(int, status);
    QFETCH(QString, key);
    QFETCH(QString, remembered);
    QFETCH(QString, message);
    Folder f;
    MemoryKeyring keyring;
    const QString folder = QFileInfo(f.path()).canonicalFilePath();
    keyring.items.insert(folder, kKey);
    keyring.refusal = refusal;
    const QString fresh = QStringLiteral("neu-€-😀");
    Cli cli(f.path(), {}, {fresh, fresh});
    cli.keyring = &keyring;
    cli.environmentKey = QString(); // opened with the key the keyring remembers
    const Run run = cli(QStringList{"rekey"} + options);
    QVERIFY2(run.status == status, qPrintable(run.err));
    QVERIFY2((run.out + run.err).contains(message), qPrintable(run.out + run.err));
    // Two prompts for a new password typed twice; none with --builtin-key or when the options are
    // refused.
    QCOMPARE(cli.prompts.size(), options.contains("--builtin-key") ? 0 : status == 2 ? 0 : 2);
    QCOMPARE(Opens(f.fixture.dbPath(), key), Connection::OpenResult::Ok);
    QCOMPARE(keyring.items.value(folder), remembered);
    // Neither the new nor the old password is printed.
    QVERIFY(!(run.out + run.err).contains(fresh) && !(run.out + run.err).contains(kKey));
}

void tst_Cli::rememberAndForgetTheKey() {
    Folder f;
    MemoryKeyring keyring;
    const QString folder = QFileInfo(f.path()).canonicalFilePath();
    Cli cli{f.path()};
    cli.keyring = &keyring;
    cli.environmentKey = kKey;
    // Stores the key that opened the folder, under its canonical path.
    QCOMPARE(cli({"remember-key"}).status, 0);
    QCOMPARE(keyring.items, (QHash<QString, QString>{{folder, kKey}}));
    // From now on the keyring alone opens it: no environment, no terminal.
    cli.environmentKey = QString();
    QVERIFY(cli({"ls", "News/Weather"}).out.contains("https://wetter.test/"));
    QCOMPARE(cli({"forget-key"}).status, 0);
    QVERIFY(keyring.items.isEmpty());
    QCOMPARE(cli({"forget-key"}).status, 0); // nothing left to forget is fine
    // After forgetting, with no environment key and no terminal, no source opens the folder.
    QVERIFY(cli({"ls"}).err.contains("no key opens"));

    keyring.present = false;
    cli.environmentKey = kKey;
    // Without a keyring both commands fail.
    QCOMPARE(cli({"remember-key"}).status, 1);
    QCOMPARE(cli({"forget-key"}).status, 1);

    // A folder whose database uses the built-in key, which opens it with no other source.
    DatabaseFixture builtIn;
    builtIn.open(BuiltInKey());
    keyring.present = true;
    Cli plain{builtIn.folder()};
    plain.keyring = &keyring;
    plain.environmentKey = QString();
    const Run refused = plain({"remember-key"});
    QCOMPARE(refused.status, 1);
    // The public built-in key is refused, and nothing is stored.
    QVERIFY2(refused.err.contains("public built-in key"), qPrintable(refused.err));
    QVERIFY(keyring.items.isEmpty());
}

// A test runner without a GUI application; it runs the private slots in the order they are
// declared.
QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_Cli.moc"
