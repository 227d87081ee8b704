// The launcher run from start to exit, in-process with a scripted host, real packages, the real
// cabinet library and fake installers on PATH.
#include "CabinetWriter.h"
#include "FakeHost.h"
#include "Fixture.h"
#include "install/Flow.h"
#include "package/PackageInfo.h"
#include "package/Prepare.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <errno.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Text the message area shows first when a package has no description of its own; the three
// leading carriage returns belong to it, so interactiveWithoutDescriptionWaits compares the whole
// string, line breaks included.
const char DefaultDescription[] =
    "\r\r\rBitte klicken Sie \"Installieren\", um die Installation zu starten.";

// Returns the whole file. A failed open is not checked, so a missing file reads as an empty
// QByteArray and the comparison that uses it fails on that empty value instead of stopping here.
QByteArray Read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Writes the bytes and then sets the mode. On failure QVERIFY and QCOMPARE record the failure and
// return from this helper only; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& data, int mode) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
    f.close();
    // chmod runs after close and sets the exact bits, so the result does not depend on the umask.
    // The mode arrives as an int because the data tables hold ints.
    QCOMPARE(chmod(path.toUtf8().constData(), mode_t(mode)), 0);
}

// A library as a package carries it.
QByteArray Padded(QByteArray library) {
    // Fills with zero bytes up to LibraryImageSize, so a written library has the size the launcher
    // takes as complete. An input longer than that would be cut to LibraryImageSize by resize.
    library.resize(LibraryImageSize, '\0');
    return library;
}

} // namespace

// Each slot gets a fresh FakeHost and Fixture from init, scripts the host before Run (expected
// messages, button presses, licence answers) and then checks what the host, the fixture's files
// and the global Pkg hold afterwards.
class FlowTest : public QObject {
    Q_OBJECT

    FakeHost* host = nullptr;
    // Source of every path a test uses (Path, TempFolder, Evidence) and of the installer logs; it
    // is deleted in cleanup after each slot.
    Fixture* fx = nullptr;

    // Hands the launcher path to RunLauncher as UTF-8. Every test expects 0 here, errors included,
    // so the outcome is read from the host's records and the files, not from this value.
    int Run(const QString& launcher) { return RunLauncher(*host, launcher.toUtf8().constData()); }
    // Shared check after a successful install. readme.txt keeps its CRLF, guide.txt has 100000
    // bytes and keeps the cabinet's GuideTime as its modification time, ro.txt lost owner write
    // permission, and the temporary folder is gone.
    void ExpectInstalledAndCleaned() {
        QCOMPARE(Read(fx->Evidence("readme.txt")), QByteArray("Hallo Welt\r\n"));
        QCOMPARE(Read(fx->Evidence("docs/guide.txt")).size(), 100000);
        QCOMPARE(QFileInfo(fx->Evidence("docs/guide.txt")).lastModified(), Fixture::GuideTime);
        QVERIFY(!(QFileInfo(fx->Evidence("ro.txt")).permissions() & QFile::WriteOwner));
        QVERIFY2(!QFileInfo::exists(fx->TempFolder()), "temporary folder left behind");
    }

private slots:
    // A new host and fixture for every slot, so scripted answers, recorded prompts and files never
    // carry over to the next test.
    void init() {
        host = new FakeHost;
        fx = new Fixture;
        fx->Activate();
    }
    void cleanup() {
        // The list is copied because it lives in the host, which is deleted next. The check comes
        // last because QVERIFY2 returns from cleanup when it fails, and that would skip the
        // deletes and ResetPackageInfo.
        const QStringList unexpected = host->unexpected;
        delete host;
        delete fx;
        // Clears the global Pkg, whose fields (savedCurrentFolder, volumeCounter, tempFolder, the
        // handles) later tests read or expect in their start state.
        ResetPackageInfo();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1String("; "))));
    }

    // A default plan installs with no prompt. The caption comes from the package title, the
    // message area logs the unpacking of readme.txt, one installer command runs, and the host
    // records end result 2.
    void silentPackageInstallsAndClosesByItself() {
        // Build returns the paths of the written volumes. value(0) is the launcher, and an empty
        // string if nothing was built.
        const QString setup = fx->Build({}).value(0);
        QCOMPARE(Run(setup), 0);
        QVERIFY(host->prompts.isEmpty());
        QCOMPARE(host->texts[IdCaption], QStringLiteral("Testpaket"));
        QVERIFY(host->messageAreaLog.contains(
            QStringLiteral("\r\n\r\n\r\n\r\n  Entpacke: readme.txt")));
        // The part after " @ " is compared with the temporary folder without its trailing
        // separator; TempFolder ends in a slash, which chopped(1) removes.
        QCOMPARE(
            fx->InstallerLog(),
            QStringList{
                QStringLiteral("rundll32.exe setupapi,InstallHinfSection DefaultInstall 132 ") +
                fx->TempFolder() + QStringLiteral("demo.inf @ ") + fx->TempFolder().chopped(1)});
        QCOMPARE(host->endResult, 2);
        ExpectInstalledAndCleaned();
        // After the run the current folder recorded in Pkg equals the test process's current
        // folder.
        QCOMPARE(QString::fromUtf8(Pkg.savedCurrentFolder), QDir::currentPath());
    }

    // Each row picks the package's advpack flag and whether SetupX.dll exists, and lists the
    // commands expected in order; %1 is replaced by the temporary folder in the test.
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
        // With advpack the installer runs twice, once for each section, in this order.
        QTest::newRow("advanced installer")
            << true << false
            << QStringList{"rundll32.exe advpack,LaunchINFSection %1demo.inf,DefaultInstall2.ntx86",
                           "rundll32.exe advpack,LaunchINFSection %1demo.inf,DefaultInstallX"};
    }
    void installerVariants() {
        QFETCH(bool, advpack);
        QFETCH(bool, setupx);
        QFETCH(QStringList, commands);
        // An empty file in the fixture's system folder is enough to expect the other command line,
        // so only the file's existence counts here.
        if (setupx)
            QFile(fx->Path("system/SetupX.dll")).open(QIODevice::WriteOnly);
        Fixture::PackagePlan plan;
        plan.advpack = advpack;
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QStringList log = fx->InstallerLog();
        // Each line is cut at " @ " so only the command is compared; the silent test already
        // checks the part after it.
        for (QString& line : log)
            line = line.section(QStringLiteral(" @ "), 0, 0);
        // c is a reference, so arg fills in the folder in place in the expected list.
        for (QString& c : commands)
            c = c.arg(fx->TempFolder());
        QCOMPARE(log, commands);
        ExpectInstalledAndCleaned();
    }

    // The INF path reaches the installer as one argument, whatever blanks the package's INF name
    // or the temporary folder hold.
    void installerGetsTheInfPathAsOneArgument_data() {
        QTest::addColumn<QString>("infName");
        QTest::addColumn<bool>("advpack");
        QTest::addColumn<bool>("blankFolder");
        // One list of separate arguments per installer start; only each list's last element holds
        // the %1 placeholder.
        QTest::addColumn<QList<QStringList>>("starts"); // %1: the temporary folder
        QTest::newRow("blank in the INF name")
            << "mein setup.inf" << false << false
            << QList<QStringList>{{"rundll32.exe", "setupapi,InstallHinfSection", "DefaultInstall",
                                   "132", "%1mein setup.inf"}};
        // Leading, doubled and trailing blanks must arrive untouched, and with advpack the INF
        // path and section name travel joined by a comma in one argument.
        QTest::newRow("blanks in the INF name, advanced installer")
            << " a  b .inf" << true << false
            << QList<QStringList>{
                   {"rundll32.exe", "advpack,LaunchINFSection",
                    "%1 a  b .inf,DefaultInstall2.ntx86"},
                   {"rundll32.exe", "advpack,LaunchINFSection", "%1 a  b .inf,DefaultInstallX"}};
        QTest::newRow("blank in the temporary folder")
            << "demo.inf" << false << true
            << QList<QStringList>{{"rundll32.exe", "setupapi,InstallHinfSection", "DefaultInstall",
                                   "132", "%1demo.inf"}};
    }
    void installerGetsTheInfPathAsOneArgument() {
        QFETCH(QString, infName);
        QFETCH(bool, advpack);
        QFETCH(bool, blankFolder);
        QFETCH(QList<QStringList>, starts);
        QString temp = fx->TempFolder();
        // A TMPDIR with a blank makes the launcher use the system folder, and that path holds a
        // blank too, so this row still puts a blank in the folder part of the argument.
        if (blankFolder) {
            // A temporary folder with a blank moves to the system folder, which may have one too.
            qputenv("TMPDIR", fx->Path("t m p").toUtf8());
            qputenv("SETZLING_SYSTEM_DIR", fx->Path("sys tem").toUtf8());
            // The expected folder ends in a slash, matching the %1 use in the rows.
            temp = fx->Path("sys tem/$Setzling.Tmp/");
        }
        Fixture::PackagePlan plan;
        plan.infName = infName;
        plan.advpack = advpack;
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        for (QStringList& start : starts)
            start.last() = start.last().arg(temp);
        QCOMPARE(fx->InstallerArguments(), starts);
        // temp, not fx->TempFolder(), is checked because the blank row moved the folder.
        QVERIFY2(!QFileInfo::exists(temp), "temporary folder left behind");
    }

    // A volume size of 75000 splits the package into three files, the second named setup.001.
    // Starting from the first joins them, runs one install, removes the joined Setzling.pkg, and
    // leaves volumeCounter at 3.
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

    // With the third volume gone the launcher asks for diskette 3 in an OkCancel Information box
    // under the package title. Cancel leads to the archive error, no window is shown, and the
    // temporary folder is removed.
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

    // An empty second volume stops the joining. Only the archive error is scripted, so a diskette
    // prompt would count as unexpected here.
    void emptyVolumeEndsTheJoining() {
        Fixture::PackagePlan plan;
        plan.volumeSize = 75000;
        const QStringList volumes = fx->Build(plan);
        // resize(0) keeps the file but leaves it with no bytes.
        QFile(volumes[1]).resize(0);
        host->ExpectMessage(
            QStringLiteral("Setup-Archiv konnte nicht erfolgreich erstellt werden."));
        QCOMPARE(Run(volumes[0]), 0);
        QVERIFY(!host->windowShown);
    }

    // Interactive with no description: the message area starts with DefaultDescription and the
    // buttons get their labels. Pressing button 2 closes without installing and removes the
    // temporary folder.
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

    // A description alone keeps a non-interactive window waiting until a press; button 1 then
    // installs. The non-ASCII text checks that UTF-8 reaches the message area unchanged.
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
        // The licence dialog is answered 2 the first time and 1 the second, so the licence is
        // shown twice before the install goes on.
        host->licenceAnswers = {2, 1};
        host->userPresses = {IdButton1, IdButton1, IdButton1, IdButton2};
        // The one scripted message is the info box, checked below through prompts[0].
        host->ExpectMessage(QString()); // the info box
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QCOMPARE(host->licenceShown, 2);
        // The licence's LF line breaks reach the dialog as CRLF.
        QCOMPARE(host->licenceText, QStringLiteral("Lizenz\r\nZeile zwei"));
        QCOMPARE(host->texts[IdButton1], QStringLiteral("&Info"));
        QCOMPARE(host->texts[IdButton2], QStringLiteral("&Ok"));
        QCOMPARE(host->prompts[0].caption, QStringLiteral("License Information"));
        QVERIFY(host->prompts[0].text.endsWith(QLatin1String("Paketinfo")));
        // The info box holds more text than the package info alone, which follows it at the end.
        QVERIFY(host->prompts[0].text.size() > 62);
        QVERIFY(host->messageAreaLog.last().startsWith(QStringLiteral("\r\n\r\n\r\n\r\nLösche ")));
        ExpectInstalledAndCleaned();
    }

    // A refused licence installs nothing, removes the temporary folder and leaves the first button
    // usable for another try.
    void licenceCancelledLeavesReady() {
        Fixture::PackagePlan plan;
        plan.interactive = true;
        plan.licence = QStringLiteral("Lizenz");
        host->licenceAnswers = {2};
        host->userPresses = {IdButton1, IdButton2};
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        QCOMPARE(host->licenceShown, 1);
        QVERIFY(fx->InstallerLog().isEmpty());
        // value(IdButton1, true) counts a button the launcher never touched as enabled.
        QVERIFY(host->enabled.value(IdButton1, true));
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
    }

    // hideInfo removes button 1 and nothing else, and no info box is shown; the run still
    // installs.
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
    // With requireAdmin, only an administrator sees the window and gets one installer run;
    // otherwise the single scripted message ends the run.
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

    // The size message fits every package that is not as long as its header says, also one cut
    // inside its header or texts.
    void wrongFileSizeEndsAtOnce_data() {
        // A negative value appends that many bytes; a positive one truncates the file to that
        // length, measured from the offsets so the cut lands in the cabinet, the texts or the
        // header. Example: -1 appends one 'x'.
        QTest::addColumn<qint64>("size"); // negative: bytes to add
        QTest::newRow("one byte more") << -1ll;
        QTest::newRow("cut inside the cabinet") << qint64(TextsOffset + 4000);
        QTest::newRow("cut inside the texts") << qint64(TextsOffset + 5);
        QTest::newRow("cut inside the header") << qint64(HeaderOffset + 10);
    }
    // Every changed size ends with exactly one prompt captioned "Fehler", terminatedWith 0 and no
    // window.
    void wrongFileSizeEndsAtOnce() {
        QFETCH(qint64, size);
        Fixture::PackagePlan plan;
        plan.description = QStringLiteral("Beschreibung");
        const QString setup = fx->Build(plan).value(0);
        QFile f(setup);
        if (size < 0) {
            f.open(QIODevice::Append);
            f.write(QByteArray(int(-size), 'x'));
            f.close();
        } else {
            QVERIFY(f.resize(size));
        }
        host->ExpectMessage(QStringLiteral(
            "Dateigröße inkorrekt - bitte versuchen Sie, dieses Programm nochmals downzuloaden."));
        QCOMPARE(Run(setup), 0);
        QCOMPARE(host->prompts.size(), 1);
        QCOMPARE(host->prompts[0].caption, QStringLiteral("Fehler"));
        QCOMPARE(host->terminatedWith, 0);
        QVERIFY(!host->windowShown);
    }

    // A name one byte too long for its buffer is refused with the message of its failure; cut
    // short it would name something else, which would then be used.
    void namesThatDoNotFitAreRefused_data() {
        QTest::addColumn<QString>("what");
        // An empty message is replaced in the test by the launcher's own path.
        QTest::addColumn<QString>("message"); // empty: the launcher's name
        QTest::addColumn<QString>("caption");
        QTest::newRow("launcher") << "launcher"
                                  << ""
                                  << "Kann Datei nicht öffnen ..";
        QTest::newRow("temporary folder") << "temporary folder"
                                          << "Runtime error 36: "
                                          << "Error";
        QTest::newRow("system folder") << "system folder"
                                       << "Cabinet.dll konnte nicht geladen werden!"
                                       << "Fehler";
        QTest::newRow("joined package in the temporary folder")
            << "joined package"
            << "Setup-Archiv konnte nicht erfolgreich erstellt werden."
            << "Fehler";
    }
    void namesThatDoNotFitAreRefused() {
        QFETCH(QString, what);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        // A name whose path below the fixture has the given length, in parts any file system
        // takes.
        const auto deep = [this](int length) {
            QString name = QStringLiteral("deep");
            while (length - fx->Path(name).size() > 101)
                name += "/" + QString(100, u'd');
            return name + "/" + QString(length - fx->Path(name).size() - 1, u'e');
        };
        Fixture::PackagePlan plan;
        QString setup;
        if (what == "launcher") {
            // The launcher's name without its last byte names a real package.
            const QString name = deep(PathSize - 1);
            setup = fx->Path(name);
            QVERIFY(QDir().mkpath(QFileInfo(setup).path()));
            QCOMPARE(fx->Build(plan, name).value(0), setup);
            message = setup;
            setup += "x";
        } else {
            if (what == "temporary folder")
                qputenv("TMPDIR", fx->Path(deep(PathSize - 12)).toUtf8());
            if (what == "system folder")
                qputenv("SETZLING_SYSTEM_DIR", fx->Path(deep(PathSize)).toUtf8());
            if (what == "joined package") {
                // The folder's own name fits, with "Setzling.pkg" it does not.
                qputenv("TMPDIR", fx->Path(deep(PathSize - 20)).toUtf8());
                plan.volumeSize = 75000;
            }
            setup = fx->Build(plan).value(0);
        }
        host->ExpectMessage(message);
        QCOMPARE(Run(setup), 0);
        QCOMPARE(host->prompts.size(), 1);
        QCOMPARE(host->prompts[0].caption, caption);
        if (what == "temporary folder")
            QCOMPARE(host->terminatedWith, 36);
        QVERIFY(!host->windowShown);
        QVERIFY(fx->InstallerLog().isEmpty());
        // Under "deep" only folders may exist and none named like the launcher's folder, so
        // nothing was made under a name cut short.
        if (what != "launcher") {
            // Nothing was made under a name cut short.
            QDirIterator it(fx->Path("deep"), QDir::AllEntries | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString found = it.next();
                QVERIFY2(it.fileInfo().isDir() && !found.contains(QLatin1String("$Setzling")),
                         qPrintable(found));
            }
        }
    }

    // The plain launcher binary carries no package and ends without a prompt or a window.
    void launcherWithoutPackageEndsSilently() {
        QCOMPARE(Run(Fixture::BinDir() + QStringLiteral("/setzling")), 0);
        QVERIFY(host->prompts.isEmpty());
        QVERIFY(!host->windowShown);
    }

    // For a file that cannot be opened, the message text is the path itself and the caption is the
    // open error.
    void unreadableLauncherIsNamed() {
        host->ExpectMessage(fx->Path("missing.run"));
        QCOMPARE(Run(fx->Path("missing.run")), 0);
        QCOMPARE(host->prompts[0].caption, QStringLiteral("Kann Datei nicht öffnen .."));
    }

    // A library of the right size is used as it is, even when it does not load.
    void completeLibraryIsNeverReplaced() {
        const QByteArray other = Padded("not a library");
        WriteFile(fx->Path("system/Cabinet.dll"), other, 0644);
        host->ExpectMessage(QStringLiteral("Cabinet.dll konnte nicht geladen werden!"));
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        QCOMPARE(Read(fx->Path("system/Cabinet.dll")), other);
    }

    // A library someone else put there or could change is never loaded: run as root with a
    // user's environment (sudo -E), that would be their code run as root. A library that runs
    // leaves a mark.
    void unsafeLibraryIsNeverLoaded_data() {
        // plant picks where the image goes; in the owner columns 65534 stands for an id other than
        // this user's.
        QTest::addColumn<QString>("plant"); // file, link, dangling link or folder link
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("folderOwner"); // -1: this user
        QTest::addColumn<int>("libraryMode");
        QTest::addColumn<int>("libraryOwner");
        QTest::newRow("folder of another user, writable by all")
            << "file" << 0777 << 65534 << 0644 << 65534;
        QTest::newRow("folder of the user who ran sudo -E")
            << "file" << 0700 << 65534 << 0644 << -1;
        QTest::newRow("folder writable by the group") << "file" << 0770 << -1 << 0644 << -1;
        QTest::newRow("library of another user") << "file" << 0700 << -1 << 0644 << 65534;
        QTest::newRow("library writable by all") << "file" << 0700 << -1 << 0666 << -1;
        QTest::newRow("library writable by the group") << "file" << 0700 << -1 << 0664 << -1;
        QTest::newRow("library is a link") << "link" << 0700 << -1 << 0644 << -1;
        QTest::newRow("library is a dangling link") << "dangling link" << 0700 << -1 << 0644 << -1;
        QTest::newRow("system folder is a link") << "folder link" << 0700 << -1 << 0644 << -1;
    }
    // The planted library writes a file at SETZLING_PLANTED_MARK when loaded. Each row makes the
    // folder or library a link or loosens its mode or owner, and in every case the run must refuse
    // before loading.
    void unsafeLibraryIsNeverLoaded() {
        QFETCH(QString, plant);
        QFETCH(int, folderMode);
        QFETCH(int, folderOwner);
        QFETCH(int, libraryMode);
        QFETCH(int, libraryOwner);
        const QString system = fx->Path("system"), library = system + "/Cabinet.dll";
        const QString elsewhere = fx->Path("elsewhere");
        QFile planted(QStringLiteral(SETZLING_PLANTED_LIBRARY));
        QVERIFY(planted.open(QIODevice::ReadOnly));
        const QByteArray image = Padded(planted.readAll());
        QVERIFY(QDir().mkpath(elsewhere));
        // In link rows the image goes to elsewhere and system/Cabinet.dll becomes a link to it, or
        // to a file that does not exist.
        WriteFile(plant == "file" ? library : elsewhere + "/Cabinet.dll", image, libraryMode);
        if (plant == "link")
            QVERIFY(QFile::link(elsewhere + "/Cabinet.dll", library));
        if (plant == "dangling link")
            QVERIFY(QFile::link(elsewhere + "/missing.so", library));
        if (plant == "folder link") {
            // The whole system folder is replaced by a link to elsewhere. chmod is skipped there
            // because it would follow the link and change elsewhere.
            QVERIFY(QDir(system).removeRecursively());
            QVERIFY(QFile::link(elsewhere, system));
        } else {
            QCOMPARE(chmod(system.toUtf8().constData(), mode_t(folderMode)), 0);
        }
        // chown fails without superuser rights, and the row is then skipped. gid -1 keeps the
        // group, and the library's owner is only tried if the folder's succeeded.
        if ((folderOwner >= 0 &&
             chown(system.toUtf8().constData(), uid_t(folderOwner), gid_t(-1))) ||
            (libraryOwner >= 0 &&
             chown(library.toUtf8().constData(), uid_t(libraryOwner), gid_t(-1))))
            QSKIP("only the superuser can give a file away");
        // Set just for this run and unset right after it, so no other test's run can leave a mark.
        qputenv("SETZLING_PLANTED_MARK", fx->Path("mark").toUtf8());

        host->ExpectMessage(QStringLiteral("Der Systemordner %1 oder die Cabinet.dll darin ist ein "
                                           "Verweis, gehört einem anderen Benutzer oder ist für "
                                           "andere beschreibbar.\r\nDie Installation wird "
                                           "abgebrochen.")
                                .arg(system));
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        qunsetenv("SETZLING_PLANTED_MARK");
        QVERIFY2(!QFileInfo::exists(fx->Path("mark")), "the planted library was loaded");
        QVERIFY(!host->windowShown);
        QVERIFY(fx->InstallerLog().isEmpty());
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
        // Left as it was found.
        if (plant == "folder link")
            QVERIFY(QFileInfo(system).isSymLink());
        else if (plant != "file")
            QVERIFY(QFileInfo(library).isSymLink());
        // The dangling link's target must not have been created through the link.
        QVERIFY(!QFileInfo::exists(elsewhere + "/missing.so"));
        // The image is unchanged where it was written.
        QCOMPARE(Read(plant == "file" ? library : elsewhere + "/Cabinet.dll"), image);
    }

    // A write cut short, here by a file size limit as by a full disk, leaves no library for later
    // runs to load: the copy is made under another name and renamed into place when complete.
    void libraryCutShortIsNeverLeft() {
        const QString setup = fx->Build({}).value(0);
        // The limit is lowered to 200 bytes, so writing the library fails with EFBIG. SIGXFSZ is
        // ignored so the process gets the error instead of being killed.
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const struct rlimit small = {200, saved.rlim_max};
        void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        host->ExpectMessage(QStringLiteral("Die Cabinet.dll konnte nicht in den Systemordner %1 "
                                           "geschrieben werden: %2.\r\nDie Installation wird "
                                           "abgebrochen.")
                                .arg(fx->Path("system"), QString::fromUtf8(strerror(EFBIG))));
        const int result = Run(setup);
        // Limit and handler are restored before any check, since a failing QCOMPARE returns from
        // the test and would leave both in place for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedHandler);
        QCOMPARE(result, 0);
        QVERIFY(!host->windowShown);
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
        // The system folder must be empty, hidden files included: no part of the copy remains
        // under any name.
        QCOMPARE(
            QDir(fx->Path("system"))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList());

        // With room again the next run writes the library and installs.
        QCOMPARE(Run(setup), 0);
        // Only one installer run is logged, from the second run.
        QCOMPARE(fx->InstallerLog().size(), 1);
        QCOMPARE(Read(fx->Path("system/Cabinet.dll")),
                 Padded(Read(Fixture::BinDir() + "/Cabinet.dll")));
        // Exactly one file remains, with the complete padded library.
        QCOMPARE(QDir(fx->Path("system")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{"Cabinet.dll"});
    }

    // A cut library of another user (here root's, in the folder of the user running the launcher)
    // cannot be replaced and is not loaded.
    void cutLibraryOfAnotherUserIsRefused() {
        // Needs root. A 4096-byte cut library is written as root, and the system folder is given
        // to 65534.
        if (geteuid() != 0)
            QSKIP("acting as another user needs the superuser");
        const QString setup = fx->Build({}).value(0);
        const QByteArray cut = Padded(Read(Fixture::BinDir() + "/Cabinet.dll")).left(4096);
        const QString system = fx->Path("system");
        WriteFile(system + "/Cabinet.dll", cut, 0644);
        // The fixture folder becomes 0755 so the other id can reach the files below it.
        QCOMPARE(chmod(fx->Path(".").toUtf8().constData(), 0755), 0);
        QCOMPARE(chown(system.toUtf8().constData(), 65534, gid_t(-1)), 0);
        host->ExpectMessage(QStringLiteral("Die Cabinet.dll im Systemordner %1 hat die falsche "
                                           "Größe und gehört einem anderen Benutzer.")
                                .arg(system));
        QCOMPARE(seteuid(65534), 0);
        // The result is stored and root restored before any check, so a failure cannot leave the
        // test running as the other id.
        const int result = Run(setup);
        QCOMPARE(seteuid(0), 0);
        QCOMPARE(result, 0);
        QVERIFY(!host->windowShown);
        // The cut library is left untouched, and no second copy exists.
        QCOMPARE(Read(system + "/Cabinet.dll"), cut);
        QCOMPARE(QDir(system).entryList(QDir::Files | QDir::Hidden), QStringList{"Cabinet.dll"});
    }

    // The installer gets the script's path below the temporary folder: a name with a folder part
    // would point it anywhere, so such a package is refused before anything is unpacked.
    void infNameWithFolderPartIsRefused_data() {
        // Names with parent folders, a subfolder, backslashes, an absolute path, "..", and ".".
        QTest::addColumn<QByteArray>("infName");
        QTest::newRow("parent folders") << QByteArray("../../x/y.inf");
        QTest::newRow("subfolder") << QByteArray("sub/demo.inf");
        QTest::newRow("backslashes") << QByteArray("..\\..\\x\\y.inf");
        QTest::newRow("absolute") << QByteArray("/etc/ü€.inf");
        QTest::newRow("the parent folder") << QByteArray("..");
        QTest::newRow("the folder itself") << QByteArray(".");
    }
    void infNameWithFolderPartIsRefused() {
        QFETCH(QByteArray, infName);
        // Built with a harmless name of the same length, then the stored name is replaced.
        CabinetWriter w;
        w.Add({QStringLiteral("demo.inf"), "[Version]\r\n", Fixture::GuideTime});
        w.Add({QStringLiteral("sub\\demo.inf"), "[Version]\r\n", Fixture::GuideTime});
        QString error;
        WriteFile(fx->Path("ready.cab"), w.Write(CabinetWriter::Compression::MsZip, &error), 0600);
        Fixture::PackagePlan plan;
        plan.cabinet = fx->Path("ready.cab");
        // A placeholder of the same length keeps every size and offset in the built file valid for
        // the overwrite below.
        plan.infName = QString(infName.size(), u'a');
        const QString setup = fx->Build(plan).value(0);
        QFile f(setup);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The INF name is stored right after the title's UTF-8 bytes in the texts. Reading the a's
        // first proves the offset before writing over them.
        QVERIFY(f.seek(TextsOffset + plan.title.toUtf8().size()));
        QCOMPARE(f.read(infName.size()), QByteArray(infName.size(), 'a'));
        QVERIFY(f.seek(TextsOffset + plan.title.toUtf8().size()));
        f.write(infName);
        f.close();

        host->ExpectMessage(QStringLiteral("Setup-Archiv ist beschädigt."));
        QCOMPARE(Run(setup), 0);
        QVERIFY(!host->windowShown);
        QVERIFY(fx->InstallerLog().isEmpty());
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
    }

    // A TMPDIR with a blank moves the launcher's temporary folder into the system folder, as
    // Pkg.tempFolder shows, and the install still runs once.
    void temporaryFolderWithSpaceMovesToSystemFolder() {
        QDir().mkpath(fx->Path("t m p"));
        qputenv("TMPDIR", fx->Path("t m p").toUtf8());
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        QCOMPARE(QString::fromUtf8(Pkg.tempFolder), fx->Path("system/$Setzling.Tmp/"));
        QCOMPARE(fx->InstallerLog().size(), 1);
    }

    // A temporary folder made by someone else, or one others may write to, is left alone.
    void unsafeTemporaryFolderIsRefused_data() {
        // Mode 0 marks the row where the folder is a link to elsewhere.
        QTest::addColumn<int>("mode");  // 0: a link to a folder elsewhere
        QTest::addColumn<int>("owner"); // -1: this user
        QTest::newRow("link to a folder") << 0 << -1;
        QTest::newRow("writable by everyone") << 0777 << -1;
        QTest::newRow("writable by the group") << 0770 << -1;
        QTest::newRow("foreign owner") << 0700 << 4242;
    }
    void unsafeTemporaryFolderIsRefused() {
        QFETCH(int, mode);
        QFETCH(int, owner);
        const QString folder = fx->Path("tmp/$Setzling.Tmp");
        QDir().mkpath(fx->Path("elsewhere"));
        // Either a link to elsewhere, or a real folder with the row's mode, a file theirs.txt and
        // an optional foreign owner.
        if (mode == 0) {
            QFile::link(fx->Path("elsewhere"), folder);
        } else {
            QDir().mkpath(folder);
            QCOMPARE(chmod(folder.toUtf8().constData(), mode_t(mode)), 0);
            QFile(folder + "/theirs.txt").open(QIODevice::WriteOnly);
            if (owner >= 0 && chown(folder.toUtf8().constData(), uid_t(owner), gid_t(-1)) != 0)
                QSKIP("only the superuser can give a folder away");
        }
        host->ExpectMessage(QStringLiteral("Der temporäre Ordner"));
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        QVERIFY(!host->windowShown);
        QVERIFY(fx->InstallerLog().isEmpty());
        // Nothing was written through the link.
        QVERIFY(QDir(fx->Path("elsewhere")).isEmpty());
        if (mode == 0) {
            QVERIFY(QFileInfo(folder).isSymLink());
        } else {
            // Only theirs.txt is there: nothing was unpacked or deleted in the refused folder.
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"theirs.txt"});
            // The folder goes back to this user, which the fixture's cleanup may need; for owner
            // -1 this changes nothing.
            QCOMPARE(chown(folder.toUtf8().constData(), getuid(), gid_t(-1)), 0);
        }
    }

    // An own, private folder left from an earlier run with a link in it: nothing is written or
    // deleted through the link.
    void linkInsideTemporaryFolderIsNeverFollowed() {
        // The launcher's own private folder already exists with docs as a link to outside. The
        // cabinet's docs/guide.txt would pass through it.
        QDir().mkpath(fx->TempFolder());
        QDir().mkpath(fx->Path("outside"));
        QFile victim(fx->Path("outside/guide.txt"));
        victim.open(QIODevice::WriteOnly);
        victim.write("fremd");
        victim.close();
        QVERIFY(QFile::link(fx->Path("outside"), fx->TempFolder() + "docs"));
        host->ExpectMessage(QStringLiteral("user abort"));
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        // The run ends with end result 1 and the "user abort" message, without starting the
        // installer.
        QCOMPARE(host->endResult, 1);
        QVERIFY(fx->InstallerLog().isEmpty());
        QCOMPARE(Read(fx->Path("outside/guide.txt")), QByteArray("fremd"));
        QVERIFY(QFileInfo(fx->TempFolder() + "docs").isSymLink());
    }

    // A real second launcher process holds the folder while its installer runs.
    void secondLauncherLeavesTheFirstAlone() {
        // HoldInstaller keeps the installer from finishing until ReleaseInstaller, so the first
        // process holds the unpacked folder while the second runs.
        fx->HoldInstaller();
        const QString setup = fx->Build({}).value(0);
        QProcess first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", fx->Path("tmp"));
        first.setProcessEnvironment(env);
        first.start(setup, {});
        // One log entry means the first process reached its installer; this waits up to 20 seconds
        // for it.
        QTRY_COMPARE_WITH_TIMEOUT(fx->InstallerLog().size(), 1, 20000);

        host->ExpectMessage(QStringLiteral(
            "Ein anderes Setup läuft bereits. Bitte warten Sie, bis es beendet ist."));
        // The second run gets only the busy message and must leave the first run's unpacked files
        // as they were.
        QCOMPARE(Run(setup), 0);
        QVERIFY(!host->windowShown);
        QCOMPARE(Read(fx->TempFolder() + "readme.txt"), QByteArray("Hallo Welt\r\n"));
        QCOMPARE(Read(fx->TempFolder() + "docs/guide.txt").size(), 100000);

        fx->ReleaseInstaller();
        // After release the first process ends with 0, and the checks show its single install and
        // cleanup.
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(fx->InstallerLog().size(), 1);
        ExpectInstalledAndCleaned();
    }

    // A cabinet declaring more than the disk holds writes nothing and ends the window.
    void cabinetLargerThanTheDiskEnds() {
        // With free space F and declared size D per file, the loop adds floor(F/D)+2 one-byte
        // files, so the declared total exceeds F. Example: F = 5.5·D gives 7 files, and 7·D >
        // 5.5·D.
        struct statvfs fs;
        QCOMPARE(statvfs(fx->Path("tmp").toUtf8().constData(), &fs), 0);
        const quint32 declared = 0x7FFF0000u;
        CabinetWriter w;
        for (quint64 i = 0; i <= quint64(fs.f_bavail) * fs.f_frsize / declared + 1; ++i)
            w.Add({QString("f%1.bin").arg(i), "x", Fixture::GuideTime});
        QFile cab(fx->Path("big.cab"));
        cab.open(QIODevice::WriteOnly);
        QString error;
        cab.write(
            Fixture::DeclareSizes(w.Write(CabinetWriter::Compression::MsZip, &error), declared));
        cab.close();
        Fixture::PackagePlan plan;
        plan.cabinet = cab.fileName();
        host->ExpectMessage(QStringLiteral("Nicht genügend freier Speicherplatz zum Entpacken."));
        QCOMPARE(Run(fx->Build(plan).value(0)), 0);
        // End result 2 with no installer run and the temporary folder removed.
        QCOMPARE(host->endResult, 2);
        QVERIFY(fx->InstallerLog().isEmpty());
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
    }

    // Calls PreparePackage alone. lstat reads the folder itself, not a link target, and its
    // permission bits must be exactly 0700.
    void newTemporaryFolderIsPrivate() {
        QVERIFY(PreparePackage(*host, fx->Build({}).value(0).toUtf8().constData()));
        struct stat st;
        QCOMPARE(lstat(fx->TempFolder().toUtf8().constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        // PreparePackage leaves both handles open in Pkg, and no later step runs here to close
        // them.
        close(Pkg.packageHandle);
        close(Pkg.tempFolderHandle);
    }

    void installerThatCannotStartIsReported() {
        // With no installer findable on PATH, the start fails, the initialisation error is shown,
        // and the temporary folder is removed.
        qputenv("PATH", "/nonexistent");
        host->ExpectMessage(QStringLiteral("Fehler beim Initialisieren der Installation."));
        QCOMPARE(Run(fx->Build({}).value(0)), 0);
        QVERIFY(!QFileInfo::exists(fx->TempFolder()));
    }

    void damagedCabinetClosesTheWindowAndKeepsFiles() {
        // 5000 bytes of 'j' do not form a cabinet. The launcher reports the unknown compression
        // format, ends with result 1, leaves the unpack error in the message area and runs no
        // installer.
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

// Runs the slots with a QCoreApplication, without GUI setup.
QTEST_GUILESS_MAIN(FlowTest)
#include "tst_flow.moc"
