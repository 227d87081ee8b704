// The launcher run from start to exit, in-process with a scripted host, real packages, the real
// cabinet library and fake installers on PATH.
#include "FakeHost.h"
#include "Fixture.h"
#include "install/Flow.h"
#include "package/PackageInfo.h"
#include "package/Prepare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char DefaultDescription[] =
    "\r\r\rBitte klicken Sie \"Installieren\", um die Installation zu starten.";

QByteArray Read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class FlowTest : public QObject {
    Q_OBJECT

    FakeHost* host = nullptr;
    Fixture* fx = nullptr;

    int Run(const QString& launcher) { return RunLauncher(*host, launcher.toUtf8().constData()); }
    void ExpectInstalledAndCleaned() {
        QCOMPARE(Read(fx->Evidence("readme.txt")), QByteArray("Hallo Welt\r\n"));
        QCOMPARE(Read(fx->Evidence("docs/guide.txt")).size(), 100000);
        QCOMPARE(QFileInfo(fx->Evidence("docs/guide.txt")).lastModified(), Fixture::GuideTime);
        QVERIFY(!(QFileInfo(fx->Evidence("ro.txt")).permissions() & QFile::WriteOwner));
        QVERIFY2(!QFileInfo::exists(fx->TempFolder()), "temporary folder left behind");
    }

private slots:
    void init() {
        host = new FakeHost;
        fx = new Fixture;
        fx->Activate();
    }
    void cleanup() {
        const QStringList unexpected = host->unexpected;
        delete host;
        delete fx;
        ResetPackageInfo();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1String("; "))));
    }

    void silentPackageInstallsAndClosesByItself() {
        const QString setup = fx->Build({}).value(0);
        QCOMPARE(Run(setup), 0);
        QVERIFY(host->prompts.isEmpty());
        QCOMPARE(host->texts[IdCaption], QStringLiteral("Testpaket"));
        QVERIFY(host->messageAreaLog.contains(
            QStringLiteral("\r\n\r\n\r\n\r\n  Entpacke: readme.txt")));
        QCOMPARE(
            fx->InstallerLog(),
            QStringList{
                QStringLiteral("rundll32.exe setupapi,InstallHinfSection DefaultInstall 132 ") +
                fx->TempFolder() + QStringLiteral("demo.inf @ ") + fx->TempFolder().chopped(1)});
        QCOMPARE(host->endResult, 2);
        ExpectInstalledAndCleaned();
        QCOMPARE(QString::fromUtf8(Pkg.savedCurrentFolder), QDir::currentPath());
    }

    void installerVariants_data() {
        QTest::addColumn<bool>("advpack");
        QTest::addColumn<bool>("setupx");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("plain installer")
            << false << false
            << QStringList{
                   "rundll32.exe setupapi,InstallHinfSection DefaultInstall 132 %1demo.inf"};
        QTest::newRow("plain installer with SetupX.dll")
            << false << true
            << QStringList{
                   "rundll.exe setupx.dll,InstallHinfSection DefaultInstall 132 %1demo.inf"};
        QTest::newRow("advanced installer")
            << true << false
            << QStringList{"rundll32.exe advpack,LaunchINFSection %1demo.inf,DefaultInstall2.ntx86",
                           "rundll32.exe advpack,LaunchINFSection %1demo.inf,DefaultInstallX"};
    }
    void installerVariants() {
        QFETCH(bool, advpack);
        QFETCH(bool, setupx);
        QFETCH(QStringList, commands);
        if (setupx) QFile(fx->Path("system/SetupX.dll")).open(QIODevice::WriteOnly);
        Fixture::PackagePlan plan;
        plan.advpack = advpack;
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QStringList log = fx->InstallerLog();
        for (QString& line : log)
            line = line.section(QStringLiteral(" @ "), 0, 0);
        for (QString& c : commands)
            c = c.arg(fx->TempFolder());
        QCOMPARE(log, commands);
        ExpectInstalledAndCleaned();
    }

    void threeVolumesAreJoined() {
        Fixture::PackagePlan plan;
        plan.volumeSize = 75000;
        const QStringList volumes = fx->Build(plan);
        QCOMPARE(volumes.size(), 3);
        QVERIFY(volumes[1].endsWith(QLatin1String("setup.001")));
        QCOMPARE(Run(volumes[0]), 0);
        QCOMPARE(fx->InstallerLog().size(), 1);
        ExpectInstalledAndCleaned();
        QVERIFY(!QFileInfo::exists(fx->TempFolder() + QStringLiteral("Setzling.pkg")));
        QCOMPARE(Pkg.volumeCounter, 3);
    }

    void missingVolumeAsksForItsDiskette() {
        Fixture::PackagePlan plan;
        plan.volumeSize = 75000;
        const QStringList volumes = fx->Build(plan);
        QFile::remove(volumes[2]);
        host->ExpectMessage(QStringLiteral("Setup benötigt die Diskette Nr.3.."), AnswerCancel);
        host->ExpectMessage(
            QStringLiteral("Setup-Archiv konnte nicht erfolgreich erstellt werden."));
        QCOMPARE(Run(volumes[0]), 0);
        QCOMPARE(host->prompts[0].caption, QStringLiteral("Testpaket"));
        QCOMPARE(host->prompts[0].style, MsgOkCancel | MsgInformation);
        QVERIFY(!host->windowShown);
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
    }

    void emptyVolumeEndsTheJoining() {
        Fixture::PackagePlan plan;
        plan.volumeSize = 75000;
        const QStringList volumes = fx->Build(plan);
        QFile(volumes[1]).resize(0);
        host->ExpectMessage(
            QStringLiteral("Setup-Archiv konnte nicht erfolgreich erstellt werden."));
        QCOMPARE(Run(volumes[0]), 0);
        QVERIFY(!host->windowShown);
    }

    void interactiveWithoutDescriptionWaits() {
        Fixture::PackagePlan plan;
        plan.interactive = true;
        host->userPresses = {IdButton2};
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QCOMPARE(host->messageAreaLog.first(), QString::fromUtf8(DefaultDescription));
        QCOMPARE(host->texts[IdButton1], QStringLiteral("&Installieren"));
        QCOMPARE(host->texts[IdButton2], QStringLiteral("&Schließen"));
        QVERIFY(fx->InstallerLog().isEmpty());
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
    }

    void descriptionKeepsNonInteractiveWindowWaiting() {
        Fixture::PackagePlan plan;
        plan.description = QStringLiteral("Willkommen – Größe €");
        host->userPresses = {IdButton1};
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QCOMPARE(host->messageAreaLog.first(), QStringLiteral("Willkommen – Größe €"));
        ExpectInstalledAndCleaned();
    }

    void licenceCancelledThenAgreed() {
        Fixture::PackagePlan plan;
        plan.interactive = true;
        plan.licence = QStringLiteral("Lizenz\nZeile zwei");
        plan.info = QStringLiteral("Paketinfo");
        host->licenceAnswers = {2, 1};
        host->userPresses = {IdButton1, IdButton1, IdButton1, IdButton2};
        host->ExpectMessage(QString()); // the info box
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QCOMPARE(host->licenceShown, 2);
        QCOMPARE(host->licenceText, QStringLiteral("Lizenz\r\nZeile zwei"));
        QCOMPARE(host->texts[IdButton1], QStringLiteral("&Info"));
        QCOMPARE(host->texts[IdButton2], QStringLiteral("&Ok"));
        QCOMPARE(host->prompts[0].caption, QStringLiteral("License Information"));
        QVERIFY(host->prompts[0].text.endsWith(QLatin1String("Paketinfo")));
        QVERIFY(host->prompts[0].text.size() > 62);
        QVERIFY(host->messageAreaLog.last().startsWith(QStringLiteral("\r\n\r\n\r\n\r\nLösche ")));
        ExpectInstalledAndCleaned();
    }

    void licenceCancelledLeavesReady() {
        Fixture::PackagePlan plan;
        plan.interactive = true;
        plan.licence = QStringLiteral("Lizenz");
        host->licenceAnswers = {2};
        host->userPresses = {IdButton1, IdButton2};
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QCOMPARE(host->licenceShown, 1);
        QVERIFY(fx->InstallerLog().isEmpty());
        QVERIFY(host->enabled.value(IdButton1, true));
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
    }

    void hideInfoRemovesTheFirstButton() {
        Fixture::PackagePlan plan;
        plan.interactive = true;
        plan.hideInfo = true;
        host->userPresses = {IdButton1, IdButton2};
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QCOMPARE(host->removed, QList<int>{IdButton1});
        QVERIFY(host->prompts.isEmpty());
        ExpectInstalledAndCleaned();
    }

    void administratorCheck_data() {
        QTest::addColumn<bool>("administrator");
        QTest::newRow("administrator account") << true;
        QTest::newRow("standard account") << false;
    }
    void administratorCheck() {
        QFETCH(bool, administrator);
        Fixture::PackagePlan plan;
        plan.requireAdmin = true;
        host->administrator = administrator;
        if (!administrator)
            host->ExpectMessage(QStringLiteral(
                "Dieses Programm darf nur vom System-Administrator installiert werden."));
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QCOMPARE(host->windowShown, administrator);
        QCOMPARE(fx->InstallerLog().size(), administrator ? 1 : 0);
    }

    void wrongFileSizeEndsAtOnce() {
        const QString setup = fx->Build({}).value(0);
        QFile f(setup);
        f.open(QIODevice::Append);
        f.write("x");
        f.close();
        host->ExpectMessage(QStringLiteral(
            "Dateigröße inkorrekt - bitte versuchen Sie, dieses Programm nochmals downzuloaden."));
        QCOMPARE(Run(setup), 0);
        QCOMPARE(host->terminatedWith, 0);
        QVERIFY(!host->windowShown);
    }

    void launcherWithoutPackageEndsSilently() {
        QCOMPARE(Run(Fixture::BinDir() + QStringLiteral("/setzling")), 0);
        QVERIFY(host->prompts.isEmpty());
        QVERIFY(!host->windowShown);
    }

    void unreadableLauncherIsNamed() {
        host->ExpectMessage(fx->Path("missing.run"));
        QCOMPARE(Run(fx->Path("missing.run")), 0);
        QCOMPARE(host->prompts[0].caption, QStringLiteral("Kann Datei nicht öffnen .."));
    }

    void existingLibraryIsNeverReplaced() {
        QFile lib(fx->Path("system/Cabinet.dll"));
        lib.open(QIODevice::WriteOnly);
        lib.write("not a library");
        lib.close();
        host->ExpectMessage(QStringLiteral("Cabinet.dll konnte nicht geladen werden!"));
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        QCOMPARE(Read(fx->Path("system/Cabinet.dll")), QByteArray("not a library"));
    }

    void temporaryFolderWithSpaceMovesToSystemFolder() {
        QDir().mkpath(fx->Path("t m p"));
        qputenv("TMPDIR", fx->Path("t m p").toUtf8());
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        QCOMPARE(QString::fromUtf8(Pkg.tempFolder), fx->Path("system/$Setzling.Tmp/"));
        QCOMPARE(fx->InstallerLog().size(), 1);
    }

    void linkedTemporaryFolderIsRefused() {
        QDir().mkpath(fx->Path("elsewhere"));
        QFile::link(fx->Path("elsewhere"), fx->Path("tmp/$Setzling.Tmp"));
        host->ExpectMessage(QStringLiteral("Der temporäre Ordner"));
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        QVERIFY(!host->windowShown);
        QVERIFY(QFileInfo(fx->Path("tmp/$Setzling.Tmp")).isSymLink());
        QVERIFY(QDir(fx->Path("elsewhere")).isEmpty());
    }

    void newTemporaryFolderIsPrivate() {
        QVERIFY(PreparePackage(*host, fx->Build({}).value(0).toUtf8().constData()));
        struct stat st;
        QCOMPARE(lstat(fx->TempFolder().toUtf8().constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        close(Pkg.packageHandle);
    }

    void installerThatCannotStartIsReported() {
        qputenv("PATH", "/nonexistent");
        host->ExpectMessage(QStringLiteral("Fehler beim Initialisieren der Installation."));
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
    }

    void damagedCabinetClosesTheWindowAndKeepsFiles() {
        QFile junk(fx->Path("junk.cab"));
        junk.open(QIODevice::WriteOnly);
        junk.write(QByteArray(5000, 'j'));
        junk.close();
        Fixture::PackagePlan plan;
        plan.cabinet = fx->Path("junk.cab");
        host->ExpectMessage(QStringLiteral("Unbekanntes Kompressionsformat"));
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QCOMPARE(host->endResult, 1);
        QCOMPARE(host->texts[IdMessageArea],
                 QStringLiteral("Fehler beim Entpacken der Datei(en)."));
        QVERIFY(fx->InstallerLog().isEmpty());
    }
};

QTEST_GUILESS_MAIN(FlowTest)
#include "tst_flow.moc"
