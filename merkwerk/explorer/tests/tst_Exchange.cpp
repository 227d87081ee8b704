// Export and import from the explorer, driven by keys and mouse.
#include "ExplorerFixture.h"
#include "dialogs/tests/ModalScript.h"
#include "exchange/frmExport_Sites.h"
#include "platform/QtPrompter.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace mw;
using namespace mw::test;

namespace {

// The fixture's sites: alpha (protected "pw", holds "secret"), Beta holding Gamma and
// "inside", zeta and Äther at the top. E-mail: Friends; Ann, Bob, Cem at the top.
struct Exchange : Explorer {
    using Explorer::Explorer;
    // Each fixture gets its own temporary directory for the files the tests write and read;
    // QTemporaryDir removes it with its contents when the fixture is destroyed.
    QTemporaryDir out;

    // Only builds a path inside that directory and creates nothing, so a name such as
    // "missing/folder/list.txt" points below folders that do not exist.
    QString file(const QString& name) const { return out.filePath(name); }
    // Reads the whole file, or returns an empty array when it cannot be opened, so a missing file
    // and an empty file look alike and content checks fail instead of stopping the run.
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Ctrl+E with the focus on from; step runs on the export window when one opens.
    void exportFrom(QWidget* from, const std::function<void(frmExport_Sites*)>& step = {}) {
        // The script is started before the key press so that its step is already waiting when the
        // export window opens modally during Ctrl+E.
        ModalScript script;
        // Without a step nothing is queued for the window; this serves exports that end in a
        // message or go straight to the file question.
        if (step)
            script.then<frmExport_Sites>([&](frmExport_Sites* w) { step(w); });
        script.start();
        from->setFocus();
        QTest::keyClick(from, Qt::Key_E, Qt::ControlModifier);
        // Fails the test if a queued step never ran, for instance when no export window appeared.
        QVERIFY(script.finished());
        // As the window system does when the dialog has gone.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // No control of the window has the focus (the tab strip hands it on to the tree).
    void exportWithoutFocus() {
        // Clearing the focus leaves the export handler with neither a tree nor a list to export
        // from.
        if (QWidget* focus = w->focusWidget())
            focus->clearFocus();
        // The menu action is triggered directly because a key click needs a target widget, and
        // here no widget has the focus.
        action("mnuExport")->trigger();
    }
    void importInto(QWidget* from, const QStringList& files) {
        // The file answer is queued before the key press because the import asks for its files
        // while it handles Ctrl+I.
        prompter.answerFiles(files);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_I, Qt::ControlModifier);
    }
};

// Finds a format's radio button by object name: format 2 looks for "optSaveAsWhat_2". Returns null
// when the window has no such button.
QRadioButton* option(QWidget* w, int format) {
    return w->findChild<QRadioButton*>(QStringLiteral("optSaveAsWhat_%1").arg(format));
}

// A real left click on the Export button, so the button's own click handling runs.
void clickExport(QWidget* w) {
    QTest::mouseClick(w->findChild<QPushButton*>("cmExport"), Qt::LeftButton);
}

} // namespace

class tst_Exchange : public QObject {
    Q_OBJECT

private slots:
    void exportWindowKeepsTheFormatAndWrites();
    void bookmarksNeedAFolderSelection();
    void nothingToExportOrWrongControl();
    void unwritableTargetSaysSo();
    void mailExportWithTheFocusElsewhereTouchesNoFile();
    void browserBookmarksKeepTheirTree();
    void leftOutLinksAreSaidInARealMessageBox();
    void contactsTravelAsVCards();
    void databaseExportImportedBackBelowTheTarget();
    void importTargetFollowsTheFocus_data();
    void importTargetFollowsTheFocus();
    void shortcutsGoToTheCurrentFolderOrTheRoot();
    void importWhileRenamingGoesBelowTheRenamedFolder();
    void refusedFilesAreSaid();
};

void tst_Exchange::exportWindowKeepsTheFormatAndWrites() {
    Exchange e;
    // The stored format decides which option the window opens with.
    e.ini.setExportAs(1);
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    const QString path = e.file("beta.htm");
    e.exportFrom(e.tree(Part::Sites), [&](frmExport_Sites* w) {
        QVERIFY(option(w, 1)->isChecked());
        // The click lands 5 pixels from the left, on the button's indicator, so it toggles the
        // option the way a user's click does.
        QTest::mouseClick(option(w, 2), Qt::LeftButton, {}, QPoint(5, option(w, 2)->height() / 2));
        // The choice is stored as soon as the option is clicked, before anything is exported.
        QCOMPARE(e.ini.ExportAs(), 2);
        // The save path is queued before Export is clicked because the export asks for it during
        // the click.
        e.prompter.answerFile(path);
        clickExport(w);
        // A successful write closes the export window.
        QVERIFY(!w->isVisible());
    });
    const QByteArray html = e.read(path);
    // The HTML is written with CRLF line ends.
    QVERIFY(html.contains("<HTML>\r\n"));
    QVERIFY(html.contains("Gamma"));   // the folder's content
    QVERIFY(html.contains("inside"));  // ... its sites
    // Topic2 is Beta. Its content is exported, but Beta itself gets no heading of its own.
    QVERIFY(!html.contains(">Beta<")); // not the folder itself
    // The last question before the write was the save-file dialog, titled with text 1030.
    QCOMPARE(e.prompter.last().title, e.texts.ResString(1030));
}

void tst_Exchange::bookmarksNeedAFolderSelection() {
    Exchange e;
    // Format 4 is stored, but the window cannot offer it when a single site is selected.
    e.ini.setExportAs(4);
    e.clickNode(Part::Sites, e.node(Part::Sites, "Site1"));
    e.exportFrom(e.tree(Part::Sites), [&](frmExport_Sites* w) {
        // With the site zeta selected, the bookmark option is disabled and the window falls back
        // to option 0.
        QVERIFY(!option(w, 4)->isEnabled());
        QVERIFY(option(w, 0)->isChecked());
        // Closing without exporting ends the step; nothing is written.
        w->reject();
    });
}

void tst_Exchange::nothingToExportOrWrongControl() {
    Exchange e;
    // One OK is queued for each message the test expects.
    e.prompter.answerMessage(MsgAnswer::OK);
    e.exportWithoutFocus();
    QCOMPARE(e.prompter.last().text, QStringLiteral("Wrong control!"));

    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic3")); // an empty folder
    e.prompter.answerMessage(MsgAnswer::OK);
    e.exportFrom(e.tree(Part::Sites));
    // An empty folder gives message 28 under title 29 instead of an export window, so no step is
    // queued.
    QCOMPARE(e.prompter.last().text, e.texts.ResString(28));
    QCOMPARE(e.prompter.last().title, e.texts.ResString(29));
    // Both queued OKs were consumed, so each case showed its message.
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_Exchange::unwritableTargetSaysSo() {
    Exchange e;
    e.ini.setExportAs(1);
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    e.exportFrom(e.tree(Part::Sites), [&](frmExport_Sites* w) {
        // The subfolders are never created, so opening the target file fails.
        e.prompter.answerFile(e.file("missing/folder/list.txt"));
        e.prompter.answerMessage(MsgAnswer::OK);
        clickExport(w);
        // The failure is reported with text 66 under title 60.
        QCOMPARE(e.prompter.last().text, e.texts.ResString(66));
        QCOMPARE(e.prompter.last().title, e.texts.ResString(60));
        QVERIFY(w->isVisible()); // another place can be chosen
        // The step ends by closing the window, after the failure has been checked.
        w->reject();
    });
}

void tst_Exchange::mailExportWithTheFocusElsewhereTouchesNoFile() {
    Exchange e;
    // Clicking the second tab (index 1) shows the e-mail part.
    QTest::mouseClick(e.tabs(), Qt::LeftButton, {}, e.tabs()->tabRect(1).center());
    const QString path = e.file("mail.IDB");
    // A file with known content sits where a mail export could write, to show that nothing
    // overwrites it.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();
    e.prompter.answerMessage(MsgAnswer::OK);
    e.exportWithoutFocus();
    // The e-mail part's message is compared with its own spelling, which differs from the one the
    // site part gives.
    QCOMPARE(e.prompter.last().text, QStringLiteral("Wrong Control !"));
    // The file keeps its bytes, so there was neither a write nor a truncation.
    QCOMPARE(e.read(path), QByteArray("keep me"));
}

// Beta exported from the tree (its content: Gamma and "inside") and read back into
// the empty Gamma.
void tst_Exchange::databaseExportImportedBackBelowTheTarget() {
    Exchange e;
    // Format 0 writes the program's own database file, named here with .IDB.
    e.ini.setExportAs(0);
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    const QString path = e.file("beta.IDB");
    e.exportFrom(e.tree(Part::Sites), [&](frmExport_Sites* w) {
        e.prompter.answerFile(path);
        clickExport(w);
    });
    QVERIFY(QFile::exists(path));
    // Topic3 is Gamma, which is empty before the import.
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic3"));
    e.importInto(e.tree(Part::Sites), {path});
    // Gamma now holds what Beta held: a copy of Gamma and the site "inside", but not Beta itself.
    QCOMPARE(childTexts(e.node(Part::Sites, "Topic3")), (QStringList{"Gamma", "inside"}));
    // "inside" exists twice: the original in Beta and the copy in Gamma.
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Name = 'inside'"), 2);
    // Gamma is still current, so the list shows the imported rows without a refresh.
    QCOMPARE(e.listNames(Part::Sites), (QStringList{"Gamma", "inside"}));
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_Exchange::importTargetFollowsTheFocus_data() {
    // The key of the node clicked in the site tree.
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("row"); // picked in the list, or none for the tree
    // The key of the folder expected to receive the import.
    QTest::addColumn<QString>("target");
    QTest::newRow("tree folder") << "Topic2"
                                 << ""
                                 << "Topic2";
    // A site in the tree sends the import to the folder that holds it. Site3 sits in Topic2.
    QTest::newRow("tree site: its folder") << "Site3"
                                           << ""
                                           << "Topic2";
    // With the root shown, picking Beta's row in the list sends the import into Beta, not into the
    // root.
    QTest::newRow("list folder row") << RootKey << "Topic2"
                                     << "Topic2";
    // A picked site row sends the import into the folder the list shows.
    QTest::newRow("list site row: the current folder") << "Topic2"
                                                       << "Site3"
                                                       << "Topic2";
    QTest::newRow("root") << RootKey << "" << RootKey;
}

void tst_Exchange::importTargetFollowsTheFocus() {
    QFETCH(QString, node);
    QFETCH(QString, row);
    QFETCH(QString, target);
    Exchange e;
    // An export of zeta alone.
    e.ini.setExportAs(0);
    // Site1 is zeta, the only site selected for the export.
    e.clickNode(Part::Sites, e.node(Part::Sites, "Site1"));
    const QString path = e.file("zeta.IDB");
    e.exportFrom(e.tree(Part::Sites), [&](frmExport_Sites* w) {
        e.prompter.answerFile(path);
        clickExport(w);
    });

    e.clickNode(Part::Sites, e.node(Part::Sites, node));
    QWidget* from = e.tree(Part::Sites);
    if (!row.isEmpty()) {
        e.clickRow(Part::Sites, e.list(Part::Sites)->model()->findKey(row));
        from = e.list(Part::Sites)->currentView();
    }
    e.importInto(from, {path});
    // The root already holds zeta, so after the import it shows zeta twice (the original plus the
    // copy). Topic2, the other target, starts without zeta and ends with one.
    QCOMPARE(childTexts(e.node(Part::Sites, target)).count("zeta"), target == RootKey ? 2 : 1);
}

// F2, then Ctrl+I: the file dialog takes the focus, which ends the rename and deletes its
// editor before the import asks where to go.
void tst_Exchange::importWhileRenamingGoesBelowTheRenamedFolder() {
    // A prompter whose file dialog acts like a real one on focus. It takes the focus from whatever
    // holds it, here the rename editor, before it answers with the queued files.
    struct FocusTakingDialog : FakePrompter {
        QStringList openFiles(const FileDialogRequest& request) override {
            if (QWidget* editor = QApplication::focusWidget())
                editor->clearFocus();
            // Runs pending deleteLater requests now, so the editor the rename dropped is destroyed
            // before the import looks for its target.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return FakePrompter::openFiles(request);
        }
    } prompter;
    // The fixture is built with sort order 0, no extra rows, and this prompter in place of the
    // usual one.
    Exchange e(0, {}, &prompter);
    e.ini.setExportAs(0);
    e.clickNode(Part::Sites, e.node(Part::Sites, "Site1"));
    const QString path = e.file("zeta.IDB");
    // The same prompter serves the export, so the save path is queued before the export starts.
    prompter.answerFile(path);
    e.exportFrom(e.tree(Part::Sites), [&](frmExport_Sites* w) { clickExport(w); });

    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    // F2 starts renaming Beta in the tree, and the focus moves to the editor.
    QTest::keyClick(e.tree(Part::Sites), Qt::Key_F2);
    // QPointer turns null when the editor is deleted, so the later check can see the deletion.
    const QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    prompter.answerFiles({path});
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(!editor);
    // The import went below Beta, the folder being renamed, even though its editor was gone by the
    // time the target was chosen.
    QCOMPARE(childTexts(e.node(Part::Sites, "Topic2")).count("zeta"), 1);
    QVERIFY(prompter.allAnswersUsed());
}

void tst_Exchange::shortcutsGoToTheCurrentFolderOrTheRoot() {
    Exchange e;
    const QString path = e.file("Weather Today.URL"); // a blank in the name
    QFile shortcut(path);
    QVERIFY(shortcut.open(QIODevice::WriteOnly));
    // The URL holds a comma, an ampersand and a %20 escape, and all of them must come through
    // unchanged.
    shortcut.write("[InternetShortcut]\r\nURL=https://weather.example/?a=1,2&b=%20\r\n");
    shortcut.close();
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    e.importInto(e.tree(Part::Sites), {path});
    // The query yields the new site's folder: 2, the index of Topic2 (Beta).
    QCOMPARE(e.count("SELECT Folder FROM Sites WHERE Name = 'Weather Today'"), 2);
    // The stored URL is compared exactly: %20 stays encoded and nothing after the comma is lost.
    QCOMPARE(
        e.db.connection().scalar("SELECT URL FROM Sites WHERE Name = 'Weather Today'").toString(),
        QStringLiteral("https://weather.example/?a=1,2&b=%20"));
    // The tree shows the new site below Beta at once.
    QVERIFY(childTexts(e.node(Part::Sites, "Topic2")).contains("Weather Today"));

    // With the recycle bin current in the site tree and the e-mail part shown, a
    // shortcut still goes to the sites, at the root.
    e.clickNode(Part::Sites, e.node(Part::Sites, RecycleKey));
    QTest::mouseClick(e.tabs(), Qt::LeftButton, {}, e.tabs()->tabRect(1).center());
    e.importInto(e.tree(Part::Mails), {path});
    // topLevelItem(0) of the site tree is its root.
    QVERIFY(childTexts(e.tree(Part::Sites)->topLevelItem(0)).contains("Weather Today"));
}

void tst_Exchange::refusedFilesAreSaid() {
    Exchange e;
    const QString notes = e.file("notes.txt");
    const QString empty = e.file("Empty.URL");
    // Both files get an [Other] section instead of [InternetShortcut]. The file closes at the end
    // of each pass.
    for (const QString& path : {notes, empty}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Other]\r\nURL=x\r\n");
    }
    // Two OKs, one for each refused file.
    e.prompter.answerMessage(MsgAnswer::OK);
    e.prompter.answerMessage(MsgAnswer::OK);
    e.importInto(e.tree(Part::Sites), {notes, empty});
    QCOMPARE(e.prompter.prompts().size(), 3); // the file dialog, then one message per file
    // The .txt file gets text 19, which carries no file name.
    QCOMPARE(e.prompter.prompts().at(1).text, e.texts.ResString(19));
    // The .URL file gets text 67, filled with its path.
    QCOMPARE(e.prompter.prompts().at(2).text, e.texts.ResString(67, empty));
    // Still the fixture's four sites (secret, inside, zeta, Äther): neither file added a row.
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites"), 4);
}

// A browser's file with nested folders goes below the folder looked at, in its tree;
// a script link is left out and said so at the end.
void tst_Exchange::browserBookmarksKeepTheirTree() {
    Exchange e;
    const QString path = e.file("bookmarks.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A browser bookmark file with a toolbar folder that holds a link with &amp; in its URL and
    // title, a nested Travel folder with Rail, and a javascript: link.
    file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE><H1>Bookmarks</H1>\n"
               "<DL><p>\n<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks bar</H3>\n<DL><p>\n"
               "<DT><A HREF=\"https://news.test/?a=1&amp;b=2\" ADD_DATE=\"1\">News &amp; more</A>\n"
               "<DT><H3>Travel</H3>\n<DL><p>\n<DT><A HREF=\"https://rail.test/\">Rail</A>\n"
               "</DL><p>\n<DT><A HREF=\"javascript:void(0)\">Tool</A>\n</DL><p>\n</DL>\n");
    file.close();
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    // One OK for the note about the left-out link, shown at the end.
    e.prompter.answerMessage(MsgAnswer::OK);
    e.importInto(e.tree(Part::Sites), {path});
    QVERIFY(e.prompter.last().text.startsWith("Left out: 1 (links to javascript:"));
    // The imported top folder is expected as Beta's last child.
    QTreeWidgetItem* bar =
        e.node(Part::Sites, "Topic2")->child(e.node(Part::Sites, "Topic2")->childCount() - 1);
    QCOMPARE(bar->text(0), QStringLiteral("Bookmarks bar"));
    QStringList inBar = childTexts(bar);
    // Sorted because the check is about content, not order.
    inBar.sort();
    // Tool is missing: the javascript link was dropped, not stored under another name.
    QCOMPARE(inBar, (QStringList{"News & more", "Travel"}));
    // &amp; in the HREF becomes a plain & in the stored URL, just as it does in the title.
    QCOMPARE(
        e.db.connection().scalar("SELECT URL FROM Sites WHERE Name = 'News & more'").toString(),
        QStringLiteral("https://news.test/?a=1&b=2"));
    // The nested folder keeps its link: Rail's folder row is named Travel.
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites s JOIN Site_Folders f ON s.Folder = f.\"Index\" "
                     "WHERE s.Name = 'Rail' AND f.Name = 'Travel'"),
             1);
    // No row with a javascript: URL was stored anywhere.
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE URL LIKE 'javascript:%'"), 0);
    QVERIFY(e.prompter.allAnswersUsed());
}

// The note at the end as the user sees it: a real message box, closed with the mouse;
// the window stays.
void tst_Exchange::leftOutLinksAreSaidInARealMessageBox() {
    // QtPrompter shows real message boxes. Only the file dialog is replaced, and it returns the
    // list set below.
    struct ChosenFiles : QtPrompter {
        QStringList files;
        QStringList openFiles(const FileDialogRequest&) override { return files; }
    } prompter;
    Exchange e(0, {}, &prompter);
    // The path is known only once the fixture exists, because it lies in the fixture's temporary
    // directory.
    prompter.files = {e.file("tools.html")};
    QFile file(prompter.files.first());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A bare list with no header, holding one javascript link and one ordinary link.
    file.write("<DL><p><DT><A HREF=\"javascript:x()\">Tool</A>"
               "<DT><A HREF=\"https://ok.test/\">OK</A></DL>");
    file.close();
    ModalScript script;
    script.then<QMessageBox>([&](QMessageBox* box) {
        QVERIFY(box->text().startsWith("Left out: 1 "));
        // The step closes the box with a mouse click on OK.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    script.start();
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    QTest::keyClick(e.tree(Part::Sites), Qt::Key_I, Qt::ControlModifier);
    // Fails if no message box appeared.
    QVERIFY(script.finished());
    // The ordinary link was imported next to the refused one.
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE URL = 'https://ok.test/'"), 1);
    // Closing the box leaves the main window open.
    QVERIFY(e.w->isVisible());
}

// Contacts go out as vCards when the file's name says so, and come back in.
void tst_Exchange::contactsTravelAsVCards() {
    Exchange e;
    // Tab index 1 shows the e-mail part.
    QTest::mouseClick(e.tabs(), Qt::LeftButton, {}, e.tabs()->tabRect(1).center());
    // The root of the e-mail tree is made current before the export.
    e.clickNode(Part::Mails, e.tree(Part::Mails)->topLevelItem(0));
    const QString path = e.file("contacts.vcf");
    // The .vcf ending picks the vCard format.
    e.prompter.answerFile(path);
    // No step for an export window is given; the queued path alone leads to the write.
    e.exportFrom(e.tree(Part::Mails));
    const QByteArray cards = e.read(path);
    // One card for each of Ann, Bob and Cem.
    QCOMPARE(cards.count("BEGIN:VCARD"), 3);
    // Lines end in CRLF, the birthday is written year first, and each card carries a urn:uuid UID.
    QVERIFY(cards.contains("FN:Ann\r\n") && cards.contains("BDAY:1970-12-24\r\n") &&
            cards.contains("UID:urn:uuid:"));
    // No database file was written next to the cards.
    QVERIFY(!QFile::exists(e.file("contacts.IDB")));

    // Group1 is Friends, which is empty before the import.
    e.clickNode(Part::Mails, e.node(Part::Mails, "Group1"));
    e.importInto(e.tree(Part::Mails), {path});
    // The three contacts arrive in Friends, ordered by name.
    QCOMPARE(childTexts(e.node(Part::Mails, "Group1")), (QStringList{"Ann", "Bob", "Cem"}));
    // Folder 1 is Group1. A birthday read from a card is stored in the day-first text form.
    QCOMPARE(e.count("SELECT COUNT(*) FROM Emails WHERE Folder = 1 AND Birthday = '03.01.1999'"),
             1);
    QVERIFY(e.prompter.allAnswersUsed());
}

QTEST_MAIN(tst_Exchange)
#include "tst_Exchange.moc"
