// The explorer as a person drives it: clicks on the viewports, keys at the focus widget,
// the toolbar's buttons. Folders of the fixture: alpha (1, protected "pw"), Beta (2)
// holding Gamma (3) and the site "inside"; sites zeta (1) and Äther (2) in the root.
#include "ExplorerFixture.h"
#include "explorer/TreeNodes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QToolBar>

using namespace mw;
using namespace mw::test;

namespace {

struct Input : Explorer {
    using Explorer::Explorer;

    QAbstractItemView* listView(Part part = Part::Sites) const { return list(part)->currentView(); }
    int row(const QString& key, Part part = Part::Sites) const {
        return list(part)->model()->findKey(key);
    }
    QPoint rowPoint(const QString& key, Part part = Part::Sites) const {
        return listView(part)->visualRect(list(part)->model()->index(row(key, part), 0)).center();
    }
    void clickRowKey(const QString& key, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(listView()->viewport(), Qt::LeftButton, mods, rowPoint(key));
    }
    QPoint nodePoint(const QString& key) const {
        QTreeWidgetItem* n = node(Part::Sites, key);
        tree(Part::Sites)->scrollToItem(n);
        return tree(Part::Sites)->visualItemRect(n).center();
    }
    // The in-place editor open in the view, or null.
    static QLineEdit* editor(QAbstractItemView* view) {
        for (QLineEdit* line : view->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    }
    QString siteName(int index) {
        return db.connection()
            .scalar(QStringLiteral("SELECT Name FROM Sites WHERE \"Index\"=%1").arg(index))
            .toString();
    }
    // Typed as the keyboard sends it: one key event per character, emoji included.
    static void type(QWidget* target, const QString& text) {
        for (const uint code : text.toUcs4())
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown,
                                QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1),
                                Qt::NoModifier);
    }
    void clickToolButton(const char* name) {
        QWidget* button = w->commands()->toolBar()->widgetForAction(action(name));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace

class tst_ExplorerInput : public QObject {
    Q_OBJECT

private slots:
    void goFromARenameEditorIsTheWrongControl_data();
    void goFromARenameEditorIsTheWrongControl();
    void enterThatEndsARenameOnlyEndsIt_data();
    void enterThatEndsARenameOnlyEndsIt();
    void aClickRenamesOnlyInTheFocusedList();
    void keysSwitchThePartTabs_data();
    void keysSwitchThePartTabs();
    void shiftF10OpensTheContextMenu_data();
    void shiftF10OpensTheContextMenu();
    void ctrlDragOfASelectedRowDrags_data();
    void ctrlDragOfASelectedRowDrags();
    void ctrlClickTogglesTheRow_data();
    void ctrlClickTogglesTheRow();
    void largeIconsAfterTheListLayAfresh();
    void refusedRightDragKeepsTheCurrentFolder_data();
    void refusedRightDragKeepsTheCurrentFolder();
};

// The selection of the tree or list behind the editor is not what the user points at.
void tst_ExplorerInput::goFromARenameEditorIsTheWrongControl_data() {
    QTest::addColumn<bool>("inTree");
    QTest::newRow("tree's rename editor") << true;
    QTest::newRow("list's rename editor") << false;
}

void tst_ExplorerInput::goFromARenameEditorIsTheWrongControl() {
    QFETCH(bool, inTree);
    Input e;
    e.list(Part::Sites)->focusList();
    e.clickRowKey("Site2"); // the list's row: Äther
    QTreeWidget* tv = e.tree(Part::Sites);
    if (inTree) {
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, e.nodePoint("Site1"));
        QTest::keyClick(tv, Qt::Key_F2);
    } else {
        QTest::keyClick(e.listView(), Qt::Key_F2);
    }
    QLineEdit* line = Input::editor(inTree ? static_cast<QAbstractItemView*>(tv) : e.listView());
    QVERIFY(line);
    QVERIFY(line->hasFocus());
    e.prompter.answerMessage(MsgAnswer::OK);
    e.clickToolButton("tbButton_11");
    QCOMPARE(e.opened, QStringList());
    QCOMPARE(e.prompter.prompts().size(), 1);
    QCOMPARE(e.prompter.last().text, QStringLiteral("Wrong Control !"));
    QCOMPARE(e.prompter.last().title, e.texts.ResString(60));
}

void tst_ExplorerInput::enterThatEndsARenameOnlyEndsIt_data() {
    QTest::addColumn<bool>("inTree");
    QTest::newRow("list") << false;
    QTest::newRow("tree") << true;
}

void tst_ExplorerInput::enterThatEndsARenameOnlyEndsIt() {
    QFETCH(bool, inTree);
    Input e;
    QTreeWidget* tv = e.tree(Part::Sites);
    QAbstractItemView* view = inTree ? static_cast<QAbstractItemView*>(tv) : e.listView();
    if (inTree) {
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, e.nodePoint("Site1"));
    } else {
        e.list(Part::Sites)->focusList();
        e.clickRowKey("Site1");
    }
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit* line = Input::editor(view);
    QVERIFY(line);
    line->selectAll();
    Input::type(line, QStringLiteral("Zeta 東京 😀"));
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_VERIFY(!Input::editor(view));
    QCOMPARE(e.siteName(1), QStringLiteral("Zeta 東京 😀"));
    QCOMPARE(e.opened, QStringList());
    QVERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Return); // the next Enter opens as before
    QCOMPARE(e.opened, QStringList{"Site1"});
}

// The row is selected but the list had not the focus: that click only focuses the list,
// and G right after it opens the site instead of typing into a rename. G also goes
// before a rename that a second click asked for and that has not opened yet.
void tst_ExplorerInput::aClickRenamesOnlyInTheFocusedList() {
    Input e;
    e.list(Part::Sites)->selectOnly(e.row("Site1"));
    QTest::mouseClick(e.tree(Part::Sites)->viewport(), Qt::LeftButton, {}, e.nodePoint(RootKey));
    QVERIFY(e.tree(Part::Sites)->hasFocus());
    QCOMPARE(e.list(Part::Sites)->currentRow(), e.row("Site1"));
    e.clickRowKey("Site1");
    QVERIFY(e.listView()->hasFocus());
    QTest::keyClick(e.listView(), Qt::Key_G);
    QCOMPARE(e.opened, QStringList{"Site1"});
    // A second click, but G came before its rename opened: G wins.
    e.clickRowKey("Site1");
    QTest::keyClick(e.listView(), Qt::Key_G);
    QCOMPARE(e.opened, (QStringList{"Site1", "Site1"}));
    // A rename opens one double-click time after its click.
    QTest::qWait(2 * QApplication::doubleClickInterval());
    QVERIFY(!Input::editor(e.listView()));
    QCOMPARE(e.siteName(1), QStringLiteral("zeta"));

    // Now the list has the focus: the second click renames.
    e.clickRowKey("Site1");
    QTRY_VERIFY(Input::editor(e.listView()));
    QLineEdit* line = Input::editor(e.listView());
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Zeta"));
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_COMPARE(e.siteName(1), QStringLiteral("Zeta"));
    QCOMPARE(e.opened.size(), 2);
}

void tst_ExplorerInput::keysSwitchThePartTabs_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<bool>("fromList");
    QTest::newRow("Ctrl+Tab in the tree")
        << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Shift+Tab in the list")
        << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
        << true;
    QTest::newRow("Ctrl+PgDn in the list")
        << int(Qt::Key_PageDown) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+PgUp in the tree")
        << int(Qt::Key_PageUp) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
}

void tst_ExplorerInput::keysSwitchThePartTabs() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(bool, fromList);
    Input e;
    for (const Part to : {Part::Mails, Part::Sites}) {
        const Part from = to == Part::Mails ? Part::Sites : Part::Mails;
        QWidget* focus = fromList ? static_cast<QWidget*>(e.listView(from)) : e.tree(from);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key(key), mods);
        QCOMPARE(e.ini.ActivePart(), partNumber(to));
        QCOMPARE(e.tabs()->currentIndex(), int(to));
        QTRY_VERIFY(e.tree(to)->hasFocus());
    }
}

void tst_ExplorerInput::shiftF10OpensTheContextMenu_data() {
    QTest::addColumn<bool>("inTree");
    QTest::addColumn<QString>("menu");
    QTest::newRow("tree") << true << "pMnu_File";
    QTest::newRow("list") << false << "pMnu_File";
}

void tst_ExplorerInput::shiftF10OpensTheContextMenu() {
    QFETCH(bool, inTree);
    QFETCH(QString, menu);
    Input e;
    QWidget* control = inTree ? static_cast<QWidget*>(e.tree(Part::Sites)) : e.listView();
    if (inTree)
        QTest::mouseClick(e.tree(Part::Sites)->viewport(), Qt::LeftButton, {},
                          e.nodePoint("Topic2"));
    else
        e.clickRowKey("Topic2");
    QVERIFY(control->hasFocus());
    QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
    QVERIFY(e.action("mnuFILE_Properties")->isVisible());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// A press with Ctrl on a selected row keeps it selected, so the drag takes it.
void tst_ExplorerInput::ctrlDragOfASelectedRowDrags_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("arranged");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("left");
    const QStringList one{"Site1"};
    const QStringList two{"Site1", "Site2"};
    QTest::newRow("details, the row alone")
        << 3 << false << one << QStringList{"alpha", "Beta", "Äther"};
    QTest::newRow("details, two rows") << 3 << false << two << QStringList{"alpha", "Beta"};
    QTest::newRow("arranged icons, two rows") << 0 << true << two << QStringList{"alpha", "Beta"};
    QTest::newRow("list, the row alone")
        << 2 << true << one << QStringList{"alpha", "Beta", "Äther"};
}

void tst_ExplorerInput::ctrlDragOfASelectedRowDrags() {
    QFETCH(int, view);
    QFETCH(bool, arranged);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, left);
    Input e;
    e.ini.setView(view);
    e.ini.setArrange(arranged);
    e.list(Part::Sites)->focusList();
    e.clickRowKey(selected.first());
    for (const QString& key : selected.mid(1))
        e.clickRowKey(key, Qt::ControlModifier);
    QWidget* area = e.listView()->viewport();
    const QPoint from = e.rowPoint(selected.last());
    const QPoint to =
        area->mapFromGlobal(e.tree(Part::Sites)->viewport()->mapToGlobal(e.nodePoint("Topic2")));
    QTest::mousePress(area, Qt::LeftButton, Qt::ControlModifier, from);
    QVERIFY(e.list(Part::Sites)->isRowSelected(e.row(selected.last())));
    QTest::mouseMove(area, from + QPoint(12, 0));
    QTest::mouseMove(area, to);
    QVERIFY(e.node(Part::Sites, "Topic2")->data(0, DropHighlightRole).toBool());
    QTest::mouseRelease(area, Qt::LeftButton, Qt::ControlModifier, to);
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Folder = 2"), 1 + selected.size());
    QCOMPARE(e.listNames(Part::Sites), left);
}

// The press with Ctrl on a selected row waits for the release: a click still toggles.
void tst_ExplorerInput::ctrlClickTogglesTheRow_data() {
    QTest::addColumn<int>("view");
    QTest::newRow("large icons") << 0;
    QTest::newRow("details") << 3;
}

void tst_ExplorerInput::ctrlClickTogglesTheRow() {
    QFETCH(int, view);
    Input e;
    e.ini.setView(view);
    e.list(Part::Sites)->focusList();
    e.clickRowKey("Site1");
    e.clickRowKey("Site2", Qt::ControlModifier);
    QCOMPARE(e.list(Part::Sites)->selectedRows().size(), 2);
    e.clickRowKey("Site2", Qt::ControlModifier); // off again, at the release
    QCOMPARE(e.list(Part::Sites)->selectedRows(), QList<int>{e.row("Site1")});
    e.clickRowKey("Site2", Qt::ControlModifier);
    QCOMPARE(e.list(Part::Sites)->selectedRows().size(), 2);
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites WHERE Folder = 0"), 2);
}

// The icons sit in rows again, and a click hits the icon under it.
void tst_ExplorerInput::largeIconsAfterTheListLayAfresh() {
    Input e;
    e.action("mnuView_2")->trigger(); // list
    e.action("mnuView_0")->trigger(); // large icons
    QCOMPARE(e.ini.View(), 0);
    QListView* icons = e.list(Part::Sites)->iconView();
    QCOMPARE(e.listView(), icons);
    QCOMPARE(icons->viewMode(), QListView::IconMode);
    QCOMPARE(icons->flow(), QListView::LeftToRight);
    const QRect first = icons->visualRect(e.list(Part::Sites)->model()->index(0, 0));
    const QRect second = icons->visualRect(e.list(Part::Sites)->model()->index(1, 0));
    QCOMPARE(second.top(), first.top());
    QVERIFY(second.left() > first.left());
    e.list(Part::Sites)->focusList();
    for (const QString key : {"Site1", "Topic2"}) {
        e.clickRowKey(key);
        QCOMPARE(e.list(Part::Sites)->selectedRows(), QList<int>{e.row(key)});
    }
}

void tst_ExplorerInput::refusedRightDragKeepsTheCurrentFolder_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right: root onto a protected folder") << RootKey << "Topic1" << Qt::RightButton;
    QTest::newRow("right: recycle bin onto a folder") << RecycleKey << "Topic2" << Qt::RightButton;
    QTest::newRow("left: root onto a protected folder") << RootKey << "Topic1" << Qt::LeftButton;
}

// The press makes the root or recycle bin current, as a click does; the drag it starts
// is refused, and the selection stays there instead of the node under the release.
void tst_ExplorerInput::refusedRightDragKeepsTheCurrentFolder() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(Qt::MouseButton, button);
    Input e;
    e.askPassword = [](const QString&, const QString& name, int) {
        QTest::qFail(qPrintable(QStringLiteral("password asked for ") + name), __FILE__, __LINE__);
        return false;
    };
    QTreeWidget* tv = e.tree(Part::Sites);
    QWidget* area = tv->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, e.nodePoint(source));
    QCOMPARE(e.currentKey(), source);
    const QString title = e.w->windowTitle();
    const QPoint from = e.nodePoint(source);
    const QPoint to = e.nodePoint(target);
    QTest::mousePress(area, button, {}, from);
    if (button == Qt::RightButton) { // as the window system sends it, at the press
        QContextMenuEvent menuAtPress(QContextMenuEvent::Mouse, from, area->mapToGlobal(from));
        QApplication::sendEvent(area, &menuAtPress);
    }
    QTest::mouseMove(area, from + QPoint(0, 12));
    QTest::mouseMove(area, to);
    QTest::mouseRelease(area, button, {}, to);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(e.currentKey(), source);
    QCOMPARE(keyOf(tv->currentItem()), source);
    QCOMPARE(tv->selectedItems(), QList<QTreeWidgetItem*>{e.node(Part::Sites, source)});
    QCOMPARE(e.w->windowTitle(), title);
    QCOMPARE(e.count("SELECT COUNT(*) FROM Site_Folders WHERE Parent = 0"), 2);
}

QTEST_MAIN(tst_ExplorerInput)
#include "tst_ExplorerInput.moc"
