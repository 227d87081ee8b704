// Extracting a 100 MB MSZIP cabinet from inside a scrambled package, against cabextract on the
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

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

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
void MakeData(const QString& folder) {
    QDir().mkpath(folder);
    QRandomGenerator random(42);
    static const char* words[] = {"setup",    "install", "Datei",  "system", "folder",
                                  "value",    "0x7F",    "kernel", "driver", "Fenster",
                                  "registry", "service", "text"};
    for (int f = 0; f < 20; ++f) {
        QByteArray data;
        data.reserve(5 << 20);
        while (data.size() < (5 << 20)) {
            if (random.bounded(4) == 0) {
                for (int i = 0; i < 16; ++i)
                    data.append(char(random.generate()));
            } else {
                data.append(words[random.bounded(13)]);
                data.append(random.bounded(10) ? ' ' : '\n');
            }
        }
        QFile out(QStringLiteral("%1/file%2.dat").arg(folder).arg(f, 2, 10, QLatin1Char('0')));
        out.open(QIODevice::WriteOnly);
        out.write(data.left(5 << 20));
    }
}

double Median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir::currentPath() + QStringLiteral("/setzling-bench");
    QDir(work).removeRecursively();
    QDir().mkpath(work + QStringLiteral("/tmp"));
    QDir().mkpath(work + QStringLiteral("/system"));
    printf("work folder %s\n", qPrintable(work));

    MakeData(work + QStringLiteral("/data"));
    QStringList files = QDir(work + QStringLiteral("/data")).entryList(QDir::Files, QDir::Name);
    QProcess gcab;
    gcab.setWorkingDirectory(work + QStringLiteral("/data"));
    gcab.start(QStringLiteral("gcab"), QStringList{"-c", "-z", work + "/plain.cab"} + files);
    if (!gcab.waitForFinished(600000) || gcab.exitCode() != 0) {
        fprintf(stderr, "gcab failed\n");
        return 1;
    }
    printf("cabinet %lld bytes of %d files (100 MiB)\n", QFileInfo(work + "/plain.cab").size(),
           int(files.size()));

    PackageBuilder::Options o;
    o.launcher = QStringLiteral(SETZLING_BIN_DIR "/setzling");
    o.library = QStringLiteral(SETZLING_BIN_DIR "/Cabinet.dll");
    o.output = work + QStringLiteral("/setup.run");
    o.infName = QStringLiteral("setup.inf");
    o.cabinet = work + QStringLiteral("/plain.cab");
    QString error;
    if (PackageBuilder::Build(o, &error).isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    qputenv("TMPDIR", (work + "/tmp").toUtf8());
    qputenv("SETZLING_SYSTEM_DIR", (work + "/system").toUtf8());
    BenchHost host;
    QList<double> launcher, reference;
    for (int run = 0; run < 6; ++run) { // the first run of each only warms the caches
        const QString cabOut = work + QStringLiteral("/cabextract-out");
        QDir(cabOut).removeRecursively();
        QElapsedTimer t;
        t.start();
        if (QProcess::execute(QStringLiteral("cabextract"),
                              {"-q", "-d", cabOut, work + "/plain.cab"}) != 0)
            return 1;
        const double cab = t.nsecsElapsed() / 1e9;

        if (!PreparePackage(host, o.output.toUtf8().constData())) return 1;
        t.restart();
        ExtractCabinet(host, nullptr);
        const double own = t.nsecsElapsed() / 1e9;
        if (!Pkg.extractionOk) return 1;
        close(Pkg.packageHandle);
        QDir(QString::fromUtf8(Pkg.tempFolder)).removeRecursively();
        if (run > 0) {
            reference << cab;
            launcher << own;
        }
        printf("run %d: cabextract %.3f s, launcher %.3f s\n", run, cab, own);
    }
    const double ratio = Median(launcher) / Median(reference);
    printf("median cabextract %.3f s, launcher %.3f s, ratio %.3f (limit 1.10): %s\n",
           Median(reference), Median(launcher), ratio, ratio <= 1.10 ? "PASS" : "FAIL");
    QDir(work).removeRecursively();
    return ratio <= 1.10 ? 0 : 3;
}
