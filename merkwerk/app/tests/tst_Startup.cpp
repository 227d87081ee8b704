/*
 * Drives the whole program start through MerkwerkApp, using fake platform services and a temporary
 * data folder, then checks what the user would see. That covers the main window and its trees,
 * file modes tightened to the owner, the one-time start notice, the master password question with
 * at most three tries, and the built-in key notice. It also covers switching languages, the
 * birthday report and the options dialog. Harness builds a new app on each start call. Tests
 * needing a second start close the main window, which saves settings and closes the database, then
 * reset the app first. Modal dialogs are answered by ModalScript steps, registered and started
 * before the action that opens them.
 */
#include "app/MerkwerkApp.h"
#include "birthdays/frmBirthDays.h"
#include "common/InstanceGuard.h"
#include "common/tests/DiskFaults.h"
#include "database/Connection.h"
#include "database/DatabaseKeys.h"
#include "database/ProgramDatabase.h"
#include "dialogs/tests/ModalScript.h"
#include "explorer/ItemList.h"
#include "explorer/commands/InfoBar.h"
#include "explorer/frmMain.h"
#include "key/KeyNotice.h"
#include "key/tests/RealTyping.h"
#include "options/frmOptions.h"
#include "platform/QtPrompter.h"
#include "settings/CIni.h"
#include "shell/captions/ListViewStyles.h"
#include "shell/window/frmInfo.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace mw;
using namespace mw::test;
using namespace common::test;
using common::InstanceGuard;

class tst_Startup : public QObject {
    Q_OBJECT

private slots:
    void startsOnEmptyFolder();
    void looseDataFolderIsRestricted_data();
    void looseDataFolderIsRestricted();
    void startNoticeStaysUntilClosed();
    void secondStartOnSameFolderIsRefused();
    void splashIgnoresClosingGestures_data();
    void splashIgnoresClosingGestures();
    void masterPasswordQuestion_data();
    void masterPasswordQuestion();
    void masterPasswordTypedIntoTheRealQuestion_data();
    void masterPasswordTypedIntoTheRealQuestion();
    void builtInKeyOpensUnaskedWithANotice_data();
    void builtInKeyOpensUnaskedWithANotice();
    void languageSwitchRelabelsTheWindow();
    void birthdaysAtStart_data();
    void birthdaysAtStart();
    void birthdaysFromTheMenu();
    void optionsChangeTheExplorer();
};

// What the status bar shows once the mouse has gone over the tree, which rewrites the
// information line.
QStringList statusTexts(frmMain* w) {
    // Moving the mouse over the tree rewrites the information line, so only texts that survive
    // that rewrite are returned; a notice that must stay can thus be told apart from passing
    // information.
    auto* tvTopics = w->findChild<QTreeWidget*>("tvTopics");
    QTest::mouseMove(tvTopics->viewport(), QPoint(20, 20));
    QStringList texts;
    // Only visible labels count, so hidden status bar labels add no stale text.
    for (const QLabel* label : w->statusBar()->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    return texts;
}

struct Harness {
    // The app's database and settings file both live in this folder and vanish with the Harness.
    QTemporaryDir dir;
    FakePrompter prompter;
    FakeSystemInfo system;
    FakeTerminator terminator;
    FakeDesktop desktop;
    FakeClock clock;
    // Held by pointer so a test can reset it and start a second MerkwerkApp on the same folder.
    std::unique_ptr<MerkwerkApp> app;
    Prompter* realPrompter = nullptr; // instead of the fake, when set

    // Uses the fakes, or the real prompter when one is set. An empty password makes the program
    // find the key itself. If Main throws ProgramExit, app is already assigned and stays available
    // for inspection.
    MerkwerkApp& start(const QString& password = QStringLiteral("pw")) {
        app = std::make_unique<MerkwerkApp>(
            MerkwerkApp::Platform{realPrompter ? *realPrompter : prompter, system, terminator,
                                  desktop, clock},
            dir.path(), password);
        app->Main();
        return *app;
    }
    // The language of the next start (1 English, 2 German).
    void language(int language) {
        // Truncate replaces whatever the last close wrote, leaving only the Language option for
        // the next start to read.
        QFile ini(dir.filePath("Merkwerk.Ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[Options]\r\nLanguage=%1\r\n").arg(language).toLatin1());
    }
};

void tst_Startup::startsOnEmptyFolder() {
    Harness h;
    MerkwerkApp& app = h.start();
    // An empty folder gets a new database without a single question.
    QVERIFY(h.prompter.prompts().isEmpty());
    QVERIFY(QFile::exists(h.dir.filePath("Data.DB")));
    frmMain* w = app.mainWindow();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Merkwerk 4.0 - Internet Sites"));
    QVERIFY(!app.splash()->isVisible());

    auto* tvTopics = w->findChild<QTreeWidget*>("tvTopics");
    auto* tvGroups = w->findChild<QTreeWidget*>("tvGroups");
    QVERIFY(tvTopics && tvGroups);
    // Two top-level topics, the sites topic and the recycle bin, and the sites topic starts with
    // no children.
    QCOMPARE(tvTopics->topLevelItemCount(), 2);
    QCOMPARE(tvTopics->topLevelItem(0)->text(0), QStringLiteral("Internet Sites"));
    QCOMPARE(tvTopics->topLevelItem(1)->text(0), QStringLiteral("Recycle Bin"));
    QCOMPARE(tvGroups->topLevelItem(0)->text(0), QStringLiteral("Email-Addresses"));
    QCOMPARE(tvTopics->topLevelItem(0)->childCount(), 0);
    QCOMPARE(w->findChild<ItemList*>("lvSites")->rowCount(), 0);

    w->close(); // the end of the program: settings saved, database closed
    QVERIFY(QFile::exists(h.dir.filePath("Merkwerk.Ini")));
    QVERIFY(!app.database().isOpen());
}

void tst_Startup::looseDataFolderIsRestricted_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("settingsMode"); // -1: no settings file yet
    QTest::addColumn<bool>("said");
    // said is true exactly when the folder or the settings file was open to others before the
    // start.
    QTest::newRow("private folder: nothing to say") << 0700 << -1 << false;
    QTest::newRow("folder open to all") << 0755 << -1 << true;
    QTest::newRow("settings readable by all") << 0700 << 0644 << true;
}

void tst_Startup::looseDataFolderIsRestricted() {
    QFETCH(int, folderMode);
    QFETCH(int, settingsMode);
    QFETCH(bool, said);
    // With umask 022, anything the program creates would be readable by others unless it sets the
    // mode itself.
    Umask umask(022);
    Harness h;
    const QString ini = h.dir.filePath("Merkwerk.Ini");
    if (settingsMode >= 0) {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Options]\r\nLanguage=1\r\n");
        file.close();
        // The mode is set after writing because the umask gave the file 0644 whatever the row asks
        // for.
        QVERIFY(::chmod(QFile::encodeName(ini).constData(), mode_t(settingsMode)) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(h.dir.path()).constData(), mode_t(folderMode)) == 0);

    MerkwerkApp& app = h.start();
    QVERIFY(h.prompter.prompts().isEmpty());
    // Whatever the modes before, the start leaves the folder at 0700 and the database at 0600.
    QCOMPARE(ModeOf(h.dir.path()), 0700);
    QCOMPARE(ModeOf(h.dir.filePath("Data.DB")), 0600);
    if (settingsMode >= 0)
        QCOMPARE(ModeOf(ini), 0600);
    const QString restricted =
        QStringLiteral("The data folder was readable by others; access is now limited to its "
                       "owner.");
    // The notice appears only when something was tightened: a 0755 folder or a 0644 settings file.
    // A 0700 folder with no settings file gives none.
    QCOMPARE(statusTexts(app.mainWindow()).contains(restricted), said);
    app.mainWindow()->close();
    // The settings file written at close is 0600 as well, including in rows where it did not exist
    // before.
    QCOMPARE(ModeOf(ini), 0600);

    // Said once: the next start finds nothing to change.
    h.app.reset();
    MerkwerkApp& again = h.start();
    QVERIFY(!statusTexts(again.mainWindow()).contains(restricted));
    // The second start has nothing to report, so no start notice exists at all.
    QVERIFY(!again.startNotice());
    again.mainWindow()->close();
}

// Rows no folder reaches and the tightened rights, in one notice: the mouse over the
// window and a click elsewhere leave it; its close button takes it away.
void tst_Startup::startNoticeStaysUntilClosed() {
    Umask umask(022);
    Harness h;
    // Sites in folders 99 and 98 are rows no folder of a fresh database reaches, which gives the
    // notice its count of 2.
    h.start().database().connection().execute(
        "INSERT INTO Sites (Folder, Name) VALUES (99,'verloren 東京 😀'),(98,'weg')");
    h.app->mainWindow()->close();
    h.app.reset();
    // Opening the folder to others before the second start makes the same notice also report the
    // tightened rights, both sentences joined by two spaces.
    QVERIFY(::chmod(QFile::encodeName(h.dir.path()).constData(), 0755) == 0);
    frmMain* w = h.start().mainWindow();
    const QString said = QStringLiteral(
        "2 entries of the database cannot be reached from any folder and are not shown.  "
        "The data folder was readable by others; access is now limited to its owner.");
    // filter keeps labels containing the whole joined text; exactly one must.
    QCOMPARE(statusTexts(w).filter(said).size(), 1);
    auto* tvTopics = w->findChild<QTreeWidget*>("tvTopics");
    // A click on the recycle bin, away from the notice.
    QTest::mouseClick(tvTopics->viewport(), Qt::LeftButton, {},
                      tvTopics->visualItemRect(tvTopics->topLevelItem(1)).center());
    QCOMPARE(statusTexts(w).filter(said).size(), 1);
    // The notice takes no focus, even after the click.
    QVERIFY(!h.app->startNotice()->isAncestorOf(QApplication::focusWidget()));
    QTest::mouseClick(h.app->startNotice()->findChild<QToolButton*>("cmDismiss"), Qt::LeftButton);
    // QTRY keeps events running until the notice is gone, so a removal that happens later still
    // passes.
    QTRY_VERIFY(!h.app->startNotice());
    QVERIFY(statusTexts(w).filter(said).isEmpty());
    // Dismissing the notice leaves focus on the tree that was clicked.
    QVERIFY(tvTopics->hasFocus());
}

void tst_Startup::secondStartOnSameFolderIsRefused() {
    QTemporaryDir dir;
    // Uses the guard directly, without the app: the first guard takes the lock on the folder.
    InstanceGuard first(QStringLiteral("merkwerk"), dir.path());
    QCOMPARE(first.tryLock(), InstanceGuard::Lock::Taken);
    QSignalSpy raised(&first, &InstanceGuard::raiseRequested);

    InstanceGuard second(QStringLiteral("merkwerk"), dir.path());
    // A second guard on the same folder finds the lock held and asks the holder to come forward;
    // the request arrives as raiseRequested while the spy waits.
    QCOMPARE(second.tryLock(), InstanceGuard::Lock::Held);
    QVERIFY(second.raiseRunningInstance());
    QVERIFY(raised.wait(2000));

    QTemporaryDir other;
    // A guard on another folder is independent and takes its own lock.
    InstanceGuard elsewhere(QStringLiteral("merkwerk"), other.path());
    QCOMPARE(elsewhere.tryLock(), InstanceGuard::Lock::Taken);
}

void tst_Startup::splashIgnoresClosingGestures_data() {
    QTest::addColumn<bool>("splash");
    QTest::newRow("as splash") << true;
    QTest::newRow("as about box") << false;
}

void tst_Startup::splashIgnoresClosingGestures() {
    QFETCH(bool, splash);
    FakeDesktop desktop;
    // Each gesture gets a new window, so a gesture that closed one window cannot affect the next
    // check.
    auto check = [&](auto gesture) {
        frmInfo info(desktop);
        info.setSplashActive(splash);
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        gesture(info);
        // As a splash, the window stays open through Escape, a double click and a right click; as
        // an about box, each of these closes it.
        QCOMPARE(info.isVisible(), splash);
    };
    check([](frmInfo& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    check([](frmInfo& w) { QTest::mouseDClick(&w, Qt::LeftButton, {}, QPoint(50, 50)); });
    check([](frmInfo& w) { QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(50, 50)); });
    // The left button only moves it.
    frmInfo info(desktop);
    info.show();
    QTest::mouseClick(&info, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(info.isVisible());
}

void tst_Startup::masterPasswordQuestion_data() {
    // One entry per answer to the question; nullopt stands for Cancel.
    QTest::addColumn<QList<std::optional<QString>>>("typed");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("reported");
    using Typed = QList<std::optional<QString>>;
    QTest::newRow("right on the second try") << Typed{"falsch", "one"} << true << false;
    // After the third wrong try the report follows, a message that needs an OK queued.
    QTest::newRow("three wrong tries") << Typed{"a", "", "b"} << false << true;
    QTest::newRow("cancelled") << Typed{std::nullopt} << false << false;
    QTest::newRow("cancelled after a wrong try") << Typed{"a", std::nullopt} << false << false;
}

// A file with a key of its own that no source knows: the question comes, three times
// at most; Cancel ends the start without a report.
void tst_Startup::masterPasswordQuestion() {
    QFETCH(QList<std::optional<QString>>, typed);
    QFETCH(bool, opens);
    QFETCH(bool, reported);
    Harness h;
    // The first start creates the database with the key "one". The second start passes no
    // password, so the program must ask.
    h.start("one").mainWindow()->close();
    h.app.reset();
    // Answers are consumed in order, one per question, until the key is right or the question is
    // cancelled.
    for (const std::optional<QString>& answer : typed)
        h.prompter.answerInput(answer);
    if (reported)
        h.prompter.answerMessage(MsgAnswer::OK);
    if (opens) {
        QVERIFY(h.start(QString()).mainWindow());
        QCOMPARE(h.app->database().keys().source(), KeySource::Typed);
        QVERIFY(!h.app->mainWindow()->infoBar()->text().contains("built-in key"));
    } else {
        // A failed or cancelled start ends in ProgramExit thrown from Main; the app object exists
        // but has no main window.
        QVERIFY_THROWS_EXCEPTION(ProgramExit, h.start(QString()));
        QVERIFY(!h.app->mainWindow());
    }
    // The first prompt is the question, counting try 1 of 3.
    QCOMPARE(h.prompter.prompts().first().title, QStringLiteral("Master password"));
    QVERIFY(h.prompter.prompts().first().text.contains("try 1 of 3"));
    const QString last = h.prompter.last().text;
    // Only the report starts with this sentence; after a Cancel the last prompt is the question
    // itself.
    QCOMPARE(last.startsWith("The database-password has been changed."), reported);
    if (reported) {
        QVERIFY(last.contains("Merkwerk 4.0 will not be executed!"));
        QVERIFY(last.endsWith("or is the master password you type."));
    }
}

// The real question, answered with real keys: masked, in the program's language, and
// the characters typed are the key (umlauts, €, 東京, an emoji). Escape ends the start
// without a report; three wrong tries end it with the report in a real message box.
void tst_Startup::masterPasswordTypedIntoTheRealQuestion_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("typed"); // "" stands for Escape
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("reported");
    const QString right = QStringLiteral("Grüße € 東京 😀");
    QTest::newRow("English, right at once") << 1 << QStringList{right} << true << false;
    // The second wrong try is a prefix of the right key and must still be rejected.
    QTest::newRow("German, right on the third try")
        << 2 << QStringList{"falsch", "Grüße € 東京", right} << true << false;
    QTest::newRow("English, Escape after a wrong try")
        << 1 << QStringList{"falsch", ""} << false << false;
    QTest::newRow("German, three wrong tries") << 2 << QStringList{"a", "ä", "€"} << false << true;
}

void tst_Startup::masterPasswordTypedIntoTheRealQuestion() {
    QFETCH(int, language);
    QFETCH(QStringList, typed);
    QFETCH(bool, opens);
    QFETCH(bool, reported);
    const QString right = QStringLiteral("Grüße € 東京 😀");
    Harness h;
    // Language is written after the close, which also writes the settings file, so the new
    // language applies only to the next start.
    h.start(right).mainWindow()->close();
    h.app.reset();
    h.language(language);
    QtPrompter real;
    // Questions and the report now appear in real Qt dialogs, and the fake prompter goes unused.
    h.realPrompter = &real;

    const bool german = language == 2;
    ModalScript script;
    // One script step per entry, each run on the next QInputDialog; i is captured by value, so
    // every step checks its own try number.
    for (int i = 0; i < typed.size(); ++i) {
        const QString answer = typed.at(i);
        script.then<QInputDialog>([=](QInputDialog* d) {
            auto* edit = d->findChild<QLineEdit*>();
            QVERIFY(edit);
            QCOMPARE(d->focusWidget(), edit);
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            QCOMPARE(d->windowTitle(), german ? QStringLiteral("Master-Passwort")
                                              : QStringLiteral("Master password"));
            const QString attempt =
                german ? QStringLiteral("(Versuch %1 von 3)") : QStringLiteral("(try %1 of 3)");
            // For example, the third entry expects "(try 3 of 3)" or "(Versuch 3 von 3)".
            QVERIFY2(d->labelText().contains(attempt.arg(i + 1)), qPrintable(d->labelText()));
            QStringList buttons;
            for (const QPushButton* b : d->findChildren<QPushButton*>())
                buttons << b->text();
            QVERIFY2(buttons.join(' ').contains(german ? "Abbrechen" : "Cancel"),
                     qPrintable(buttons.join(' ')));
            // An empty entry stands for Escape: the question is cancelled and nothing is typed.
            if (answer.isEmpty()) {
                QTest::keyClick(edit, Qt::Key_Escape);
                return;
            }
            typeText(edit, answer);
            QCOMPARE(edit->text(), answer);
            // In password mode, displayText is masked and so differs from the typed text.
            QVERIFY(edit->displayText() != answer);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
    if (reported)
        script.then<QMessageBox>([=](QMessageBox* box) {
            QVERIFY(box->text().contains(german ? "MERKWERK_DB_PASSWORD, aus dem Schlüsselbund"
                                                : "MERKWERK_DB_PASSWORD, from the desktop"));
            QTest::keyClick(box, Qt::Key_Return);
        });
    else
        script.never<QMessageBox>();
    // Started before the app, because the questions run modally inside Main.
    script.start();
    if (opens) {
        QVERIFY(h.start(QString()).mainWindow());
        QCOMPARE(h.app->database().keys().source(), KeySource::Typed);
        QCOMPARE(h.app->database().keys().key(), right);
    } else {
        QVERIFY_THROWS_EXCEPTION(ProgramExit, h.start(QString()));
        QVERIFY(!h.app->mainWindow());
    }
    // Every typed entry plus the report: German three wrong tries makes 3 + 1 = 4 steps.
    QCOMPARE(script.ran(), typed.size() + (reported ? 1 : 0));
}

void tst_Startup::builtInKeyOpensUnaskedWithANotice_data() {
    QTest::addColumn<QString>("environmentKey");
    QTest::addColumn<bool>("notice");
    // With no key from the environment, the database is created with the built-in key and later
    // opened with it.
    QTest::newRow("built-in key") << QString() << true;
    QTest::newRow("own key from the environment") << QStringLiteral("Schlüssel € 東京") << false;
}

// Every file made so far has the built-in key: it opens unasked, and the status bar says
// that the key is public until the user acts on it; pointing at the controls, which
// rewrites the information line, leaves it, and it takes no focus.
void tst_Startup::builtInKeyOpensUnaskedWithANotice() {
    QFETCH(QString, environmentKey);
    QFETCH(bool, notice);
    Harness h;
    // The first start creates the file; the second opens the existing file, which is the case
    // under test.
    h.start(environmentKey).mainWindow()->close();
    h.app.reset();
    frmMain* w = h.start(environmentKey).mainWindow();
    QVERIFY(w);
    QCOMPARE(h.app->database().keys().usesBuiltInKey(), notice);
    // The key notice exists only when the built-in key is in use.
    QCOMPARE(bool(h.app->keyNotice()), notice);
    QVERIFY(h.prompter.prompts().isEmpty());
    if (!notice)
        return;
    KeyNotice* said = h.app->keyNotice();
    QVERIFY(w->statusBar()->isAncestorOf(said));
    QVERIFY(said->text().contains("built-in key, which is public"));
    QVERIFY(!said->isAncestorOf(QApplication::focusWidget()));
    auto* tvTopics = w->findChild<QTreeWidget*>("tvTopics");
    // Rewriting the information line must not hide or change the notice.
    QTest::mouseMove(tvTopics->viewport(), QPoint(20, 20));
    QVERIFY(said->isVisible());
    QVERIFY(said->text().contains("built-in key, which is public"));
}

void tst_Startup::languageSwitchRelabelsTheWindow() {
    Harness h;
    MerkwerkApp& app = h.start();
    frmMain* w = app.mainWindow();
    auto* file = w->findChild<QMenu*>("hmnuFile");
    auto* tvGroups = w->findChild<QTreeWidget*>("tvGroups");
    QCOMPARE(file->title(), QStringLiteral("&File"));

    // The language applies to the open window at once, without a restart.
    app.settings().setLanguage(2);
    QCOMPARE(file->title(), QStringLiteral("&Datei"));
    QCOMPARE(w->findChild<QTabBar*>("tsActivePart")->tabText(1), QStringLiteral("Email-Adressen"));
    QCOMPARE(tvGroups->topLevelItem(0)->text(0), QStringLiteral("Email-Adressen"));
    QCOMPARE(tvGroups->topLevelItem(1)->text(0), QStringLiteral("Papierkorb"));
    // The topic's own name stays "Internet Sites" inside the German label.
    QCOMPARE(w->findChild<QLabel*>("lblSites")->text(),
             QStringLiteral("       Inhalt von 'Internet Sites'"));
    QCOMPARE(w->findChild<QAction*>("mnuEdit_1")->text(), QStringLiteral("&Ausschneiden"));

    // The about box speaks the current language only, and offers a contact only if the
    // build names one.
    w->findChild<QAction*>("mnuHelp_Info")->trigger();
    frmInfo* about = app.splash();
    QVERIFY(about && about->isVisible());
    QVERIFY(about->description().startsWith("Internet-Adressen"));
    // The contact label and the menu item appear exactly when the build names a contact address.
    QCOMPARE(about->findChild<QLabel*>("lblMailToMe")->isVisible(),
             !frmInfo::contactAddress().isEmpty());
    QCOMPARE(w->findChild<QAction*>("mnuHELP_MailAuthor")->isVisible(),
             !frmInfo::contactAddress().isEmpty());
    QVERIFY(!frmInfo::contactAddress().contains("example."));

    app.settings().setLanguage(1);
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(tvGroups->topLevelItem(1)->text(0), QStringLiteral("Recycle Bin"));
    // The about box follows the switch back while it is open.
    QVERIFY(about->description().startsWith("Web sites"));
    // Escape closes it, because it was opened as an about box and not as a splash.
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());
    w->close();
}

void tst_Startup::birthdaysAtStart_data() {
    QTest::addColumn<bool>("report");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<bool>("shown");
    // The rows rely on the fake clock's day being 24 December: only the first birthday falls on
    // it.
    QTest::newRow("someone born today") << true << "24.12.1970" << true;
    QTest::newRow("nobody born today") << true << "25.12.1970" << false;
    QTest::newRow("not asked for") << false << "24.12.1970" << false;
}

void tst_Startup::birthdaysAtStart() {
    QFETCH(bool, report);
    QFETCH(QString, birthday);
    QFETCH(bool, shown);
    Harness h;
    h.start();
    // The birthday is passed as a bound parameter in the date format the report reads.
    h.app->database().connection().execute(
        QStringLiteral("INSERT INTO Emails (Folder, Name, Birthday) VALUES (0, 'Ann', ?)"),
        {birthday});
    h.app->settings().setReportBirthdays(report);
    h.app->mainWindow()->close(); // the setting reaches the file
    h.app.reset();

    ModalScript script;
    QStringList listed;
    // When a report is expected, the step collects the listed names and closes the report with
    // Escape.
    if (shown)
        script.then<frmBirthDays>([&](frmBirthDays* w) {
            for (int i = 0; i < w->rowCount(); ++i)
                listed << w->findChild<QListWidget*>("lvNames")->item(i)->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
    else
        script.never<frmBirthDays>();
    script.start();
    MerkwerkApp& app = h.start();
    QVERIFY(app.mainWindow()->isVisible());
    // The report comes once the program's loop runs.
    QTRY_COMPARE_WITH_TIMEOUT(script.ran(), shown ? 1 : 0, 2000);
    if (!shown)
        QTest::qWait(200); // long enough for a report that should not come
    QCOMPARE(listed, shown ? QStringList{"Ann"} : QStringList{});
    QVERIFY(app.mainWindow()->isVisible());
    // The report is its own dialog and does not go through the prompter.
    QVERIFY(h.prompter.prompts().isEmpty());
    app.mainWindow()->close();
}

void tst_Startup::birthdaysFromTheMenu() {
    Harness h;
    MerkwerkApp& app = h.start();
    // Only Ann's birthday falls on the fake clock's day, so the report lists one row.
    app.database().connection().execute(
        QStringLiteral("INSERT INTO Emails (Folder, Name, Birthday, Email) VALUES "
                       "(0, 'Ann', '24.12.1970', 'ann@example.org'), (0, 'Bob', '01.01.1990', "
                       "'bob@example.org')"));
    frmMain* w = app.mainWindow();
    // The window must be active for Ctrl+B to reach it.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    ModalScript script;
    script.then<frmBirthDays>([&](frmBirthDays* report) {
        QCOMPARE(report->rowCount(), 1);
        // Mail To hands a mailto link to FakeDesktop, which records it.
        QTest::mouseClick(report->findChild<QPushButton*>("cmMailTo"), Qt::LeftButton);
        QTest::mouseClick(report->findChild<QPushButton*>("cmOK"), Qt::LeftButton);
    });
    script.start();
    // The report runs modally inside keyClick, so the script has finished once the call returns.
    QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(script.finished());
    QCOMPARE(h.desktop.opened, QStringList{"mailto:ann@example.org"});
    QVERIFY(w->isVisible());
    w->close();
}

// The options write the settings at once; the explorer follows: the language and
// the title while the dialog is open, the list styles when it has closed.
void tst_Startup::optionsChangeTheExplorer() {
    Harness h;
    MerkwerkApp& app = h.start();
    frmMain* w = app.mainWindow();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* file = w->findChild<QMenu*>("hmnuFile");
    QAbstractItemView* details = nullptr;
    // Picks the inner view that carries the grid-lines property; if several carry it, the last one
    // wins.
    for (auto* view : w->findChild<QWidget*>("lvSites")->findChildren<QAbstractItemView*>())
        details = view->property(kGridLinesProperty).isValid() ? view : details;
    QVERIFY(details);
    QVERIFY(!details->property(kGridLinesProperty).toBool());

    // On the box itself: a check box stretched by its layout takes clicks on its box
    // and text only.
    auto tick = [](QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    };
    ModalScript script;
    script.then<frmOptions>([&](frmOptions* options) {
        // Choosing German relabels the main window's menu while the dialog is still open.
        QTest::mouseClick(options->findChild<QRadioButton*>("optLanguage_2"), Qt::LeftButton);
        QCOMPARE(file->title(), QStringLiteral("&Datei"));
        QCOMPARE(options->windowTitle(), QStringLiteral("Optionen"));
        QCOMPARE(options->findChild<QGroupBox*>("fraGeneral")->title(),
                 QStringLiteral("&Allgemeines"));
        tick(options->findChild<QCheckBox*>("chkFullPath"));
        tick(options->findChild<QCheckBox*>("chkGridLines"));
        QTest::keyClick(options, Qt::Key_Escape);
    });
    script.start();
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(script.finished());
    // Escape does not undo anything: the language and both check boxes are already stored.
    QCOMPARE(app.settings().Language(), 2);
    QVERIFY(app.settings().FullPath());
    QVERIFY(app.settings().GridLines());
    // The grid lines reach the list only after the dialog has closed.
    QVERIFY(details->property(kGridLinesProperty).toBool());
    QVERIFY(w->isVisible());
    QVERIFY(h.prompter.prompts().isEmpty());
    w->close();
}

QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
