// The packaged launcher as a user runs it: built by the package builder, started as its own
// process without a display, with fake installers on PATH.
#include "Fixture.h"
#include "package/PackageInfo.h"
#include "platform/Admin.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Starts the packaged launcher as its own process without a display and waits for its end.
void RunPackage(const Fixture& fx, const QString& launcher, QProcess& p) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", fx.Path("tmp"));
    p.setProcessEnvironment(env);
    p.start(launcher, {});
    QVERIFY(p.waitForFinished(30000));
}

} // namespace

class LauncherTest : public QObject {
    Q_OBJECT

private slots:
    void silentPackages_data() {
        QTest::addColumn<qint64>("volumeSize");
        QTest::addColumn<bool>("advpack");
        QTest::addColumn<bool>("setupx");
        QTest::addColumn<bool>("hideInfo");
        QTest::addColumn<bool>("requireAdmin");
        QTest::addColumn<QStringList>("commands");
        const QString plain =
            "rundll32.exe setupapi,InstallHinfSection DefaultInstall 132 %1demo.inf";
        QTest::newRow("single file")
            << 0ll << false << false << false << false << QStringList{plain};
        QTest::newRow("three volumes")
            << 75000ll << false << false << false << false << QStringList{plain};
        QTest::newRow("advanced installer")
            << 0ll << true << false << false << false
            << QStringList{"rundll32.exe advpack,LaunchINFSection %1demo.inf,DefaultInstall2.ntx86",
                           "rundll32.exe advpack,LaunchINFSection %1demo.inf,DefaultInstallX"};
        QTest::newRow("SetupX.dll present")
            << 0ll << false << true << false << false
            << QStringList{
                   "rundll.exe setupx.dll,InstallHinfSection DefaultInstall 132 %1demo.inf"};
        QTest::newRow("hide info") << 0ll << false << false << true << false << QStringList{plain};
        QTest::newRow("administrator required")
            << 0ll << false << false << false << true << QStringList{plain};
    }
    void silentPackages() {
        QFETCH(qint64, volumeSize);
        QFETCH(bool, advpack);
        QFETCH(bool, setupx);
        QFETCH(bool, hideInfo);
        QFETCH(bool, requireAdmin);
        QFETCH(QStringList, commands);
        if (requireAdmin && !CurrentUserIsAdministrator())
            QSKIP("this account is no administrator; the in-process flow test covers the refusal");
        Fixture fx;
        Fixture::PackagePlan plan;
        plan.volumeSize = volumeSize;
        plan.advpack = advpack;
        plan.hideInfo = hideInfo;
        plan.requireAdmin = requireAdmin;
        const QStringList files = fx.Build(plan);
        QCOMPARE(files.size(), volumeSize ? 3 : 1);
        if (setupx)
            QFile(fx.Path("system/SetupX.dll")).open(QIODevice::WriteOnly);
        fx.Activate();

        QProcess p;
        RunPackage(fx, files[0], p);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);

        QStringList log = fx.InstallerLog();
        for (QString& line : log)
            line = line.section(" @ ", 0, 0);
        for (QString& c : commands)
            c = c.arg(fx.TempFolder());
        QCOMPARE(log, commands);
        QFile guide(fx.Evidence("docs/guide.txt"));
        QVERIFY(guide.open(QIODevice::ReadOnly));
        QCOMPARE(guide.size(), 100000);
        QCOMPARE(QFileInfo(guide).lastModified(), Fixture::GuideTime);
        QVERIFY(!(QFileInfo(fx.Evidence("ro.txt")).permissions() & QFile::WriteOwner));
        QVERIFY2(!QFileInfo::exists(fx.TempFolder()), "temporary folder left behind");
        QVERIFY(QFileInfo(fx.Path("system/Cabinet.dll")).size() == 40960);
    }

    // The installer is handed no open file of the launcher's: not the package, not a volume, not
    // the joined package, nothing of the system or temporary folder.
    void installerGetsNoOpenFiles_data() {
        QTest::addColumn<qint64>("volumeSize");
        QTest::newRow("single file") << 0ll;
        QTest::newRow("three volumes") << 75000ll;
    }
    void installerGetsNoOpenFiles() {
        QFETCH(qint64, volumeSize);
        Fixture fx;
        Fixture::PackagePlan plan;
        plan.volumeSize = volumeSize;
        const QStringList files = fx.Build(plan);
        fx.Activate();
        QProcess p;
        RunPackage(fx, files[0], p);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(fx.InstallerLog().size(), 1);
        const QStringList open = fx.InstallerOpenFiles();
        QVERIFY(!open.isEmpty());
        for (const QString& file : open) {
            // Its own output and the listed folder are the fake installer's.
            if (file == fx.Path("installer.log.fds") || file.startsWith("/proc/"))
                continue;
            QVERIFY2(!file.startsWith(fx.Path("")), qPrintable(open.join(", ")));
        }
    }

    // A library cut short by an earlier run (a full disk) is this user's: it is written anew.
    // Loaded as it was, it ended every run with SIGBUS inside dlopen.
    void cutLibraryIsReplaced() {
        Fixture fx;
        const QStringList files = fx.Build({});
        const QByteArray image = Read(files[0]).mid(LauncherImageSize, LibraryImageSize);
        QFile cut(fx.Path("system/Cabinet.dll"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(image.left(4096));
        cut.close();
        fx.Activate();
        QProcess p;
        RunPackage(fx, files[0], p);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(fx.InstallerLog().size(), 1);
        QCOMPARE(Read(fx.Path("system/Cabinet.dll")), image);
        QCOMPARE(QDir(fx.Path("system")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Cabinet.dll"});
    }
};

QTEST_GUILESS_MAIN(LauncherTest)
#include "tst_launcher.moc"
