/*
 * Drives the explorer's main window through a fixture built on a test database and checks what the
 * user sees: how the tree and list are filled and ordered, password questions on protected
 * folders, renames, refresh by focus, command states, layout, eliding, and tree entries made only
 * when needed. Each slot builds its own Explorer, optionally with a sort order and a callback that
 * adds rows to the connection. Questions are answered through a prompter whose answers are queued
 * before the action that asks. Site rows are reached by keys such as Topic2 (folder Beta, index 2)
 * and Site1 (zeta). Data-driven slots take their rows from the matching _data slot.
 */
#include "ExplorerFixture.h"
#include "core/ErrorReporter.h"
#include "database/ProgramDatabase.h"
#include "explorer/ElidedLabel.h"
#include "explorer/ExplorerKeys.h"
#include "explorer/ItemList.h"
#include "explorer/ItemListModel.h"
#include "explorer/commands/CommandSurface.h"
#include "explorer/commands/InfoBar.h"
#include "explorer/commands/logic/TowerInput.h"
#include "explorer/frmMain.h"
#include "password/PasswordPrompt.h"
#include "settings/CIni.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"
#include "texts/Texts.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace mw;
using namespace mw::test;

class tst_Explorer : public QObject {
    Q_OBJECT

private slots:
    void treeHoldsFoldersThenEntriesByName();
    void listOrder_data();
    void listOrder();
    void birthdaySortsAsText();
    void protectedFolderAsksOnceAndKeepsSelectionOnRefusal();
    void rootAndRecycleBinCannotBeRenamed();
    void renameInListWritesTheName();
    void goingUp();
    void refreshByFocus();
    void protectedFolderRowAsksThroughTheTree();
    void tabStripPassesFocusToTree();
    void headerClickSortsAndReverses();
    void commandStateFollowsTreeSelection_data();
    void commandStateFollowsTreeSelection();
    void frame();
    void recycleBinShowsEmptyList();
    void pickedRowIsTheSelection_data();
    void pickedRowIsTheSelection();
    void oneClickOnProtectedFolderAsksOnce();
    void refusedFolderIsNotLeftHighlighted();
    void startGivesTheActiveTreeTheFocus();
    void windowOpensCentred();
    void longNamesAreElided();
    void unreachableRowsAreReportedOnce();
    void everyEnabledActionHasAHandler();
    void actionsReachTheirHandlers();
    void itemListModelIsSound();
    void deepEntriesAreMadeWhenTheyCanBeSeen();
    void operationsKeepEachEntryOnceInTheTree_data();
    void operationsKeepEachEntryOnceInTheTree();
};

void tst_Explorer::treeHoldsFoldersThenEntriesByName() {
    Explorer e;
    QTreeWidget* tv = e.tree(Part::Sites);
    // Two top-level items: the root and the recycle bin.
    QCOMPARE(tv->topLevelItemCount(), 2);
    QTreeWidgetItem* root = tv->topLevelItem(0);
    QCOMPARE(root->data(0, KeyRole).toString(), RootKey);
    // The root's key stands for folder 0, the Parent used for rows at the top.
    QCOMPARE(KeyNumber(RootKey), 0);
    // Folders come first, then entries, each group by name regardless of case: alpha before Beta,
    // Äther before zeta.
    QCOMPARE(childTexts(root), (QStringList{"alpha", "Beta", "Äther", "zeta"}));
    QCOMPARE(childTexts(root->child(1)), (QStringList{"Gamma", "inside"}));
    // alpha is protected and shows its own image.
    QCOMPARE(root->child(0)->data(0, ImageRole).toInt(), int(imgProtectedFolder));
    QCOMPARE(tv->topLevelItem(1)->data(0, KeyRole).toString(), RecycleKey);
    // The recycle bin has no children here.
    QCOMPARE(tv->topLevelItem(1)->childCount(), 0);
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Merkwerk 4.0 - Internet Sites"));
}

void tst_Explorer::listOrder_data() {
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ascending: folders, then entries")
        << 0 << QStringList{"alpha", "Beta", "Äther", "zeta"};
    // Descending still keeps entries apart from folders, but puts the entries first and reverses
    // each group.
    QTest::newRow("descending: entries reversed, then folders reversed")
        << 1 << QStringList{"zeta", "Äther", "Beta", "alpha"};
}

void tst_Explorer::listOrder() {
    QFETCH(int, sortOrder);
    QFETCH(QStringList, expected);
    // The fixture takes the sort order as its first argument.
    Explorer e(sortOrder);
    QCOMPARE(e.listNames(Part::Sites), expected);
    // The first row is selected; folder rows say they are folders.
    QCOMPARE(e.list(Part::Sites)->currentRow(), 0);
    // Beta's row: its second column shows text 1073 where a site has its URL.
    const int folderRow = e.list(Part::Sites)->model()->findKey("Topic2");
    QCOMPARE(e.list(Part::Sites)->model()->row(folderRow).texts.at(1), e.texts.ResString(1073));
}

void tst_Explorer::birthdaySortsAsText() {
    Explorer e;
    // Part 2 is e-mail. Its sort key 5 is the column the test name calls the birthday.
    e.ini.setActivePart(2);
    e.ini.setSortKey(2, 5);
    // Setting the values alone does not refill the list; ShowFiles does, from the settings.
    e.w->ShowFiles();
    // The folder stays first, and the contacts follow in the text order of their birthdays, not in
    // date order.
    QCOMPARE(e.listNames(Part::Mails), (QStringList{"Friends", "Bob", "Cem", "Ann"}));
}

void tst_Explorer::protectedFolderAsksOnceAndKeepsSelectionOnRefusal() {
    Explorer e;
    QTreeWidget* tv = e.tree(Part::Sites);
    QTreeWidgetItem* root = tv->topLevelItem(0);
    QTreeWidgetItem* locked = e.node(Part::Sites, "Topic1");

    e.prompter.answerInput(QStringLiteral("PW")); // case matters
    e.prompter.answerMessage(MsgAnswer::OK);      // "Wrong password"
    // Making the locked folder current asks for its password. After the wrong answer the tree goes
    // back to the root.
    tv->setCurrentItem(locked);
    QCOMPARE(tv->currentItem(), root);
    QCOMPARE(e.w->currentFolder(Part::Sites), root);
    // The password question masks its input.
    QVERIFY(e.prompter.prompts().first().masked);

    e.prompter.answerInput(QStringLiteral("pw"));
    // The second attempt succeeds, and the list shows the folder's only site.
    tv->setCurrentItem(locked);
    QCOMPARE(e.w->currentFolder(Part::Sites), locked);
    QCOMPARE(e.listNames(Part::Sites), QStringList{"secret"});
    // The number of questions so far, used to show that expanding asks nothing more.
    const int asked = int(e.prompter.prompts().size());
    locked->setExpanded(true); // the node is selected: no second question
    QVERIFY(locked->isExpanded());
    QCOMPARE(int(e.prompter.prompts().size()), asked);
    // Every queued answer was used, so no question went unanswered.
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_Explorer::rootAndRecycleBinCannotBeRenamed() {
    Explorer e;
    for (Part part : AllParts) {
        QTreeWidget* tv = e.tree(part);
        // In every part, neither the root nor the recycle bin can be edited.
        QVERIFY(!(tv->topLevelItem(0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(tv->topLevelItem(1)->flags() & Qt::ItemIsEditable));
    }
    // An ordinary folder can be edited.
    QVERIFY(e.node(Part::Sites, "Topic2")->flags() & Qt::ItemIsEditable);
}

void tst_Explorer::renameInListWritesTheName() {
    Explorer e;
    ItemListModel* model = e.list(Part::Sites)->model();
    const int row = model->findKey("Topic2");
    // setData returns true for an accepted name, and the trailing blank is kept.
    QVERIFY(model->setData(model->index(row, 0), QStringLiteral("Bravo "), Qt::EditRole));
    QCOMPARE(model->row(row).texts.first(), QStringLiteral("Bravo "));
    // The tree node and the database row follow the edit made in the list.
    QCOMPARE(e.node(Part::Sites, "Topic2")->text(0), QStringLiteral("Bravo "));
    QCOMPARE(e.db.connection().scalar("SELECT Name FROM Site_Folders WHERE \"Index\"=2").toString(),
             QStringLiteral("Bravo ")); // as typed
    // An empty name keeps the old one.
    model->setData(model->index(row, 0), QString(), Qt::EditRole);
    // The rejected edit leaves the row's name unchanged.
    QCOMPARE(model->row(row).texts.first(), QStringLiteral("Bravo "));
}

void tst_Explorer::goingUp() {
    Explorer e;
    QTreeWidget* tv = e.tree(Part::Sites);
    e.w->GoUp(Part::Sites); // at the root: nothing
    QCOMPARE(e.w->currentFolder(Part::Sites), tv->topLevelItem(0));

    // Topic3 is Gamma, inside Beta.
    tv->setCurrentItem(e.node(Part::Sites, "Topic3"));
    QCOMPARE(e.w->currentFolder(Part::Sites), e.node(Part::Sites, "Topic3"));
    // The list gets the focus so that Backspace reaches the list's view.
    e.list(Part::Sites)->focusList();
    // Backspace in the list goes to the parent folder.
    QTest::keyClick(e.list(Part::Sites)->currentView(), Qt::Key_Backspace);
    QCOMPARE(e.w->currentFolder(Part::Sites), e.node(Part::Sites, "Topic2"));
    // The list now shows Beta's content.
    QCOMPARE(e.listNames(Part::Sites), (QStringList{"Gamma", "inside"}));
}

void tst_Explorer::refreshByFocus() {
    Explorer e;
    QTreeWidget* tv = e.tree(Part::Sites);
    tv->setCurrentItem(e.node(Part::Sites, "Topic2"));
    // A folder added straight to the database, below the root (Parent 0), without the window
    // knowing.
    e.db.connection().execute("INSERT INTO Site_Folders (Parent, Name) VALUES (0,'Delta')");

    // What Refresh does depends on which control has the focus.
    e.list(Part::Sites)->focusList();
    e.w->Refresh(); // the list only
    // Refreshing the list keeps the current folder.
    QCOMPARE(e.w->currentFolder(Part::Sites), e.node(Part::Sites, "Topic2"));

    tv->setFocus();
    e.w->Refresh(); // the tree returns to its root
    QCOMPARE(e.w->currentFolder(Part::Sites), tv->topLevelItem(0));
    // The rebuilt tree shows the new folder.
    QVERIFY(childTexts(tv->topLevelItem(0)).contains("Delta"));

    e.w->findChild<QLabel*>("lblSites")->setFocus(); // neither a tree nor a list
    e.prompter.answerMessage(MsgAnswer::OK);
    e.w->Refresh();
    // With neither a tree nor a list focused, Refresh only shows a message.
    QCOMPARE(e.prompter.last().text, QStringLiteral("Wrong control !"));
}

void tst_Explorer::recycleBinShowsEmptyList() {
    Explorer e;
    // topLevelItem(1) is the recycle bin.
    e.tree(Part::Sites)->setCurrentItem(e.tree(Part::Sites)->topLevelItem(1));
    // The bin shows no rows, and the window title names it.
    QCOMPARE(e.list(Part::Sites)->rowCount(), 0);
    QVERIFY(e.w->windowTitle().endsWith("Recycle Bin"));
}

void tst_Explorer::protectedFolderRowAsksThroughTheTree() {
    Explorer e;
    ItemList* list = e.list(Part::Sites);
    const int row = list->model()->findKey("Topic1");
    e.prompter.answerInput(std::nullopt); // cancelled: silently refused
    // A double-click (the true argument) on the locked folder's row asks for its password the same
    // way the tree does.
    e.clickRow(Part::Sites, row, true);
    QCOMPARE(e.w->currentFolder(Part::Sites), e.tree(Part::Sites)->topLevelItem(0));
    // The question's title is text 1103.
    QCOMPARE(e.prompter.last().title, e.texts.ResString(1103));

    e.prompter.answerInput(QStringLiteral("pw"));
    e.clickRow(Part::Sites, list->model()->findKey("Topic1"), true);
    // The right password opens the folder and expands its node.
    QCOMPARE(e.w->currentFolder(Part::Sites), e.node(Part::Sites, "Topic1"));
    QVERIFY(e.node(Part::Sites, "Topic1")->isExpanded());
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_Explorer::tabStripPassesFocusToTree() {
    Explorer e;
    e.tabs()->setFocus();
    // The tab strip passes the focus on to the site tree.
    QCOMPARE(QApplication::focusWidget(), e.tree(Part::Sites));
    // Switching to the e-mail part shows its tree with its root current.
    QTest::mouseClick(e.tabs(), Qt::LeftButton, {}, e.tabs()->tabRect(1).center());
    QCOMPARE(e.ini.ActivePart(), 2);
    QCOMPARE(QApplication::focusWidget(), e.tree(Part::Mails));
    // The root of the e-mail part shows Friends, then the contacts.
    QCOMPARE(e.listNames(Part::Mails), (QStringList{"Friends", "Ann", "Bob", "Cem"}));
    QVERIFY(e.w->windowTitle().endsWith(e.texts.ResString(1001)));
}

void tst_Explorer::headerClickSortsAndReverses() {
    Explorer e;
    // Column 1 is the URL.
    emit e.list(Part::Sites)->headerClicked(1); // URL
    QCOMPARE(e.ini.SortKey(1), 1);
    // The first click on this column also switches to descending order.
    QCOMPARE(e.ini.SortOrder(), 1);
    // Descending by URL: http://z/ before http://a/, then the folders in reverse.
    QCOMPARE(e.listNames(Part::Sites), (QStringList{"zeta", "Äther", "Beta", "alpha"}));
    emit e.list(Part::Sites)->headerClicked(5); // out of the part's range: back to Name
    QCOMPARE(e.ini.SortKey(1), 0);
    // Both values are reset: key 0 and ascending order.
    QCOMPARE(e.ini.SortOrder(), 0);
}

void tst_Explorer::commandStateFollowsTreeSelection_data() {
    QTest::addColumn<QString>("key");
    // The states expected of Properties, New and Go (tbButton_11) for the node of each row.
    QTest::addColumn<bool>("properties");
    QTest::addColumn<bool>("newEntry");
    QTest::addColumn<bool>("go");
    // A site allows all three.
    QTest::newRow("site") << "Site1" << true << true << true;
    // A folder cannot be gone to.
    QTest::newRow("folder") << "Topic2" << true << true << false;
    QTest::newRow("root") << RootKey << false << true << false;
    // The recycle bin allows none of them.
    QTest::newRow("recycle bin") << RecycleKey << false << false << false;
}

void tst_Explorer::commandStateFollowsTreeSelection() {
    QFETCH(QString, key);
    QFETCH(bool, properties);
    QFETCH(bool, newEntry);
    QFETCH(bool, go);
    Explorer e;
    e.bindStandIns();
    QTreeWidget* tv = e.tree(Part::Sites);
    // The focus is set before the selection, so the states are worked out for the tree.
    tv->setFocus();
    tv->setCurrentItem(e.node(Part::Sites, key));
    // The selection leaves the focus on the tree, so the states below are the tree's.
    QCOMPARE(QApplication::focusWidget(), tv);
    auto action = [&](const char* name) { return e.action(name); };
    QCOMPARE(action("mnuProperties")->isEnabled(), properties);
    QCOMPARE(action("mnuFILE_New")->isEnabled(), newEntry);
    QCOMPARE(action("tbButton_11")->isEnabled(), go);
}

void tst_Explorer::frame() {
    Explorer e;
    e.w->resize(100, 100);
    // The window does not shrink below 240 by 240.
    QVERIFY(e.w->width() >= 240 && e.w->height() >= 240);

    e.w->resize(800, 500);
    // Lets the resize take effect so that the splitter has its new width.
    QApplication::processEvents();
    QSplitter* sites = e.w->findChild<QSplitter*>("picSplitter_1");
    // setSizes does not emit splitterMoved, so the signal is sent by hand with the left pane's
    // actual width.
    sites->setSizes({200, sites->width() - 200});
    const int left = sites->sizes().value(0);
    emit sites->splitterMoved(left, 1);
    // The stored factor is the left pane's share of the splitter: a 200-pixel pane in an 800-pixel
    // splitter stores 0.25. It must match within 0.01.
    QVERIFY(qAbs(e.ini.SplitFactor() - double(left) / sites->width()) < 0.01);
    e.ini.setActivePart(2); // the e-mail part follows when it is shown
    QApplication::processEvents();
    // The e-mail part's splitter gets the same left width, at most one pixel off from rounding the
    // factor.
    QVERIFY(qAbs(e.w->findChild<QSplitter*>("picSplitter_2")->sizes().value(0) - left) <= 1);

    // Without a notification area, hiding only minimizes and says why.
    e.w->HideToTray();
    QVERIFY(e.w->isMinimized() || !QSystemTrayIcon::isSystemTrayAvailable());
}

// Whatever the view mode and list style, the row the user clicks is the selection the
// commands act on, and double-click or Enter opens it.
void tst_Explorer::pickedRowIsTheSelection_data() {
    QTest::addColumn<Part>("part");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("fullRow");
    // Every part, in each of the views 0 to 3, with and without full-row selection.
    for (Part part : AllParts)
        for (int view = 0; view <= 3; ++view)
            for (bool fullRow : {false, true})
                QTest::addRow("part %d, view %d, %s", partNumber(part), view,
                              fullRow ? "full row" : "name only")
                    << part << view << fullRow;
}

void tst_Explorer::pickedRowIsTheSelection() {
    QFETCH(Part, part);
    QFETCH(int, view);
    QFETCH(bool, fullRow);
    Explorer e(1); // descending: entries first, so the folder row is not the first row
    // Both settings are set before the part is shown.
    e.ini.setFullRowSelect(fullRow);
    e.ini.setView(view);
    if (part == Part::Mails)
        QTest::mouseClick(e.tabs(), Qt::LeftButton, {}, e.tabs()->tabRect(1).center());
    ItemList* list = e.list(part);
    list->focusList();
    // Focusing the list makes its first row current.
    QCOMPARE(list->currentRow(), 0);

    // A single click makes row 1 current and the only selected row, so the commands act on it.
    e.clickRow(part, 1);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(list->selectedRows(), QList<int>{1});
    QVERIFY(e.action("mnuRename")->isEnabled());
    // The go button is the part's own: 11 for sites, 12 for e-mail.
    QVERIFY(e.action(part == Part::Sites ? "tbButton_11" : "tbButton_12")->isEnabled());

    e.clickRow(part, 1, true);
    // The double-click opened the entry, and the fixture recorded its key.
    QCOMPARE(e.opened, QStringList{list->rowKey(1)});

    const QString folderKey =
        part == Part::Sites ? QStringLiteral("Topic2") : QStringLiteral("Group1");
    const int folderRow = list->model()->findKey(folderKey);
    // The folder row is not the first row, so clicking it moves the selection.
    QVERIFY(folderRow > 0);
    e.clickRow(part, folderRow);
    // Return on a folder row enters that folder.
    QTest::keyClick(list->currentView(), Qt::Key_Return);
    QCOMPARE(e.w->currentFolder(part), e.node(part, folderKey));

    // Backspace goes back up so that the folder row is in the list again for the double-click.
    QTest::keyClick(list->currentView(), Qt::Key_Backspace);
    // A double-click on the folder row also enters it.
    e.clickRow(part, list->model()->findKey(folderKey), true);
    QCOMPARE(e.w->currentFolder(part), e.node(part, folderKey));
}

namespace {
// The password question as a real modal dialog: it takes the focus from the tree, and
// when it closes the window system makes the window active again, which gives the tree
// its focus back while the question is still being answered.
Explorer::Password realDialog(QWidget* window, int& asked, QList<bool> answers) {
    // asked is captured by reference and counts the questions across calls. The caller's two
    // strings and its number are ignored.
    return [window, &asked, answers](const QString&, const QString&, int) {
        // The n-th question gets the n-th answer; any question beyond the list gets false.
        const bool answer = answers.value(asked++, false);
        QDialog dialog(window);
        // The dialog closes itself 50 ms after exec starts its event loop.
        QTimer::singleShot(50, &dialog, &QDialog::accept);
        dialog.exec();
        // Reactivating hands the focus back to the tree while this question is still running,
        // which is the moment when the tree could ask again.
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        return answer;
    };
}
} // namespace

void tst_Explorer::oneClickOnProtectedFolderAsksOnce() {
    Explorer e;
    int asked = 0;
    // The second answer is false, so a second question would refuse the folder. asked must
    // therefore end at 1.
    e.askPassword = realDialog(e.w.get(), asked, {true, false});
    QTreeWidgetItem* locked = e.node(Part::Sites, "Topic1");
    e.tree(Part::Sites)->setFocus();
    e.clickNode(Part::Sites, locked);
    // The focus returns through window activation, so the check retries until it arrives.
    QTRY_COMPARE(QApplication::focusWidget(), e.tree(Part::Sites));
    QCOMPARE(asked, 1);
    // The one accepted question opened the folder.
    QCOMPARE(e.w->currentFolder(Part::Sites), locked);
    QCOMPARE(e.tree(Part::Sites)->currentItem(), locked);
    QCOMPARE(e.listNames(Part::Sites), QStringList{"secret"});
}

void tst_Explorer::refusedFolderIsNotLeftHighlighted() {
    Explorer e;
    int asked = 0;
    // The only answer refuses.
    e.askPassword = realDialog(e.w.get(), asked, {false});
    QTreeWidget* tv = e.tree(Part::Sites);
    QTreeWidgetItem* root = tv->topLevelItem(0);
    tv->setFocus();
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic1"));
    QTRY_COMPARE(QApplication::focusWidget(), tv);
    QCOMPARE(asked, 1);
    // The refused folder is neither current nor selected; the root is both.
    QCOMPARE(e.w->currentFolder(Part::Sites), root);
    // Retried because the selection settles only after the dialog has closed.
    QTRY_COMPARE(tv->selectedItems(), QList<QTreeWidgetItem*>{root});
    QCOMPARE(tv->currentItem(), root);
    QVERIFY(!e.action("mnuRename")->isEnabled()); // the root's state
    // The keyboard goes on from the root too.
    QTest::keyClick(tv, Qt::Key_End);
    // End from the root reaches the last top-level item, the recycle bin.
    QCOMPARE(e.w->currentFolder(Part::Sites), tv->topLevelItem(1));
}

void tst_Explorer::startGivesTheActiveTreeTheFocus() {
    Explorer e;
    // After start, the active part's tree has the focus without any click.
    QCOMPARE(QApplication::focusWidget(), e.tree(Part::Sites));
    // The root's row of the state table: no rename, go or properties.
    e.bindStandIns();
    QVERIFY(!e.action("mnuRename")->isEnabled());
    QVERIFY(!e.action("mnuProperties")->isEnabled());
    QVERIFY(!e.action("tbButton_11")->isEnabled());
    QVERIFY(e.action("mnuFILE_New")->isEnabled());
    // The key goes to the focused tree, and End makes the recycle bin current.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(e.w->currentFolder(Part::Sites), e.tree(Part::Sites)->topLevelItem(1));
}

void tst_Explorer::windowOpensCentred() {
    Explorer e;
    // The geometry of the screen the window is on.
    const QRect screen = e.w->screen()->geometry();
    const QPoint offset = e.w->frameGeometry().center() - screen.center();
    // The frame is not known before the window shows: a few pixels off are fine.
    QVERIFY2(offset.manhattanLength() <= 8,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
    // The whole frame lies on that screen.
    QVERIFY(screen.contains(e.w->frameGeometry()));
}

void tst_Explorer::longNamesAreElided() {
    // The sentence repeated four times gives a name far wider than the list.
    const QString longName = QStringLiteral("Ein sehr langer Ordnername ").repeated(4);
    Explorer e(0, [&](Connection& c) {
        // A folder with index 7 below the root, so its key is Topic7. The next line puts a site of
        // the same name in it.
        c.execute("INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (7,0,?)", {longName});
        c.execute("INSERT INTO Sites (Folder, Name) VALUES (7,?)", {longName});
    });
    e.w->resize(500, 400);
    e.tree(Part::Sites)->setCurrentItem(e.node(Part::Sites, "Topic7"));
    auto* label = e.w->findChild<ElidedLabel*>("lblSites");
    QVERIFY(label);
    // The label's full text is text 24 filled with the folder's name.
    QCOMPARE(label->text(), e.texts.ResString(24, longName));
    // Retried until the layout has given the label its width.
    QTRY_VERIFY(label->width() <= e.list(Part::Sites)->width());
    // The text shown ends in the ellipsis character U+2026.
    QVERIFY(label->shownText().endsWith(QChar(0x2026)));
    // In the icon and list views a name cannot grow wider than the view; small icons
    // and the list keep it to one line of one column.
    for (int view : {0, 1, 2}) {
        e.ini.setView(view);
        QAbstractItemView* shown = e.list(Part::Sites)->currentView();
        const int siteRow = e.list(Part::Sites)->model()->findKey("Site5");
        // Where the view draws the site's first column.
        const QRect item = shown->visualRect(e.list(Part::Sites)->model()->index(siteRow, 0));
        QVERIFY2(item.width() <= shown->viewport()->width(), qPrintable(QString::number(view)));
        // Views 1 and 2 also keep the name within 260 pixels and under two text lines.
        if (view > 0) {
            QVERIFY2(item.width() <= 260, qPrintable(QString::number(view)));
            QVERIFY2(item.height() < 2 * shown->fontMetrics().height(),
                     qPrintable(QString::number(view)));
        }
    }
}

void tst_Explorer::unreachableRowsAreReportedOnce() {
    Explorer e(0, [](Connection& c) {
        // its own parent; a cycle of two; a site and a contact in missing folders
        c.execute("INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES "
                  "(10,10,'self'),(11,12,'one'),(12,11,'two')");
        c.execute("INSERT INTO Sites (Folder, Name) VALUES (99,'lost'),(11,'in cycle')");
        c.execute("INSERT INTO Emails (Folder, Name) VALUES (42,'nobody')");
    });
    // Six rows cannot be reached from a root: the folders self, one and two, the sites lost and in
    // cycle, and the contact nobody.
    QCOMPARE(e.w->unreachableAtStart(), 6); // for the start's notice
    // The fixture's folders and sites are still shown as usual.
    QCOMPARE(childTexts(e.tree(Part::Sites)->topLevelItem(0)),
             (QStringList{"alpha", "Beta", "Äther", "zeta"}));
    // Another unreachable site, added after the start.
    e.db.connection().execute("INSERT INTO Sites (Folder, Name) VALUES (99,'later')");
    e.tree(Part::Sites)->setFocus();
    e.w->Refresh(); // not again
    // The count stays at the start's 6.
    QCOMPARE(e.w->unreachableAtStart(), 6);
    // The three unreachable folders stay in the database next to the fixture's three, making 6
    // rows.
    QCOMPARE(e.db.connection().scalar("SELECT COUNT(*) FROM Site_Folders").toInt(), 6);
}

void tst_Explorer::everyEnabledActionHasAHandler() {
    Explorer e;
    auto check = [&](const char* where) {
        // Only actions a user can trigger are checked: no submenus, no separators, and only
        // enabled actions.
        for (QAction* a : e.w->commands()->allActions())
            if (!a->menu() && !a->isSeparator() && a->isEnabled())
                QVERIFY2(e.w->commands()->isBound(a),
                         qPrintable(a->objectName() + QStringLiteral(" in ") + where));
    };
    // The check runs after each state change: a site node, the list, the file popup, and after the
    // popup is hidden.
    e.tree(Part::Sites)->setCurrentItem(e.node(Part::Sites, "Site1"));
    check("site node");
    e.tree(Part::Sites)->setCurrentItem(e.node(Part::Sites, "Topic2"));
    e.list(Part::Sites)->focusList();
    check("list");
    // Opening the file popup for an entry changes which actions are enabled.
    e.w->commands()->popupFileMenu(QPoint(), NodeKind::Entry);
    check("file popup");
    // Hiding the popup is the last state that is checked.
    e.w->commands()->menu("pMnu_File")->hide();
    check("after the popup");
}

void tst_Explorer::actionsReachTheirHandlers() {
    Explorer e;
    e.action("mnuView_2")->trigger();
    QCOMPARE(e.ini.View(), 2);
    // The view set through the layout menu reaches the same setting as the view menu.
    e.action("mnuLAYOUT_View_3")->trigger();
    QCOMPARE(e.ini.View(), 3);
    // The e-mail part (2) gets sort key 4.
    e.action("mnuLAYOUT_SortKey_Mails_4")->trigger();
    QCOMPARE(e.ini.SortKey(2), 4);
    // tbButton_22 switches the order to descending.
    e.action("tbButton_22")->trigger();
    QCOMPARE(e.ini.SortOrder(), 1);
    const bool arranged = e.ini.Arrange();
    // The arrange action toggles the setting.
    e.action("mnuArrangeMailsAuto")->trigger();
    QCOMPARE(e.ini.Arrange(), !arranged);
    QSignalSpy sortKeys(&e.ini, &CIni::sortKeyChanged);
    e.action("mnuSortKey_Mails_4")->trigger(); // the key in use: nothing changes
    QCOMPARE(sortKeys.count(), 0);

    e.tree(Part::Sites)->setFocus();
    e.tree(Part::Sites)->setCurrentItem(e.node(Part::Sites, "Site1"));
    // The file menu is prepared for an entry before its Open action is triggered.
    e.w->commands()->prepareFileMenu(NodeKind::Entry);
    e.action("mnuFILE_OPEN")->trigger();
    // Opening the current site records its key.
    QCOMPARE(e.opened, QStringList{"Site1"});

    QSignalSpy closing(e.w.get(), &frmMain::closing);
    e.action("mnuTRAY_Quit")->trigger();
    // Quit emits closing exactly once.
    QCOMPARE(closing.count(), 1);
}

void tst_Explorer::itemListModelIsSound() {
    Explorer e;
    // A tester on each part's list model checks every change the model reports and fails the test
    // through QtTest. Its parent is the window, so the testers go when the window does.
    for (Part part : AllParts)
        new QAbstractItemModelTester(e.list(part)->model(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     e.w.get());
    // The steps below make the model change: a folder change, a new sort, a rename, a switch of
    // part, and the e-mail part's recycle bin.
    e.tree(Part::Sites)->setCurrentItem(e.node(Part::Sites, "Topic2"));
    e.tree(Part::Sites)->setCurrentItem(e.tree(Part::Sites)->topLevelItem(0));
    emit e.list(Part::Sites)->headerClicked(1);
    ItemListModel* model = e.list(Part::Sites)->model();
    model->setData(model->index(0, 0), QStringLiteral("renamed"), Qt::EditRole);
    QTest::mouseClick(e.tabs(), Qt::LeftButton, {}, e.tabs()->tabRect(1).center());
    e.tree(Part::Mails)->setCurrentItem(e.tree(Part::Mails)->topLevelItem(1));
    // The e-mail recycle bin shows no rows.
    QCOMPARE(e.list(Part::Mails)->rowCount(), 0);
}

// QTEST_MAIN defines main here. The slots declared in the class are defined further down in the
// same file.
QTEST_MAIN(tst_Explorer)
#include "tst_Explorer.moc"

namespace {

// Gamma (3, below Beta) holds two sites and the folder Delta (4), which holds one.
void deepRows(Connection& c) {
    // Delta gets index 4 below Gamma (3), so its key is Topic4.
    c.execute("INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (4,3,'Delta')");
    // deep2 has the lower index but sorts after deep1 by name, so the tree's order shows that
    // entries are sorted by name.
    c.execute("INSERT INTO Sites (\"Index\", Folder, Name) VALUES "
              "(50,3,'deep2'),(51,3,'deep1'),(52,4,'deeper')");
}

// A real click on a node's expand mark.
void clickExpandMark(QTreeWidget* tv, QTreeWidgetItem* node) {
    // The item's rect starts after the indentation, so half an indentation to its left is the
    // node's expand mark.
    const QRect rect = tv->visualItemRect(node);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() - tv->indentation() / 2, rect.center().y()));
}

} // namespace

void tst_Explorer::deepEntriesAreMadeWhenTheyCanBeSeen() {
    Explorer e(0, deepRows);
    QTreeWidget* tv = e.tree(Part::Sites);
    // Beta is the root's second child.
    QTreeWidgetItem* beta = tv->topLevelItem(0)->child(1);
    QTreeWidgetItem* gamma = beta->child(0);
    QCOMPARE(gamma->text(0), QStringLiteral("Gamma"));
    // Two levels down the entries wait; the folder shows its expand mark all the same.
    QCOMPARE(childTexts(gamma), QStringList{"Delta"});
    // Gamma already shows its expand mark, though its entries are not made yet.
    QCOMPARE(gamma->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QTreeWidgetItem* delta = gamma->child(0);
    // Delta has no children made, yet it also shows a mark.
    QCOMPARE(delta->childCount(), 0);
    QCOMPARE(delta->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // Looked up by key, an entry is made with its folder's other entries.
    QTreeWidgetItem* deeper = e.node(Part::Sites, "Site52");
    QVERIFY(deeper);
    QCOMPARE(deeper->parent(), delta);
    // Delta's entry was made, while Gamma's entries still wait.
    QCOMPARE(childTexts(delta), QStringList{"deeper"});
    QCOMPARE(childTexts(gamma), QStringList{"Delta"});

    // Opening Beta with the mouse shows Gamma, whose entries follow its folder by name.
    clickExpandMark(tv, beta);
    QVERIFY(beta->isExpanded());
    // Clicking the mark opens Beta without changing the current item.
    QCOMPARE(e.currentKey(), RootKey);
    QCOMPARE(childTexts(gamma), (QStringList{"Delta", "deep1", "deep2"}));
    // Once Gamma's children are made, its mark follows them.
    QCOMPARE(gamma->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // Closing and reopening Beta, then opening Gamma, must not make its entries a second time.
    clickExpandMark(tv, beta);
    clickExpandMark(tv, beta);
    clickExpandMark(tv, gamma);
    QVERIFY(gamma->isExpanded());
    QCOMPARE(childTexts(gamma), (QStringList{"Delta", "deep1", "deep2"}));
    QCOMPARE(childTexts(delta), QStringList{"deeper"});
}

void tst_Explorer::operationsKeepEachEntryOnceInTheTree_data() {
    // The index of the pasted site; target is the folder index and mode is 1 to move or 2 to copy,
    // as the row names say.
    QTest::addColumn<qint64>("site");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("root");
    QTest::addColumn<QStringList>("gamma");
    const QStringList rootBefore{"alpha", "Beta", "Äther", "zeta"};
    // With the extra rows zeta has index 53. It leaves the root for Gamma (3), whose entries are
    // not made yet.
    QTest::newRow("moved into a folder that waits")
        << qint64(53) << qint64(3) << 1 << QStringList{"alpha", "Beta", "Äther"}
        << QStringList{"Delta", "deep1", "deep2", "zeta"};
    // A copy leaves zeta at the root as well.
    QTest::newRow("copied into a folder that waits")
        << qint64(53) << qint64(3) << 2 << rootBefore
        << QStringList{"Delta", "deep1", "deep2", "zeta"};
    // deep1 (51) leaves the waiting Gamma for the root (0).
    QTest::newRow("moved out of a folder that waits")
        << qint64(51) << qint64(0) << 1 << (rootBefore + QStringList{"deep1"})
        << QStringList{"Delta", "deep2"};
}

void tst_Explorer::operationsKeepEachEntryOnceInTheTree() {
    QFETCH(qint64, site);
    QFETCH(qint64, target);
    QFETCH(int, mode);
    QFETCH(QStringList, root);
    QFETCH(QStringList, gamma);
    Explorer e(0, deepRows);
    // The data rows rely on zeta having index 53 when deepRows adds its rows.
    QCOMPARE(e.db.connection().scalar("SELECT Name FROM Sites WHERE \"Index\"=53").toString(),
             QStringLiteral("zeta"));
    // The first list stays empty, and the site's index is passed alone.
    e.w->EDIT_Paste({}, {site}, target, mode);
    QCOMPARE(childTexts(e.tree(Part::Sites)->topLevelItem(0)), root);
    QTreeWidgetItem* gammaNode = e.node(Part::Sites, "Topic3");
    // Expanding Beta makes Gamma's entries, so the check sees the pasted row and the newly made
    // rows together, with none of them twice.
    e.tree(Part::Sites)->expandItem(gammaNode->parent());
    QCOMPARE(childTexts(gammaNode), gamma);
}
