// Extracting a 100 MiB MSZIP cabinet from inside a scrambled package, against cabextract on the
// same plain cabinet into the same disk; medians of 5 runs, side by side.
#include "PackageBuilder.h"
#include "package/Extract.h"
#include "package/PackageInfo.h"
#include "package/Prepare.h"
#include "platform/Host.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// A host that writes messages to stderr and answers them with cancel, reports administrator
// rights, ends the process on Terminate and ignores all window and control calls.
class BenchHost final : public Host {
public:
    int Message(const char* text, const char* caption, int) override {
        fprintf(stderr, "message: %s | %s\n", caption, text);
        return AnswerCancel;
    }
    bool IsAdministrator() override { return true; }
    void Terminate(int code) override { exit(code); }
    int RunMainWindow() override { return 0; }
    void SetText(int, const char*) override {}
    void EnableControl(int, bool) override {}
    void RemoveControl(int) override {}
    void EndMainWindow(int) override {}
    void PressButton(int) override {}
    void PumpMessages() override {}
    int RunLicenceDialog(const char*) override { return 2; }
};

// Text-like data that compresses about as well as program files and documents do.
void MakeData(const QString& folder, int fileCount, int fileSize) {
    QDir().mkpath(folder);
    // The fixed seed gives the same data on every run.
    QRandomGenerator random(42);
    static const char* words[] = {"setup",    "install", "Datei",  "system", "folder",
                                  "value",    "0x7F",    "kernel", "driver", "Fenster",
                                  "registry", "service", "text"};
    for (int f = 0; f < fileCount; ++f) {
        QByteArray data;
        data.reserve(fileSize);
        while (data.size() < fileSize) {
            // One time in four, 16 random bytes are appended; otherwise a word follows, then a
            // space nine times in ten or a newline. The data grows past fileSize, and left() trims
            // it when written.
            if (random.bounded(4) == 0) {
                for (int i = 0; i < 16; ++i)
                    data.append(char(random.generate()));
            } else {
                data.append(words[random.bounded(13)]);
                data.append(random.bounded(10) ? ' ' : '\n');
            }
        }
        // Two-digit, zero-padded names, so the name-sorted list below keeps their order.
        QFile out(QStringLiteral("%1/file%2.dat").arg(folder).arg(f, 2, 10, QLatin1Char('0')));
        out.open(QIODevice::WriteOnly);
        out.write(data.left(fileSize));
    }
}

double Median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // --quick: a tiny run that only shows the benchmark works; its ratio is not judged.
    bool quick = false;
    QString parent = QDir::tempPath();
    // "--quick" sets the quick mode and any other argument becomes the parent folder; the last one
    // given wins.
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--quick"))
            quick = true;
        else
            parent = QString::fromLocal8Bit(argv[i]);
    }
    // The full run makes 20 files of 5 MiB (100 MiB), and the quick one makes 2 of 64 KiB.
    const int fileCount = quick ? 2 : 20, fileSize = quick ? 64 << 10 : 5 << 20;
    // Full runs make 6 passes; the first is dropped, which leaves 5 for each median.
    const int runs = quick ? 2 : 6;
    // Everything happens in a fresh folder of our own inside the given one; only that folder is
    // removed afterwards, whatever else the given folder holds.
    QDir().mkpath(parent);
    QTemporaryDir folder(parent + QStringLiteral("/setzling-bench-XXXXXX"));
    if (!folder.isValid()) {
        fprintf(stderr, "cannot create a work folder in %s: %s\n", qPrintable(parent),
                qPrintable(folder.errorString()));
        return 1;
    }
    const QString work = folder.path();
    // These two folders receive the launcher's temporary files and system folder through the
    // environment set below.
    QDir().mkpath(work + QStringLiteral("/tmp"));
    QDir().mkpath(work + QStringLiteral("/system"));
    printf("work folder %s\n", qPrintable(work));

    MakeData(work + QStringLiteral("/data"), fileCount, fileSize);
    QStringList files = QDir(work + QStringLiteral("/data")).entryList(QDir::Files, QDir::Name);
    QProcess gcab;
    gcab.setWorkingDirectory(work + QStringLiteral("/data"));
    // The file names are relative, so gcab runs inside the data folder; it gets up to ten minutes,
    // and a timeout or a nonzero exit ends the bench.
    gcab.start(QStringLiteral("gcab"), QStringList{"-c", "-z", work + "/plain.cab"} + files);
    if (!gcab.waitForFinished(600000) || gcab.exitCode() != 0) {
        fprintf(stderr, "gcab failed\n");
        return 1;
    }
    // The shift by 10 gives KiB: 20 × 5 MiB = 104,857,600 bytes, which is 102,400 KiB.
    printf("cabinet %lld bytes of %d files (%lld KiB)\n", QFileInfo(work + "/plain.cab").size(),
           int(files.size()), qint64(fileCount) * fileSize >> 10);

    PackageBuilder::Options o;
    o.launcher = QStringLiteral(SETZLING_BIN_DIR "/setzling");
    o.library = QStringLiteral(SETZLING_BIN_DIR "/Cabinet.dll");
    o.output = work + QStringLiteral("/setup.run");
    o.infName = QStringLiteral("setup.inf");
    o.cabinet = work + QStringLiteral("/plain.cab");
    QString error;
    // Build returns an empty path on failure and fills error.
    if (PackageBuilder::Build(o, &error).isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // Set before any package is prepared, so everything the launcher writes stays inside the work
    // folder.
    qputenv("TMPDIR", (work + "/tmp").toUtf8());
    qputenv("SETZLING_SYSTEM_DIR", (work + "/system").toUtf8());
    BenchHost host;
    QList<double> launcher, reference;
    for (int run = 0; run < runs; ++run) { // the first run of each only warms the caches
        const QString cabOut = work + QStringLiteral("/cabextract-out");
        // The cabextract output is removed before each run, so every run writes every file anew.
        QDir(cabOut).removeRecursively();
        QElapsedTimer t;
        t.start();
        if (QProcess::execute(QStringLiteral("cabextract"),
                              {"-q", "-d", cabOut, work + "/plain.cab"}) != 0)
            return 1;
        const double cab = t.nsecsElapsed() / 1e9;

        // The package is prepared again each run, and the timer restarts only afterwards, so only
        // ExtractCabinet is measured.
        if (!PreparePackage(host, o.output.toUtf8().constData()))
            return 1;
        t.restart();
        ExtractCabinet(host, nullptr);
        const double own = t.nsecsElapsed() / 1e9;
        if (!Pkg.extractionOk)
            return 1;
        // Closing both handles and removing the temporary folder lets the next PreparePackage
        // start from nothing.
        close(Pkg.packageHandle);
        close(Pkg.tempFolderHandle);
        QDir(QString::fromUtf8(Pkg.tempFolder)).removeRecursively();
        // Run 0 only warms the caches and is left out of both lists.
        if (run > 0) {
            reference << cab;
            launcher << own;
        }
        printf("run %d: cabextract %.3f s, launcher %.3f s\n", run, cab, own);
    }
    // A ratio of 1.10 allows the launcher to be at most ten percent slower than cabextract.
    const double ratio = Median(launcher) / Median(reference);
    const char* verdict = quick ? "not judged" : ratio <= 1.10 ? "PASS" : "FAIL";
    printf("median cabextract %.3f s, launcher %.3f s, ratio %.3f (limit 1.10): %s\n",
           Median(reference), Median(launcher), ratio, verdict);
    // A failed ratio exits with 3; a quick run always returns 0.
    return quick || ratio <= 1.10 ? 0 : 3;
}
