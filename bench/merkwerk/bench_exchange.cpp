// Export and import at size: 50,000 sites in 2,000 folders written as a page, as
// bookmarks and as an export database, and that database read back into an empty
// program database.
//
//   bench_merkwerk_exchange                         the timings
//   bench_merkwerk_exchange --bookmark-sample FILE  a bookmark file of a small tree with
//                                                   awkward names; prints each site's URL
//                                                   and name, tab-separated, for
//                                                   scripts/check-bookmarks-with-buku.sh
#include "BenchData.h"
#include "database/Connection.h"
#include "database/Statement.h"
#include "database/TableCatalog.h"
#include "exchange/logic/EntryExport.h"
#include "exchange/logic/EntryImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace mw;

namespace {

// The same password creates and opens every database in this benchmark, the export's own file
// aside.
const QString kPassword = QStringLiteral("bench-password");
constexpr int kRuns = 3;
constexpr int kFolders = 2000;
constexpr int kSites = 50000;

// Approves every password check, so folders that MakeDatabase marked with a password (every 97th)
// are exported without a question.
PasswordGate grantAll() {
    return [](const QString&, const QString&, int) { return true; };
}

// Any result other than Ok ends the program, so the timings never run on a half-open file.
void openOrDie(Connection& db, const QString& path, bool create) {
    if (db.open(path, kPassword, create) != Connection::OpenResult::Ok)
        qFatal("cannot open %s", qPrintable(path));
}

// Collects column 0 of each row as int64, in the order step delivers them; the list is empty if no
// rows match.
QList<qint64> numbers(Connection& db, const QString& sql) {
    QList<qint64> found;
    Statement s(db.handle(), sql);
    while (s.step())
        found << s.int64(0);
    return found;
}

// Everything at the top: its folders with all they hold, and its sites.
ExportSelection everything(Connection& db) {
    return {numbers(db, QStringLiteral("SELECT \"Index\" FROM Sites WHERE Folder = 0")),
            numbers(db, QStringLiteral("SELECT \"Index\" FROM Site_Folders WHERE Parent = 0"))};
}

// Returns wall time in milliseconds, so 1,500,000 ns becomes 1.5.
double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes a copy, sorts it and returns the middle element; with kRuns = 3 that is index 1. It needs
// at least one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Builds 2,000 folders and 50,000 sites with no email folders or contacts. It times the four
// exchange steps kRuns times each and returns 0 only if every median meets its goal.
int table() {
    QTemporaryDir dir;
    bench::MakeDatabase(dir.path(), kPassword, kFolders, kSites, 0, 0);
    Connection db;
    openOrDie(db, dir.filePath(QStringLiteral("Data.DB")), false);
    // The selection is read once and reused for every run and every export format.
    const ExportSelection selection = everything(db);
    EntryExport exporter(db, 1, grantAll());
    HtmlLook look;
    look.font = {QString(), QStringLiteral("Arial"), QStringLiteral("Arial")};
    const ExportTexts texts{QStringLiteral("4.0"), QStringLiteral(" - Liste"),
                            QStringLiteral("Seiten "), QStringLiteral("https://merkwerk.test/")};
    // Every run overwrites this one export file, and the same run then imports it.
    const QString exported = dir.filePath(QStringLiteral("export.db"));

    std::vector<double> page, bookmarks, database, import;
    size_t imported = 0;
    for (int run = 0; run < kRuns; ++run) {
        page.push_back(timed([&] {
            exporter.writeHtml(selection, dir.filePath(QStringLiteral("sites.html")), look, texts);
        }));
        bookmarks.push_back(timed([&] {
            exporter.writeBookmarks(selection, dir.filePath(QStringLiteral("bookmarks.html")));
        }));
        database.push_back(
            timed([&] { exporter.writeDatabase(selection, exported, QStringLiteral("x")); }));

        // Each run imports into a new file (Empty0.DB, Empty1.DB, …), so rows from an earlier run
        // never meet the import. The table creation stays outside the timed part.
        const QString target = dir.filePath(QStringLiteral("Empty%1.DB").arg(run));
        Connection empty;
        openOrDie(empty, target, true);
        const Schema schema = BuildSchema();
        for (int t = 1; t <= 6; ++t)
            TableCatalog::CreateTable(empty, schema[size_t(t)]);
        // result lives outside the lambda so its created list can still be read after the timing.
        OperationResult result;
        import.push_back(timed([&] {
            int skipped = 0;
        // "x" matches the password writeDatabase gave the export. Any outcome other than Imported
        // aborts the benchmark.
        if (EntryImport(empty).importDatabase(exported, 1, 0, QStringLiteral("x"), result,
                                              skipped) != EntryImport::Outcome::Imported)
            qFatal("the export did not import");
    }));
    // Only the count from the last run is kept for the printout.
    imported = result.created.size();
}

std::printf("\n%d sites in %d folders, %zu rows imported; median of %d runs\n", kSites, kFolders,
            imported, kRuns);
std::printf("%-22s %10s %10s\n", "", "ms", "goal ms");
// The three arrays must stay in the same order: page, bookmarks, database, import.
const double m[] = {median(page), median(bookmarks), median(database), median(import)};
const double goal[] = {500, 500, 2000, 3000};
const char* names[] = {"export HTML page", "export bookmarks", "export database",
                       "import that database"};
// met stays true only if all four medians are at or below their goals, which makes the exit status
// 0.
bool met = true;
for (int i = 0; i < 4; ++i) {
    std::printf("%-22s %10.1f %10.1f\n", names[i], m[i], goal[i]);
    met = met && m[i] <= goal[i];
}
return met ? 0 : 1;
} // namespace

// Builds a small tree: two top folders and one folder inside the first. It adds seven sites whose
// names and URLs carry markup, quotes, ampersands, path pieces, a slash and a 100-character name.
// It prints each pair and writes the bookmark file of both top folders.
int bookmarkSample(const QString& file) {
    QTemporaryDir dir;
    Connection db;
    openOrDie(db, dir.filePath(QStringLiteral("Data.DB")), true);
    const Schema schema = BuildSchema();
    for (int t = 1; t <= 6; ++t)
        TableCatalog::CreateTable(db, schema[size_t(t)]);
    // Returns lastInsertId, so child folders and sites can refer to the folder just made.
    const auto folder = [&](qint64 parent, const QString& name) {
        db.execute(QStringLiteral("INSERT INTO Site_Folders (Parent, Name) VALUES (?, ?)"),
                   {parent, name});
        return db.lastInsertId();
    };
    const qint64 top = folder(0, QStringLiteral("<script>alert(1)</script>"));
    const qint64 inner = folder(top, QStringLiteral("../../x"));
    const qint64 other = folder(0, QStringLiteral("Tom & \"Jerry\""));
    const QList<std::pair<QString, QString>> sites = {
        {QStringLiteral("<script>alert(1)</script>"),
         QStringLiteral("https://example.com/a?x=<b>")},
        {QStringLiteral("Say \"hi\""), QStringLiteral("https://example.com/b?q=\"x\"")},
        {QStringLiteral("Tom & Jerry"), QStringLiteral("https://example.com/c?a=1&b=2")},
        {QStringLiteral("../../x"), QStringLiteral("https://example.com/d/../../x")},
        {QStringLiteral("/"), QStringLiteral("https://example.com/e/")},
        {QString(100, QLatin1Char('n')), QStringLiteral("https://example.com/f")},
        {QStringLiteral("&amp; stays as typed"), QStringLiteral("https://example.com/g?h=&amp;")}};
    // i % 3 spreads the sites: indexes 0, 3 and 6 go to top, 1 and 4 to inner, 2 and 5 to other.
    for (int i = 0; i < sites.size(); ++i) {
        db.execute(QStringLiteral("INSERT INTO Sites (Folder, Name, URL) VALUES (?, ?, ?)"),
                   {i % 3 == 0   ? top
                    : i % 3 == 1 ? inner
                                 : other,
                    sites[i].first, sites[i].second});
        // The strings are printed exactly as stored, so a checker can compare them with what it
        // reads back from the written file.
        std::printf("%s\t%s\n", qPrintable(sites[i].second), qPrintable(sites[i].first));
    }
    // No loose sites and two top folders are selected; inner is reached through top.
    EntryExport(db, 1, grantAll()).writeBookmarks({{}, {top, other}}, file);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Only exactly one argument after --bookmark-sample selects the sample; any other command line
    // runs the timings.
    if (args.size() == 3 && args.at(1) == QLatin1String("--bookmark-sample"))
        return bookmarkSample(args.at(2));
    return table();
}
