// Opening a full Data.DB: key derivation, the six table checks and the cursors.
#include "BenchData.h"
#include "core/ErrorReporter.h"
#include "database/ProgramDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

// Each of five runs opens a new ProgramDatabase, with CreateDB inside the timing and the isOpen
// check after it. After sorting, times[2] is the median of five, and only that median decides the
// exit status against 150 ms.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString folder = QDir::tempPath() + QStringLiteral("/merkwerk-bench-open");
    QDir().mkpath(folder);
    const QString password = QStringLiteral("bench-password");
    mw::bench::MakeDatabase(folder, password, 2000, 50000, 500, 20000);

    mw::bench::NoPrompter prompter;
    mw::bench::ExitTerminator terminator;
    // With NoPrompter, any error the reporter shows ends the program. The lambda answers every
    // number with an empty string.
    mw::ErrorReporter reporter(prompter, terminator, [](int) { return QString(); });
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        mw::ProgramDatabase db(reporter, folder, password);
        db.CreateDB();
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (!db.isOpen())
            qFatal("database did not open");
    }
    std::sort(times.begin(), times.end());
    std::printf("open Data.DB (50,000 sites in 2,000 folders, 20,000 contacts): median %.1f ms "
                "(min %.1f, max %.1f; goal 150 ms)\n",
                times[2], times.front(), times.back());
    return times[2] <= 150.0 ? 0 : 1;
}
