// Start-up to a shown, filled explorer, and filling the list of a large folder,
// at two sizes so the growth can be read off.
#include "BenchData.h"
#include "explorer/ExplorerKeys.h"
#include "explorer/ItemList.h"
#include "explorer/frmMain.h"
#include "platform/SystemServices.h"
#include "shell/settings/CIni.h"
#include "shell/startup/MerkwerkApp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double startup = 0;
    double list = 0;
    int rows = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Figures measure(const QString& folder) {
    mw::bench::NoPrompter prompter;
    mw::bench::PlentySystem system;
    mw::bench::ExitTerminator terminator;
    mw::bench::QuietDesktop desktop;
    mw::SystemClock clock;
    std::vector<double> startups, lists;
    int rows = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        mw::MerkwerkApp app({prompter, system, terminator, desktop, clock}, folder,
                            "bench-password");
        app.Main();
        QApplication::processEvents();
        startups.push_back(timer.nsecsElapsed() / 1e6);

        mw::frmMain* w = app.mainWindow();
        QTreeWidgetItem* big = w->findNode(1, mw::TopicPrefix + "1");
        timer.restart();
        w->findChild<QTreeWidget*>(QStringLiteral("tvTopics"))
            ->setCurrentItem(big); // runs ShowFiles for the folder
        lists.push_back(timer.nsecsElapsed() / 1e6);
        rows = w->findChild<mw::ItemList*>(QStringLiteral("lvSites"))->rowCount();
        w->close();
    }
    return {median(startups), median(lists), rows};
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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

    const Figures s = measure(small), l = measure(large), h = measure(huge);
    std::printf("start-up, 5,000 sites / 2,000 contacts:    %7.1f ms\n", s.startup);
    std::printf(
        "start-up, 50,000 sites / 20,000 contacts:  %7.1f ms (goal 1500 ms; x%.1f for x10 data)\n",
        l.startup, l.startup / s.startup);
    std::printf("list of a folder with %d rows:            %7.1f ms (goal 100 ms)\n", l.rows,
                l.list);
    std::printf("list of a folder with %d rows:           %7.1f ms (x%.1f for x10 rows)\n", h.rows,
                h.list, h.list / l.list);
    const bool ok = l.startup <= 1500 && l.list <= 100 && l.startup / s.startup <= 10.5 &&
                    h.list / l.list <= 10.5;
    return ok ? 0 : 1;
}
