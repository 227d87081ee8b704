/*
 * Widget tests for the two program list windows and their editor, built on Lists, which opens a
 * window through the launcher and finds its widgets by object name. Tests add rows through SQL,
 * open the window, drive it with mouse clicks, keys and actions, and check the list items, the
 * editor fields, the prompts recorded by the fake prompter and the stored rows. The editor closes
 * asynchronously, so tests wait with QTRY_VERIFY(editorGone()) before they read the list again.
 * Two tests replace the launcher with one that uses QtPrompter, so that real message boxes appear;
 * a timer finds and closes each box.
 */
#include "LaunchFixture.h"

#include "launch/ProgramEditor.h"
#include "launch/ProgramListWindow.h"
#include "platform/QtPrompter.h"
#include "texts/Texts.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace mw;
using namespace mw::test;

namespace {

// One of the two list windows, opened through the launcher as the explorer opens it.
struct Lists : LaunchFixture {
    // Chooses the mail program window and its object names, or the web browser window and its
    // names.
    bool mail;

    explicit Lists(bool mailPrograms = false) : mail(mailPrograms) {}

    // Opens the window as the explorer does and returns it, or null if no window with the expected
    // name exists.
    ProgramListWindow* open() {
        mail ? launcher->ShowEmailPrograms() : launcher->ShowWebBrowsers();
        return window();
    }
    // Looked up again on every call, so it returns null once the window has been closed and
    // destroyed.
    ProgramListWindow* window() const {
        return host.findChild<ProgramListWindow*>(mail ? "frmEmailPrograms" : "frmWebBrowser");
    }
    // Each of these lookups goes through window(), so they need an open list window.
    QTreeWidget* list() const {
        return window()->findChild<QTreeWidget*>(mail ? "lvEmailPrograms" : "lvWebBrowser");
    }
    ProgramEditor* editor() const {
        return window()->findChild<ProgramEditor*>(mail ? "frmEDIT_EmailPrograms"
                                                        : "frmEDIT_WebBrowser");
    }
    // Finds a push button among the children of the given widget by its object name.
    QPushButton* button(QWidget* w, const char* name) const {
        return w->findChild<QPushButton*>(name);
    }
    QLineEdit* field(const char* name) const { return editor()->findChild<QLineEdit*>(name); }
    void click(QWidget* w, const char* name) { QTest::mouseClick(button(w, name), Qt::LeftButton); }
    QStringList names() const {
        QStringList result;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            result << list()->topLevelItem(i)->text(0);
        return result;
    }
    // Waits until the closed editor is gone and the list is filled again.
    bool editorGone() const { return !editor(); }
    // Gives the row's centre in viewport coordinates, which is where the mouse clicks are sent.
    QPoint rowCenter(int row) const {
        return list()->visualItemRect(list()->topLevelItem(row)).center();
    }
    // Renames the current row in place with real keys: F2, the text, Enter.
    void renameCurrent(const QString& text) {
        // F2 starts the in-place editor; its line edit, named nameEditor, is a child of the list.
        QTest::keyClick(list(), Qt::Key_F2);
        auto* edit = list()->findChild<QLineEdit*>("nameEditor");
        // If the line edit is missing, QVERIFY returns only from this helper, and the test fails
        // without going further.
        QVERIFY(edit);
        // Selecting all and pressing Backspace empties the field, so an empty typed text really
        // leaves it empty.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // Waits until the in-place editor is gone, which means Return has committed or undone the
        // rename.
        QTRY_VERIFY(!list()->findChild<QLineEdit*>("nameEditor"));
    }
};

// Types as a keyboard does: into the window that has the focus, whichever it is.
void typeAtTheFocus(const QString& text) {
    // Sends each character to the window that currently has the focus, so a test finds out where
    // the keys really land instead of choosing the widget itself.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), Qt::Key_unknown, c,
                            Qt::NoModifier);
}

} // namespace

class tst_ProgramLists : public QObject {
    Q_OBJECT

private slots:
    void listShowsRowsByNameWithIcons_data();
    void listShowsRowsByNameWithIcons();
    void emptyTableDisablesEditAndDelete();
    void typedTemplateSaves_data();
    void typedTemplateSaves();
    void duplicateNameIsRefused_data();
    void duplicateNameIsRefused();
    void longTextsAreLimitedNeverCut();
    void commandLineOverTheColumnIsRefused_data();
    void commandLineOverTheColumnIsRefused();
    void browse_data();
    void browse();
    void deletingThreeAsksOnce_data();
    void deletingThreeAsksOnce();
    void renameInPlace_data();
    void renameInPlace();
    void realInputDrivesTheList();
    void realMessageLeavesTheEditorAsItWas();
    void keysAfterAMessageGoToTheEditor();
    void helpShowsTopic202_data();
    void helpShowsTopic202();
};

void tst_ProgramLists::listShowsRowsByNameWithIcons_data() {
    QTest::addColumn<bool>("mail");
    QTest::newRow("web browsers") << false;
    QTest::newRow("mail programs") << true;
}

void tst_ProgramLists::listShowsRowsByNameWithIcons() {
    QFETCH(bool, mail);
    Lists f(mail);
    // The three rows cover an existing file, a missing file and an empty file name, which the icon
    // checks below compare.
    const qint64 zeta = f.addProgram(mail, "zeta", "zeta %1", "/bin/sh");
    // The name starts with 'Ä', whose code point is above 'z'.
    f.addProgram(mail, QString::fromUtf8("Äther"), "aether %1", "/no/such/file");
    f.addProgram(mail, "beta", "beta %1", "");
    f.open();
    // Checks the consistency of the list's model for as long as the tester exists.
    QAbstractItemModelTester tester(f.list()->model());

    // 'Ä' sorts before 'b', so the list is ordered by letters rather than by code point.
    QCOMPARE(f.names(), (QStringList{QString::fromUtf8("Äther"), "beta", "zeta"}));
    QTreeWidgetItem* last = f.list()->topLevelItem(2);
    // Column 1 shows the command template and column 2 the row's Index.
    QCOMPARE(last->text(1), QStringLiteral("zeta %1"));
    QCOMPARE(last->text(2), QString::number(zeta));
    // After loading, the first row is the current item and is selected.
    QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(0));
    QVERIFY(f.list()->topLevelItem(0)->isSelected());
    // A file the system knows has its icon; no file or a missing one the default picture.
    const QIcon missing = f.list()->topLevelItem(0)->icon(0);
    QVERIFY(!missing.isNull());
    // An empty file name and a missing file get the same default icon, compared through cacheKey.
    QCOMPARE(f.list()->topLevelItem(1)->icon(0).cacheKey(), missing.cacheKey());
    // The existing file gets a different icon, the one the system gives it.
    QVERIFY(last->icon(0).cacheKey() != missing.cacheKey());
    QVERIFY(f.window()->findChild<QLabel*>("picDefault")->isHidden());

    // Captions of the current language; the popup keeps the form's texts.
    QCOMPARE(f.list()->headerItem()->text(1), f.texts.ResString(1097));
    QCOMPARE(f.button(f.window(), "cmAdd")->text(), f.texts.ResString(1060));
    QCOMPARE(f.window()->findChild<QAction*>("mnuPopupEntry_3")->text(),
             QString::fromUtf8("&Löschen"));
    // With rows present, Edit is enabled.
    QVERIFY(f.button(f.window(), "cmEdit")->isEnabled());
}

void tst_ProgramLists::emptyTableDisablesEditAndDelete() {
    Lists f;
    f.open();
    QCOMPARE(f.list()->topLevelItemCount(), 0);
    QVERIFY(!f.button(f.window(), "cmEdit")->isEnabled());
    QVERIFY(!f.button(f.window(), "cmDelete")->isEnabled());
    // The popup's edit entry is disabled together with the buttons.
    QVERIFY(!f.window()->findChild<QAction*>("mnuPopupEntry_2")->isEnabled());
    // Their keys do nothing either: the fake prompter fails on any question.
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_F4, Qt::Key_Return, Qt::Key_F2})
        QTest::keyClick(f.list(), key);
    QVERIFY(!f.editor());
}

void tst_ProgramLists::typedTemplateSaves_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("commandTemplate");
    QTest::addColumn<QString>("filename");
    // The stored file name is the program word of the typed template, without its quotes.
    QTest::newRow("browser") << false << "firefox -P work %1"
                             << "firefox";
    QTest::newRow("mail program, quoted path") << true << R"("/opt/Mail Tool/run" %1)"
                                               << "/opt/Mail Tool/run";
}

void tst_ProgramLists::typedTemplateSaves() {
    QFETCH(bool, mail);
    QFETCH(QString, commandTemplate);
    QFETCH(QString, filename);
    Lists f(mail);
    f.open();
    f.click(f.window(), "cmAdd");
    QVERIFY(f.editor());
    QVERIFY(f.editor()->isVisible());
    QPushButton* ok = f.button(f.editor(), "cmOK");
    // OK stays disabled until both fields hold text; Return in the name field then does nothing.
    QVERIFY(!ok->isEnabled());
    QTest::keyClick(f.field("tbName"), Qt::Key_Return); // does nothing while disabled
    QVERIFY(f.editor()->isVisible());

    // The name is typed with blanks around it and is saved as "Fox".
    QTest::keyClicks(f.field("tbName"), "  Fox ");
    QVERIFY(!ok->isEnabled());
    QTest::keyClicks(f.field("tbCommand"), commandTemplate);
    QVERIFY(ok->isEnabled());
    // Once OK is enabled, Return in the command field saves.
    QTest::keyClick(f.field("tbCommand"), Qt::Key_Return);
    QTRY_VERIFY(f.editorGone());

    QCOMPARE(f.names(), QStringList{"Fox"});
    // The row's Index is read from the hidden third column.
    const qint64 index = f.list()->topLevelItem(0)->text(2).toLongLong();
    QCOMPARE(f.stored(mail, index, "Command"), commandTemplate);
    QCOMPARE(f.stored(mail, index, "Filename"), filename);
    QVERIFY(f.prompter.prompts().isEmpty());
}

void tst_ProgramLists::duplicateNameIsRefused_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<bool>("addMode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    // Names are compared without regard to case. A name with a quote must still be found as a
    // duplicate. While editing, a row may keep its own name but not take another row's name.
    QTest::newRow("new browser, same name") << false << true << "Chrome" << true;
    QTest::newRow("new browser, other case") << false << true << "cHROME" << true;
    QTest::newRow("new mail program, name with quote") << true << true << "O'Mail" << true;
    QTest::newRow("edited row keeps its own name") << false << false << "Firefox" << false;
    QTest::newRow("edited row takes another's name") << true << false << "chrome" << true;
}

void tst_ProgramLists::duplicateNameIsRefused() {
    QFETCH(bool, mail);
    QFETCH(bool, addMode);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    Lists f(mail);
    f.addProgram(mail, "Chrome", "chrome %1");
    f.addProgram(mail, "Firefox", "firefox %1");
    f.addProgram(mail, "O'Mail", "omail %1");
    f.open();
    // Firefox is made current, so Edit opens that row.
    f.list()->setCurrentItem(f.list()->findItems("Firefox", Qt::MatchExactly).first());
    f.click(f.window(), addMode ? "cmAdd" : "cmEdit");
    QLineEdit* tbName = f.field("tbName");
    tbName->setText(name);
    f.field("tbCommand")->setText("new %1");
    if (refused)
        f.prompter.answerMessage(MsgAnswer::OK);
    f.click(f.editor(), "cmOK");
    if (!refused) {
        QTRY_VERIFY(f.editorGone());
        QCOMPARE(f.programCount(mail), 3);
        return;
    }
    // Each table has its own message and title ids.
    QCOMPARE(f.prompter.last().text, f.texts.ResString(mail ? 201 : 221));
    QCOMPARE(f.prompter.last().title, f.texts.ResString(mail ? 202 : 222));
    QCOMPARE(f.prompter.last().icon, MsgIcon::Information);
    // After the refusal the editor stays open, with the focus on the name field and the typed name
    // kept.
    QVERIFY(f.editor()->isVisible());
    QCOMPARE(f.editor()->focusWidget(), tbName);
    QCOMPARE(tbName->text(), name);
    QCOMPARE(f.programCount(mail), 3);
    // No row with the new command was stored, neither as an addition nor as a change.
    QCOMPARE(
        f.sql()
            .scalar("SELECT COUNT(*) FROM " + f.programTable(mail) + " WHERE Command = 'new %1'")
            .toInt(),
        0);
}

void tst_ProgramLists::longTextsAreLimitedNeverCut() {
    Lists f;
    // 45 characters is longer than the 40 the name field takes when typing; the command runs past
    // 300 characters.
    const QString longName = QString(45, QLatin1Char('n'));
    const QString longCommand = "run %1 " + QString(300, QLatin1Char('x'));
    const qint64 stored = f.addProgram(false, longName, "old %1");
    const qint64 storedLong = f.addProgram(false, "Lang", longCommand);
    f.open();

    // A new program: the name field takes what its column takes, and it saves.
    f.click(f.window(), "cmAdd");
    // Of the 60 typed characters the field keeps 40, and a 255-character command is still
    // accepted.
    QTest::keyClicks(f.field("tbName"), QString(60, QLatin1Char('a')));
    QTest::keyClicks(f.field("tbCommand"), longCommand.left(255));
    QCOMPARE(f.field("tbName")->text().size(), 40);
    f.click(f.editor(), "cmOK");
    QTRY_VERIFY(f.editorGone());
    QCOMPARE(f.programCount(false), 3);

    // A longer name from elsewhere is shown whole and stays whole.
    f.list()->setCurrentItem(f.list()->findItems(longName, Qt::MatchExactly).first());
    f.click(f.window(), "cmEdit");
    // A stored name longer than the limit is loaded whole and saved again whole, without being
    // cut.
    QCOMPARE(f.field("tbName")->text(), longName);
    f.field("tbCommand")->setText("new %1");
    f.click(f.editor(), "cmOK");
    QTRY_VERIFY(f.editorGone());
    QCOMPARE(f.stored(false, stored, "Name"), longName);
    QCOMPARE(f.stored(false, stored, "Command"), QStringLiteral("new %1"));
    QVERIFY(f.prompter.prompts().isEmpty());

    // A longer command line from elsewhere is shown whole; the column does not take it.
    f.list()->setCurrentItem(f.list()->findItems("Lang", Qt::MatchExactly).first());
    f.click(f.window(), "cmEdit");
    // A stored command longer than the column is loaded whole, but OK refuses it and leaves the
    // field unchanged.
    QCOMPARE(f.field("tbCommand")->text(), longCommand);
    f.prompter.answerMessage(MsgAnswer::OK);
    f.click(f.editor(), "cmOK");
    QCOMPARE(f.prompter.last().text, f.texts.ResString(2304));
    QCOMPARE(f.field("tbCommand")->text(), longCommand);
    // Cancel closes the editor and keeps the stored long command as it was.
    f.click(f.editor(), "cmCancel");
    QTRY_VERIFY(f.editorGone());
    QCOMPARE(f.stored(false, storedLong, "Command"), longCommand);
}

void tst_ProgramLists::commandLineOverTheColumnIsRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    const QString start = QString::fromUtf8("/opt/東京 Bräuer/run --profile=€ ");
    const QString padding = QString::fromUtf8("ä😀");
    // line(n) builds a command of exactly n code points, counted as UCS-4. Padding mixes 'ä' with
    // an emoji outside the BMP, then the text is cut back to n-3 code points and " %1" is
    // appended. Worked example: line(255) gives 252 code points plus 3, although its UTF-16 length
    // is greater than 255.
    auto line = [&](int characters) {
        QString text = start;
        while (text.toUcs4().size() < characters - 3)
            text += padding;
        while (text.toUcs4().size() > characters - 3)
            text.chop(text.back().isLowSurrogate() ? 2 : 1);
        return text + QStringLiteral(" %1");
    };
    QTest::newRow("255 characters") << line(255) << false;
    QTest::newRow("256 characters") << line(256) << true;
    QTest::newRow("400 characters") << line(400) << true;
}

// Pasted into the field, a line is kept whole; one longer than the column is refused
// on OK with an error, and stays in the field as it was, "%1" and all.
void tst_ProgramLists::commandLineOverTheColumnIsRefused() {
    QFETCH(QString, command);
    QFETCH(bool, refused);
    Lists f;
    f.open();
    f.click(f.window(), "cmAdd");
    QTest::keyClicks(f.field("tbName"), "Lang");
    // The line goes in through the clipboard and Ctrl+V, and the field must keep it whole.
    QGuiApplication::clipboard()->setText(command);
    QLineEdit* field = f.field("tbCommand");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), command);
    if (refused)
        f.prompter.answerMessage(MsgAnswer::OK);
    QTest::keyClick(field, Qt::Key_Return);
    if (!refused) {
        QTRY_VERIFY(f.editorGone());
        // This is the only row in the table, so the single scalar is the saved command.
        QCOMPARE(f.sql().scalar("SELECT Command FROM WebBrowser").toString(), command);
        return;
    }
    QCOMPARE(f.prompter.last().text, f.texts.ResString(2304));
    QCOMPARE(f.prompter.last().title, f.texts.ResString(60));
    QCOMPARE(f.prompter.last().icon, MsgIcon::Critical);
    QVERIFY(f.editor()->isVisible());
    QCOMPARE(field->text(), command);
    QCOMPARE(f.editor()->focusWidget(), field);
    // A refused line stores nothing.
    QCOMPARE(f.programCount(false), 0);
}

void tst_ProgramLists::browse_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("commandTemplate");
    QTest::addColumn<QString>("filename");
    QTest::addColumn<bool>("tooLong");
    const QString start = QStringLiteral("/usr/bin/firefox -P work %1");
    // When the chosen file is the template's own program, the arguments are kept and only the
    // stored file name changes.
    QTest::newRow("same program keeps its arguments")
        << "/usr/bin/firefox" << start << "/usr/bin/firefox" << false;
    QTest::newRow("another program replaces the template") << "/usr/bin/chromium"
                                                           << "/usr/bin/chromium %1"
                                                           << "/usr/bin/chromium" << false;
    // A path that merely begins with the old program path counts as another program and gets a new
    // template.
    QTest::newRow("a longer name is another program") << "/usr/bin/firefox-esr"
                                                      << "/usr/bin/firefox-esr %1"
                                                      << "/usr/bin/firefox-esr" << false;
    QTest::newRow("path with blanks is quoted") << "/opt/My Browser/run"
                                                << R"("/opt/My Browser/run" %1)"
                                                << "/opt/My Browser/run" << false;
    // An empty answer means the dialog was cancelled, so the template and the old file name stay.
    QTest::newRow("cancel changes nothing") << "" << start << "/old/file" << false;
    // A path of 261 characters is too long for the column: it is refused with a message, and
    // nothing changes.
    QTest::newRow("path too long for the column")
        << "/" + QString(260, QLatin1Char('p')) << start << "/old/file" << true;
}

void tst_ProgramLists::browse() {
    QFETCH(QString, chosen);
    QFETCH(QString, commandTemplate);
    QFETCH(QString, filename);
    QFETCH(bool, tooLong);
    Lists f;
    const qint64 index = f.addProgram(false, "Fox", "/usr/bin/firefox -P work %1", "/old/file");
    f.open();
    f.click(f.window(), "cmEdit");
    // The file answer, and for the too-long path also the message answer, are queued before
    // cmBrowse asks for them.
    f.prompter.answerFile(chosen);
    if (tooLong)
        f.prompter.answerMessage(MsgAnswer::OK);
    f.click(f.editor(), "cmBrowse");
    // The first prompt is always the file dialog, with its own title.
    QCOMPARE(f.prompter.prompts().first().title, f.texts.ResString(1100));
    if (tooLong)
        QCOMPARE(f.prompter.last().text, f.texts.ResString(2304));
    QCOMPARE(f.field("tbCommand")->text(), commandTemplate);
    // Browsing changes only the command field; the name is not loaded from the row again.
    QCOMPARE(f.field("tbName")->text(), QStringLiteral("Fox")); // not loaded again
    // Enter goes to OK, never to ".." again (the fake has no second file to give).
    QCOMPARE(f.editor()->focusWidget(), f.button(f.editor(), "cmOK"));
    QTest::keyClick(f.editor()->focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(f.editorGone());
    QCOMPARE(f.stored(false, index, "Command"), commandTemplate);
    QCOMPARE(f.stored(false, index, "Filename"), filename);
}

void tst_ProgramLists::deletingThreeAsksOnce_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("via");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("browsers, button, yes") << false << "button" << MsgAnswer::Yes;
    QTest::newRow("mail programs, popup, yes") << true << "popup" << MsgAnswer::Yes;
    QTest::newRow("browsers, key, no") << false << "key" << MsgAnswer::No;
}

void tst_ProgramLists::deletingThreeAsksOnce() {
    QFETCH(bool, mail);
    QFETCH(QString, via);
    QFETCH(MsgAnswer, answer);
    Lists f(mail);
    for (const char* name : {"a", "b", "c"})
        f.addProgram(mail, name, QStringLiteral("%1 %%1").arg(name));
    f.open();
    // All three rows are selected, and a single confirmation must cover all of them.
    f.list()->selectAll();
    f.prompter.answerMessage(answer);
    // The button, the popup entry and the Delete key must all lead to the same question.
    if (via == QLatin1String("button"))
        f.click(f.window(), "cmDelete");
    else if (via == QLatin1String("popup"))
        f.window()->findChild<QAction*>("mnuPopupEntry_3")->trigger();
    else
        QTest::keyClick(f.list(), Qt::Key_Delete);
    QCOMPARE(f.prompter.prompts().size(), 1);
    QCOMPARE(f.prompter.last().text, f.texts.ResString(27));
    QCOMPARE(f.prompter.last().title, f.texts.ResString(8));
    QCOMPARE(f.prompter.last().icon, MsgIcon::Question);
    // The question has Yes and No; only Yes deletes.
    QCOMPARE(f.prompter.last().buttons, MsgButtons::YesNo);
    const bool deleted = answer == MsgAnswer::Yes;
    // After a delete, the table and the list are empty and Edit and Delete are disabled; after No,
    // everything stays.
    QCOMPARE(f.programCount(mail), deleted ? 0 : 3);
    QCOMPARE(f.list()->topLevelItemCount(), deleted ? 0 : 3);
    QCOMPARE(f.button(f.window(), "cmEdit")->isEnabled(), !deleted);
    QCOMPARE(f.button(f.window(), "cmDelete")->isEnabled(), !deleted);
}

void tst_ProgramLists::renameInPlace_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // An empty text, blanks, the unchanged name or another row's name in any case are all undone,
    // without a message.
    QTest::newRow("empty: undone") << ""
                                   << "Firefox";
    QTest::newRow("blanks: undone") << "   "
                                    << "Firefox";
    QTest::newRow("unchanged: undone") << "Firefox"
                                       << "Firefox";
    QTest::newRow("another's name: undone") << "Chrome"
                                            << "Firefox";
    QTest::newRow("another's name in other case: undone") << "cHrOmE"
                                                          << "Firefox";
    // The row's own name in other letter case counts as a change and is kept.
    QTest::newRow("own name in other case: kept") << "FireFox"
                                                  << "FireFox";
    QTest::newRow("new name: kept") << "Iceweasel"
                                    << "Iceweasel";
    // The in-place field takes 40 of the 45 typed characters, and that is what is saved.
    QTest::newRow("too long: limited to the field")
        << QString(45, QLatin1Char('w')) << QString(40, QLatin1Char('w'));
}

void tst_ProgramLists::renameInPlace() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Lists f;
    f.addProgram(false, "Chrome", "chrome %1");
    const qint64 fox = f.addProgram(false, "Firefox", "firefox %1");
    f.open();
    f.list()->setCurrentItem(f.list()->findItems("Firefox", Qt::MatchExactly).first());
    f.renameCurrent(typed);
    QCOMPARE(f.list()->currentItem()->text(0), expected);
    // The stored name must match what the list shows, whether the rename was undone or kept.
    QCOMPARE(f.stored(false, fox, "Name"), expected);
    // Return ended the rename; it did not open the editor.
    QVERIFY(!f.editor()); // Enter ended the rename, it did not open the editor
    QVERIFY(f.prompter.prompts().isEmpty());
}

void tst_ProgramLists::realInputDrivesTheList() {
    Lists f;
    for (const char* name : {"a", "b", "c"})
        f.addProgram(false, name, QStringLiteral("%1 %%1").arg(name));
    f.open();
    QTreeWidget* list = f.list();

    // A plain click makes row 1 current, and a Ctrl click adds row 2 to the selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, f.rowCenter(1));
    QCOMPARE(list->currentItem()->text(0), QStringLiteral("b"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, f.rowCenter(2));
    QCOMPARE(list->selectedItems().size(), 2);

    // Delete asks once for the two selected rows; answering No keeps all three.
    f.prompter.answerMessage(MsgAnswer::No);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(f.prompter.prompts().size(), 1);
    QCOMPARE(f.programCount(false), 3);

    // Enter edits the current row; Down in the editor moves on; Esc closes it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, f.rowCenter(0));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(f.editor());
    // Enter opens the editor in edit mode for the current row.
    QVERIFY(!f.editor()->AddMode);
    QCOMPARE(f.field("tbName")->text(), QStringLiteral("a"));
    // Down moves the focus from the name field to the command field.
    QTest::keyClick(f.field("tbName"), Qt::Key_Down);
    QCOMPARE(f.editor()->focusWidget(), f.field("tbCommand"));
    QTest::keyClick(f.field("tbCommand"), Qt::Key_Escape);
    QTRY_VERIFY(f.editorGone());

    // A double-click on a row edits it (as the window system sends it: press, release,
    // then the double-click); Insert adds.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, f.rowCenter(2));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, f.rowCenter(2));
    QVERIFY(f.editor());
    QCOMPARE(f.field("tbName")->text(), QStringLiteral("c"));
    f.click(f.editor(), "cmCancel");
    QTRY_VERIFY(f.editorGone());
    // Insert opens the editor in add mode, with empty fields.
    QTest::keyClick(list, Qt::Key_Insert);
    QVERIFY(f.editor() && f.editor()->AddMode);
    QVERIFY(f.field("tbName")->text().isEmpty());
    f.click(f.editor(), "cmCancel");
    QTRY_VERIFY(f.editorGone());

    // F5 shows what the table holds; Esc closes the window.
    f.addProgram(false, "d", "d %1");
    QTest::keyClick(list, Qt::Key_F5);
    QCOMPARE(f.names(), (QStringList{"a", "b", "c", "d"}));
    // Esc on the list closes the window, after which window() finds nothing.
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!f.window());
}

// The one path with a real message box: the window is activated again after it
// closes, and the input typed before must still be there.
void tst_ProgramLists::realMessageLeavesTheEditorAsItWas() {
    Lists f;
    // With always on top, the editor carries the stays-on-top hint too, and the message box must
    // still show over it.
    f.ini.setAlwaysOnTop(true);
    QtPrompter realPrompter;
    // Replaces the launcher: the old one is destroyed, and the new one asks its questions through
    // real message boxes.
    f.launcher = std::make_unique<Launcher>(f.services(realPrompter), &f.host);
    f.addProgram(false, "Firefox", "firefox %1");
    f.open();
    f.click(f.window(), "cmAdd");
    ProgramEditor* editor = f.editor();
    QVERIFY(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // "firefox" matches the existing "Firefox" apart from case, so OK must refuse it.
    QTest::keyClicks(f.field("tbName"), "firefox");
    QTest::keyClicks(f.field("tbCommand"), "other %1");

    QString shown;
    // The box is opened from inside the click, so a timer polling every 20 ms finds the active
    // modal box, records its text and clicks OK.
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();
    f.click(editor, "cmOK");
    closer.stop();

    // The duplicate-name text for browsers was shown.
    QCOMPARE(shown, f.texts.ResString(221));
    // After the box closes, the editor becomes the active window again.
    QTRY_VERIFY(editor->isActiveWindow());
    QCOMPARE(f.editor(), editor);
    QVERIFY(editor->isVisible() && f.window()->isVisible());
    QCOMPARE(f.field("tbName")->text(), QStringLiteral("firefox"));
    QCOMPARE(f.field("tbCommand")->text(), QStringLiteral("other %1"));
    QVERIFY(f.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The refused name added no row.
    QCOMPARE(f.programCount(false), 1);
}

// The box is shown by the window that opened it: closed by a key, it leaves the focus
// where it was in the editor, never on the main window the editor blocks, and the keys
// typed next land in the editor.
void tst_ProgramLists::keysAfterAMessageGoToTheEditor() {
    Lists f;
    QtPrompter realPrompter;
    realPrompter.setParentWindow(&f.host); // as the program does: the main window
    f.host.show();
    // The main window must be active first, so that window activation and focus behave as in the
    // real program.
    QVERIFY(QTest::qWaitForWindowActive(&f.host));
    f.launcher = std::make_unique<Launcher>(f.services(realPrompter), &f.host);
    f.addProgram(false, "Firefox", "firefox %1");
    f.open();
    QTRY_VERIFY(f.window()->isActiveWindow());
    QTest::keyClick(f.list(), Qt::Key_Insert);
    const QPointer<ProgramEditor> editor = f.editor();
    QTRY_VERIFY(editor->isActiveWindow());
    // Runs the pending events so the name field gets the focus and selects its text before typing
    // starts.
    QCoreApplication::processEvents(); // the field selects its text once it has the focus
    typeAtTheFocus(QStringLiteral("firefox"));
    // Tab moves on from the name field to the command field.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
    typeAtTheFocus(QString::fromUtf8("東京 %1"));

    bool shown = false;
    QPointer<QWidget> owner;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Only a box that is already active gets the key. The timer is stopped first, so the box
        // is handled just once.
        if (box && box->isActiveWindow()) {
            shown = true;
            owner = box->parentWidget();
            closer.stop();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    closer.start();
    // Return in the command field presses OK, and the duplicate name opens the box.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    QVERIFY(shown);
    // The box's parent is the editor, although the prompter was given the main window.
    QCOMPARE(owner.data(), editor.data());

    QTRY_VERIFY(editor && editor->isActiveWindow());
    // After the refusal the focus goes back to the name field.
    QTRY_COMPARE(QApplication::focusWidget(), f.field("tbName"));
    typeAtTheFocus(QString::fromUtf8("Äther"));
    // The typed name replaced the old one completely, so the field's text was selected when the
    // focus came back.
    QCOMPARE(f.field("tbName")->text(), QString::fromUtf8("Äther"));
    QTest::keyClick(QApplication::focusWindow(), Qt::Key_Return);
    QTRY_VERIFY(f.editorGone());
    // The new row is saved and sorted before "Firefox".
    QCOMPARE(f.names(), (QStringList{QString::fromUtf8("Äther"), "Firefox"}));
}

void tst_ProgramLists::helpShowsTopic202_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    // The titles are expected without an access-key '&'.
    QTest::newRow("web browsers") << false << 1 << "Web-Browser-Properties";
    QTest::newRow("mail programs") << true << 1 << "Email-Program-Properties";
    QTest::newRow("Email-Programme") << true << 2 << "Email-Programm-Eigenschaften";
}

void tst_ProgramLists::helpShowsTopic202() {
    QFETCH(bool, mail);
    QFETCH(int, language);
    QFETCH(QString, title);
    Lists f(mail);
    // The language is set through the settings file, from which the windows take their captions.
    f.ini.setLanguage(language);
    f.open();
    // Help is pressed once in the list window and once in the editor, and each press must record
    // topic 202.
    f.click(f.window(), "cmHelp");
    f.click(f.window(), "cmAdd");
    QCOMPARE(f.editor()->findChild<QLabel*>(mail ? "lblCommandLine" : "lblCommand")->text(),
             f.texts.ResString(1011));
    // The caption's access key has no place in a title bar.
    QCOMPARE(f.editor()->windowTitle(), title);
    f.click(f.editor(), "cmHelp");
    QCOMPARE(f.helpTopics, (QList<int>{202, 202}));
}

QTEST_MAIN(tst_ProgramLists)
#include "tst_ProgramLists.moc"
