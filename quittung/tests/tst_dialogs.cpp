/*
 * Drives the form's dialogs end to end. Each test gets a fresh temporary settings folder, scripted
 * fake services and a started, visible form, opens a dialog by its menu action, a menu click or a
 * button, and checks the files written, the form's controls and the prompts shown. The scripted
 * prompter fails a test on any unexpected prompt, and cleanup fails it when an expected one never
 * came. Several cases make a settings file oversized, or a link to /dev/zero, to show that such
 * files are refused and left as they were.
 */
#include "FakeServices.h"
#include "FolderFiles.h"
#include "FontChoiceDialog.h"
#include "ListEditorDialog.h"
#include "OwnDataDialog.h"
#include "Quitt.h"
#include "QuittControls.h"
#include "ReceiptSearchDialog.h"
#include "SplashWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void searchListsEveryMatchingLine();
    void searchPassesOverDevices();
    void loadPutsReceiptIntoForm();
    void loadDamagedFileChangesNothing();
    void deleteRemovesAndRefreshes();
    void ownDataSavedAndFormShownAgain();
    void ownDataClosedByFrameShowsForm();
    void fontChoice();
    void fontListCutAt250();
    void listEditorRewritesListAndCombo();
    void unreadableFileIsNeverReplaced_data();
    void unreadableFileIsNeverReplaced();
    void listGrownPastReadingIsNotSavedOver();
    void splashShowsFormAfterTwoSeconds();

private:
    // Every file a test touches lives in its own temporary folder.
    QString path(const QString& name) const { return QDir(tmp_->path()).filePath(name); }
    void put(const QString& name, const QByteArray& bytes) { QVERIFY(PutFile(path(name), bytes)); }
    // A missing file reads as "<missing>", so comparisons fail visibly instead of matching an
    // empty file.
    QByteArray bytesOf(const QString& name) const { return FileBytes(path(name)); }
    // Writes the ten CRLF lines of a receipt file: number, net, VAT and gross as marks and
    // pfennigs, the amount in words, payer and purpose; the payer goes in as raw bytes.
    void putReceipt(const QByteArray& number, const QByteArray& payer) {
        put(number + ".num",
            number + "\r\n100\r\n00\r\n16\r\n00\r\n116\r\n00\r\nEinhundertsechzehn -----\r\n" +
                payer + "\r\nMiete\r\n");
    }
    // As the user does it: the menu opened on the bar, the item clicked.
    void clickMenuItem(const QString& menuName, const QString& actionName) {
        auto* menu = quitt_->findChild<QMenu*>(menuName);
        QMenuBar* bar = quitt_->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        // The popup must be visible before its item can be clicked.
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(quitt_->findChild<QAction*>(actionName)).center());
    }
    // Triggers the action and returns a visible top-level dialog of type T, or null; this finds
    // the dialog only if it is already shown when trigger returns.
    template <typename T> T* open(const QString& action) {
        quitt_->findChild<QAction*>(action)->trigger();
        T* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
                dialog = d;
        return dialog;
    }

    // Optional, so init can build a fresh folder and fresh fakes for each test.
    std::optional<QTemporaryDir> tmp_;
    std::optional<FakeServices> fake_;
    // Guarded, so it reads as null if the form deletes itself.
    QPointer<Quitt> quitt_;
};

void TestDialogs::init() {
    tmp_.emplace();
    fake_.emplace();
    put("erst.dat", "");
    // SettingsDir points the form at the temporary folder, so no test reads or writes settings
    // elsewhere.
    quitt_ = new Quitt(fake_->services(), SettingsDir(tmp_->path()));
    quitt_->startUp();
    quitt_->show();
}

void TestDialogs::cleanup() {
    // Dialogs are top-level windows of their own; each must be gone before the next init replaces
    // the fakes they refer to.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != quitt_)
            w->deleteLater();
    quitt_->setAttribute(Qt::WA_DeleteOnClose, false);
    delete quitt_;
    // Runs the pending deleteLater calls now, so no window lives on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A scripted prompt that never came fails the test, naming its text.
    QVERIFY2(fake_->prompter.done(),
             qPrintable("expected prompt not shown: " + fake_->prompter.pending()));
}

void TestDialogs::searchListsEveryMatchingLine() {
    // Two receipts with different payers; only the first should match HANS.
    putReceipt("2", "M\xFCller, Hans");
    putReceipt("10", "Schulz");
    auto* form7 = open<ReceiptSearchDialog>("suchequitt");
    QVERIFY(form7);
    QCOMPARE(form7->objectName(), "Form7");
    QCOMPARE(form7->windowTitle(), "Suchen einer ausgestellten Quittung");
    // Matching ignores case: HANS finds the payer line "Müller, Hans".
    QTest::keyClicks(form7->Text1, "HANS");
    QTest::keyClick(form7->Text1, Qt::Key_Return);
    QCOMPARE(form7->List1->count(), 1);
    // Each entry is the file's number, a run of blanks, "<Nr. - " and the line that matched.
    QCOMPARE(form7->List1->item(0)->text(), "2          <Nr. - Müller, Hans");
    QCOMPARE(form7->Text1->text(), "HANS"); // the Enter key is not typed
    form7->Text1->setText("mIEte");
    form7->Command2->click();
    // Both purposes match; the entry shows the purpose line, and file 10 comes before file 2.
    QCOMPARE(form7->List1->count(), 2);
    QCOMPARE(form7->List1->item(0)->text(), "10          <Nr. - Miete");

    // A huge file with the ending is passed over, and said so once.
    put("50.num", QByteArray("Miete\r\n").repeated(20000));
    // Seven bytes times 20000 is 140,000 bytes; the search skips that file and says so once, and
    // the list keeps its two entries.
    fake_->prompter.expectMessage("1 Datei(en) mit der Endung .num wurden übergangen: sie sind "
                                  "viel zu groß für eine Quittung.");
    form7->Command2->click();
    QCOMPARE(form7->List1->count(), 2);
}

// A link to a device has no size to refuse it by; reading it would never end.
void TestDialogs::searchPassesOverDevices() {
    putReceipt("2", "M\xFCller, Hans");
    // A symbolic link with the receipt ending that points at a device.
    QVERIFY(QFile::link("/dev/zero", path("5.num")));
    auto* form7 = open<ReceiptSearchDialog>("suchequitt");
    // Scripted before the search, which shows the message while it runs on Return.
    fake_->prompter.expectMessage(
        "1 Eintrag/Einträge mit der Endung .num wurden übergangen: sie sind keine gewöhnlichen "
        "Dateien (etwa ein Gerät oder eine Verknüpfung darauf).");
    QTest::keyClicks(form7->Text1, "ller, H");
    QTest::keyClick(form7->Text1, Qt::Key_Return);
    QCOMPARE(form7->List1->count(), 1);
    QCOMPARE(form7->List1->item(0)->text(), "2          <Nr. - Müller, Hans");
}

void TestDialogs::loadPutsReceiptIntoForm() {
    // Two numbers sharing their first eight characters; only file 123456789 has payer Schulz.
    putReceipt("123456789", "Schulz");
    putReceipt("12345678", "Andere");
    auto* form7 = open<ReceiptSearchDialog>("suchequitt");
    form7->Text1->setText("Schulz");
    form7->search();
    QCOMPARE(form7->List1->count(), 1);
    auto* text11 = control<QLineEdit>(*quitt_, "Text11");
    // The date field keeps what was typed; loading a receipt only warns about it.
    text11->setText("heute");
    fake_->prompter.expectMessage("Bitte Datum beachten!");
    emit form7->List1->itemDoubleClicked(form7->List1->item(0));
    // The long number reaches its own file, not the one of its first eight characters.
    QCOMPARE(control<QLineEdit>(*quitt_, "Text8")->text(), "123456789");
    QCOMPARE(control<QComboBox>(*quitt_, "Combo3")->currentText(), "Schulz");
    QCOMPARE(control<QLineEdit>(*quitt_, "Text9")->text(), "Einhundertsechzehn -----");
    QCOMPARE(text11->text(), "heute");
    // After a load Command1 is disabled.
    QVERIFY(!control<QPushButton>(*quitt_, "Command1")->isEnabled());
    // QTRY lets the dialog hide through the event loop.
    QTRY_VERIFY(!form7->isVisible());
}

void TestDialogs::loadDamagedFileChangesNothing() {
    // Three lines where a receipt needs ten.
    put("5.num", "5\r\n1\r\n2\r\n");
    auto* form7 = open<ReceiptSearchDialog>("suchequitt");
    // An empty search matches every line, so the three lines give three entries.
    form7->search();
    QCOMPARE(form7->List1->count(), 3);
    auto* text8 = control<QLineEdit>(*quitt_, "Text8");
    text8->setText("unverändert");
    fake_->prompter.expectMessage(
        "Die Quittungs-Datei 5.num ist beschädigt (weniger als zehn Zeilen) und wurde "
        "nicht geladen.");
    // The damaged file is refused with a stop icon, and the form stays as it was.
    emit form7->List1->itemDoubleClicked(form7->List1->item(0));
    QCOMPARE(text8->text(), "unverändert");
    QVERIFY(control<QPushButton>(*quitt_, "Command1")->isEnabled());
    QCOMPARE(fake_->prompter.icons.last(), Prompter::Icon::Stop);
}

void TestDialogs::deleteRemovesAndRefreshes() {
    putReceipt("3", "Schulz");
    putReceipt("4", "Schulz");
    // nummer.dat must come through a deletion unchanged.
    put("nummer.dat", "4\r\n");
    // Deleting uses the same dialog class, opened by another action as Form8.
    auto* form8 = open<ReceiptSearchDialog>("loeschen");
    QCOMPARE(form8->objectName(), "Form8");
    QCOMPARE(form8->Label1->text(),
             "Klicken Sie eine Zeile doppelt in der Liste an, wenn  die Daten gelöscht werden "
             "sollen!!!");
    form8->Text1->setText("schulz");
    form8->search();
    QCOMPARE(form8->List1->count(), 2);
    fake_->prompter.expectMessage("Markierte Quittung gelöscht! ");
    emit form8->List1->itemDoubleClicked(form8->List1->item(0));
    // The double-clicked file is removed and the list is searched again.
    QVERIFY(!QFile::exists(path("3.num")));
    QCOMPARE(form8->List1->count(), 1);
    QCOMPARE(form8->List1->item(0)->text(), "4          <Nr. - Schulz");
    QCOMPARE(bytesOf("nummer.dat"), QByteArray("4\r\n"));
    // A file that vanished meanwhile: only the message.
    QFile::remove(path("4.num"));
    // A file already gone still gets the success message and drops out of the list.
    fake_->prompter.expectMessage("Markierte Quittung gelöscht! ");
    emit form8->List1->itemDoubleClicked(form8->List1->item(0));
    QCOMPARE(form8->List1->count(), 0);
}

void TestDialogs::ownDataSavedAndFormShownAgain() {
    // Six CRLF lines, one per field.
    put("Anwender.dat", "Firma\r\nZusatz\r\nTel\r\nMehr\r\nWeg 1\r\n11111 Alt\r\n");
    auto* form6 = open<OwnDataDialog>("anwender");
    QVERIFY(form6);
    // The form hides while own data is edited.
    QVERIFY(!quitt_->isVisible());
    QCOMPARE(form6->Text1->text(), "Firma");
    QCOMPARE(form6->Text6->text(), "11111 Alt");
    form6->Text6->setText("12345 Neustadt");
    form6->Command1->click();
    // All six lines are written back, the changed last one included.
    QCOMPARE(bytesOf("Anwender.dat"),
             QByteArray("Firma\r\nZusatz\r\nTel\r\nMehr\r\nWeg 1\r\n12345 Neustadt\r\n"));
    // The last line also becomes the place: both ort.dat and Text10 take it.
    QCOMPARE(bytesOf("ort.dat"), QByteArray("12345 Neustadt\r\n"));
    QCOMPARE(control<QLineEdit>(*quitt_, "Text10")->text(), "12345 Neustadt");
    QVERIFY(quitt_->isVisible());
}

void TestDialogs::ownDataClosedByFrameShowsForm() {
    auto* form6 = open<OwnDataDialog>("anwender");
    QVERIFY(!quitt_->isVisible());
    // Closing by the window frame shows the form again and writes nothing.
    form6->close();
    QVERIFY(quitt_->isVisible());
    QVERIFY(!QFile::exists(path("Anwender.dat")));
}

void TestDialogs::fontChoice() {
    // Unsorted families offered by the fake printer.
    fake_->printer.fonts = {"Zeta", "Arial", "Courier New"};
    put("schrift.dat", "Courier New\r\n");
    // The notice comes while the dialog opens, so it is scripted before.
    fake_->prompter.expectMessage("Die Auswahl dauert einen Moment. Bitte OK anklicken!");
    auto* form9 = open<FontChoiceDialog>("schrifti");
    QVERIFY(form9);
    QVERIFY(!quitt_->isVisible());
    // The dialog starts with the family saved in schrift.dat.
    QCOMPARE(form9->Text1->text(), "Courier New");
    QCOMPARE(form9->List1->count(), 3);
    QCOMPARE(form9->List1->item(0)->text(), "Arial"); // sorted
    fake_->prompter.expectMessage("Bitte markieren Sie eine Schriftart!");
    // Saving with no font marked is refused, and the dialog stays open.
    form9->Command2->click();
    QVERIFY(form9->isVisible());
    form9->List1->setCurrentRow(0);
    // Choosing shows a sample text in the chosen family.
    form9->choose();
    QCOMPARE(form9->Text1->text(), "Musterschrift");
    QCOMPARE(form9->Text1->font().family(), "Arial");
    form9->Command2->click();
    // Saving writes the chosen family and shows the form again.
    QCOMPARE(bytesOf("schrift.dat"), QByteArray("Arial\r\n"));
    QVERIFY(quitt_->isVisible());
}

void TestDialogs::fontListCutAt250() {
    for (int i = 0; i < 300; ++i)
        fake_->printer.fonts << QStringLiteral("Font %1").arg(i, 3, 10, QChar('0'));
    fake_->prompter.expectMessage("Die Auswahl dauert einen Moment. Bitte OK anklicken!");
    // Both messages come in this order while the dialog opens.
    fake_->prompter.expectMessage("Zu viele Schriftarten. Kann nur 250 zeigen!");
    auto* form9 = open<FontChoiceDialog>("schrifti");
    QCOMPARE(form9->List1->count(), 250);
    form9->Command1->click(); // cancel: nothing saved
    QVERIFY(!QFile::exists(path("schrift.dat")));
    QVERIFY(quitt_->isVisible());
}

void TestDialogs::listEditorRewritesListAndCombo() {
    // Command3 opens the payer list editor, found by its name Form11.
    control<QPushButton>(*quitt_, "Command3")->click();
    ListEditorDialog* form11 = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Form11")
            form11 = qobject_cast<ListEditorDialog*>(w);
    QVERIFY(form11);
    QVERIFY(form11->Frame1->font().bold());
    QVERIFY(!form11->Text1->font().bold()); // only the caption
    QCOMPARE(form11->Text1->toPlainText(), "");
    // Names separated by blank lines, with no line break at the end.
    form11->Text1->setPlainText("Schulz\n\nAbel\n\nMüller");
    form11->Command2->click();
    // Line breaks are written as CRLF and a final one is added.
    QCOMPARE(bytesOf("von.dat"), QByteArray("Schulz\r\n\r\nAbel\r\n\r\nM\xFCller\r\n"));
    auto* combo3 = control<QComboBox>(*quitt_, "Combo3");
    QStringList payers;
    for (int i = 0; i < combo3->count(); ++i)
        payers << combo3->itemText(i);
    // The combo gets the non-empty lines, sorted.
    QCOMPARE(payers, (QStringList{"Abel", "Müller", "Schulz"}));
    // Saving unchanged adds one more empty line each time; the list stays.
    for (int round = 0; round < 2; ++round) {
        // Fresh editors on the same file and combo, each saved without a change.
        auto* again = new ListEditorDialog(ListEditorDialog::List::Payers, fake_->prompter,
                                           SettingsDir(tmp_->path()), combo3, quitt_);
        again->Command2->click();
    }
    QCOMPARE(bytesOf("von.dat"), QByteArray("Schulz\r\n\r\nAbel\r\n\r\nM\xFCller\r\n\r\n\r\n"));
    // Empty lines never become combo entries.
    QCOMPARE(combo3->count(), 3);
}

namespace {
// Over the 1 MB a settings file may have: Windows-1252 text with a control character,
// and UTF-8 bytes of characters it lacks.
const QByteArray Oversized =
    QByteArray("M\xFCller, Hans \x80 5\x01\r\n") + QByteArray("東京 😀\r\n").repeated(3) + "\r\n";
// Each repeat of Oversized is 19 + 3 × 13 + 2 = 60 bytes, so 34,952 repeats give 2,097,120 bytes,
// about twice the 1 MB bound.
constexpr int OversizedRepeat = 1024 * 1024 / 30;
} // namespace

// One row per window that opens on a whole settings file: the file, whether it is a device link,
// how the window is opened, and the exact refusal message.
void TestDialogs::unreadableFileIsNeverReplaced_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("device");    // a link to /dev/zero, else a file over 1 MB
    QTest::addColumn<QString>("opener"); // a button on the form, or menu/item
    QTest::addColumn<QString>("message");
    const QString large = "Die Datei ist größer als 1 MB.";
    const QString device =
        "Das ist keine gewöhnliche Datei, sondern etwa ein Gerät oder eine Verknüpfung darauf.";
    const QString says = "Die Datei %1 bleibt unverändert, denn sie kann nicht gelesen werden: %2";
    // Command3 and Command4 open the payer and purpose list editors.
    QTest::newRow("payers too large")
        << "von.dat" << false << "Command3" << says.arg("von.dat", large);
    QTest::newRow("payers on /dev/zero")
        << "von.dat" << true << "Command3" << says.arg("von.dat", device);
    QTest::newRow("purposes on /dev/zero")
        << "fuer.dat" << true << "Command4" << says.arg("fuer.dat", device);
    // Menu openers are given as the object names of menu and item.
    QTest::newRow("own data too large")
        << "Anwender.dat" << false << "Einstellungen/anwender" << says.arg("Anwender.dat", large);
    QTest::newRow("own data on /dev/zero")
        << "Anwender.dat" << true << "Einstellungen/anwender" << says.arg("Anwender.dat", device);
    QTest::newRow("VAT rate too large")
        << "mwst.dat" << false << "Einstellungen/mwständern" << says.arg("mwst.dat", large);
    QTest::newRow("printer font on /dev/zero")
        << "schrift.dat" << true << "Drucken/schrifti" << says.arg("schrift.dat", device);
}

// A window that shows a settings file and saves it back whole does not open on one it
// cannot read: it would show nothing, and saving would replace the file.
void TestDialogs::unreadableFileIsNeverReplaced() {
    QFETCH(QString, file);
    QFETCH(bool, device);
    QFETCH(QString, opener);
    QFETCH(QString, message);
    if (device)
        QVERIFY(QFile::link("/dev/zero", path(file)));
    else
        put(file, Oversized.repeated(OversizedRepeat));
    // No bytes are read from the link: reading /dev/zero would never end.
    const QByteArray before = device ? QByteArray() : bytesOf(file);
    // Makes sure the written file really is over the bound.
    QVERIFY(before.size() > SettingsDir::MaxFileBytes || device);

    fake_->prompter.expectMessage(message);
    const QStringList menuItem = opener.split('/');
    // A menu path is clicked as the user would; a single name is a button on the form.
    if (menuItem.size() == 2)
        clickMenuItem(menuItem[0], menuItem[1]);
    else
        QTest::mouseClick(control<QPushButton>(*quitt_, qPrintable(opener)), Qt::LeftButton);
    // The refusal comes during opening, so the script is used up once the click returns; on
    // failure the log shows what did come.
    QVERIFY2(fake_->prompter.done(), qPrintable(fake_->prompter.log.join('\n')));
    // The refusal uses the stop icon.
    QCOMPARE(fake_->prompter.icons.value(0), Prompter::Icon::Stop);

    // Apart from the form and menu popups, no top-level window may be visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(w == quitt_ || !w->isVisible() || qobject_cast<QMenu*>(w),
                 qPrintable(w->objectName() + " opened"));
    QVERIFY(quitt_->isVisible());
    // The link still points at /dev/zero, or the file keeps its bytes unchanged.
    if (device)
        QCOMPARE(QFileInfo(path(file)).symLinkTarget(), "/dev/zero");
    else
        QCOMPARE(bytesOf(file), before);
}

// The editor was opened on a short list; meanwhile the file grew past what can be read.
// Saving replaces nothing and says why.
void TestDialogs::listGrownPastReadingIsNotSavedOver() {
    put("fuer.dat", "Miete\r\n");
    // Command4 opens the purpose list editor, found as Form15.
    QTest::mouseClick(control<QPushButton>(*quitt_, "Command4"), Qt::LeftButton);
    ListEditorDialog* form15 = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Form15" && w->isVisible())
            form15 = qobject_cast<ListEditorDialog*>(w);
    QVERIFY(form15);
    // The file's CRLF shows as a plain line break.
    QCOMPARE(form15->Text1->toPlainText(), "Miete\n");
    const QByteArray grown = Oversized.repeated(OversizedRepeat);
    // The file grows past the bound after the editor has read it.
    put("fuer.dat", grown);
    QTest::keyClicks(form15->Text1, "Porto");
    fake_->prompter.expectMessage(
        "Die Liste konnte nicht gespeichert werden: Die Datei ist größer als 1 MB.");
    QTest::mouseClick(form15->Command2, Qt::LeftButton);
    // The refused save leaves the grown file byte for byte.
    QCOMPARE(bytesOf("fuer.dat"), grown);
    QVERIFY(form15->isVisible()); // what was typed is still there to copy
}

void TestDialogs::splashShowsFormAfterTwoSeconds() {
    bool shown = false;
    // The callback only records that it ran.
    auto* splash = new SplashWindow([&shown] { shown = true; });
    splash->show();
    QCOMPARE(splash->Timer1->interval(), 2000);
    QVERIFY(splash->Timer1->isActive() && splash->Timer1->isSingleShot());
    // Lets pending events run without the two seconds passing.
    QCoreApplication::processEvents();
    QVERIFY(!shown); // nothing before the timer
    // Its two seconds are over: the form, and the splash goes.
    const QPointer<SplashWindow> gone = splash;
    // Restarting the single-shot timer at zero fires it at once instead of after two seconds.
    splash->Timer1->start(0);
    QTRY_VERIFY(shown);
    // The splash deletes itself after the callback, which the guarded pointer shows as null.
    QTRY_VERIFY(!gone);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
