// Copying, deleting and moving a large site folder: 10,000 sites in 200 subfolders
// among 50,000 sites, then ten times that, so that growth shows.
#include "BenchData.h"
#include "database/Connection.h"
#include "database/Statement.h"
#include "database/Transaction.h"
#include "operations/EntryDeletion.h"
#include "operations/EntryPaste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace mw;

namespace {

const QString kPassword = QStringLiteral("bench-password");
constexpr int kRuns = 3;

// Sizes scale linearly. Scale 1 gives 40,000 other sites and 200 subfolders of 50 sites, which is
// 10,000 sites in the big folder; scale 10 gives 400,000 and 100,000.
struct Size {
    int scale;
    int otherSites() const { return 40000 * scale; }
    int subfolders() const { return 200 * scale; }
    int sitesPerSubfolder() const { return 50; }
};

// Medians in milliseconds, kept in copy, delete, move order to match the printout.
struct Times {
    double copy = 0;
    double remove = 0;
    double move = 0;
};

// Big holds subfolders two levels deep (a tenth of them directly), each with its
// sites; Target is where the copy goes.
struct Layout {
    qint64 big = 0;
    qint64 target = 0;
};

// Reuses one prepared statement: reset comes before bindAll so it can run again, and the new row's
// id is read from the connection.
qint64 insertFolder(Connection& db, Statement& s, qint64 parent, const QString& name) {
    s.reset();
    s.bindAll({parent, name});
    s.step();
    return db.lastInsertId();
}

// All inserts run in one Transaction committed at the end. Subfolders 0, 10, 20 and so on go
// directly under Big and become upper, and the nine after each go under it. For example, 1–9 sit
// under 0 and 11–19 under 10. Sites 0 and 25 of each subfolder get a password.
Layout addBigFolder(Connection& db, const Size& size) {
    Transaction transaction(db);
    Statement folder(db.handle(),
                     QStringLiteral("INSERT INTO Site_Folders (Parent, Name) VALUES (?, ?)"));
    Statement site(db.handle(), QStringLiteral("INSERT INTO Sites (Folder, Name, URL, Owner, "
                                               "Comment, Password) VALUES (?, ?, ?, ?, ?, ?)"));
    Layout layout;
    layout.big = insertFolder(db, folder, 0, QStringLiteral("Groß"));
    layout.target = insertFolder(db, folder, 0, QStringLiteral("Ziel"));
    qint64 upper = layout.big;
    for (int f = 0; f < size.subfolders(); ++f) {
        const bool direct = f % 10 == 0;
        const qint64 sub = insertFolder(db, folder, direct ? layout.big : upper,
                                        QStringLiteral("Ordner %1").arg(f));
        if (direct)
            upper = sub;
        for (int i = 0; i < size.sitesPerSubfolder(); ++i) {
            const QString name = QStringLiteral("Seite %1-%2").arg(f).arg(i);
            site.reset();
            site.bindAll({sub, name, QStringLiteral("https://www.example.org/%1/%2").arg(f).arg(i),
                          QStringLiteral("Besitzer"), QStringLiteral("Kommentar zu ") + name,
                          i % 25 == 0 ? QVariant(QStringLiteral("geheim")) : QVariant()});
            site.step();
        }
    }
    transaction.commit();
    return layout;
}

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each run copies the big folder into Target, moves the copy to the root and
// deletes it, which leaves the file as it was.
Times measure(const Size& size) {
    QTemporaryDir dir;
    // QTemporaryDir is new each time, so MakeDatabase always writes a fresh file of 400 × scale
    // folders plus the other sites.
    bench::MakeDatabase(dir.path(), kPassword, 400 * size.scale, size.otherSites(), 50, 1000);
    Connection db;
    if (db.open(dir.path() + QStringLiteral("/Data.DB"), kPassword, false) !=
        Connection::OpenResult::Ok)
        qFatal("cannot open the bench database");
    // The big folder is added after the generated data, so its rows come last by index.
    const Layout layout = addBigFolder(db, size);

    std::vector<double> copies, removals, moves;
    for (int run = 0; run < kRuns; ++run) {
        OperationResult copied;
        copies.push_back(timed([&] {
            // The first created entry is taken as the copy's top folder for the move and the
            // delete.
            copied = EntryPaste(db, 1).run({layout.big}, {}, layout.target, EntryPaste::Copy);
        }));
        const qint64 copy = copied.created.at(0).index;
        // Moving to 0 puts the copy at the root.
        moves.push_back(timed([&] { EntryPaste(db, 1).run({copy}, {}, 0, EntryPaste::Move); }));
        // The gate approves all, because the copied sites carry passwords. Exactly one removed
        // entry, the top folder, is expected, and anything else is fatal.
        removals.push_back(timed([&] {
            EntryDeletion deletion(db, 1, [](const QString&, const QString&, int) { return true; });
            deletion.addFolder(copy);
            if (deletion.execute().removed.size() != 1)
                qFatal("the copy was not deleted whole");
        }));
    }
    return {median(copies), median(removals), median(moves)};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Scale 1 is checked against the goals; scale 10 is only printed, so growth can be compared.
    const std::vector<Size> sizes{{1}, {10}};
    std::vector<Times> results;
    for (const Size& size : sizes)
        results.push_back(measure(size));

    std::printf("\nmedian of %d runs, ms       copy   delete     move\n", kRuns);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Size& s = sizes[i];
        // For scale 1 this line reads 10,000 sites in 200 folders, of 50,000 sites.
        std::printf("%7d sites, %5d folders %8.1f %8.1f %8.1f   (of %d sites)\n",
                    s.subfolders() * s.sitesPerSubfolder(), s.subfolders(), results[i].copy,
                    results[i].remove, results[i].move,
                    s.otherSites() + s.subfolders() * s.sitesPerSubfolder());
    }
    std::printf("goal at 10,000 sites                 1000.0    500.0     50.0\n");
    const Times& base = results.front();
    return base.copy <= 1000 && base.remove <= 500 && base.move <= 50 ? 0 : 1;
}
