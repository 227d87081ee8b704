/*
 * Tests the Quitt form on its own, without Program, against FakeServices. The fake prompter is
 * told ahead of time which messages and inputs to expect and how to answer each one. The log and
 * icons it keeps are checked, and cleanup fails the test if an expected prompt was never shown.
 * init gives each test function and data row a fresh folder and fresh fakes. start builds the form
 * on that folder and calls startUp. The tests cover reading and writing the CRLF settings files,
 * receipt numbers, rename commands, input checks, the help line, list refilling, saving on a
 * nearly full disk and printing.
 */
#include "FakeServices.h"
#include "FolderFiles.h"
#include "HelpLine.h"
#include "Quitt.h"
#include "QuittControls.h"
#include "RenameCommand.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class TestQuitt : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstStartInEmptyFolder();
    void startUpReadsFiles();
    void nextNumberFromFile_data();
    void nextNumberFromFile();
    void titleWordIsRemembered();
    void renameCommands_data();
    void renameCommands();
    void wholeMarksOnly();
    void enterMovesOnAndWordsAreComputed();
    void directHelp();
    void helpLineFitsWholeWords_data();
    void helpLineFitsWholeWords();
    void newReceiptRefillsLists();
    void newReceiptWithListsLinkedToDevice();
    void typedTextStaysAsTyped_data();
    void typedTextStaysAsTyped();
    void saveAndItsRefusals();
    void fullDiskIsNamedWhenPayerListCannotGrow();
    void printCancelledPrintsNothing();
    void printWithoutPrinterOffersPdf();
    void endsProgram();

private:
    QString path(const QString& name) const { return QDir(tmp_->path()).filePath(name); }
    void put(const QString& name, const QByteArray& bytes) { QVERIFY(PutFile(path(name), bytes)); }
    QByteArray bytesOf(const QString& name) const { return FileBytes(path(name)); }
    // A started form; the first-start hint is already behind it unless asked for.
    Quitt* start(bool firstStart = false) {
        if (!firstStart)
            put("erst.dat", "");
        // window_ is a QPointer, so cleanup skips a form the test has already deleted itself.
        window_ = new Quitt(fake_->services(), SettingsDir(tmp_->path()));
        window_->startUp();
        return window_;
    }
    // For tests that send keys or rely on focus: the form is shown and made active. A window that
    // does not become active only gives a warning.
    Quitt* startShown() {
        Quitt* w = start();
        w->show();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        return w;
    }

    // Held in optionals so that init can replace them; emplace destroys the previous folder and
    // fakes before it builds new ones.
    std::optional<QTemporaryDir> tmp_;
    std::optional<FakeServices> fake_;
    QPointer<Quitt> window_;
};

void TestQuitt::init() {
    tmp_.emplace();
    fake_.emplace();
}

// Deletes a form still alive, then requires every expected prompt to have been used.
void TestQuitt::cleanup() {
    if (window_) {
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        delete window_;
    }
    QVERIFY2(fake_->prompter.done(),
             qPrintable("expected prompt not shown: " + fake_->prompter.pending()));
}

// On a first start the hint is shown, the number starts at 1, and the rate is 16 out of 27
// choices. The help line shows its title. erst.dat is created empty, and quitname.dat is not
// written.
void TestQuitt::firstStartInEmptyFolder() {
    fake_->prompter.expectMessage(
        "Bitte geben Sie oben im Menü erst Ihre eigenen Daten (Name, Anschrift etc.) ein!");
    Quitt* w = start(true);
    QCOMPARE(w->windowTitle().left(12), "Belegmax 4.1");
    QCOMPARE(control<QLineEdit>(*w, "Text8")->text(), "1");
    auto* combo2 = control<QComboBox>(*w, "Combo2");
    QCOMPARE(combo2->currentText(), "16");
    QCOMPARE(combo2->count(), 27);
    QCOMPARE(control<QLineEdit>(*w, "Text11")->text(), "01.02.2003");
    QCOMPARE(control<QLineEdit>(*w, "Text10")->text(), "");
    QCOMPARE(control<QComboBox>(*w, "Combo1")->currentText(), "Quittung");
    QCOMPARE(control<QLabel>(*w, "Label1")->text(), "Quittung Nr.: ");
    QCOMPARE(control<QLabel>(*w, "Label2")->text(), "netto");
    QCOMPARE(control<QLabel>(*w, "Label5")->text(), "% MWSt");
    QCOMPARE(control<QGroupBox>(*w, "Frame7")->title(), "Betrag erhalten von:");
    QCOMPARE(control<QLineEdit>(*w, "text1")->text(), " Belegmax - Direkthilfe");
    QCOMPARE(bytesOf("erst.dat"), QByteArray());
    QVERIFY(!QFile::exists(path("quitname.dat")));
    delete w;
    // The hint comes once only.
    start(true);
    QCOMPARE(fake_->prompter.log.size(), 1);
}

void TestQuitt::startUpReadsFiles() {
    // The files are written in mixed case and must still be read, so lookup of the settings files
    // ignores case.
    put("DM.dat", "EUR\r\n");
    put("PF.DAT", "Cent\r\n");
    put("netto.dat", "Netto\r\n");
    put("betragv.DAT", "Von:\r\n");
    put("ort.dat", "12345 Musterstadt\r\n");
    put("mwst.dat", "7\r\n");
    put("Quitname.dat", "Rechnung\r\n");
    put("worten.dat", "In Worten:\r\n");
    Quitt* w = start();
    for (const char* mark : {"Label6", "Label7", "Label8"})
        QCOMPARE(control<QLabel>(*w, mark)->text(), "EUR");
    for (const char* pfennig : {"Label9", "Label10", "Label11"})
        QCOMPARE(control<QLabel>(*w, pfennig)->text(), "Cent");
    QCOMPARE(control<QLabel>(*w, "Label2")->text(), "Netto");
    QCOMPARE(control<QGroupBox>(*w, "Frame7")->title(), "Von:");
    QCOMPARE(control<QGroupBox>(*w, "Frame6")->title(), "In Worten:");
    QCOMPARE(control<QLineEdit>(*w, "Text10")->text(), "12345 Musterstadt");
    QCOMPARE(control<QComboBox>(*w, "Combo2")->currentText(), "7");
    auto* combo1 = control<QComboBox>(*w, "Combo1");
    QCOMPARE(combo1->currentText(), "Rechnung");
    QCOMPARE(control<QLabel>(*w, "Label1")->text(), "Rechnung Nr.: ");
    QStringList titles;
    for (int i = 0; i < combo1->count(); ++i)
        titles << combo1->itemText(i);
    // The stored title word comes first, before the built-in Quittung and Rechnung, so Rechnung
    // appears twice.
    QCOMPARE(titles, (QStringList{"Rechnung", "Quittung", "Rechnung"}));
    // Lists are filled by "Neue Quittung", not at start.
    QCOMPARE(control<QComboBox>(*w, "Combo3")->count(), 0);
}

// The next number is the leading digits of nummer.dat plus one, so "41abc" gives 42. Text with no
// digits gives 1.
void TestQuitt::nextNumberFromFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("41") << QByteArray("41\r\n") << "42";
    QTest::newRow("41abc") << QByteArray("41abc\r\n") << "42";
    QTest::newRow("abc") << QByteArray("abc\r\n") << "1";
}

void TestQuitt::nextNumberFromFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    put("nummer.dat", content);
    Quitt* w = start();
    auto* text8 = control<QLineEdit>(*w, "Text8");
    QCOMPARE(text8->text(), expected);
    // A new receipt takes the next number from the file again, not from the edited field: 99 is
    // replaced by the same value as before.
    text8->setText("99");
    w->newReceipt();
    QCOMPARE(text8->text(), expected);
}

// Choosing a title writes quitname.dat at once, and the next start shows it again.
void TestQuitt::titleWordIsRemembered() {
    Quitt* w = start();
    auto* combo1 = control<QComboBox>(*w, "Combo1");
    combo1->setCurrentIndex(combo1->findText("Rechnung"));
    QCOMPARE(control<QLabel>(*w, "Label1")->text(), "Rechnung Nr.: ");
    QCOMPARE(bytesOf("quitname.dat"), QByteArray("Rechnung\r\n"));
    delete w;
    QCOMPARE(control<QComboBox>(*start(), "Combo1")->currentText(), "Rechnung");
}

void TestQuitt::renameCommands_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("shownAnswer");
    QTest::addColumn<QString>("reply"); // "<cancel>" cancels, "<interrupted>" never answers
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("cancelMessage");
    // A cancel restores the built-in word, or the rate 15, with a message that carries a Stop
    // icon. An interrupted dialog keeps the stored value without a message. An empty answer is
    // treated as a cancel.
    QTest::newRow("netto cancelled restores built-in word")
        << "nettoändern" << QByteArray("Brutto\r\n") << "Brutto"
        << "<cancel>"
        << "netto.dat"
        << "netto"
        << "Abbruch der Eingabe setzt das Wort auf <netto>!";
    QTest::newRow("rate cancelled becomes 15")
        << "mwständern" << QByteArray() << "15"
        << "<cancel>"
        << "mwst.dat"
        << "15"
        << "Abbruch der Eingabe setzt den Prozentsatz auf 15!";
    QTest::newRow("rate dialog interrupted keeps 19")
        << "mwständern" << QByteArray("19\r\n") << "19"
        << "<interrupted>"
        << "mwst.dat"
        << "19"
        << "";
    QTest::newRow("currency renamed") << "wahrung" << QByteArray() << "DM"
                                      << "EUR"
                                      << "dm.dat"
                                      << "EUR"
                                      << "";
    QTest::newRow("empty answer counts as cancel")
        << "betragvon" << QByteArray() << "Betrag erhalten von:"
        << ""
        << "betragv.dat"
        << "Betrag erhalten von:"
        << "Abbruch der Eingabe setzt die Zeile auf <Betrag erhalten von:";
    QTest::newRow("title word renamed") << "stattquitt" << QByteArray() << "Quittung"
                                        << "Beleg"
                                        << "quitname.dat"
                                        << "Beleg"
                                        << "";
}

void TestQuitt::renameCommands() {
    QFETCH(QString, menu);
    QFETCH(QByteArray, before);
    QFETCH(QString, shownAnswer);
    QFETCH(QString, reply);
    QFETCH(QString, file);
    QFETCH(QString, stored);
    QFETCH(QString, cancelMessage);
    // find maps the menu action's name to the command's prompt and title; an unknown name gives
    // null.
    const RenameCommand* command = RenameCommand::find(menu);
    QVERIFY(command);
    if (!before.isEmpty())
        put(file, before);
    Quitt* w = start();
    // An answer of nullopt stands for Cancel. Interrupted stands for a dialog ended from outside,
    // which gives no answer at all.
    if (reply == "<interrupted>")
        fake_->prompter.expectInput(command->prompt, std::nullopt, Prompter::Answer::Interrupted);
    else
        fake_->prompter.expectInput(command->prompt,
                                    reply == "<cancel>" ? std::nullopt : std::optional(reply));
    if (!cancelMessage.isEmpty())
        fake_->prompter.expectMessage(cancelMessage);
    w->findChild<QAction*>(menu)->trigger();
    // The input dialog opens with the current value filled in, and the fake logs it as "input:
    // title | answer".
    QVERIFY(fake_->prompter.log.first().endsWith("| " + shownAnswer));
    QVERIFY(fake_->prompter.log.first().startsWith("input: " + command->title + " |"));
    if (!cancelMessage.isEmpty())
        QCOMPARE(fake_->prompter.icons.last(), Prompter::Icon::Stop);
    // The value is stored as Latin-1 with CRLF, so "EUR" becomes "EUR\r\n".
    QCOMPARE(bytesOf(file), stored.toLatin1() + "\r\n");
    // Every entry is read each time, but only the entry for this menu is compared. chopped(6)
    // removes " Nr.: ", so "Beleg Nr.: " becomes "Beleg".
    const QHash<QString, QString> shown = {
        {"nettoändern", control<QLabel>(*w, "Label2")->text()},
        {"mwständern", control<QComboBox>(*w, "Combo2")->currentText()},
        {"wahrung", control<QLabel>(*w, "Label8")->text()},
        {"betragvon", control<QGroupBox>(*w, "Frame7")->title()},
        {"stattquitt", control<QLabel>(*w, "Label1")->text().chopped(6)}};
    QCOMPARE(shown.value(menu), stored);
}

// Typing a comma beeps, shows the message, selects the text and keeps the focus in the field.
void TestQuitt::wholeMarksOnly() {
    Quitt* w = startShown();
    fake_->prompter.expectMessage("Volle Summe, keine Nachkomma-Stellen");
    auto* text6 = control<QLineEdit>(*w, "Text6");
    QTest::keyClicks(text6, "12,");
    QCOMPARE(fake_->beeper.beeps, 1);
    QCOMPARE(text6->selectedText(), "12,");
    QCOMPARE(QApplication::focusWidget(), text6);
    // Both marks at once: two messages.
    fake_->prompter.expectMessage("Volle Summe, keine Nachkomma-Stellen");
    fake_->prompter.expectMessage("Volle Summe, keine Nachkomma-Stellen");
    // "1.5,0" holds both a point and a comma, which gives two messages and two more beeps, 3 in
    // all.
    text6->setText("1.5,0");
    QCOMPARE(fake_->beeper.beeps, 3);
}

// Return and Enter move the focus in the order Text8, Text6, Text7, Text9. The focused field turns
// yellow and turns white again when it loses the focus. A gross of 116 at the default 16 percent
// gives a net of 100 and a tax of 16, because 116 / 1.16 = 100.
void TestQuitt::enterMovesOnAndWordsAreComputed() {
    Quitt* w = startShown();
    auto* text6 = control<QLineEdit>(*w, "Text6");
    auto* text7 = control<QLineEdit>(*w, "Text7");
    auto* text8 = control<QLineEdit>(*w, "Text8");
    auto* text9 = control<QLineEdit>(*w, "Text9");
    auto* combo3 = control<QComboBox>(*w, "Combo3");
    text8->setFocus();
    QCOMPARE(text8->palette().color(QPalette::Base), QColor(255, 255, 0));
    QTest::keyClick(text8, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), text6);
    QCOMPARE(text8->palette().color(QPalette::Base), QColor(255, 255, 255));
    QTest::keyClicks(text6, "116");
    QTest::keyClick(text6, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), text7);
    QTest::keyClick(text7, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), text9);
    QCOMPARE(text7->text(), "00");
    QCOMPARE(control<QLineEdit>(*w, "Text2")->text(), "100");
    QCOMPARE(control<QLineEdit>(*w, "Text3")->text(), "00");
    QCOMPARE(control<QLineEdit>(*w, "Text4")->text(), "16");
    QCOMPARE(control<QLineEdit>(*w, "Text5")->text(), "00");
    QCOMPARE(text9->text(), "Einhundertsechzehn -----");
    QTest::keyClick(text9, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), combo3);
    QCOMPARE(combo3->palette().color(QPalette::Base), QColor(255, 255, 0));
    QTest::keyClicks(combo3, "Schulz");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), control<QComboBox>(*w, "Combo4"));
    QCOMPARE(combo3->count(), 0); // Enter moves on, it adds nothing to the list
    QCOMPARE(combo3->currentText(), "Schulz");
}

// An Enter event on a listed control puts its help text in text1. An unlisted control leaves the
// text as it was, and the central widget clears it.
void TestQuitt::directHelp() {
    Quitt* w = startShown();
    auto* text1 = control<QLineEdit>(*w, "text1");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(control<QLineEdit>(*w, "Text9"), &enter);
    QCOMPARE(text1->text(), " Wenn diese Zeile den Cursor bekommt, so wandelt sie den "
                            "Gesamtbetrag in Worte um. (Max. 99 999)");
    QApplication::sendEvent(control<QComboBox>(*w, "Combo2"), &enter); // not listed: the line stays
    QVERIFY(text1->text().startsWith(" Wenn"));
    QApplication::sendEvent(control<QGroupBox>(*w, "Frame8"), &enter);
    QCOMPARE(text1->text(), " Die aufklappbare Liste wird automatisch sortiert.");
    QApplication::sendEvent(w->centralWidget(), &enter);
    QCOMPARE(text1->text(), "");

    // Real mouse moves: a button or picture passes them on to its frame, whose text
    // must not win over the control's own.
    const QString listHelp =
        " Hier können Sie auch in einer Liste mehrere Einträge auf einmal durchführen.";
    const std::pair<const char*, QString> hovered[] = {
        {"Command3", listHelp}, {"Command4", listHelp}, {"Image2", " Anklicken.."}};
    for (const auto& [name, help] : hovered) {
        auto* control = w->findChild<QWidget*>(name);
        QTest::mouseMove(control, control->rect().center());
        QTest::mouseMove(control, control->rect().center() + QPoint(2, 1));
        QCOMPARE(text1->text(), help);
    }

    // A text longer than the line: whole words and "…", the whole text as tool tip.
    auto* line = qobject_cast<HelpLine*>(text1);
    QVERIFY(line);
    // At 200 pixels wide, the help text for Text8 no longer fits.
    line->resize(200, line->height());
    QApplication::sendEvent(control<QLineEdit>(*w, "Text8"), &enter);
    const QString shown = line->shownText();
    QVERIFY(shown.endsWith("…"));
    // The shown text without its ellipsis must be followed by a space in the full text, so the cut
    // falls between words.
    QVERIFY(text1->text().trimmed().startsWith(shown.chopped(1) + " "));
    QCOMPARE(text1->toolTip(), text1->text().trimmed());
}

void TestQuitt::helpLineFitsWholeWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("room"); // the width of this text is the room
    QTest::addColumn<QString>("shown");
    QTest::newRow("fits") << "eins zwei drei"
                          << "eins zwei drei"
                          << "eins zwei drei";
    QTest::newRow("two words fit") << "eins zwei drei"
                                   << "eins zwei…"
                                   << "eins zwei…";
    // "dre" fits but "drei" does not, so the word is left out whole rather than cut.
    QTest::newRow("not half a word") << "eins zwei drei"
                                     << "eins zwei dre"
                                     << "eins zwei…";
    // The leading blank is dropped before fitting.
    QTest::newRow("leading blank") << " eins zwei"
                                   << " eins…"
                                   << "eins…";
}

void TestQuitt::helpLineFitsWholeWords() {
    QFETCH(QString, text);
    QFETCH(QString, room);
    QFETCH(QString, shown);
    const QFontMetrics metrics(QApplication::font());
    QCOMPARE(HelpLine::fitWords(text, metrics, metrics.horizontalAdvance(room)), shown);
    // One word longer than the line is cut where it must be.
    const QString word = QString(40, u'x');
    const QString cut = HelpLine::fitWords(word, metrics, metrics.horizontalAdvance("xxxxx"));
    QVERIFY(cut.endsWith(u'…') && cut.size() < word.size());
}

void TestQuitt::newReceiptRefillsLists() {
    // The blank line and the line of spaces must not become entries, and the rest are sorted
    // without regard to case.
    put("von.dat", "Schulz\r\n\r\nm\xFCller\r\n  \r\nAbel\r\n");
    put("nummer.dat", "7\r\n");
    Quitt* w = start();
    auto* combo3 = control<QComboBox>(*w, "Combo3");
    auto* combo4 = control<QComboBox>(*w, "Combo4");
    auto* text6 = control<QLineEdit>(*w, "Text6");
    auto* text9 = control<QLineEdit>(*w, "Text9");
    auto* command1 = control<QPushButton>(*w, "Command1");
    combo4->addItem("bleibt");
    combo3->setEditText("alt");
    text6->setText("5");
    text9->setText("Fünf -----");
    command1->setEnabled(false);
    // Command2 starts a new receipt: it refills the payer list, clears the fields, takes 8 from
    // nummer.dat's 7 and enables Command1 again. Without fuer.dat the purpose list is left as it
    // was.
    control<QPushButton>(*w, "Command2")->click();
    QStringList payers;
    for (int i = 0; i < combo3->count(); ++i)
        payers << combo3->itemText(i);
    QCOMPARE(payers, (QStringList{"Abel", "müller", "Schulz"}));
    QCOMPARE(combo3->currentText(), "");
    QCOMPARE(combo4->count(), 1); // no fuer.dat: list left alone
    QCOMPARE(control<QLineEdit>(*w, "Text8")->text(), "8");
    QCOMPARE(text6->text(), "");
    QCOMPARE(text9->text(), "");
    QVERIFY(command1->isEnabled());
}

// The payer and purpose lists are read on every new receipt; a link to a device
// gives no end and no size.
void TestQuitt::newReceiptWithListsLinkedToDevice() {
    // Links to devices that never end and report no size. Reading them must stop, the lists stay
    // empty, and the number still advances.
    QVERIFY(QFile::link("/dev/zero", path("von.dat")));
    QVERIFY(QFile::link("/dev/urandom", path("fuer.dat")));
    put("nummer.dat", "7\r\n");
    Quitt* w = startShown();
    auto* command2 = control<QPushButton>(*w, "Command2");
    QTest::mouseClick(command2, Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(*w, "Text8")->text(), "8");
    QCOMPARE(control<QComboBox>(*w, "Combo3")->count(), 0);
    QCOMPARE(control<QComboBox>(*w, "Combo4")->count(), 0);
}

void TestQuitt::typedTextStaysAsTyped_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // what ends the typing
    QTest::newRow("rate 1, not 16") << "Combo2"
                                    << "1" << int(Qt::Key_Tab);
    QTest::newRow("payer start + Enter") << "Combo3"
                                         << "Ze" << int(Qt::Key_Return);
    QTest::newRow("payer in other case") << "Combo3"
                                         << "zeta" << int(Qt::Key_Return);
    QTest::newRow("payer, part of a longer one") << "Combo3"
                                                 << "mueller" << int(Qt::Key_Tab);
    QTest::newRow("purpose start") << "Combo4"
                                   << "Mie" << int(Qt::Key_Tab);
    QTest::newRow("title start") << "Combo1"
                                 << "Rech" << int(Qt::Key_Tab);
}

// The lists offer; they never complete or replace what was typed.
void TestQuitt::typedTextStaysAsTyped() {
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(int, key);
    put("von.dat", "Zeta\r\nMueller, Hans\r\n");
    put("fuer.dat", "Miete\r\n");
    Quitt* w = startShown();
    control<QPushButton>(*w, "Command2")->click(); // fills the lists
    auto* box = control<QComboBox>(*w, qPrintable(combo));
    box->setFocus();
    // The field is cleared with select-all and Delete before typing, so only what is typed is in
    // it.
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(box->lineEdit(), typed);
    QTest::keyClick(box->lineEdit(), Qt::Key(key));
    // Neither the list nor the key that ends the typing may complete or replace the text. For
    // Combo1, the typed title is also saved to quitname.dat.
    QCOMPARE(box->currentText(), typed);
    if (combo == "Combo1")
        QCOMPARE(bytesOf("quitname.dat"), typed.toLatin1() + "\r\n");
}

void TestQuitt::saveAndItsRefusals() {
    Quitt* w = start();
    auto* text8 = control<QLineEdit>(*w, "Text8");
    auto* combo3 = control<QComboBox>(*w, "Combo3");
    auto* command1 = control<QPushButton>(*w, "Command1");
    // The number keeps its blanks in the first line of the receipt, while the file name and
    // nummer.dat use 7.
    text8->setText(" 7 ");
    control<QLineEdit>(*w, "Text6")->setText("116");
    combo3->setEditText("Müller, Hans");
    control<QComboBox>(*w, "Combo4")->setEditText("Miete");
    w->computeAmounts();
    fake_->prompter.expectMessage("Quittung wurde gespeichert!");
    command1->click();
    // The ten CRLF lines hold the number as typed, net 100 and 00, tax 16 and 00, gross 116 and
    // 00, the words, the payer in Latin-1 and the purpose.
    QCOMPARE(bytesOf("7.num"),
             QByteArray(" 7 \r\n100\r\n00\r\n16\r\n00\r\n116\r\n00\r\n"
                        "Einhundertsechzehn -----\r\nM\xFCller, Hans\r\nMiete\r\n"));
    QCOMPARE(bytesOf("nummer.dat"), QByteArray("7\r\n"));
    QVERIFY(!command1->isEnabled());
    control<QPushButton>(*w, "Command2")->click();
    QCOMPARE(text8->text(), "8");
    // The saved payer is in the list once the next receipt starts.
    QCOMPARE(combo3->itemText(0), "Müller, Hans");

    text8->setText("7");
    // An existing number, a number with path characters and a blank number are each refused. None
    // of them writes a file, changes nummer.dat or disables Command1, and nothing appears outside
    // the folder.
    fake_->prompter.expectMessage("Eine Datei mit der Quittungs-Nr. 7existiert bereits!");
    command1->click();
    text8->setText("../7");
    fake_->prompter.expectMessage("Die Quittungs-Nummer \"../7\" kann nicht als Dateiname dienen: "
                                  "bitte keine Schrägstriche (/ oder \\), kein "
                                  "\"..\", keinen Punkt am Anfang und keine Steuerzeichen "
                                  "verwenden. Die Quittung wurde nicht gespeichert.");
    command1->click();
    text8->setText("  ");
    fake_->prompter.expectMessage(
        "Bitte vergeben Sie zum Speichern eine Quittungs-Nummer. Sie wird automatisch bei "
        "einer neuen Quittung erhöht!\r\nBitte nur ganze Zahlen, keine Sonderzeichen etc.");
    command1->click();
    QVERIFY(command1->isEnabled());
    QCOMPARE(bytesOf("nummer.dat"), QByteArray("7\r\n"));
    QVERIFY(!QFile::exists(QDir(tmp_->path()).absoluteFilePath("../7.num")));
}

namespace {

// A file system of a few pages of its own, unmounted again at the end of the scope.
class SmallDisk {
public:
    // Mounts a 64 KiB tmpfs over the folder. This needs privileges; on failure mounted() is false
    // and the test is skipped.
    explicit SmallDisk(const QString& folder)
        : path_(QFile::encodeName(folder)),
          mounted_(::mount("tmpfs", path_.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0) {}
    ~SmallDisk() {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    // Fills the disk, then frees exactly `pages` pages of it.
    bool leaveFree(int pages) const {
        const int fd = ::open((path_ + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
        const QByteArray page(4096, 'x');
        off_t size = 0;
        ssize_t n = 0;
        while ((n = ::write(fd, page.constData(), size_t(page.size()))) > 0)
            size += n;
        const bool full = n < 0 && errno == ENOSPC && size % 4096 == 0;
        const bool freed = ::ftruncate(fd, size - off_t(pages) * 4096) == 0;
        ::close(fd);
        return full && freed;
    }

private:
    QByteArray path_;
    bool mounted_;
};

} // namespace

// The payer list grows past its last page when the disk has none left: the receipt is
// saved, the list stays whole, and the message names the full disk.
void TestQuitt::fullDiskIsNamedWhenPayerListCannotGrow() {
    const QString folder = path("klein");
    QVERIFY(QDir().mkdir(folder));
    const SmallDisk disk(folder);
    if (!disk.mounted())
        QSKIP("no tmpfs can be mounted here (needs root)");
    QByteArray payers;
    // Adds numbered lines until there are at least 4060 bytes. The padding then brings the list to
    // 4088 bytes plus CRLF, which is 4090 bytes, six short of a 4096-byte page.
    for (int i = 0; payers.size() < 4060; ++i)
        payers += "Kunde M\xFCller \x80 " + QByteArray::number(i) + "\r\n";
    // Six bytes short of a page: the new line fits in part, and the write stops short.
    payers += QByteArray(4088 - payers.size(), 'x') + "\r\n";
    QVERIFY(PutFile(folder + "/von.dat", payers));
    QVERIFY(PutFile(folder + "/erst.dat", {}));
    // One page for the receipt, one for the last number; none for the list.
    QVERIFY(disk.leaveFree(2));

    // Built directly on the small subfolder instead of through start, which would use the
    // temporary folder.
    window_ = new Quitt(fake_->services(), SettingsDir(folder));
    window_->startUp();
    control<QLineEdit>(*window_, "Text8")->setText("42");
    control<QLineEdit>(*window_, "Text6")->setText("116");
    control<QComboBox>(*window_, "Combo3")->setEditText("Neu, Straße 東京");
    control<QComboBox>(*window_, "Combo4")->setEditText("Miete");
    window_->computeAmounts();
    fake_->prompter.expectMessage(
        "Quittung wurde gespeichert! Eine Einstellungs-Datei konnte aber nicht geschrieben "
        "werden: von.dat: Der Datenträger ist voll (kein freier Speicherplatz mehr).");
    QTest::mouseClick(control<QPushButton>(*window_, "Command1"), Qt::LeftButton);
    // The receipt and the number are saved and only the list fails. The message uses a Warning
    // icon, von.dat keeps its old bytes, and the receipt has all of its lines.
    QCOMPARE(fake_->prompter.icons.last(), Prompter::Icon::Warning);
    QCOMPARE(FileBytes(folder + "/von.dat"), payers);
    QCOMPARE(FileBytes(folder + "/42.num").count("\r\n"), ReceiptArchive::ReceiptLines);
    QCOMPARE(FileBytes(folder + "/nummer.dat"), "42\r\n");
    delete window_;
}

void TestQuitt::printCancelledPrintsNothing() {
    Quitt* w = start();
    // Cancel at "Drucker bereit?" leaves exactly one beep, a Question icon and no printed page.
    fake_->prompter.expectMessage("Drucker bereit?", Prompter::Answer::Cancel);
    control<QPushButton>(*w, "Command5")->click();
    QCOMPARE(fake_->prompter.log.first(), "message: Quittungsdruck | Drucker bereit?");
    QCOMPARE(fake_->prompter.icons.first(), Prompter::Icon::Question);
    QCOMPARE(fake_->beeper.beeps, 1);
    QVERIFY(fake_->printer.pages.isEmpty());
}

void TestQuitt::printWithoutPrinterOffersPdf() {
    put("schrift.dat", "Arial\r\n");
    Quitt* w = start();
    control<QLineEdit>(*w, "Text6")->setText("116");
    w->computeAmounts();
    const QString pdf = path("beleg"); // the extension is added
    fake_->prompter.expectMessage("Drucker bereit?");
    fake_->prompter.expectSaveFile(pdf);
    control<QPushButton>(*w, "Command7")->click();
    // The save dialog suggests Quittung-1.pdf in the folder. The chosen path has no extension, so
    // the printer gets beleg.pdf.
    QVERIFY(fake_->prompter.log.last().endsWith(
        " | " + QDir(tmp_->path()).absoluteFilePath("Quittung-1.pdf")));
    QCOMPARE(fake_->printer.files, QStringList{pdf + ".pdf"});
    QVERIFY(QFile::exists(pdf + ".pdf"));
    QVERIFY(control<QLineEdit>(*w, "text1")->text().contains("PDF"));
    // The font read from schrift.dat is shown in Label14 and used by every text operation.
    QCOMPARE(control<QLabel>(*w, "Label14")->text(), "Arial");
    const QList<DrawOp>& page = fake_->printer.pages.first();
    int hints = 0, vatRows = 0;
    for (const DrawOp& op : page) {
        hints += op.text == "Bitte tragen Sie im Menü Ihre Daten ein!";
        vatRows += op.text == "+16% MWSt";
        if (op.kind == DrawOp::Kind::Text)
            QCOMPARE(op.font, "Arial");
    }
    // Each of these texts appears twice on the page.
    QCOMPARE(hints, 2);
    QCOMPARE(vatRows, 2);

    // Choosing no file prints nothing.
    fake_->prompter.expectMessage("Drucker bereit?");
    // An empty path from the save dialog prints nothing, so only the first page was printed.
    fake_->prompter.expectSaveFile(QString());
    control<QPushButton>(*w, "Command5")->click();
    QCOMPARE(fake_->printer.pages.size(), 1);
}

// Clicking Image2 opens the about box Form3. Command6 ends the program, which closes the about box
// first; the QPointer turns null once the box is deleted. The menu action proggiganzend ends the
// program as well, so programEnded is emitted twice.
void TestQuitt::endsProgram() {
    Quitt* w = startShown();
    QSignalSpy ended(w, &Quitt::programEnded);
    QTest::mouseClick(control<QLabel>(*w, "Image2"), Qt::LeftButton);
    QPointer<QWidget> about = w->findChild<QWidget*>("Form3");
    QVERIFY(about && about->isVisible());
    QCOMPARE(about->windowTitle(), "Der Autor");
    // Ending closes the about box first.
    control<QPushButton>(*w, "Command6")->click();
    QTRY_VERIFY(!about);
    w->findChild<QAction*>("proggiganzend")->trigger();
    QCOMPARE(ended.size(), 2);
}

QTEST_MAIN(TestQuitt)
#include "tst_quitt.moc"
