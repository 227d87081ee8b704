/*
 * Checks, for three dialogs run modally over a main window, that pressing their Help button opens
 * the help window above the dialog and that this window still takes clicks while the dialog is
 * modal. A Fixture builds a temporary data folder, a settings file and a database with one
 * birthday row and one site row. It hands each dialog WindowServices whose caption and help
 * callbacks lead into a real CaptionWriter and HelpDesk. The test starts a ModalScript before
 * exec(), so its step runs on the shown dialog. That step clicks Help, checks the help window,
 * clicks its index button and closes the dialog with Escape, after which the help window must
 * still be visible.
 */
#include "birthdays/frmBirthDays.h"
#include "database/Connection.h"
#include "database/ProgramDatabase.h"
#include "dialogs/tests/ModalScript.h"
#include "exchange/frmExport_Sites.h"
#include "options/frmOptions.h"
#include "settings/CIni.h"
#include "shell/captions/CaptionWriter.h"
#include "shell/captions/HelpDesk.h"
#include "shell/captions/HelpWindow.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <memory>

using namespace mw;
using namespace mw::test;

namespace {

// Selects which dialog Fixture::dialog builds; any value other than BirthdayReport and Options
// builds the export window.
enum Kind { BirthdayReport, Options, Export };

// The services of the program's windows with the real help behind their Help buttons,
// and a main window the dialogs are modal over.
struct Fixture : ShellDoubles {
    // Declared before ini and db, which take its path, so it is created first and removed last,
    // since members are initialized in declaration order.
    QTemporaryDir dir;
    FakeDesktop desktop;
    CIni ini{dir.path(), texts, reporter};
    ProgramDatabase db{reporter, dir.path(), QStringLiteral("pw")};
    CaptionWriter captions{texts, prompter, ini};
    HelpDesk desk{ini};
    QWidget main;

    Fixture() {
        // CreateDB runs before the inserts so that the Emails and Sites tables exist.
        db.CreateDB();
        // The birthday, 24.12., has the same day and month as the date QDate(2026, 12, 24) that
        // dialog() passes to the birthday report.
        db.connection().execute(
            QStringLiteral("INSERT INTO Emails (Folder, Name, Birthday, Email) VALUES "
                           "(0, 'Jürgen 東京', '24.12.1970', 'j@example.org')"));
        db.connection().execute(QStringLiteral(
            "INSERT INTO Sites (Folder, Name, URL) VALUES (0, 'Bär', 'http://bär.example')"));
    }

    // Each call builds a fresh WindowServices; the help callback turns the integer request into a
    // HelpRequest for the desk, and the empty braces leave those members default.
    WindowServices services() {
        return {db,
                ini,
                texts,
                reporter,
                prompter,
                desktop,
                {},
                [this](QWidget* window) { captions.ApplyCaptions(window); },
                [this](int request, int topic) { desk.ShowHelp(HelpRequest(request), topic); },
                {}};
    }

    // Every dialog gets main as its parent, so exec() runs it modally over the shown main window.
    std::unique_ptr<QDialog> dialog(int kind) {
        switch (kind) {
        case BirthdayReport:
            return std::make_unique<frmBirthDays>(services(), QDate(2026, 12, 24), &main);
        case Options:
            return std::make_unique<frmOptions>(services(), &main);
        default:
            return std::make_unique<frmExport_Sites>(services(), ExportSelection{{1}, {}}, true,
                                                     &main);
        }
    }
};

} // namespace

class tst_HelpOverDialogs : public QObject {
    Q_OBJECT

private slots:
    void helpComesAboveTheModalDialog_data();
    void helpComesAboveTheModalDialog();
};

// Each row pairs a dialog with the help page its Help button must open.
void tst_HelpOverDialogs::helpComesAboveTheModalDialog_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("page");
    QTest::newRow("birthday report") << int(BirthdayReport) << "topic204.html";
    QTest::newRow("options") << int(Options) << "topic205.html";
    QTest::newRow("export window") << int(Export) << "topic203.html";
}

// Help pressed in a dialog run modally over the main window: the help window shows above
// the dialog and takes clicks while the dialog stays open, and it outlives the dialog.
void tst_HelpOverDialogs::helpComesAboveTheModalDialog() {
    QFETCH(int, kind);
    QFETCH(QString, page);
    Fixture f;
    f.main.show();
    // The main window must be active before the dialog is built and run over it.
    QVERIFY(QTest::qWaitForWindowActive(&f.main));
    std::unique_ptr<QDialog> dialog = f.dialog(kind);

    // QPointer turns null if the help window is deleted, so the last check after exec() also
    // catches its destruction.
    QPointer<HelpWindow> help;
    // Set only when every check in the inner lambda has passed, because a failing check returns
    // from that lambda early.
    bool checked = false;
    ModalScript script;
    script.then<QDialog>([&](QDialog* shown) {
        // The checks sit in an inner lambda because QVERIFY and QTRY_VERIFY return from the
        // enclosing function on failure; this way the Escape below still runs and lets exec()
        // return.
        [&] {
            QTRY_VERIFY(shown->isActiveWindow());
            auto* helpButton = shown->findChild<QPushButton*>(QStringLiteral("cmHelp"));
            QVERIFY(helpButton);
            QTest::mouseClick(helpButton, Qt::LeftButton);
            help = f.desk.window();
            QVERIFY(help && help->isVisible());
            QVERIFY(help->browser()->source().toString().endsWith(page));
            QTRY_VERIFY(help->isActiveWindow());
            // The window system keeps a window above the one it is transient for.
            QCOMPARE(help->windowHandle()->transientParent(), shown->windowHandle());
            // The dialog is still the active modal widget, so the click below reaches the help
            // window while modality holds.
            QCOMPARE(QApplication::activeModalWidget(), shown);
            // A click through the window system, which drops clicks on blocked windows.
            auto* index = help->findChild<QPushButton*>(QStringLiteral("cmIndex"));
            // The button's centre is mapped into the help window's coordinates because the click
            // is sent to the window handle, not to the button.
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                              index->mapTo(help, index->rect().center()));
            QTRY_VERIFY(
                help->browser()->source().toString().endsWith(QStringLiteral("index.html")));
            checked = true;
        }();
        // Escape rejects the dialog and ends exec(), whether or not the checks passed.
        QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
    });
    script.start();
    dialog->exec();
    QVERIFY(script.finished());
    QVERIFY(checked);
    QVERIFY(help && help->isVisible());
}

QTEST_MAIN(tst_HelpOverDialogs)
#include "tst_HelpOverDialogs.moc"
