// Word search over every field of all sites and all contacts, subfolders included:
// 50,000 sites in 2,000 nested folders and 20,000 contacts, then ten times that.
//
//   bench_merkwerk_search                 the table below
//   bench_merkwerk_search --buku DIR WORD the small size's sites as DIR/sites.tsv and the
//                                         time of searching them for WORD, for
//                                         bench_search_vs_buku.sh
#include "BenchData.h"
#include "database/Connection.h"
#include "database/Statement.h"
#include "search/logic/EntrySearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace mw;

namespace {

// Password with which every bench database is both made and opened.
const QString kPassword = QStringLiteral("bench-password");
// Each measured search runs this many times, and the table shows the median of the runs.
constexpr int kRuns = 7;

// The scale multiplies every base count: scale 1 gives 50,000 sites in 2,000 folders and 20,000
// contacts in 200 mail folders, and scale 10 gives ten times each.
struct Size {
    int scale;
    int sites() const { return 50000 * scale; }
    int siteFolders() const { return 2000 * scale; }
    int contacts() const { return 20000 * scale; }
    int mailFolders() const { return 200 * scale; }
};

// The median time in milliseconds, and the number of rows the last run found.
struct Timing {
    double ms = 0;
    size_t found = 0;
};

// Takes the values by copy, so sorting leaves the caller's list alone; with seven runs it picks
// index 3, the middle one.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The timer covers only the call to work, and found keeps the count from the last run.
Timing timed(const std::function<size_t()>& work) {
    std::vector<double> runs;
    size_t found = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        found = work();
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return {median(runs), found};
}

// Asks for the word in field ids 1 to fields, subfolders included; for example, fields = 4 gives
// the ids 1, 2, 3 and 4.
WordQuery allFields(const QString& word, int fields) {
    WordQuery query;
    query.word = word;
    for (int id = 1; id <= fields; ++id)
        query.fields << id;
    query.subfolders = true;
    return query;
}

// Builds the sample database in the folder and then opens its Data.DB with the same password; any
// result other than Ok ends the program through qFatal.
void open(Connection& db, const QString& folder, const Size& size) {
    bench::MakeDatabase(folder, kPassword, size.siteFolders(), size.sites(), size.mailFolders(),
                        size.contacts());
    if (db.open(folder + QStringLiteral("/Data.DB"), kPassword, false) !=
        Connection::OpenResult::Ok)
        qFatal("cannot open the bench database");
}

// Part 1 searches sites over four fields and any other part searches contacts over nine. The
// search object is built before the timed lambda, so the time covers building the query and
// running findWords.
Timing searchAll(Connection& db, int part, const QString& word) {
    EntrySearch search(db, part);
    const int fields = part == 1 ? 4 : 9;
    return timed([&] { return search.findWords(allFields(word, fields)).rows.size(); });
}

// A table row: its label and the measurement it runs on an open database.
struct Row {
    const char* what;
    std::function<Timing(Connection&)> measure;
};

// A word in about one row of five, and one in about one row of 250.
const std::vector<Row> kRows{
    {"sites, all fields, \"KAR\"", [](Connection& db) { return searchAll(db, 1, "KAR"); }},
    {"sites, all fields, \"XENYPS\"", [](Connection& db) { return searchAll(db, 1, "XENYPS"); }},
    {"contacts, all fields, \"KAR\"", [](Connection& db) { return searchAll(db, 2, "KAR"); }},
    {"contacts, all fields, \"XENYPS\"", [](Connection& db) { return searchAll(db, 2, "XENYPS"); }},
    {"sites, condition Name LIKE '%kar%'",
     [](Connection& db) {
         // The condition is passed to findWhere as written, and the search object is again built
         // outside the timer.
         EntrySearch search(db, 1);
         return timed([&] { return search.findWhere("Name LIKE '%kar%'").rows.size(); });
     }},
};

// Each size gets a fresh temporary folder and database. db is declared after dir, so at the end of
// each pass it is destroyed before the folder is removed.
int table() {
    const std::vector<Size> sizes{{1}, {10}};
    std::vector<std::vector<Timing>> results;
    std::vector<double> stopped;
    for (const Size& size : sizes) {
        QTemporaryDir dir;
        Connection db;
        open(db, dir.path(), size);
        // One inner list per size, indexed as results[size][row] in the same order as kRows.
        results.emplace_back();
        for (const Row& row : kRows)
            results.back().push_back(row.measure(db));
        // A single untimed-by-median call on a condition that would join Sites with itself three
        // times; its elapsed time fills the last table row.
        QElapsedTimer timer;
        timer.start();
        EntrySearch(db, 1).findWhere(
            "EXISTS (SELECT 1 FROM Sites a, Sites b, Sites c WHERE a.Name || b.Name || c.Name "
            "= '')");
        stopped.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    // Two header lines label the columns with the counts of both sizes.
    std::printf("\nmedian of %d runs: ms and rows found  %14s %14s\n", kRuns, "50k sites",
                "500k sites");
    std::printf("%-36s %14s %14s\n", "", "20k contacts", "200k contacts");
    for (size_t r = 0; r < kRows.size(); ++r) {
        std::printf("%-36s", kRows[r].what);
        for (const auto& size : results)
            std::printf(" %7.1f %6zu", size[r].ms, size[r].found);
        std::printf("\n");
    }
    // The empty string takes the place of a found count, which this row does not have.
    std::printf("%-36s %7.1f %6s %7.1f\n", "triple cross join, stopped after", stopped[0], "",
                stopped[1]);
    std::printf("goal at the small size, few found: sites 50 ms, contacts 30 ms\n");
    const auto& small = results.front();
    // Only the rare-word rows at the small size decide the exit code: index 1 (sites, goal 50 ms)
    // and index 3 (contacts, goal 30 ms); missing either goal returns 1.
    return small[1].ms <= 50 && small[3].ms <= 30 ? 0 : 1;
}

// The small size's sites for the comparison script, and how long searching them takes.
int forBuku(const QString& folder, const QString& word) {
    // The database is built in the given folder rather than a temporary one, so it stays there
    // next to sites.tsv.
    Connection db;
    open(db, folder, {1});
    QFile file(folder + QStringLiteral("/sites.tsv"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file.fileName()));
    QTextStream out(&file);
    // Every site becomes one tab-separated line of URL, Name, Owner and Comment.
    Statement s(db.handle(), QStringLiteral("SELECT URL, Name, Owner, Comment FROM Sites"));
    while (s.step())
        out << s.text(0) << '\t' << s.text(1) << '\t' << s.text(2) << '\t' << s.text(3) << '\n';
    out.flush();
    // The word is upper-cased before the search, like the words in the table's rows.
    const Timing timing = searchAll(db, 1, word.toUpper());
    // The script reads the time and the count from this line.
    std::printf("merkwerk_ms %.2f found %zu\n", timing.ms, timing.found);
    return 0;
}

} // namespace

// Only exactly "--buku DIR WORD" selects the export; any other arguments run the table.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--buku"))
        return forBuku(args.at(2), args.at(3));
    return table();
}
