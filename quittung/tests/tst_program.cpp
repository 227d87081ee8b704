/*
 * Runs the whole Program with the real QtPrompter and real Qt dialogs, but with a fake clock, a
 * fake beeper and a printer that only writes PDF files. Each test runs inside QApplication::exec.
 * Zero-delay timers start the commands, polling timers click OK on whatever modal message box is
 * active, and a late single shot exits with 99. A dialog that hangs therefore fails the exit-code
 * comparison instead of blocking the run. Run builds the settings folder and the program, and
 * removes every window left over afterwards.
 */
#include "FakeServices.h"
#include "FolderFiles.h"
#include "FontChoiceDialog.h"
#include "Program.h"
#include "ProgramIcon.h"
#include "QtPrompter.h"
#include "Quitt.h"
#include "SplashWindow.h"
#include "common/TerminationSignal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

// The whole program in its own event loop, with the real message boxes: the windows
// that hide the form must leave it running, and an end from outside closes the form.
class TestProgram : public QObject {
    Q_OBJECT
private slots:
    // Compiled in, so windows carry it whether the program is installed or not.
    void programIconIsThereInEverySize() {
        // Each listed size must give a pixmap of exactly that size whose center pixel is not fully
        // transparent.
        const QIcon icon = ProgramIcon();
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY2(image.pixelColor(size / 2, size / 2).alpha() > 0, "drawn, not blank");
        }
    }
    void hidingTheFormNeverEndsTheProgram_data();
    void hidingTheFormNeverEndsTheProgram();
    void firstStartMessageStandsAlone();
    void terminationClosesTheFormOrdinarily_data();
    void terminationClosesTheFormOrdinarily();
    void fontIsSavedOnlyWhenMarked();
    void unreadableListOpensNoEditor();
    void renameDialogEndedFromOutsideChangesNothing_data();
    void renameDialogEndedFromOutsideChangesNothing();
};

namespace {

// One program on a fresh temporary folder. The folder, prompter, fakes and printer are declared
// before the program that refers to them, so they are built before it and destroyed after it.
struct Run {
    QTemporaryDir dir;
    QtPrompter prompter;
    FakeClock clock;
    FakeBeeper beeper;
    PdfOnlyPrinter printer;
    std::unique_ptr<Program> program;

    explicit Run(bool firstStart = false) {
        // An empty erst.dat marks the first start as done, so the first-start hint appears only
        // when firstStart is asked for.
        if (!firstStart)
            PutFile(QDir(dir.path()).filePath(QStringLiteral("erst.dat")), {});
        printer.fonts = {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")};
        program = std::make_unique<Program>(Services{prompter, clock, beeper, printer},
                                            SettingsDir(dir.path()));
    }
    // Collects the parentless top-level windows other than the form before the program goes. The
    // QPointers become null for any window the program deletes itself, and deleting null does
    // nothing, so qDeleteAll removes only what is left.
    ~Run() {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != program->form() && !w->parentWidget())
                windows << w;
        program.reset(); // the form and the dialogs it owns
        qDeleteAll(windows);
    }
};

QString folderFile(const Run& run, const QString& name) {
    return QDir(run.dir.path()).filePath(name);
}

// Returns the first visible top-level widget with this object name, or null if none is shown.
QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

void TestProgram::hidingTheFormNeverEndsTheProgram_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("messages"); // real message boxes closed on the way
    QTest::newRow("printer font") << "schrifti"
                                  << "Form9" << 1;
    QTest::newRow("own data") << "anwender"
                              << "Form6" << 0;
}

// The command hides the form behind its window. At 600 ms the test checks that the form is hidden
// and closes that window, then exits with 42 300 ms later. The program must not have ended, and
// the form must be visible again with the payer text that was being typed.
void TestProgram::hidingTheFormNeverEndsTheProgram() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(int, messages);
    Run run;
    run.program->start(false);
    QSignalSpy ended(run.program.get(), &Program::ended);
    Quitt* form = run.program->form();
    auto* payer = form->findChild<QComboBox*>(QStringLiteral("Combo3"));
    payer->setEditText(QStringLiteral("Müller")); // the receipt being typed

    QObject scope; // its timers die with the test, whatever happens
    int closed = 0;
    QTimer boxes(&scope);
    // Every 20 ms, clicks OK on an active modal message box and counts it.
    connect(&boxes, &QTimer::timeout, &scope, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++closed;
            box->button(QMessageBox::Ok)->click();
        }
    });
    boxes.start(20);
    // Triggering from a zero timer runs the command inside exec, so any modal loop it opens nests
    // in the running event loop.
    QTimer::singleShot(0, &scope, [&] { form->findChild<QAction*>(command)->trigger(); });
    QTimer::singleShot(600, &scope, [&] {
        QVERIFY(!form->isVisible());
        if (QWidget* dialog = shownWindow(window))
            dialog->close(); // as its frame's close button does
        QTimer::singleShot(300, &scope, [] { QApplication::exit(42); });
    });
    // Exit code 99 makes the QCOMPARE below fail instead of leaving the test waiting for a window
    // that never closes.
    QTimer::singleShot(10000, &scope, [] { QApplication::exit(99); });

    QCOMPARE(QApplication::exec(), 42);
    QCOMPARE(closed, messages);
    QCOMPARE(ended.count(), 0);
    QVERIFY(form->isVisible());
    QCOMPARE(payer->currentText(), QStringLiteral("Müller"));
}

// The first-start hint comes after the splash has gone, not in front of it.
void TestProgram::firstStartMessageStandsAlone() {
    Run run(true);
    run.program->start();
    auto* splash = qobject_cast<SplashWindow*>(shownWindow(QStringLiteral("Form1")));
    QVERIFY(splash);
    QObject scope;
    QStringList seen;
    QTimer boxes(&scope);
    connect(&boxes, &QTimer::timeout, &scope, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The suffix records whether the splash was still shown while the box was up; the
            // expected list has no suffix.
            seen << box->text() + (shownWindow(QStringLiteral("Form1")) ? " +splash" : "");
            box->button(QMessageBox::Ok)->click();
            // The first box ends the loop, so only one message can be seen.
            QTimer::singleShot(0, &scope, [] { QApplication::exit(42); });
        }
    });
    boxes.start(10);
    splash->Timer1->start(0); // its two seconds are over
    QTimer::singleShot(10000, &scope, [] { QApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 42);
    QCOMPARE(seen, QStringList{"Bitte geben Sie oben im Menü erst Ihre eigenen Daten (Name, "
                               "Anschrift etc.) ein!"});
    // Polls until the form exists and is shown.
    QTRY_VERIFY(run.program->form() && run.program->form()->isVisible());
}

void TestProgram::terminationClosesTheFormOrdinarily_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP (log-off)") << SIGHUP;
}

void TestProgram::terminationClosesTheFormOrdinarily() {
    QFETCH(int, signal);
    // TerminationSignal's requested is connected to Program::requestEnd, and the program's ended
    // exits the loop with 7. Raising the signal from a zero timer delivers it while exec runs. The
    // form is watched through a QPointer because ending may delete it; the test accepts either a
    // deleted form or a hidden one.
    Run run;
    common::TerminationSignal termination;
    connect(&termination, &common::TerminationSignal::requested, run.program.get(),
            &Program::requestEnd);
    connect(run.program.get(), &Program::ended, [] { QApplication::exit(7); });
    run.program->start(false);
    const QPointer<Quitt> form = run.program->form();
    QObject scope;
    QTimer::singleShot(0, &scope, [signal] { ::raise(signal); });
    QTimer::singleShot(5000, &scope, [] { QApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 7);
    QVERIFY(!form || !form->isVisible());
}

// The list makes its first row current as soon as it has the focus; only a row the
// user marked is a choice.
void TestProgram::fontIsSavedOnlyWhenMarked() {
    Run run;
    // Zeta comes first in the printer's list, while the saved font Courier New is not in the list
    // at all.
    run.printer.fonts = {QStringLiteral("Zeta"), QStringLiteral("Arial"),
                         QStringLiteral("Liberation Sans")};
    QVERIFY(PutFile(folderFile(run, QStringLiteral("schrift.dat")), "Courier New\r\n"));
    run.program->start(false);
    QObject scope;
    QStringList seen;
    QTimer boxes(&scope);
    connect(&boxes, &QTimer::timeout, &scope, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    boxes.start(20);
    // The dialog is found shown as soon as trigger returns, so the checks below run while it stays
    // open.
    run.program->form()->findChild<QAction*>(QStringLiteral("schrifti"))->trigger();
    auto* form9 = qobject_cast<FontChoiceDialog*>(shownWindow(QStringLiteral("Form9")));
    QVERIFY(form9);
    QApplication::setActiveWindow(form9);
    QVERIFY(QTest::qWaitForWindowActive(form9));
    QTRY_VERIFY(form9->List1->hasFocus());
    QVERIFY(form9->List1->currentItem()); // current, yet not marked
    QVERIFY(form9->List1->selectedItems().isEmpty());

    QTest::mouseClick(form9->Command2, Qt::LeftButton);
    // One box already came up on the way to the dialog, as the data row for "printer font" also
    // counts. The refusal to save an unmarked list is the second box.
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen.last(), QStringLiteral("Bitte markieren Sie eine Schriftart!"));
    QCOMPARE(FileBytes(folderFile(run, QStringLiteral("schrift.dat"))), "Courier New\r\n");
    QVERIFY(form9->isVisible());

    const QListWidgetItem* zeta =
        form9->List1->findItems(QStringLiteral("Zeta"), Qt::MatchExactly).value(0);
    QVERIFY(zeta);
    // A real click on Zeta's row marks it, unlike the current row that focus alone gives.
    QTest::mouseClick(form9->List1->viewport(), Qt::LeftButton, {},
                      form9->List1->visualItemRect(zeta).center());
    const QPointer<QWidget> dialog = form9;
    QTest::mouseClick(form9->Command2, Qt::LeftButton);
    // The choice is on disk, with a CRLF ending, as soon as the click returns.
    QCOMPARE(FileBytes(folderFile(run, QStringLiteral("schrift.dat"))), "Zeta\r\n");
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QVERIFY(run.program->form()->isVisible());
    // Saving a marked font raises no further box.
    QCOMPARE(seen.size(), 2);
}

// A payer list too large to read: a real box says so and no editor opens that would save
// over it.
void TestProgram::unreadableListOpensNoEditor() {
    Run run;
    // The repeated text holds mixed bytes and is repeated far past SettingsDir::MaxFileBytes.
    const QByteArray list = QByteArray("M\xFCller, Hans \x80\r\n東京 😀\r\n").repeated(60000);
    QVERIFY(list.size() > SettingsDir::MaxFileBytes);
    QVERIFY(PutFile(folderFile(run, QStringLiteral("von.dat")), list));
    run.program->start(false);
    QObject scope;
    QStringList seen;
    QTimer boxes(&scope);
    connect(&boxes, &QTimer::timeout, &scope, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << box->windowTitle() + QStringLiteral(" | ") + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    boxes.start(20);
    // Command3 opens list editing for von.dat, which must be refused before any editor window
    // opens.
    QTest::mouseClick(run.program->form()->findChild<QPushButton*>(QStringLiteral("Command3")),
                      Qt::LeftButton);
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(seen.first(),
             QStringLiteral("Liste bearbeiten | Die Datei von.dat bleibt unverändert, "
                            "denn sie kann nicht gelesen werden: Die Datei ist "
                            "größer als 1 MB."));
    QVERIFY(!shownWindow(QStringLiteral("Form11")));
    QVERIFY(run.program->form()->isVisible());
    // The file must still hold the same bytes.
    QCOMPARE(FileBytes(folderFile(run, QStringLiteral("von.dat"))), list);
}

void TestProgram::renameDialogEndedFromOutsideChangesNothing_data() {
    QTest::addColumn<int>("signal"); // 0: the user clicks Abbrechen
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("messages");
    // An end from outside keeps the stored 19 and shows nothing. Only Abbrechen shows the message
    // and stores 15.
    QTest::newRow("SIGTERM") << SIGTERM << QByteArray("19\r\n") << QStringList();
    QTest::newRow("SIGHUP (log-off)") << SIGHUP << QByteArray("19\r\n") << QStringList();
    QTest::newRow("Abbrechen clicked") << 0 << QByteArray("15\r\n")
                                       << QStringList{"Abbruch der Eingabe setzt den Prozentsatz "
                                                      "auf 15!"};
}

// The program is ended while the rate dialog is open: nobody cancelled, so the rate the
// user set stays, and the next start still computes with it.
void TestProgram::renameDialogEndedFromOutsideChangesNothing() {
    QFETCH(int, signal);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, messages);
    Run run;
    const QString rate = folderFile(run, QStringLiteral("mwst.dat"));
    QVERIFY(PutFile(rate, "19\r\n"));
    common::TerminationSignal termination;
    connect(&termination, &common::TerminationSignal::requested, run.program.get(),
            &Program::requestEnd);
    connect(run.program.get(), &Program::ended, [] { QApplication::exit(7); });
    run.program->start(false);

    QObject scope;
    QStringList seen;
    bool acted = false;
    QTimer dialogs(&scope);
    // The timer keeps firing while the input dialog is open, so acted makes the test act on it
    // only once. A signal ends the program through ended; a cancel leads to a message box, whose
    // OK click exits the loop. Both paths exit with 7.
    connect(&dialogs, &QTimer::timeout, &scope, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            box->button(QMessageBox::Ok)->click();
            QTimer::singleShot(0, &scope, [] { QApplication::exit(7); });
        } else if (auto* input = qobject_cast<QInputDialog*>(modal); input && !acted) {
            acted = true;
            if (signal)
                ::raise(signal);
            else
                QTest::mouseClick(
                    input->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                    Qt::LeftButton);
        }
    });
    dialogs.start(20);
    QTimer::singleShot(0, &scope, [&] {
        run.program->form()->findChild<QAction*>(QStringLiteral("mwständern"))->trigger();
    });
    QTimer::singleShot(10000, &scope, [] { QApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 7);
    QVERIFY(acted);
    QCOMPARE(seen, messages);
    // The stored rate decides which case held: 19 after an end from outside, 15 after Abbrechen.
    QCOMPARE(FileBytes(rate), stored);
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
