/*
 * Qt Test suite that drives the four entry dialogs (site, contact, site folder, e-mail folder)
 * with simulated keys, clicks and clipboard pastes, then checks their widgets and the rows left in
 * the fixture's database. Each test builds its own DialogFixture, opens a dialog in add or change
 * mode with a selection of row indexes, acts on it, and reads results back through f.value SQL
 * queries. Prompts are answered by queuing answers on f.prompter before the action that raises
 * them. One test swaps in real Qt prompts instead and answers them with a ModalScript while the
 * dialog runs modally. The helpers in the anonymous namespace map a kind number to its dialog
 * class and gather tab and combo texts so whole lists can be compared at once.
 */
#include "DialogFixture.h"
#include "ModalScript.h"
#include "database/EntryQueries.h"
#include "dialogs/MultiLineEdit.h"
#include "dialogs/frmEDIT_Groups.h"
#include "dialogs/frmEDIT_Mails.h"
#include "dialogs/frmEDIT_Sites.h"
#include "dialogs/frmEDIT_Topics.h"
#include "platform/QtPrompter.h"
#include "shell/window/LineLimit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>

using namespace mw;
using namespace mw::test;

namespace {

// The _data functions store these values as int columns, and openKind maps them back to a dialog
// class.
enum Kind { Sites, Mails, Topics, Groups };

// Sites, Mails and Topics each get their own class; any other value, Groups included, opens
// frmEDIT_Groups. The default empty selection is what every add-mode call here passes.
std::unique_ptr<EntryDialog> openKind(DialogFixture& f, int kind, bool addMode,
                                      QList<qint64> selection = {}) {
    switch (kind) {
    case Sites:
        return f.open<frmEDIT_Sites>(addMode, selection);
    case Mails:
        return f.open<frmEDIT_Mails>(addMode, selection);
    case Topics:
        return f.open<frmEDIT_Topics>(addMode, selection);
    default:
        return f.open<frmEDIT_Groups>(addMode, selection);
    }
}

// Collects the tab captions in tab order, so a whole tab bar can be checked with one QCOMPARE.
QStringList tabTexts(QWidget* dialog) {
    QStringList texts;
    for (int i = 0; i < tabs(dialog)->count(); ++i)
        texts << tabs(dialog)->tabText(i);
    return texts;
}

// Collects the item texts in list order; programStoredByItsNumber uses it to check both the length
// and the order of the program list.
QStringList items(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// Each private slot is one test. A slot with a _data twin runs once per row that twin adds with
// QTest::newRow, and reads that row's columns through QFETCH.
class tst_EntryDialogs : public QObject {
    Q_OBJECT

private slots:
    void protectedTabAsksOnEverySwitch_data();
    void protectedTabAsksOnEverySwitch();
    void okAndNextNeedANonBlankName_data();
    void okAndNextNeedANonBlankName();
    void urlPrefixKeys_data();
    void urlPrefixKeys();
    void urlFocusPlacesTheCaret();
    void storesTrimmedAndNullForEmptied();
    void programStoredByItsNumber_data();
    void programStoredByItsNumber();
    void enterUpDownAndCtrlN();
    void escapeClosesWithoutStoring();
    void nextInTheContactDialogKeepsTheHomepageList();
    void blankNameCannotBeLeft();
    void failedStoreKeepsTheDialogOpen();
    void wrongPasswordMessageKeepsTheDialogOnTop();
    void selectionOfThousandsOfRows();
    void multiLineLimit();
    void fieldLimitsAreTheDatabases_data();
    void fieldLimitsAreTheDatabases();
    void pastedTextIsCleanAndWhole_data();
    void pastedTextIsCleanAndWhole();
    void emojiAtTheLimitIsStoredWhole();
    void longHomepageKeepsTheDialogOnTheScreen();
};

// Alpha, Bravo (protected) and Charlie: the dialog opens on Alpha without a question,
// and every move to Bravo's tab asks.
void tst_EntryDialogs::protectedTabAsksOnEverySwitch_data() {
    // The rows cover the four outcomes of the password question: cancelled (no value at all), an
    // empty answer, a wrong answer and the right one. Only the wrong non-empty answer leads to a
    // second, informing message. "PW2" against "pw2" shows that the comparison is case-sensitive.
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("granted");
    QTest::newRow("cancelled: silently refused") << true << QString() << false;
    QTest::newRow("empty answer: silently refused") << false << QString() << false;
    QTest::newRow("wrong answer: told and refused") << false << QStringLiteral("PW2") << false;
    QTest::newRow("right answer: loaded") << false << QStringLiteral("pw2") << true;
}

void tst_EntryDialogs::protectedTabAsksOnEverySwitch() {
    QFETCH(bool, cancelled);
    QFETCH(QString, answer);
    QFETCH(bool, granted);
    DialogFixture f;
    // The selection is passed as {3, 2, 1}, yet the tabs come out as Alpha, Bravo, Charlie, so the
    // tab order does not follow the order of the selection.
    auto d = f.open<frmEDIT_Sites>(false, {3, 2, 1});
    QCOMPARE(tabTexts(d.get()), (QStringList{"Alpha", "Bravo", "Charlie"}));
    QCOMPARE(d->windowTitle(), f.texts.ResString(1025));
    // In change mode cmAddNext is hidden. The first tab is not protected, so opening the dialog
    // asks nothing.
    QVERIFY(button(d.get(), "cmAddNext")->isHidden());
    QCOMPARE(edit(d.get(), "tbName")->text(), QStringLiteral("Alpha"));
    QVERIFY(f.prompter.prompts().isEmpty());

    // Answers must be queued before clickTab, because the question is raised during the tab
    // switch. std::nullopt stands for a cancelled input.
    f.prompter.answerInput(cancelled ? std::nullopt : std::optional<QString>(answer));
    // Worked case: cancelled=false with answer "PW2" and granted=false gives wrong=true. An OK is
    // then queued for the message, and two prompts are expected below. Cancelled or empty answers
    // give wrong=false and a single prompt.
    const bool wrong = !cancelled && !answer.isEmpty() && !granted;
    if (wrong)
        f.prompter.answerMessage(MsgAnswer::OK);
    clickTab(d.get(), 1);
    // The first prompt is always the masked password question, and its text carries the protected
    // tab's name.
    const auto& asked = f.prompter.prompts().first();
    QCOMPARE(asked.text, f.texts.ResString(53, QStringLiteral("Bravo")));
    QCOMPARE(asked.title, f.texts.ResString(1103));
    QVERIFY(asked.masked);
    QCOMPARE(f.prompter.prompts().size(), wrong ? 2 : 1);
    if (wrong) {
        QCOMPARE(f.prompter.last().text, f.texts.ResString(46));
        QCOMPARE(f.prompter.last().title, f.texts.ResString(51));
    }
    // A refused switch leaves tab 0 current and keeps Alpha's data loaded. The number in lblName
    // follows whichever entry is loaded.
    QCOMPARE(tabs(d.get())->currentIndex(), granted ? 1 : 0);
    QCOMPARE(edit(d.get(), "tbName")->text(),
             granted ? QStringLiteral("Bravo") : QStringLiteral("Alpha"));
    QCOMPARE(d->findChild<QLabel*>("lblName")->text(),
             granted ? QStringLiteral("Name (2):") : QStringLiteral("Name (1):"));

    // To Charlie without a question, and back to Bravo: asked again.
    f.prompter.clear();
    clickTab(d.get(), 2);
    QVERIFY(f.prompter.prompts().isEmpty());
    f.prompter.answerInput(QStringLiteral("pw2"));
    clickTab(d.get(), 1);
    QCOMPARE(f.prompter.prompts().size(), 1);
    QCOMPARE(edit(d.get(), "tbName")->text(), QStringLiteral("Bravo"));
    // Confirms that no queued answer was left unconsumed.
    QVERIFY(f.prompter.allAnswersUsed());
}

void tst_EntryDialogs::okAndNextNeedANonBlankName_data() {
    // titleId and addTabId are resource ids resolved through f.texts.ResString. In add mode the
    // dialog has exactly one tab, captioned with addTabId.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("titleId");
    QTest::addColumn<int>("addTabId");
    QTest::newRow("site") << int(Sites) << 1025 << 1026;
    QTest::newRow("contact") << int(Mails) << 1012 << 1102;
    QTest::newRow("site folder") << int(Topics) << 1028 << 1027;
    QTest::newRow("e-mail folder") << int(Groups) << 1005 << 1006;
}

void tst_EntryDialogs::okAndNextNeedANonBlankName() {
    QFETCH(int, kind);
    QFETCH(int, titleId);
    QFETCH(int, addTabId);
    DialogFixture f;
    auto d = openKind(f, kind, true);
    QCOMPARE(d->windowTitle(), f.texts.ResString(titleId));
    QCOMPARE(tabTexts(d.get()), QStringList{f.texts.ResString(addTabId)});
    QPushButton* ok = button(d.get(), "cmOK");
    QPushButton* next = button(d.get(), "cmAddNext");
    QVERIFY(!next->isHidden());
    QCOMPARE(QApplication::focusWidget(), edit(d.get(), "tbName"));
    // With an empty name both buttons start disabled, and focus starts in the name box.
    QVERIFY(!ok->isEnabled() && !next->isEnabled());

    QLineEdit* name = edit(d.get(), "tbName");
    // A name of spaces alone counts as blank. Pressing Return while OK is disabled must leave the
    // dialog open.
    typeInto(name, QStringLiteral("   "));
    QVERIFY(!ok->isEnabled() && !next->isEnabled());
    QTest::keyClick(name, Qt::Key_Return); // OK while disabled: nothing
    QVERIFY(d->isVisible());

    QTest::keyClick(name, Qt::Key_X);
    // One real character enables both buttons, and deleting it disables them again, so the state
    // follows every edit.
    QVERIFY(ok->isEnabled() && next->isEnabled());
    QTest::keyClick(name, Qt::Key_Backspace);
    QVERIFY(!ok->isEnabled() && !next->isEnabled());
    QTest::keyClick(name, Qt::Key_Y);
    QVERIFY(ok->isEnabled()); // the e-mail address may stay empty
    // Picks the schema entry for the dialog's table, so one count query works for all four kinds.
    // Key_Y without a modifier types a lowercase 'y', which is the name counted.
    const int table = kind == Sites    ? tblSites
                      : kind == Mails  ? tblEmails
                      : kind == Topics ? tblSiteFolders
                                       : tblEmailFolders;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") +
                        f.db.schema().at(size_t(table)).Name + QStringLiteral(" WHERE Name='y'");
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(f.value(sql).toInt(), 1);
}

void tst_EntryDialogs::urlPrefixKeys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");
    QTest::newRow("F2 on the ftp prefix in capitals")
        << "FTP://FTP.example.com/a" << int(Qt::Key_F2) << false << "http://www.example.com/a"
        << 11;
    QTest::newRow("F3 on the http prefix")
        << "http://www.example.com" << int(Qt::Key_F3) << false << "ftp://ftp.example.com" << 10;
    QTest::newRow("F2 keeps the http prefix in capitals")
        << "HTTP://WWW.Example.com" << int(Qt::Key_F2) << false << "HTTP://WWW.Example.com" << 11;
    QTest::newRow("F3 keeps the ftp prefix")
        << "ftp://ftp.x.de" << int(Qt::Key_F3) << false << "ftp://ftp.x.de" << 10;
    QTest::newRow("F2 before a bare host")
        << "example.com" << int(Qt::Key_F2) << false << "http://www.example.com" << 11;
    QTest::newRow("F3 before a bare host")
        << "example.com" << int(Qt::Key_F3) << false << "ftp://ftp.example.com" << 10;
    QTest::newRow("F2 then F3 gives the ftp prefix back")
        << "ftp://ftp.a.b" << int(Qt::Key_F2) << false << "http://www.a.b" << 11;
    QTest::newRow("Ctrl+F2: the bare http prefix")
        << "ftp://ftp.x" << int(Qt::Key_F2) << true << "http://www." << 11;
    QTest::newRow("Ctrl+F3: the bare ftp prefix")
        << "anything" << int(Qt::Key_F3) << true << "ftp://ftp." << 10;
    QTest::newRow("too long for the field: left whole")
        << QString(250, QLatin1Char('a')) << int(Qt::Key_F2) << false
        << QString(250, QLatin1Char('a')) << 250;
}

void tst_EntryDialogs::urlPrefixKeys() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(bool, ctrl);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    DialogFixture f;
    auto d = f.open<frmEDIT_Sites>(true);
    QLineEdit* url = edit(d.get(), "tbURL");
    url->setFocus();
    url->setText(text);
    QTest::keyClick(url, Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(url->text(), expected);
    QCOMPARE(url->cursorPosition(), caret);
    QVERIFY(!url->hasSelectedText());
    // Only the "F2 then F3" row goes on to press F3, checking that the ftp prefix comes back.
    if (QByteArray(QTest::currentDataTag()).startsWith("F2 then F3")) {
        QTest::keyClick(url, Qt::Key_F3);
        QCOMPARE(url->text(), QStringLiteral("ftp://ftp.a.b"));
    }
}

void tst_EntryDialogs::urlFocusPlacesTheCaret() {
    DialogFixture f;
    auto d = f.open<frmEDIT_Sites>(true);
    QLineEdit* url = edit(d.get(), "tbURL");
    QLineEdit* name = edit(d.get(), "tbName");
    QCOMPARE(url->text(), QStringLiteral("http://www."));
    QTest::keyClick(name, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), url);
    QVERIFY(!url->hasSelectedText());
    QCOMPARE(url->cursorPosition(), 11);

    QTest::keyClicks(url, QStringLiteral("host.de"));
    // Once the URL holds more than the prefix, tabbing back into it selects the whole text
    // instead.
    QTest::keyClick(url, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(name, Qt::Key_Tab);
    QCOMPARE(url->selectedText(), QStringLiteral("http://www.host.de"));
}

void tst_EntryDialogs::storesTrimmedAndNullForEmptied() {
    DialogFixture f;
    // Change mode on row 1 (Alpha). Select-all followed by typing replaces the name. The
    // surrounding spaces are trimmed when stored, and the cleared owner is stored as NULL.
    auto d = f.open<frmEDIT_Sites>(false, {1});
    QSignalSpy changed(d.get(), &EntryDialog::entryChanged);
    QLineEdit* name = edit(d.get(), "tbName");
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("  Alpha neu  "));
    edit(d.get(), "tbOwner")->clear();
    auto* comment = control<MultiLineEdit>(d.get(), "tbComment");
    typeInto(comment, QStringLiteral("  eine Notiz "));
    QTest::mouseClick(button(d.get(), "cmOK"), Qt::LeftButton);
    QVERIFY(!d->isVisible());

    QCOMPARE(f.value("SELECT Name FROM Sites WHERE \"Index\"=1").toString(), "Alpha neu");
    QCOMPARE(f.value("SELECT Comment FROM Sites WHERE \"Index\"=1").toString(), "eine Notiz");
    QVERIFY(f.value("SELECT Owner FROM Sites WHERE \"Index\"=1").isNull());
    QCOMPARE(changed.count(), 1);
    // entryChanged carries a StoredEntry whose texts hold the trimmed name, the URL and an empty
    // third string, not a null one.
    const auto entry = changed.first().first().value<StoredEntry>();
    QCOMPARE(entry.texts, (QStringList{"Alpha neu", "http://www.alpha.de", ""}));
    QVERIFY(!entry.isProtected);

    // Reopening shows the NULL owner as an empty box and the trimmed name.
    auto again = f.open<frmEDIT_Sites>(false, {1});
    QCOMPARE(edit(again.get(), "tbOwner")->text(), QString());
    QCOMPARE(edit(again.get(), "tbName")->text(), QStringLiteral("Alpha neu"));
}

// The list holds "<Standard>" and the named programs in name order, each with its own
// number; the choice is stored as that number.
void tst_EntryDialogs::programStoredByItsNumber_data() {
    // Each row sets the stored Browser number before opening, optionally changes the choice,
    // checks the text shown, and reads back the number stored on OK. Row "a deleted program" gives
    // 77, which has no program, so <Standard> is shown and 0 is written even though the choice is
    // never touched. In row "the number, not the place", firefox sits at list place 1 but stores
    // 9.
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QString>("choice"); // empty: as loaded; "-": nothing selected
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("a named browser loads by its number") << 5 << ""
                                                         << "Opera" << 5;
    QTest::newRow("the same name in capitals stays apart") << 14 << ""
                                                           << "OPERA" << 14;
    QTest::newRow("a deleted program counts as standard") << 77 << ""
                                                          << "<Standard>" << 0;
    QTest::newRow("standard stores 0") << 5 << "<Standard>"
                                       << "Opera" << 0;
    QTest::newRow("the number, not the place in the list") << 0 << "firefox"
                                                           << "<Standard>" << 9;
    QTest::newRow("a name with a quote") << 0 << "O'Brien"
                                         << "<Standard>" << 12;
    QTest::newRow("nothing selected stores 0") << 5 << "-"
                                               << "Opera" << 0;
}

void tst_EntryDialogs::programStoredByItsNumber() {
    QFETCH(int, loaded);
    QFETCH(QString, choice);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    DialogFixture f;
    // The update runs before open, so the dialog loads the chosen number.
    f.db.connection().execute("UPDATE Sites SET Browser=? WHERE \"Index\"=1", {loaded});
    auto d = f.open<frmEDIT_Sites>(false, {1});
    auto* browser = control<QComboBox>(d.get(), "cbBrowser");
    const QStringList listed = items(browser);
    QCOMPARE(listed.size(), 5); // the nameless program is left out
    QCOMPARE(listed.mid(0, 2), (QStringList{"<Standard>", "firefox"}));
    QCOMPARE(browser->currentText(), shown);
    // "-" leaves the combo with no selection (index -1), which stores 0. findText with
    // MatchExactly is case-sensitive, so "Opera" and "OPERA" are told apart.
    if (choice == QLatin1String("-"))
        browser->setCurrentIndex(-1);
    else if (!choice.isEmpty())
        browser->setCurrentIndex(browser->findText(choice, Qt::MatchExactly));
    QTest::mouseClick(button(d.get(), "cmOK"), Qt::LeftButton);
    QCOMPARE(f.value("SELECT Browser FROM Sites WHERE \"Index\"=1").toInt(), stored);
}

void tst_EntryDialogs::enterUpDownAndCtrlN() {
    DialogFixture f;
    // The trailing 3 given to open shows up below as the Folder of every row stored from this
    // dialog.
    auto d = f.open<frmEDIT_Sites>(true, {}, 1, 3);
    QLineEdit* name = edit(d.get(), "tbName");
    QTest::keyClicks(name, QStringLiteral("Echo"));
    // In single-line boxes, Down and Up move the focus between fields.
    QTest::keyClick(name, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), edit(d.get(), "tbURL"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), name);

    auto* comment = control<MultiLineEdit>(d.get(), "tbComment");
    typeInto(comment, QStringLiteral("eins"));
    // In the multi-line comment, Return inserts a line break instead of pressing OK, and Down
    // stays inside the text.
    QTest::keyClick(comment, Qt::Key_Return);
    QTest::keyClick(comment, Qt::Key_Down); // moves within the text, not to the next field
    QTest::keyClicks(comment, QStringLiteral("zwei"));
    QVERIFY(d->isVisible());
    QCOMPARE(comment->text(), QStringLiteral("eins\nzwei"));
    QCOMPARE(QApplication::focusWidget(), comment);

    QSignalSpy added(d.get(), &EntryDialog::entryAdded);
    // Ctrl+N works from the comment box. It stores Echo with folder 3 and the two-line comment,
    // then empties the name and puts focus back in it for the next entry.
    QTest::keyClick(comment, Qt::Key_N, Qt::ControlModifier); // Next
    QCOMPARE(added.count(), 1);
    QCOMPARE(f.value("SELECT Folder FROM Sites WHERE Name='Echo'").toInt(), 3);
    QCOMPARE(f.value("SELECT Comment FROM Sites WHERE Name='Echo'").toString(), "eins\nzwei");
    QCOMPARE(QApplication::focusWidget(), name);
    QVERIFY(name->text().isEmpty());

    QTest::keyClicks(name, QStringLiteral("Foxtrot"));
    // Enter in the name box acts as OK, so the dialog is accepted and entryAdded fires a second
    // time.
    QTest::keyClick(name, Qt::Key_Enter); // OK
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(added.count(), 2);
    QCOMPARE(f.value("SELECT COUNT(*) FROM Sites WHERE Name='Foxtrot'").toInt(), 1);

    // In the contact dialog the postal address breaks lines too.
    auto mails = f.open<frmEDIT_Mails>(true);
    auto* address = control<MultiLineEdit>(mails.get(), "tbAddress");
    typeInto(address, QStringLiteral("Weg 1"));
    QTest::keyClick(address, Qt::Key_Return);
    QVERIFY(mails->isVisible());
    QCOMPARE(address->text(), QStringLiteral("Weg 1\n"));
}

void tst_EntryDialogs::escapeClosesWithoutStoring() {
    DialogFixture f;
    // Escape in add mode stores nothing, and the table keeps the fixture's two rows.
    auto add = f.open<frmEDIT_Groups>(true);
    typeInto(edit(add.get(), "tbName"), QStringLiteral("Verein"));
    QTest::keyClick(edit(add.get(), "tbName"), Qt::Key_Escape);
    QVERIFY(!add->isVisible());
    QCOMPARE(f.value("SELECT COUNT(*) FROM Email_Folders").toInt(), 2);

    // In change mode an edited name is not stored on Escape either, so Index 1 keeps "Freunde".
    auto change = f.open<frmEDIT_Groups>(false, {1});
    edit(change.get(), "tbName")->setText(QStringLiteral("Feinde"));
    QTest::keyClick(edit(change.get(), "tbName"), Qt::Key_Escape);
    QCOMPARE(f.value("SELECT Name FROM Email_Folders WHERE \"Index\"=1").toString(), "Freunde");
}

void tst_EntryDialogs::nextInTheContactDialogKeepsTheHomepageList() {
    DialogFixture f;
    // The trailing 2 becomes the Folder of the contact stored below.
    auto d = f.open<frmEDIT_Mails>(true, {}, 1, 2);
    auto* homepage = control<QComboBox>(d.get(), "cbHomepage");
    auto* programs = control<QComboBox>(d.get(), "cbEmailPrograms");
    // The homepage list holds one entry per site address in the fixture, four in all, and its edit
    // takes up to 255 characters.
    QCOMPARE(homepage->count(), 4); // every site's address
    QCOMPARE(LineLimit::of(homepage->lineEdit()), 255);
    QCOMPARE(programs->currentText(), QStringLiteral("<Standard>"));

    // "  Cleo " is stored trimmed, which is why the queries look for Name='Cleo'. Thunderbird is
    // stored by its number, 8, and the e-mail box left empty becomes NULL.
    typeInto(edit(d.get(), "tbName"), QStringLiteral("  Cleo "));
    typeInto(edit(d.get(), "tbBirthday"), QStringLiteral("24.12.1960"));
    homepage->setFocus();
    QTest::keyClicks(homepage, QStringLiteral("http://cleo.example"));
    programs->setCurrentIndex(programs->findText(QStringLiteral("Thunderbird")));
    QTest::mouseClick(button(d.get(), "cmAddNext"), Qt::LeftButton);

    QCOMPARE(f.value("SELECT Homepage FROM Emails WHERE Name='Cleo'").toString(),
             "http://cleo.example");
    QCOMPARE(f.value("SELECT Birthday FROM Emails WHERE Name='Cleo'").toString(), "24.12.1960");
    QCOMPARE(f.value("SELECT Program FROM Emails WHERE Name='Cleo'").toInt(), 8);
    QCOMPARE(f.value("SELECT Folder FROM Emails WHERE Name='Cleo'").toInt(), 2);
    QVERIFY(f.value("SELECT Email FROM Emails WHERE Name='Cleo'").isNull());
    // After Next, the typed homepage and birthday are cleared, but the four list entries stay. The
    // program returns to <Standard>, and OK is disabled again because the name is empty.
    QCOMPARE(homepage->currentText(), QString());
    QCOMPARE(homepage->count(), 4);
    QCOMPARE(programs->currentText(), QStringLiteral("<Standard>"));
    QCOMPARE(edit(d.get(), "tbBirthday")->text(), QString());
    QVERIFY(!button(d.get(), "cmOK")->isEnabled());
}

// Leaving a tab whose name was emptied is undone; nothing is stored.
void tst_EntryDialogs::blankNameCannotBeLeft() {
    DialogFixture f;
    // The selection {1, 2} gives the tabs Arbeit, Freunde, so tab 0 holds Index 2, which is the
    // row checked below.
    auto d = f.open<frmEDIT_Groups>(false, {1, 2});
    QCOMPARE(tabTexts(d.get()), (QStringList{"Arbeit", "Freunde"}));
    QLineEdit* name = edit(d.get(), "tbName");
    name->setText(QStringLiteral("   "));
    QVERIFY(!button(d.get(), "cmOK")->isEnabled());
    // The switch is refused, focus goes back to the name box, and the database keeps "Arbeit".
    clickTab(d.get(), 1);
    QCOMPARE(tabs(d.get())->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(f.value("SELECT Name FROM Email_Folders WHERE \"Index\"=2").toString(), "Arbeit");

    name->setText(QStringLiteral("Büro & Co"));
    // With a valid name, the switch stores it. The tab caption doubles the '&' so Qt shows it as a
    // literal character rather than taking it as a mnemonic marker.
    clickTab(d.get(), 1);
    QCOMPARE(tabs(d.get())->currentIndex(), 1);
    QCOMPARE(tabs(d.get())->tabText(0), QStringLiteral("Büro && Co")); // no mnemonic
    QCOMPARE(f.value("SELECT Name FROM Email_Folders WHERE \"Index\"=2").toString(), "Büro & Co");
}

// A row that cannot be stored is reported, and the dialog stays open with what was typed.
void tst_EntryDialogs::failedStoreKeepsTheDialogOpen() {
    DialogFixture f;
    auto d = f.open<frmEDIT_Sites>(false, {1, 3});
    QSignalSpy changed(d.get(), &EntryDialog::entryChanged);
    edit(d.get(), "tbName")->setText(QStringLiteral("Alpha neu"));
    // The row is deleted behind the dialog, so storing it fails. The report text starts with the
    // form and handler name, and answering Yes continues.
    f.db.connection().execute("DELETE FROM Sites WHERE \"Index\"=1");
    f.prompter.answerMessage(MsgAnswer::Yes); // go on after the report
    QTest::mouseClick(button(d.get(), "cmOK"), Qt::LeftButton);
    QVERIFY(f.prompter.last().text.startsWith(
        QStringLiteral("Caused in: frmEDIT_Sites.cmOK_Click\r\n")));
    // After the failure the dialog stays open, keeps the typed name, and sends no entryChanged.
    QVERIFY(d->isVisible());
    QCOMPARE(edit(d.get(), "tbName")->text(), QStringLiteral("Alpha neu"));
    QCOMPARE(changed.count(), 0);

    // Leaving the tab fails the same way and keeps the tab.
    f.prompter.answerMessage(MsgAnswer::Yes);
    clickTab(d.get(), 1);
    QVERIFY(f.prompter.last().text.startsWith(
        QStringLiteral("Caused in: frmEDIT_Sites.tsSite_Click\r\n")));
    QCOMPARE(tabs(d.get())->currentIndex(), 0);
    QCOMPARE(edit(d.get(), "tbName")->text(), QStringLiteral("Alpha neu"));
    QVERIFY(f.prompter.allAnswersUsed());
}

// Qt activates a window again after each message box over it. The stay-on-top flag is
// set before the dialog shows and never again, so the message does not end the dialog.
void tst_EntryDialogs::wrongPasswordMessageKeepsTheDialogOnTop() {
    DialogFixture f;
    // The always-on-top setting makes the dialog carry WindowStaysOnTopHint. askPassword is routed
    // through a real PasswordPrompt over QtPrompter, so a real QInputDialog and a real QMessageBox
    // appear.
    f.ini.setAlwaysOnTop(true);
    QtPrompter real;
    ErrorReporter realReporter(real, f.terminator, [&f](int id) { return f.texts.lookup(id); });
    PasswordPrompt realPasswords(f.texts, realReporter);
    f.askPassword = [&](const QString& stored, const QString& name, int style) {
        return realPasswords.Password(stored, name, style);
    };
    // The dialog is built directly so that exec() runs it modally while the script answers it.
    frmEDIT_Sites d(f.services());
    d.setSelection({1, 2});
    d.setAddMode(false);

    bool checked = false;
    ModalScript script;
    // The steps run in order against modal widgets. The first step's clickTab does not return
    // until the later steps have answered the input dialog (with a wrong password) and its
    // message. Then the step checks that the dialog is the active modal widget again, still
    // visible, still on top and still on tab 0, and cancels it.
    script
        .then<frmEDIT_Sites>([&](frmEDIT_Sites* shown) {
            QVERIFY(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            clickTab(shown, 1); // answered by the steps below
            QTRY_VERIFY(QApplication::activeModalWidget() == shown);
            QVERIFY(shown->isVisible());
            QVERIFY(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QCOMPARE(tabs(shown)->currentIndex(), 0);
            QCOMPARE(edit(shown, "tbName")->text(), QStringLiteral("Alpha"));
            checked = true;
            QTest::mouseClick(button(shown, "cmCancel"), Qt::LeftButton);
        })
        .then<QInputDialog>([](QInputDialog* question) {
            question->setTextValue(QStringLiteral("falsch"));
            question->accept();
        })
        .then<QMessageBox>([&f](QMessageBox* box) {
            QCOMPARE(box->text(), f.texts.ResString(46));
            QCOMPARE(box->windowTitle(), f.texts.ResString(51));
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
    script.start();
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QVERIFY(script.finished());
    // checked proves that the first step ran through all its checks.
    QVERIFY(checked);
}

// A selection is read by key, not as one statement with a value per row (the engine
// allows a few hundred), and comes back in name order without gaps or repeats.
void tst_EntryDialogs::selectionOfThousandsOfRows() {
    DialogFixture f;
    Connection& c = f.db.connection();
    // A single transaction wraps the 3000 inserts. i=0 inserts "n2999" and i=2999 inserts "n0000",
    // because the number is zero-padded to four digits.
    c.execute("BEGIN");
    for (int i = 0; i < 3000; ++i)
        c.execute("INSERT INTO Sites (Folder, Name) VALUES (0, ?)",
                  {QStringLiteral("n%1").arg(2999 - i, 4, 10, QLatin1Char('0'))});
    c.execute("COMMIT");
    QList<qint64> wanted;
    for (qint64 index = 1; index <= 3004; ++index)
        wanted << index;
    // With four fixture sites, the new rows take indexes 5 to 3004. The repeated 2 and the absent
    // 99999 add nothing, so exactly 3004 rows return.
    wanted << 2 << 99999; // a repeat and a number without a row
    const auto rows = EntryQueries(c).selection(tblSites, wanted);
    QCOMPARE(int(rows.size()), 3004);
    // In name order the four fixture names come first, Alpha at the front, so n0000 sits at
    // position 4. Bravo at position 1 carries the password pw2.
    QCOMPARE(rows.front().name, QStringLiteral("Alpha"));
    QCOMPARE(rows[4].name, QStringLiteral("n0000"));
    QCOMPARE(rows.back().name, QStringLiteral("n2999"));
    QCOMPARE(rows[1].password, QStringLiteral("pw2"));
}

void tst_EntryDialogs::multiLineLimit() {
    DialogFixture f;
    auto d = f.open<frmEDIT_Mails>(true);
    auto* address = control<MultiLineEdit>(d.get(), "tbAddress");
    // With 254 characters present, 'b' fills the box to 255 and 'c' is refused.
    address->setText(QString(254, QLatin1Char('a')));
    address->setFocus();
    address->moveCursor(QTextCursor::End);
    QTest::keyClicks(address, QStringLiteral("bc"));
    QCOMPARE(address->text().size(), 255);
    QVERIFY(address->text().endsWith(QLatin1Char('b')));
    // A full box still accepts a replacement of its selected text, leaving just "z".
    address->selectAll();
    QTest::keyClick(address, Qt::Key_Z);
    QCOMPARE(address->text(), QStringLiteral("z"));
}

void tst_EntryDialogs::fieldLimitsAreTheDatabases_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Each tuple gives kind, control name, table and column, and the row tag becomes "table
    // control".
    const std::tuple<int, const char*, const char*, const char*> rows[] = {
        {Sites, "tbName", "Sites", "Name"},
        {Sites, "tbURL", "Sites", "URL"},
        {Sites, "tbOwner", "Sites", "Owner"},
        {Sites, "tbPassword", "Sites", "Password"},
        {Mails, "tbName", "Emails", "Name"},
        {Mails, "tbMail", "Emails", "Email"},
        {Mails, "tbCompany", "Emails", "Company"},
        {Mails, "tbBirthday", "Emails", "Birthday"},
        {Mails, "tbAddress", "Emails", "Address"},
        {Mails, "tbPhone", "Emails", "Telephone"},
        {Mails, "tbFax", "Emails", "Fax"},
        {Mails, "cbHomepage", "Emails", "Homepage"},
        {Topics, "tbName", "Site_Folders", "Name"},
        {Topics, "tbPassword", "Site_Folders", "Password"},
        {Groups, "tbName", "Email_Folders", "Name"}};
    for (const auto& [kind, control, table, column] : rows)
        QTest::addRow("%s %s", table, control) << kind << control << table << column;
}

// Every box holds as many characters as its column declares in the database file.
void tst_EntryDialogs::fieldLimitsAreTheDatabases() {
    QFETCH(int, kind);
    QFETCH(QString, control);
    QFETCH(QString, table);
    QFETCH(QString, column);
    DialogFixture f;
    // The CREATE statement is read from sqlite_master, and the regular expression captures n from
    // the column's declaration "Column" TEXT(n). If the statement does not match, QVERIFY2 prints
    // it.
    const QString created =
        f.value("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table})
            .toString();
    const QRegularExpression declared(QLatin1Char('"') + column +
                                      QStringLiteral("\" TEXT\\((\\d+)\\)"));
    const QRegularExpressionMatch size = declared.match(created);
    QVERIFY2(size.hasMatch(), qPrintable(created));

    auto d = openKind(f, kind, true);
    QWidget* box = d->findChild<QWidget*>(control);
    QVERIFY(box);
    int limit = -1;
    // The limit is read according to the widget type: LineLimit for a QLineEdit, maxLength for a
    // MultiLineEdit, and the editable combo's line edit. Any other widget leaves -1, which fails
    // the comparison.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        limit = LineLimit::of(line);
    else if (auto* multi = qobject_cast<MultiLineEdit*>(box))
        limit = multi->maxLength();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        limit = LineLimit::of(combo->lineEdit());
    QCOMPARE(limit, size.captured(1).toInt());
}

// What comes through the clipboard counts by characters and loses its control
// characters: a line break or tab turns into a blank, in a comment the lines stay.
void tst_EntryDialogs::pastedTextIsCleanAndWhole_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    // The name takes 100 characters. After 99 letters only the first emoji fits, and it is kept
    // whole, counted as one character although it needs two UTF-16 units.
    const QString a99(99, u'a');
    QTest::newRow("emoji as the hundredth character")
        << int(Sites) << "tbName" << a99 << "😀😀" << a99 + "😀";
    // The CR LF pair turns into a single blank. In the folder name the tab becomes a blank and the
    // bell disappears. In the comment, CR LF becomes one line break and the bell is dropped.
    QTest::newRow("line break in an address") << int(Sites) << "tbURL"
                                              << ""
                                              << "https://a.test/\r\nIconFile=\\\\h\\x.ico"
                                              << "https://a.test/ IconFile=\\\\h\\x.ico";
    QTest::newRow("tab and bell in a folder name") << int(Topics) << "tbName"
                                                   << ""
                                                   << "Ordner\tÄ\aB"
                                                   << "Ordner ÄB";
    QTest::newRow("homepage of a contact") << int(Mails) << "cbHomepage"
                                           << ""
                                           << "https://東京.example/\n"
                                           << "https://東京.example/ ";
    QTest::newRow("comment keeps its lines") << int(Sites) << "tbComment"
                                             << ""
                                             << "Zeile 1\r\nZeile\a 2 €"
                                             << "Zeile 1\nZeile 2 €";
}

void tst_EntryDialogs::pastedTextIsCleanAndWhole() {
    QFETCH(int, kind);
    QFETCH(QString, control);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    DialogFixture f;
    auto d = openKind(f, kind, true);
    d->show();
    QWidget* box = d->findChild<QWidget*>(control);
    QVERIFY(box);
    // For the combo, the paste goes to its line edit. Text is typed in beforehand only for line
    // edits, over a selection of all their text.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->selectAll();
        typeCharacters(line, before);
    }
    QApplication::clipboard()->setText(pasted);
    // Ctrl+V pastes the clipboard text set just above.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        QCOMPARE(line->text(), expected);
    else
        QCOMPARE(qobject_cast<MultiLineEdit*>(box)->text(), expected);
}

// A name of 99 letters and an emoji is 100 characters: it is stored whole.
void tst_EntryDialogs::emojiAtTheLimitIsStoredWhole() {
    DialogFixture f;
    auto d = f.open<frmEDIT_Sites>(false, {1});
    QLineEdit* name = edit(d.get(), "tbName");
    name->selectAll();
    // 99 letters, the emoji and 'x' make 101 characters. The 'x' is refused, and the emoji is
    // stored intact, not cut in half.
    typeCharacters(name, QString(99, u'ö') + QStringLiteral("😀x"));
    QTest::mouseClick(button(d.get(), "cmOK"), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(f.value("SELECT Name FROM Sites WHERE \"Index\"=1").toString(),
             QString(99, u'ö') + QStringLiteral("😀"));
}

// One site with an address of the column's full length must not widen the contact
// dialog past the screen; chosen from the list by keys it is stored whole.
void tst_EntryDialogs::longHomepageKeepsTheDialogOnTheScreen() {
    DialogFixture f;
    // Non-ASCII pieces are repeated until the URL reaches at least 255 characters, then it is cut
    // to exactly 255, the column's full length used by the homepage box.
    QString url = QString::fromUtf8("https://www.bäckerei-müller.example/東京/");
    while (url.size() < 255)
        url += QString::fromUtf8("straße-ä-");
    url.truncate(255);
    f.db.connection().execute("INSERT INTO Sites (Folder, Name, URL) VALUES (0, 'Lang', ?)", {url});
    auto d = f.open<frmEDIT_Mails>(true);
    const QRect screen = d->screen()->availableGeometry();
    // Checks that the frame is no wider than the available screen and that each button is visible
    // and lies inside it. A failed check returns only from the lambda, but the failure is still
    // recorded.
    auto onScreen = [&] {
        QVERIFY2(d->frameGeometry().width() <= screen.width(),
                 qPrintable(QString::number(d->frameGeometry().width())));
        for (const char* name : {"cmOK", "cmAddNext", "cmCancel"}) {
            QPushButton* b = button(d.get(), name);
            QVERIFY(b->isVisible());
            QVERIFY2(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())), name);
        }
    };
    onScreen();

    auto* homepage = control<QComboBox>(d.get(), "cbHomepage");
    homepage->setFocus();
    // F4 opens the popup list, which must lie inside the screen. Home and then Down row times move
    // onto the long URL, and its item must not be wider than the list's viewport.
    QTest::keyClick(homepage, Qt::Key_F4);
    QAbstractItemView* list = homepage->view();
    QTRY_VERIFY(list->isVisible());
    QVERIFY(screen.contains(list->window()->geometry()));
    const int row = homepage->findText(url);
    QVERIFY(row >= 0);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(list->visualRect(list->currentIndex()).width() <= list->viewport()->width());
    // Return takes the item, the popup closes, the combo shows the URL, and the dialog must still
    // fit on the screen.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(homepage->currentText(), url);
    onScreen();

    typeCharacters(edit(d.get(), "tbName"), QString::fromUtf8("Jürgen"));
    // After a name is typed, OK stores the full 255-character URL as the contact's homepage.
    QTest::mouseClick(button(d.get(), "cmOK"), Qt::LeftButton);
    QCOMPARE(f.value("SELECT Homepage FROM Emails WHERE Name=?", {QString::fromUtf8("Jürgen")})
                 .toString(),
             url);
}

// QTEST_MAIN supplies main(), which creates the application and runs every slot. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_EntryDialogs)
#include "tst_EntryDialogs.moc"
