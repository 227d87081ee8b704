// The packaged launcher as a user runs it: built by the package builder, started as its own
// process without a display, with fake installers on PATH.
#include "Fixture.h"
#include "platform/Admin.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", fx.Path("tmp"));
        p.setProcessEnvironment(env);
        p.start(files[0], {});
        QVERIFY(p.waitForFinished(30000));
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
};

QTEST_GUILESS_MAIN(LauncherTest)
#include "tst_launcher.moc"
