// Writes the large sample database the start-up measurements and the start stress use:
//   bench_merkwerk_makedata FOLDER [PASSWORD]
// 2,000 site folders, 50,000 sites, 500 contact folders, 20,000 contacts.
#include "BenchData.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_merkwerk_makedata FOLDER [PASSWORD]\n");
        return 2;
    }
    const QString folder = args.at(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    mw::bench::MakeDatabase(folder, args.value(2, QStringLiteral("bench-password")), 2000, 50000,
                            500, 20000, 5000);
    return 0;
}
