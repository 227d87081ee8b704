// Delete, cut/copy/paste and drag and drop in the explorer, driven by keys and mouse.
#include "ExplorerFixture.h"
#include "dialogs/tests/ModalScript.h"
#include "operations/EntryClipboard.h"
#include "platform/QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

using namespace mw;
using namespace mw::test;

namespace {

// Folders of the fixture: alpha (1, protected), Beta (2) holding Gamma (3) and the site
// "inside"; sites zeta and Äther in the root. E-mail: Friends (1), Ann, Bob, Cem.
struct Ops : Explorer {
    using Explorer::Explorer;

    // Mouse events of an item view arrive at its viewport, so the tests press and release on the
    // viewport rather than on the tree itself.
    QWidget* treeArea(Part part) const { return tree(part)->viewport(); }
    QWidget* listArea(Part part) const { return list(part)->currentView()->viewport(); }
    // Scrolls the node into view first; for a node that is scrolled out of sight, visualItemRect
    // gives a rect that cannot be hit by a click.
    QPoint nodePoint(Part part, const QString& key) const {
        QTreeWidgetItem* n = node(part, key);
        tree(part)->scrollToItem(n);
        return tree(part)->visualItemRect(n).center();
    }
    // Gives -1 when the key is not among the current list's rows; the tests use this to check that
    // a deleted or moved entry has left the list.
    int row(Part part, const QString& key) const { return list(part)->model()->findKey(key); }
    QPoint rowPoint(Part part, const QString& key) const {
        QAbstractItemView* view = list(part)->currentView();
        // Uses whichever view the list currently shows, so the point matches the rows that are
        // actually on screen.
        return view->visualRect(list(part)->model()->index(row(part, key), 0)).center();
    }
    // A point of the list below and right of every row.
    QPoint emptyListPoint(Part part) const {
        // Inset by 5 pixels so that the point stays inside the viewport and mouse events sent
        // there still land on the list.
        return listArea(part)->rect().bottomRight() - QPoint(5, 5);
    }
    void key(QWidget* control, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(control, k, mods);
    }
    void focusListOn(Part part, const QString& rowKey) {
        // Focuses the list before the click, so the clicked row becomes current and selected, and
        // later key presses reach the list view.
        list(part)->focusList();
        QTest::mouseClick(listArea(part), Qt::LeftButton, {}, rowPoint(part, rowKey));
    }
    // The tests read the enabled state of action mnuEdit_3 to tell whether the clipboard still
    // holds something to paste.
    bool pasteEnabled() const { return action("mnuEdit_3")->isEnabled(); }

    // A drag by real mouse events: the press at `from` in `source`, a move past the
    // drag distance, moves over `via` points (in the given areas), the release at `to`.
    // The window system sends every move of a held button to the pressed widget.
    void drag(QWidget* source, QPoint from, const QList<std::pair<QWidget*, QPoint>>& path,
              Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        // Press and release use the same button and modifiers, so a right drag or a Ctrl drag
        // keeps its button and modifiers until the drop.
        QTest::mousePress(source, button, mods, from);
        // 12 pixels is more than Qt's default start-drag distance of 10, so the drag begins before
        // any target is reached.
        QTest::mouseMove(source, from + QPoint(12, 0));
        QPoint at;
        for (const auto& [area, point] : path) {
            // Each point is converted from its own area into `source` coordinates through global
            // coordinates, because every move of the held button goes to the pressed widget.
            at = source->mapFromGlobal(area->mapToGlobal(point));
            QTest::mouseMove(source, at);
        }
        // The release happens at the last point of the path; with an empty path, `at` stays (0,0),
        // the corner of `source`.
        QTest::mouseRelease(source, button, mods, at);
    }
};

// Runs on the popup menu the next drop opens (it waits in its own event loop).
void onPopup(std::function<void(QMenu*)> run) {
    // The timer has no parent; it deletes itself with deleteLater once it stops.
    auto* timer = new QTimer;
    // The 5 second deadline starts counting when onPopup is called. It is kept in a shared_ptr so
    // that every copy of the lambda sees the same deadline.
    auto deadline = std::make_shared<QDeadlineTimer>(5000);
    // The drop menu runs its own event loop, which blocks the drag call. This timer fires inside
    // that nested loop and checks every 10 ms for an active popup menu.
    QObject::connect(timer, &QTimer::timeout, [timer, run, deadline] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No popup yet and time remains, so the check runs again on the next tick.
        if (!menu && !deadline->hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        // Either the menu was found or the deadline passed; in both cases the timer has already
        // been stopped, so `run` is called at most once.
        if (!menu)
            QTest::qFail("the drop menu did not open", __FILE__, __LINE__);
        else
            run(menu);
    });
    timer->start(10);
}

// Rows without a password pass unasked, as with the real question.
const Explorer::Password kNoQuestion = [](const QString& stored, const QString& name, int) {
    // A row with an empty stored password passes without a question. Any other password fails the
    // test, so a test that sets kNoQuestion proves that no protected row was asked about.
    if (stored.isEmpty())
        return true;
    QTest::qFail(qPrintable(QStringLiteral("unexpected password question for ") + name), __FILE__,
                 __LINE__);
    return false;
};

} // namespace

// Each slot builds its own Ops fixture, so no state is carried from one test to the next.
class tst_EntryOperations : public QObject {
    Q_OBJECT

private slots:
    void deleteAsksAndShiftDeleteDoesNot();
    void selectionAfterDeletingTheCurrentFolder_data();
    void selectionAfterDeletingTheCurrentFolder();
    void refusedSiteKeepsItsFoldersInTheTree();
    void listDeleteKeepsTheNeighbourSelected();
    void mailFolderGoesWhole();
    void deleteQuestionWithARealMessageBox();
    void cutAndPasteMovesOnce();
    void copyPastedTwiceIntoItsOwnFolder();
    void cutFolderIntoItsSubfolderIsRefused();
    void pasteIntoRecycleBinDeletesAfterTheQuestion();
    void leftDragFromListOntoTreeMoves();
    void rightDragOffersMoveOrCopy_data();
    void rightDragOffersMoveOrCopy();
    void rightDragOntoRecycleBinOffersOnlyMove();
    void dropOnTheListTargetsItsFolder();
    void staleHighlightNeverDeletes();
    void rootAndRecycleBinCannotBeDragged_data();
    void rootAndRecycleBinCannotBeDragged();
    void severalContactsDraggedOntoAFolder();
    void escapeCancelsADrag();
    void rightClickStillOpensThePopup();
};

void tst_EntryOperations::deleteAsksAndShiftDeleteDoesNot() {
    Ops e;
    e.clickNode(Part::Sites, e.node(Part::Sites, "Site1"));
    // The No answer is queued before the key press; allAnswersUsed at the end checks that the
    // question actually used it.
    e.prompter.answerMessage(MsgAnswer::No);
    e.key(e.tree(Part::Sites), Qt::Key_Delete);
    QCOMPARE(e.prompter.last().text, e.texts.ResString(7));
    QCOMPARE(e.prompter.last().title, e.texts.ResString(8));
    QVERIFY(e.node(Part::Sites, "Site1"));

    e.prompter.clear();
    // Shift+Delete deletes without the question. It removes the node, the list row and the
    // database row of zeta, which is what Site1 shows.
    e.key(e.tree(Part::Sites), Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(e.prompter.prompts().isEmpty());
    QVERIFY(!e.node(Part::Sites, "Site1"));
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Name = 'zeta'"), 0);
    QCOMPARE(e.row(Part::Sites, "Site1"), -1);
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_EntryOperations::selectionAfterDeletingTheCurrentFolder_data() {
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("current");
    QTest::newRow("first child: its parent") << "Topic3"
                                             << "Topic2";
    // Beta's other neighbour is the protected alpha. The selection goes to the root instead, and
    // kNoQuestion fails the test if any password is asked for on the way.
    QTest::newRow("protected neighbour: the root, unasked") << "Topic2" << RootKey;
    QTest::newRow("previous sibling") << "Topic4"
                                      << "Topic2";
}

void tst_EntryOperations::selectionAfterDeletingTheCurrentFolder() {
    QFETCH(QString, deleted);
    QFETCH(QString, current);
    // Adds Delta as folder 4 in the root, so that Delta has Beta as its previous sibling.
    Ops e(0, [](Connection& c) {
        c.execute("INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (4,0,'Delta')");
    });
    e.clickNode(Part::Sites, e.node(Part::Sites, deleted));
    QCOMPARE(e.currentKey(Part::Sites), deleted);
    e.askPassword = kNoQuestion;
    e.key(e.tree(Part::Sites), Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(!e.node(Part::Sites, deleted));
    QCOMPARE(e.currentKey(Part::Sites), current);
    // The tree's current item and the window's current folder must stay the same item, and the
    // list must show exactly that folder's children.
    QCOMPARE(e.tree(Part::Sites)->currentItem(), e.w->currentFolder(Part::Sites));
    QCOMPARE(e.list(Part::Sites)->rowCount(), e.w->currentFolder(Part::Sites)->childCount());
}

void tst_EntryOperations::refusedSiteKeepsItsFoldersInTheTree() {
    // Puts the password-protected site "locked" into Gamma (folder 3), below the folder that is
    // about to be deleted.
    Ops e(0, [](Connection& c) {
        c.execute("INSERT INTO Sites (Folder, Name, Password) VALUES (3,'locked','pw')");
    });
    QStringList asked;
    // Records only questions about rows that have a stored password, and refuses every such
    // question.
    e.askPassword = [&](const QString& stored, const QString& name, int style) {
        if (!stored.isEmpty())
            asked << QStringLiteral("%1 %2").arg(style).arg(name);
        return stored.isEmpty();
    };
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    e.key(e.tree(Part::Sites), Qt::Key_Delete, Qt::ShiftModifier);
    // The one question is about "locked", with style 4. Refusing it keeps Beta and Gamma, while
    // the unprotected site "inside" is still deleted.
    QCOMPARE(asked, QStringList{"4 locked"});
    QTreeWidgetItem* beta = e.node(Part::Sites, "Topic2");
    QVERIFY(beta);
    QCOMPARE(childTexts(beta), QStringList{"Gamma"});
    QCOMPARE(childTexts(e.node(Part::Sites, "Topic3")), QStringList{"locked"});
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Name = 'inside'"), 0);
    QCOMPARE(e.currentKey(Part::Sites), QStringLiteral("Topic2"));
    QCOMPARE(e.listNames(Part::Sites), QStringList{"Gamma"});
}

void tst_EntryOperations::listDeleteKeepsTheNeighbourSelected() {
    Ops e;
    e.focusListOn(Part::Sites, "Site2"); // Äther
    // A Ctrl-click adds zeta to the selection, so two rows are selected.
    QTest::mouseClick(e.listArea(Part::Sites), Qt::LeftButton, Qt::ControlModifier,
                      e.rowPoint(Part::Sites, "Site1"));
    QCOMPARE(e.list(Part::Sites)->selectedRows().size(), 2);
    e.prompter.answerMessage(MsgAnswer::Yes);
    e.key(e.list(Part::Sites)->currentView(), Qt::Key_Delete);
    QCOMPARE(e.listNames(Part::Sites), (QStringList{"alpha", "Beta"}));
    QVERIFY(!e.node(Part::Sites, "Site1") && !e.node(Part::Sites, "Site2"));
    // Both deleted rows are sites. The selection moves to row 1, which is Beta, the last remaining
    // row, and the list keeps the focus.
    QCOMPARE(e.list(Part::Sites)->selectedRows(), QList<int>{1});
    QVERIFY(e.list(Part::Sites)->hasListFocus());
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_EntryOperations::mailFolderGoesWhole() {
    // Adds the subfolder Sub (2) under Friends and one contact to each of the two folders.
    Ops e(0, [](Connection& c) {
        c.execute("INSERT INTO Email_Folders (\"Index\", Parent, Name) VALUES (2,1,'Sub')");
        c.execute("INSERT INTO Emails (Folder, Name) VALUES (1,'Dora'),(2,'Emil')");
    });
    // Tab 1 is the e-mail part.
    QTest::mouseClick(e.tabs(), Qt::LeftButton, {}, e.tabs()->tabRect(1).center());
    e.clickNode(Part::Mails, e.node(Part::Mails, "Group1"));
    e.key(e.tree(Part::Mails), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(e.count("SELECT COUNT(*) FROM Email_Folders"), 0);
    QCOMPARE(e.count("SELECT COUNT(*) FROM Emails WHERE Folder <> 0"), 0);
    // Three contacts remain, all in the root. Friends and Sub go together with Dora and Emil,
    // while the root contacts stay.
    QCOMPARE(e.count("SELECT COUNT(*) FROM Emails"), 3);
    QCOMPARE(e.currentKey(Part::Mails), RootKey);
    QCOMPARE(e.listNames(Part::Mails), (QStringList{"Ann", "Bob", "Cem"}));
}

// The question as the user sees it: a real message box, answered with the mouse.
void tst_EntryOperations::deleteQuestionWithARealMessageBox() {
    // The real prompter shows an actual QMessageBox. ModalScript answers it from inside the box's
    // modal loop.
    QtPrompter real;
    Ops e(0, {}, &real);
    e.clickNode(Part::Sites, e.node(Part::Sites, "Site1"));
    ModalScript script;
    script.then<QMessageBox>([&](QMessageBox* box) {
        QCOMPARE(box->text(), e.texts.ResString(7));
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    script.start();
    e.key(e.tree(Part::Sites), Qt::Key_Delete);
    // finished() confirms that the handler ran, so the question really did appear. The window
    // stays visible after the box closes.
    QVERIFY(script.finished());
    QVERIFY(e.node(Part::Sites, "Site1"));
    QVERIFY(e.w->isVisible());
}

void tst_EntryOperations::cutAndPasteMovesOnce() {
    Ops e;
    QVERIFY(!e.pasteEnabled());
    e.focusListOn(Part::Sites, "Site1");
    // Ctrl+X in the list cuts zeta and enables Paste.
    e.key(e.list(Part::Sites)->currentView(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(e.pasteEnabled());
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    e.key(e.tree(Part::Sites), Qt::Key_V, Qt::ControlModifier);
    // zeta now has Folder 2 (Beta). Because Beta is the current folder after the click, zeta also
    // appears in the list.
    QCOMPARE(e.count("SELECT Folder FROM Sites WHERE Name = 'zeta'"), 2);
    QCOMPARE(e.node(Part::Sites, "Site1")->parent(), e.node(Part::Sites, "Topic2"));
    QVERIFY(e.listNames(Part::Sites).contains("zeta"));
    QVERIFY(!e.pasteEnabled()); // a move uses the clipboard up
    QVERIFY(e.prompter.prompts().isEmpty());
}

void tst_EntryOperations::copyPastedTwiceIntoItsOwnFolder() {
    Ops e;
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    e.key(e.tree(Part::Sites), Qt::Key_C, Qt::ControlModifier);
    // Top-level item 0 is the root, Beta's own parent folder.
    e.clickNode(Part::Sites, e.tree(Part::Sites)->topLevelItem(0));
    e.key(e.tree(Part::Sites), Qt::Key_V, Qt::ControlModifier);
    e.key(e.tree(Part::Sites), Qt::Key_V, Qt::ControlModifier);
    // Both pastes create a copy with the same name "Kopie von Beta" and no numbering. Each copy is
    // deep, as Gamma now exists three times and each copy holds Gamma and "inside".
    QCOMPARE(e.count("SELECT COUNT(*) FROM Site_Folders WHERE Name = 'Kopie von Beta'"), 2);
    QCOMPARE(e.count("SELECT COUNT(*) FROM Site_Folders WHERE Name = 'Gamma'"), 3);
    QCOMPARE(childTexts(e.tree(Part::Sites)->topLevelItem(0)).count("Kopie von Beta"), 2);
    for (QTreeWidgetItem* copy :
         e.tree(Part::Sites)->findItems("Kopie von Beta", Qt::MatchExactly | Qt::MatchRecursive))
        QCOMPARE(childTexts(copy), (QStringList{"Gamma", "inside"}));
    QCOMPARE(e.listNames(Part::Sites).count("Kopie von Beta"), 2);
    QVERIFY(e.pasteEnabled()); // a copy can be pasted again
}

void tst_EntryOperations::cutFolderIntoItsSubfolderIsRefused() {
    Ops e;
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    e.key(e.tree(Part::Sites), Qt::Key_X, Qt::ControlModifier);
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic3"));
    // The refusal is a critical message; the queued OK answers it.
    e.prompter.answerMessage(MsgAnswer::OK);
    e.key(e.tree(Part::Sites), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.prompter.last().text, e.texts.ResString(9));
    QCOMPARE(e.prompter.last().title, e.texts.ResString(10));
    QCOMPARE(e.prompter.last().icon, MsgIcon::Critical);
    // Beta keeps Parent 0 in the database and the root as its parent in the tree. The refused
    // paste also clears the clipboard, so Paste is disabled.
    QCOMPARE(e.count("SELECT Parent FROM Site_Folders WHERE \"Index\" = 2"), 0);
    QCOMPARE(e.node(Part::Sites, "Topic2")->parent(), e.tree(Part::Sites)->topLevelItem(0));
    QVERIFY(!e.pasteEnabled());
}

void tst_EntryOperations::pasteIntoRecycleBinDeletesAfterTheQuestion() {
    Ops e;
    QStringList asked;
    // Accepts an empty password or "pw" and records every question about a protected row.
    e.askPassword = [&](const QString& stored, const QString& name, int style) {
        if (!stored.isEmpty())
            asked << QStringLiteral("%1 %2").arg(style).arg(name);
        return stored.isEmpty() || stored == QLatin1String("pw");
    };
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic1"));
    // Discards any question raised while selecting the protected alpha, so that only the paste's
    // question is compared.
    asked.clear();
    e.key(e.tree(Part::Sites), Qt::Key_C, Qt::ControlModifier);
    // Top-level item 1 is the recycle bin; the current key becomes RecycleKey.
    e.clickNode(Part::Sites, e.tree(Part::Sites)->topLevelItem(1));
    e.prompter.answerMessage(MsgAnswer::Yes);
    // Pasting a copy into the recycle bin deletes the source. It first asks the delete question
    // (answered Yes), then asks alpha's password with style 3, and then removes alpha and its site
    // "secret".
    e.key(e.tree(Part::Sites), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.prompter.last().text, e.texts.ResString(7));
    QCOMPARE(asked, QStringList{"3 alpha"});
    QVERIFY(!e.node(Part::Sites, "Topic1"));
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Name = 'secret'"), 0);
    QCOMPARE(e.currentKey(Part::Sites), RecycleKey);
    // The clipboard stays filled even though its folder is gone.
    QVERIFY(e.pasteEnabled()); // the clipboard stays; a later paste finds nothing
}

void tst_EntryOperations::leftDragFromListOntoTreeMoves() {
    Ops e;
    e.focusListOn(Part::Sites, "Site1");
    e.drag(e.listArea(Part::Sites), e.rowPoint(Part::Sites, "Site1"),
           {{e.treeArea(Part::Sites), e.nodePoint(Part::Sites, "Topic2")}});
    QCOMPARE(e.count("SELECT Folder FROM Sites WHERE Name = 'zeta'"), 2);
    QCOMPARE(e.node(Part::Sites, "Site1")->parent(), e.node(Part::Sites, "Topic2"));
    QCOMPARE(e.row(Part::Sites, "Site1"), -1);
    QVERIFY(e.prompter.prompts().isEmpty());
    // After the drop the highlight role is removed entirely, not set to false.
    QVERIFY(!e.node(Part::Sites, "Topic2")->data(0, DropHighlightRole).isValid());
}

void tst_EntryOperations::rightDragOffersMoveOrCopy_data() {
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("ontoList");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<int>("sitesInRoot");
    // Ctrl makes copy the default action (mnuDragDrop_2). After a copy the root still holds both
    // sites; after a move only Äther is left.
    QTest::newRow("tree, plain: move first") << false << false << "mnuDragDrop_1" << 1;
    QTest::newRow("tree, Ctrl: copy first") << true << false << "mnuDragDrop_2" << 2;
    QTest::newRow("list row, plain: move first") << false << true << "mnuDragDrop_1" << 1;
    QTest::newRow("list row, Ctrl: copy first") << true << true << "mnuDragDrop_2" << 2;
}

void tst_EntryOperations::rightDragOffersMoveOrCopy() {
    QFETCH(bool, ctrl);
    QFETCH(bool, ontoList);
    QFETCH(QString, preferred);
    QFETCH(int, sitesInRoot);
    Ops e;
    e.focusListOn(Part::Sites, "Site1");
    const std::pair<QWidget*, QPoint> beta =
        ontoList ? std::pair{e.listArea(Part::Sites), e.rowPoint(Part::Sites, "Topic2")}
                 : std::pair{e.treeArea(Part::Sites), e.nodePoint(Part::Sites, "Topic2")};
    bool shown = false;
    // The handler must be set up before the drag, because the drag call blocks in the menu's event
    // loop until a choice is made.
    onPopup([&](QMenu* menu) {
        shown = true;
        QCOMPARE(menu->objectName(), QStringLiteral("pMnu_DragDrop"));
        QCOMPARE(menu->defaultAction()->objectName(), preferred);
        // While the menu is open, the target keeps its highlight, as the list's highlighted row or
        // as the tree node's role.
        if (ontoList)
            QCOMPARE(e.list(Part::Sites)->model()->dropHighlight(), e.row(Part::Sites, "Topic2"));
        else
            QVERIFY(e.node(Part::Sites, "Topic2")->data(0, DropHighlightRole).toBool());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->defaultAction()).center());
    });
    e.drag(e.listArea(Part::Sites), e.rowPoint(Part::Sites, "Site1"), {beta}, Qt::RightButton,
           ctrl ? Qt::ControlModifier : Qt::NoModifier);
    QVERIFY(shown);
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Folder = 2"), 2);
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Folder = 0"), sitesInRoot);
    // Beta ends with Gamma, "inside" and the moved or copied zeta: three children, two of them
    // sites in folder 2.
    QCOMPARE(e.node(Part::Sites, "Topic2")->childCount(), 3);
    // A right-button release normally opens the file popup (see rightClickStillOpensThePopup);
    // after a drag it must not.
    QVERIFY(!QApplication::activePopupWidget()); // no file popup after the drop
}

void tst_EntryOperations::rightDragOntoRecycleBinOffersOnlyMove() {
    Ops e;
    e.focusListOn(Part::Sites, "Site1");
    onPopup([&](QMenu* menu) {
        QAction* copy = e.action("mnuDragDrop_2");
        // Copying into the recycle bin is disabled; move is the default and is clicked.
        QVERIFY(!copy->isEnabled());
        QCOMPARE(menu->defaultAction(), e.action("mnuDragDrop_1"));
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(e.action("mnuDragDrop_1")).center());
    });
    // Moving into the recycle bin deletes, so the delete question is answered Yes.
    e.prompter.answerMessage(MsgAnswer::Yes);
    e.drag(e.listArea(Part::Sites), e.rowPoint(Part::Sites, "Site1"),
           {{e.treeArea(Part::Sites), e.nodePoint(Part::Sites, RecycleKey)}}, Qt::RightButton);
    QCOMPARE(e.prompter.last().text, e.texts.ResString(7));
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Name = 'zeta'"), 0);
    QVERIFY(!e.node(Part::Sites, "Site1"));
    // Copy is enabled again after the drop, so the restriction applies only to that one menu.
    QVERIFY(e.action("mnuDragDrop_2")->isEnabled());
}

// Onto the empty area of their own list: the list's folder, where each site already is.
void tst_EntryOperations::dropOnTheListTargetsItsFolder() {
    Ops e;
    // Selects Äther, then adds zeta and Beta by Ctrl-click, so three rows are dragged.
    e.focusListOn(Part::Sites, "Site2");
    QTest::mouseClick(e.listArea(Part::Sites), Qt::LeftButton, Qt::ControlModifier,
                      e.rowPoint(Part::Sites, "Site1"));
    QTest::mouseClick(e.listArea(Part::Sites), Qt::LeftButton, Qt::ControlModifier,
                      e.rowPoint(Part::Sites, "Topic2"));
    // Two OK answers are queued, one for each site. Exactly two prompts are shown with text 11,
    // Beta causes no prompt, and both sites stay in the root.
    e.prompter.answerMessage(MsgAnswer::OK);
    e.prompter.answerMessage(MsgAnswer::OK);
    e.drag(e.listArea(Part::Sites), e.rowPoint(Part::Sites, "Site1"),
           {{e.listArea(Part::Sites), e.emptyListPoint(Part::Sites)}});
    QCOMPARE(e.prompter.prompts().size(), 2); // the folder stays silently
    QCOMPARE(e.prompter.last().text, e.texts.ResString(11));
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Folder = 0"), 2);
}

// The recycle bin passed on the way is no target once the pointer has left it, and a
// folder row passed in the list stays the target over an entry row.
void tst_EntryOperations::staleHighlightNeverDeletes() {
    // Delta (4) gives the list a folder row that can serve as a drop target.
    Ops e(0, [](Connection& c) {
        c.execute("INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES (4,0,'Delta')");
    });
    e.focusListOn(Part::Sites, "Site1");
    QWidget* list = e.listArea(Part::Sites);
    const QPoint start = e.rowPoint(Part::Sites, "Site1");
    // The press and moves are spelled out by hand so that the highlight can be checked between the
    // moves.
    QTest::mousePress(list, Qt::LeftButton, {}, start);
    QTest::mouseMove(list, start + QPoint(12, 0));
    auto moveTo = [&](QWidget* area, QPoint p) {
        QTest::mouseMove(list, list->mapFromGlobal(area->mapToGlobal(p)));
    };
    moveTo(e.treeArea(Part::Sites), e.nodePoint(Part::Sites, RecycleKey));
    QVERIFY(e.tree(Part::Sites)->topLevelItem(1)->data(0, DropHighlightRole).toBool());
    moveTo(list, e.rowPoint(Part::Sites, "Topic4"));
    // Leaving the recycle bin removes its highlight role, and Delta's row becomes the list's
    // highlight.
    QVERIFY(!e.tree(Part::Sites)->topLevelItem(1)->data(0, DropHighlightRole).isValid());
    QCOMPARE(e.list(Part::Sites)->model()->dropHighlight(), e.row(Part::Sites, "Topic4"));
    moveTo(list, e.rowPoint(Part::Sites, "Site2"));
    // Passing over an entry row (Äther) keeps Delta as the target.
    QCOMPARE(e.list(Part::Sites)->model()->dropHighlight(), e.row(Part::Sites, "Topic4"));
    const QPoint end = list->mapFromGlobal(list->mapToGlobal(e.rowPoint(Part::Sites, "Site2")));
    QTest::mouseRelease(list, Qt::LeftButton, {}, end);
    QVERIFY(e.prompter.prompts().isEmpty());
    // The drop goes to Delta (folder 4), not to the recycle bin, so nothing is deleted or asked.
    // The list's highlight goes back to -1.
    QCOMPARE(e.count("SELECT Folder FROM Sites WHERE Name = 'zeta'"), 4);
    QCOMPARE(e.list(Part::Sites)->model()->dropHighlight(), -1);
}

void tst_EntryOperations::rootAndRecycleBinCannotBeDragged_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("root") << RootKey;
    QTest::newRow("recycle bin") << RecycleKey;
}

void tst_EntryOperations::rootAndRecycleBinCannotBeDragged() {
    QFETCH(QString, key);
    Ops e;
    e.clickNode(Part::Sites, e.node(Part::Sites, key));
    // Selecting the recycle bin or the root must not raise a password question.
    e.askPassword = kNoQuestion;
    e.drag(e.treeArea(Part::Sites), e.nodePoint(Part::Sites, key),
           {{e.treeArea(Part::Sites), e.nodePoint(Part::Sites, "Topic2")}});
    // Beta still holds only Gamma, and the tree still has its two top-level items. No highlight
    // was set, because no drag started.
    QCOMPARE(e.count("SELECT COUNT(*) FROM Site_Folders WHERE Parent = 2"), 1);
    QCOMPARE(e.tree(Part::Sites)->topLevelItemCount(), 2);
    QCOMPARE(e.currentKey(Part::Sites), key);
    QVERIFY(e.prompter.prompts().isEmpty());
    QVERIFY(!e.node(Part::Sites, "Topic2")->data(0, DropHighlightRole).isValid());
}

void tst_EntryOperations::severalContactsDraggedOntoAFolder() {
    Ops e;
    QTest::mouseClick(e.tabs(), Qt::LeftButton, {}, e.tabs()->tabRect(1).center());
    // Selects Email1 and then Email2 with Ctrl, so the drag from Email2 carries both contacts.
    e.focusListOn(Part::Mails, "Email1");
    QTest::mouseClick(e.listArea(Part::Mails), Qt::LeftButton, Qt::ControlModifier,
                      e.rowPoint(Part::Mails, "Email2"));
    e.drag(e.listArea(Part::Mails), e.rowPoint(Part::Mails, "Email2"),
           {{e.treeArea(Part::Mails), e.nodePoint(Part::Mails, "Group1")}});
    QCOMPARE(e.count("SELECT COUNT(*) FROM Emails WHERE Folder = 1"), 2);
    // Ann and Bob move into Friends; the root list keeps the folder and Cem.
    QCOMPARE(childTexts(e.node(Part::Mails, "Group1")), (QStringList{"Ann", "Bob"}));
    QCOMPARE(e.listNames(Part::Mails), (QStringList{"Friends", "Cem"}));
    QVERIFY(e.prompter.prompts().isEmpty());
}

void tst_EntryOperations::escapeCancelsADrag() {
    Ops e;
    e.focusListOn(Part::Sites, "Site1");
    QWidget* list = e.listArea(Part::Sites);
    const QPoint start = e.rowPoint(Part::Sites, "Site1");
    const QPoint beta = list->mapFromGlobal(
        e.treeArea(Part::Sites)->mapToGlobal(e.nodePoint(Part::Sites, "Topic2")));
    QTest::mousePress(list, Qt::LeftButton, {}, start);
    QTest::mouseMove(list, start + QPoint(12, 0));
    QTest::mouseMove(list, beta);
    QVERIFY(e.node(Part::Sites, "Topic2")->data(0, DropHighlightRole).toBool());
    // Escape sent to the list view cancels the drag and removes the highlight. The release over
    // Beta that follows then moves nothing.
    QTest::keyClick(e.list(Part::Sites)->currentView(), Qt::Key_Escape);
    QVERIFY(!e.node(Part::Sites, "Topic2")->data(0, DropHighlightRole).isValid());
    QTest::mouseRelease(list, Qt::LeftButton, {}, beta);
    QCOMPARE(e.count("SELECT Folder FROM Sites WHERE Name = 'zeta'"), 0);
    // A cancelled drag leaves no override cursor behind.
    QVERIFY(!QApplication::overrideCursor());
}

// The file popup comes with the release, as the window system's context-menu event
// at the press is held back until no drag has started.
void tst_EntryOperations::rightClickStillOpensThePopup() {
    Ops e;
    QWidget* area = e.treeArea(Part::Sites);
    const QPoint at = e.nodePoint(Part::Sites, "Topic2");
    QTest::mousePress(area, Qt::RightButton, {}, at);
    // The test sends the context-menu event at the press itself, the way the window system would.
    QContextMenuEvent press(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &press);
    QMenu* popup = e.w->commands()->menu("pMnu_File");
    // The popup is held back while a drag could still start.
    QVERIFY(!popup->isVisible());
    QTest::mouseRelease(area, Qt::RightButton, {}, at);
    // QTRY_VERIFY keeps processing events until the popup shows after the release. The right click
    // has also made Beta the current node.
    QTRY_VERIFY(popup->isVisible());
    popup->hide();
    QCOMPARE(e.currentKey(Part::Sites), QStringLiteral("Topic2"));
}

// QTEST_MAIN creates the application object and runs every private slot in declaration order,
// using the _data slots for the table-driven tests.
QTEST_MAIN(tst_EntryOperations)
#include "tst_EntryOperations.moc"
