#include "FakeServices.h"
#include "FolderFiles.h"
#include "Quitt.h"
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
    void newReceiptRefillsLists();
    void saveAndItsRefusals();
    void printCancelledPrintsNothing();
    void printWithoutPrinterOffersPdf();
    void endsProgram();

private:
    QString path(const QString& name) const { return QDir(m_tmp->path()).filePath(name); }
    void put(const QString& name, const QByteArray& bytes) { QVERIFY(PutFile(path(name), bytes)); }
    QByteArray bytesOf(const QString& name) const { return FileBytes(path(name)); }
    // A started form; the first-start hint is already behind it unless asked for.
    Quitt* start(bool firstStart = false) {
        if (!firstStart)
            put("erst.dat", "");
        m_window = new Quitt(m_fake->services(), SettingsDir(m_tmp->path()));
        m_window->startUp();
        return m_window;
    }
    Quitt* startShown() {
        Quitt* w = start();
        w->show();
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        return w;
    }

    std::optional<QTemporaryDir> m_tmp;
    std::optional<FakeServices> m_fake;
    QPointer<Quitt> m_window;
};

void TestQuitt::init() {
    m_tmp.emplace();
    m_fake.emplace();
}

void TestQuitt::cleanup() {
    if (m_window) {
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        delete m_window;
    }
    QVERIFY2(m_fake->prompter.done(),
             qPrintable("expected prompt not shown: " + m_fake->prompter.pending()));
}

void TestQuitt::firstStartInEmptyFolder() {
    m_fake->prompter.expectMessage(
        "Bitte geben Sie oben im Menü erst Ihre eigenen Daten (Name, Anschrift etc.) ein!");
    Quitt* w = start(true);
    QCOMPARE(w->windowTitle().left(12), "Belegmax 4.1");
    QCOMPARE(w->Text8->text(), "1");
    QCOMPARE(w->Combo2->currentText(), "16");
    QCOMPARE(w->Combo2->count(), 27);
    QCOMPARE(w->Text11->text(), "01.02.2003");
    QCOMPARE(w->Text10->text(), "");
    QCOMPARE(w->Combo1->currentText(), "Quittung");
    QCOMPARE(w->Label1->text(), "Quittung Nr.: ");
    QCOMPARE(w->Label2->text(), "netto");
    QCOMPARE(w->Label5->text(), "% MWSt");
    QCOMPARE(w->Frame7->title(), "Betrag erhalten von:");
    QCOMPARE(w->text1->text(), " Belegmax - Direkthilfe");
    QCOMPARE(bytesOf("erst.dat"), QByteArray());
    QVERIFY(!QFile::exists(path("quitname.dat")));
    delete w;
    // The hint comes once only.
    start(true);
    QCOMPARE(m_fake->prompter.log.size(), 1);
}

void TestQuitt::startUpReadsFiles() {
    put("DM.dat", "EUR\r\n");
    put("PF.DAT", "Cent\r\n");
    put("netto.dat", "Netto\r\n");
    put("betragv.DAT", "Von:\r\n");
    put("ort.dat", "12345 Musterstadt\r\n");
    put("mwst.dat", "7\r\n");
    put("Quitname.dat", "Rechnung\r\n");
    put("worten.dat", "In Worten:\r\n");
    Quitt* w = start();
    for (QLabel* l : {w->Label6, w->Label7, w->Label8})
        QCOMPARE(l->text(), "EUR");
    for (QLabel* l : {w->Label9, w->Label10, w->Label11})
        QCOMPARE(l->text(), "Cent");
    QCOMPARE(w->Label2->text(), "Netto");
    QCOMPARE(w->Frame7->title(), "Von:");
    QCOMPARE(w->Frame6->title(), "In Worten:");
    QCOMPARE(w->Text10->text(), "12345 Musterstadt");
    QCOMPARE(w->Combo2->currentText(), "7");
    QCOMPARE(w->Combo1->currentText(), "Rechnung");
    QCOMPARE(w->Label1->text(), "Rechnung Nr.: ");
    QStringList titles;
    for (int i = 0; i < w->Combo1->count(); ++i)
        titles << w->Combo1->itemText(i);
    QCOMPARE(titles, (QStringList{"Rechnung", "Quittung", "Rechnung"}));
    // Lists are filled by "Neue Quittung", not at start.
    QCOMPARE(w->Combo3->count(), 0);
}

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
    QCOMPARE(w->Text8->text(), expected);
    w->Text8->setText("99");
    w->newReceipt();
    QCOMPARE(w->Text8->text(), expected);
}

void TestQuitt::titleWordIsRemembered() {
    Quitt* w = start();
    w->Combo1->setCurrentIndex(w->Combo1->findText("Rechnung"));
    QCOMPARE(w->Label1->text(), "Rechnung Nr.: ");
    QCOMPARE(bytesOf("quitname.dat"), QByteArray("Rechnung\r\n"));
    delete w;
    QCOMPARE(start()->Combo1->currentText(), "Rechnung");
}

void TestQuitt::renameCommands_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("shownAnswer");
    QTest::addColumn<QString>("reply"); // "<cancel>" cancels
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("cancelMessage");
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
    const RenameCommand* command = RenameCommand::find(menu);
    QVERIFY(command);
    if (!before.isEmpty())
        put(file, before);
    Quitt* w = start();
    m_fake->prompter.expectInput(command->prompt,
                                 reply == "<cancel>" ? std::nullopt : std::optional(reply));
    if (!cancelMessage.isEmpty())
        m_fake->prompter.expectMessage(cancelMessage);
    w->findChild<QAction*>(menu)->trigger();
    QVERIFY(m_fake->prompter.log.first().endsWith("| " + shownAnswer));
    QVERIFY(m_fake->prompter.log.first().startsWith("input: " + command->title + " |"));
    if (!cancelMessage.isEmpty())
        QCOMPARE(m_fake->prompter.icons.last(), Prompter::Icon::Stop);
    QCOMPARE(bytesOf(file), stored.toLatin1() + "\r\n");
    const QHash<QString, QString> shown = {{"nettoändern", w->Label2->text()},
                                           {"mwständern", w->Combo2->currentText()},
                                           {"wahrung", w->Label8->text()},
                                           {"betragvon", w->Frame7->title()},
                                           {"stattquitt", w->Label1->text().chopped(6)}};
    QCOMPARE(shown.value(menu), stored);
}

void TestQuitt::wholeMarksOnly() {
    Quitt* w = startShown();
    m_fake->prompter.expectMessage("Volle Summe, keine Nachkomma-Stellen");
    QTest::keyClicks(w->Text6, "12,");
    QCOMPARE(m_fake->beeper.beeps, 1);
    QCOMPARE(w->Text6->selectedText(), "12,");
    QCOMPARE(QApplication::focusWidget(), w->Text6);
    // Both marks at once: two messages.
    m_fake->prompter.expectMessage("Volle Summe, keine Nachkomma-Stellen");
    m_fake->prompter.expectMessage("Volle Summe, keine Nachkomma-Stellen");
    w->Text6->setText("1.5,0");
    QCOMPARE(m_fake->beeper.beeps, 3);
}

void TestQuitt::enterMovesOnAndWordsAreComputed() {
    Quitt* w = startShown();
    w->Text8->setFocus();
    QCOMPARE(w->Text8->palette().color(QPalette::Base), QColor(255, 255, 0));
    QTest::keyClick(w->Text8, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->Text6);
    QCOMPARE(w->Text8->palette().color(QPalette::Base), QColor(255, 255, 255));
    QTest::keyClicks(w->Text6, "116");
    QTest::keyClick(w->Text6, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), w->Text7);
    QTest::keyClick(w->Text7, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->Text9);
    QCOMPARE(w->Text7->text(), "00");
    QCOMPARE(w->Text2->text(), "100");
    QCOMPARE(w->Text3->text(), "00");
    QCOMPARE(w->Text4->text(), "16");
    QCOMPARE(w->Text5->text(), "00");
    QCOMPARE(w->Text9->text(), "Einhundertsechzehn -----");
    QTest::keyClick(w->Text9, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->Combo3);
    QCOMPARE(w->Combo3->palette().color(QPalette::Base), QColor(255, 255, 0));
    QTest::keyClicks(w->Combo3, "Schulz");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->Combo4);
    QCOMPARE(w->Combo3->count(), 0); // Enter moves on, it adds nothing to the list
    QCOMPARE(w->Combo3->currentText(), "Schulz");
}

void TestQuitt::directHelp() {
    Quitt* w = startShown();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w->Text9, &enter);
    QCOMPARE(w->text1->text(), " Wenn diese Zeile den Cursor bekommt, so wandelt sie den "
                               "Gesamtbetrag in Worte um. (Max. 99 999)");
    QApplication::sendEvent(w->Combo2, &enter); // not listed: the line stays
    QVERIFY(w->text1->text().startsWith(" Wenn"));
    QApplication::sendEvent(w->Frame8, &enter);
    QCOMPARE(w->text1->text(), " Die aufklappbare Liste wird automatisch sortiert.");
    QApplication::sendEvent(w->centralWidget(), &enter);
    QCOMPARE(w->text1->text(), "");
}

void TestQuitt::newReceiptRefillsLists() {
    put("von.dat", "Schulz\r\n\r\nm\xFCller\r\n  \r\nAbel\r\n");
    put("nummer.dat", "7\r\n");
    Quitt* w = start();
    w->Combo4->addItem("bleibt");
    w->Combo3->setEditText("alt");
    w->Text6->setText("5");
    w->Text9->setText("Fünf -----");
    w->Command1->setEnabled(false);
    w->Command2->click();
    QStringList payers;
    for (int i = 0; i < w->Combo3->count(); ++i)
        payers << w->Combo3->itemText(i);
    QCOMPARE(payers, (QStringList{"Abel", "müller", "Schulz"}));
    QCOMPARE(w->Combo3->currentText(), "");
    QCOMPARE(w->Combo4->count(), 1); // no fuer.dat: list left alone
    QCOMPARE(w->Text8->text(), "8");
    QCOMPARE(w->Text6->text(), "");
    QCOMPARE(w->Text9->text(), "");
    QVERIFY(w->Command1->isEnabled());
}

void TestQuitt::saveAndItsRefusals() {
    Quitt* w = start();
    w->Text8->setText(" 7 ");
    w->Text6->setText("116");
    w->Combo3->setEditText("Müller, Hans");
    w->Combo4->setEditText("Miete");
    w->computeAmounts();
    m_fake->prompter.expectMessage("Quittung wurde gespeichert!");
    w->Command1->click();
    QCOMPARE(bytesOf("7.num"),
             QByteArray(" 7 \r\n100\r\n00\r\n16\r\n00\r\n116\r\n00\r\n"
                        "Einhundertsechzehn -----\r\nM\xFCller, Hans\r\nMiete\r\n"));
    QCOMPARE(bytesOf("nummer.dat"), QByteArray("7\r\n"));
    QVERIFY(!w->Command1->isEnabled());
    w->Command2->click();
    QCOMPARE(w->Text8->text(), "8");
    QCOMPARE(w->Combo3->itemText(0), "Müller, Hans");

    w->Text8->setText("7");
    m_fake->prompter.expectMessage("Eine Datei mit der Quittungs-Nr. 7existiert bereits!");
    w->Command1->click();
    w->Text8->setText("../7");
    m_fake->prompter.expectMessage("Die Quittungs-Nummer \"../7\" kann nicht als Dateiname dienen: "
                                   "bitte keine Schrägstriche (/ oder \\), kein "
                                   "\"..\", keinen Punkt am Anfang und keine Steuerzeichen "
                                   "verwenden. Die Quittung wurde nicht gespeichert.");
    w->Command1->click();
    w->Text8->setText("  ");
    m_fake->prompter.expectMessage(
        "Bitte vergeben Sie zum Speichern eine Quittungs-Nummer. Sie wird automatisch bei "
        "einer neuen Quittung erhöht!\r\nBitte nur ganze Zahlen, keine Sonderzeichen etc.");
    w->Command1->click();
    QVERIFY(w->Command1->isEnabled());
    QCOMPARE(bytesOf("nummer.dat"), QByteArray("7\r\n"));
    QVERIFY(!QFile::exists(QDir(m_tmp->path()).absoluteFilePath("../7.num")));
}

void TestQuitt::printCancelledPrintsNothing() {
    Quitt* w = start();
    m_fake->prompter.expectMessage("Drucker bereit?", Prompter::Answer::Cancel);
    w->Command5->click();
    QCOMPARE(m_fake->prompter.log.first(), "message: Quittungsdruck | Drucker bereit?");
    QCOMPARE(m_fake->prompter.icons.first(), Prompter::Icon::Question);
    QCOMPARE(m_fake->beeper.beeps, 1);
    QVERIFY(m_fake->printer.pages.isEmpty());
}

void TestQuitt::printWithoutPrinterOffersPdf() {
    put("schrift.dat", "Arial\r\n");
    Quitt* w = start();
    w->Text6->setText("116");
    w->computeAmounts();
    const QString pdf = path("beleg"); // the extension is added
    m_fake->prompter.expectMessage("Drucker bereit?");
    m_fake->prompter.expectSaveFile(pdf);
    w->Command7->click();
    QCOMPARE(m_fake->printer.files, QStringList{pdf + ".pdf"});
    QVERIFY(QFile::exists(pdf + ".pdf"));
    QVERIFY(w->text1->text().contains("PDF"));
    QCOMPARE(w->Label14->text(), "Arial");
    const QList<DrawOp>& page = m_fake->printer.pages.first();
    int hints = 0, vatRows = 0;
    for (const DrawOp& op : page) {
        hints += op.text == "Bitte tragen Sie im Menü Ihre Daten ein!";
        vatRows += op.text == "+16% MWSt";
        if (op.kind == DrawOp::Kind::Text)
            QCOMPARE(op.font, "Arial");
    }
    QCOMPARE(hints, 2);
    QCOMPARE(vatRows, 2);

    // Choosing no file prints nothing.
    m_fake->prompter.expectMessage("Drucker bereit?");
    m_fake->prompter.expectSaveFile(QString());
    w->Command5->click();
    QCOMPARE(m_fake->printer.pages.size(), 1);
}

void TestQuitt::endsProgram() {
    Quitt* w = startShown();
    QSignalSpy ended(w, &Quitt::programEnded);
    QTest::mouseClick(w->Image2, Qt::LeftButton);
    QPointer<QWidget> about = w->findChild<QWidget*>("Form3");
    QVERIFY(about && about->isVisible());
    QCOMPARE(about->windowTitle(), "Der Autor");
    // Ending closes the about box first.
    w->Command6->click();
    QTRY_VERIFY(!about);
    w->findChild<QAction*>("proggiganzend")->trigger();
    QCOMPARE(ended.size(), 2);
}

QTEST_MAIN(TestQuitt)
#include "tst_quitt.moc"
