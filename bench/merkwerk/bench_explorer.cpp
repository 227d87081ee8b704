// Start-up to a shown, filled explorer; showing and painting the list of a large folder
// at three sizes, so the growth can be read off; building the site tree of 2,000 folders;
// expanding a folder of 1,000 sites whose nodes are not made yet.
#include "BenchData.h"
#include "app/MerkwerkApp.h"
#include "database/Connection.h"
#include "explorer/ExplorerKeys.h"
#include "explorer/ItemList.h"
#include "explorer/frmMain.h"
#include "platform/SystemServices.h"
#include "settings/CIni.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Medians in milliseconds from one measure call. rows is the list's row count from the last run,
// and tree and expand stay 0 unless a deep folder was given.
struct Figures {
    double startup = 0;
    double list = 0;
    int rows = 0;
    double tree = 0;
    double expand = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A folder two levels down that holds 1,000 sites, for the expansion.
qint64 deepFolderWithThousandSites(const QString& folder) {
    mw::Connection db;
    if (db.open(folder + "/Data.DB", "bench-password", false) != mw::Connection::OpenResult::Ok)
        qFatal("cannot open the bench database");
    const qint64 deep = db.scalar("SELECT f.\"Index\" FROM Site_Folders f JOIN Site_Folders p "
                                  "ON f.Parent = p.\"Index\" WHERE p.Parent <> 0 "
                                  "ORDER BY f.\"Index\" LIMIT 1")
                            .toLongLong();
    // This count makes repeat calls on the reused file skip the update once the folder already
    // holds 1,000 sites.
    if (db.scalar("SELECT COUNT(*) FROM Sites WHERE Folder = ?", {deep}).toInt() < 1000)
        db.execute("UPDATE Sites SET Folder = ? WHERE \"Index\" IN (SELECT \"Index\" FROM "
                   "Sites WHERE Folder <> 1 ORDER BY \"Index\" LIMIT 1000)",
                   {deep});
    return deep;
}

// Each of the five runs builds a whole new MerkwerkApp, so start-up covers all of Main. Pending
// events are processed before the clock is read, so the shown window counts.
Figures measure(const QString& folder, qint64 deep = 0) {
    // These stubs make any message box fatal and give every dialog an empty answer, so a run can
    // never wait for input.
    mw::bench::NoPrompter prompter;
    mw::bench::PlentySystem system;
    mw::bench::ExitTerminator terminator;
    mw::bench::QuietDesktop desktop;
    mw::SystemClock clock;
    std::vector<double> startups, lists, trees, expansions;
    int rows = 0;
    const int runs = 5;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        mw::MerkwerkApp app({prompter, system, terminator, desktop, clock}, folder,
                            "bench-password");
        app.Main();
        QApplication::processEvents();
        startups.push_back(timer.nsecsElapsed() / 1e6);

        mw::frmMain* w = app.mainWindow();
        auto* tv = w->findChild<QTreeWidget*>(QStringLiteral("tvTopics"));
        auto* list = w->findChild<mw::ItemList*>(QStringLiteral("lvSites"));
        // The expansion is timed before the tree is rebuilt, while the deep folder's site nodes do
        // not exist yet. ShowFolders then times building the whole site tree anew.
        if (deep) {
            QTreeWidgetItem* node =
                w->findNode(mw::Part::Sites, mw::TopicPrefix + QString::number(deep));
            timer.restart();
            tv->expandItem(node);
            expansions.push_back(timer.nsecsElapsed() / 1e6);
            // A folder that shows fewer than 1,000 nodes aborts the run, so a short expansion
            // cannot pass as a fast one.
            if (node->childCount() < 1000)
                qFatal("the expanded folder shows %d nodes", node->childCount());
            timer.restart();
            w->ShowFolders(mw::Part::Sites);
            trees.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Folder 1 is the one that MakeDatabase filled with sitesInFirstFolder sites.
        QTreeWidgetItem* big = w->findNode(mw::Part::Sites, mw::TopicPrefix + "1");
        timer.restart();
        tv->setCurrentItem(big);                    // runs ShowFiles for the folder
        list->currentView()->viewport()->repaint(); // what the window shows of it
        lists.push_back(timer.nsecsElapsed() / 1e6);
        rows = list->rowCount();
        // The window is closed before the next run builds another app.
        w->close();
    }
    return {median(startups), median(lists), rows, deep ? median(trees) : 0,
            deep ? median(expansions) : 0};
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform must be set before QApplication exists, so the windows need no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed folder under temp is used, and MakeDatabase skips an existing Data.DB, so later runs
    // reuse the data made by the first.
    const QString base = QDir::tempPath() + "/merkwerk-bench-explorer";
    const QString small = base + "/5k", large = base + "/50k";
    QDir().mkpath(small);
    QDir().mkpath(large);
    // 5,000 sites all in one folder, and ten times that.
    mw::bench::MakeDatabase(small, "bench-password", 200, 5000, 50, 2000, 5000);
    mw::bench::MakeDatabase(large, "bench-password", 2000, 50000, 500, 20000, 5000);
    const QString huge = base + "/50k-one-folder";
    QDir().mkpath(huge);
    mw::bench::MakeDatabase(huge, "bench-password", 2000, 50000, 500, 20000, 50000);

    const QString enormous = base + "/500k-one-folder";
    QDir().mkpath(enormous);
    mw::bench::MakeDatabase(enormous, "bench-password", 2000, 500000, 500, 20000, 500000);

    // Only the large database gets the deep folder, and deepFolderWithThousandSites changes its
    // file before measure opens it.
    const Figures s = measure(small), l = measure(large, deepFolderWithThousandSites(large)),
                  h = measure(huge), e = measure(enormous);
    std::printf("start-up, 5,000 sites / 2,000 contacts:    %7.1f ms\n", s.startup);
    std::printf(
        "start-up, 50,000 sites / 20,000 contacts:  %7.1f ms (goal 1500 ms; x%.1f for x10 data)\n",
        l.startup, l.startup / s.startup);
    std::printf("site tree of 2,000 folders built anew:     %7.1f ms (goal 30 ms)\n", l.tree);
    std::printf("folder of 1,000 sites expanded:            %7.1f ms (goal 10 ms)\n", l.expand);
    std::printf("list of a folder with %d rows, painted:   %7.1f ms (goal 100 ms)\n", l.rows,
                l.list);
    std::printf("list of a folder with %d rows, painted:  %7.1f ms (goal 50 ms; x%.1f for x10)\n",
                h.rows, h.list, h.list / l.list);
    std::printf("list of a folder with %d rows, painted: %7.1f ms (goal 250 ms; x%.1f for x10)\n",
                e.rows, e.list, e.list / h.list);
    // A ratio of 10.5 or less means tenfold data took no more than about tenfold time. The ratio
    // for enormous against huge is printed but not checked; only its 250 ms goal counts.
    const bool ok = l.startup <= 1500 && l.list <= 100 && l.startup / s.startup <= 10.5 &&
                    h.list / l.list <= 10.5 && h.list <= 50 && e.list <= 250 && l.tree <= 30 &&
                    l.expand <= 10;
    return ok ? 0 : 1;
}
