/*
 * Tests KeyFilter on a real TestWindow by clicking keys into focused controls. Two spies record
 * the results: the filter's command signal and triggers of the mnuEdit_4 action. commands() turns
 * them into "key:..." and "menu:Delete" strings for comparison. The lambda given to KeyFilter
 * decides the entry flag: for tvTopics it is true only when the current item is the window's site
 * node, and for any other control only when lvSites's current row is 1. contextOfFocus checks the
 * context the filter derives for a widget, without sending any keys.
 */
#include "TestWindow.h"
#include "explorer/commands/CommandSurface.h"
#include "explorer/commands/KeyFilter.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace mw;

namespace {
// Gives readable names for comparisons. Commands not listed here show up as their number.
QString nameOf(KeyCommand command) {
    switch (command) {
    case KeyCommand::Go:
        return QStringLiteral("Go");
    case KeyCommand::Find:
        return QStringLiteral("Find");
    case KeyCommand::NewSite:
        return QStringLiteral("NewSite");
    case KeyCommand::NewGroup:
        return QStringLiteral("NewGroup");
    case KeyCommand::Delete:
        return QStringLiteral("Delete");
    case KeyCommand::DeleteNoConfirm:
        return QStringLiteral("DeleteNoConfirm");
    case KeyCommand::GoUp:
        return QStringLiteral("GoUp");
    default:
        return QString::number(int(command));
    }
}
} // namespace

class KeyFilterTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteInTreeRunsOnce();
    void shiftDeleteInList();
    void deleteElsewhereIsTheMenuKey();
    void enterOnEntryOpensIt();
    void enterNeverReachesAControl();
    void editorKeepsItsKeys();
    void newKeysFollowTheNewCommand();
    void contextOfFocus();

private:
    void focus(QWidget* widget);
    QStringList commands() const;

    std::unique_ptr<TestWindow> window_;
    CommandSurface* surface_ = nullptr;
    KeyFilter* keys_ = nullptr;
    std::unique_ptr<QSignalSpy> keySpy_;
    std::unique_ptr<QSignalSpy> menuSpy_;
};

void KeyFilterTest::init() {
    window_ = std::make_unique<TestWindow>();
    // The texts are just the ids as numbers, since no test here reads any wording.
    surface_ = new CommandSurface(window_.get(), [](int id) { return QString::number(id); });
    TestWindow* w = window_.get();
    keys_ = new KeyFilter(w, *surface_, [w](QWidget* control) {
        if (control == w->tvTopics)
            return w->tvTopics->currentItem() == w->site;
        return w->lvSites->currentRow() == 1;
    });
    keySpy_ = std::make_unique<QSignalSpy>(keys_, &KeyFilter::command);
    // Counts triggers of mnuEdit_4, which commands() reports as "menu:Delete".
    menuSpy_ = std::make_unique<QSignalSpy>(surface_->action(QStringLiteral("mnuEdit_4")),
                                            &QAction::triggered);
    window_->show();
    window_->activateWindow();
    // Focus and key clicks behave as in use only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void KeyFilterTest::cleanup() {
    // The spies go before the window, because they watch the filter and an action that the window
    // owns.
    keySpy_.reset();
    menuSpy_.reset();
    window_.reset();
}

void KeyFilterTest::focus(QWidget* widget) {
    widget->setFocus();
    // Waits until the focus has really moved, since the change can come in later through the event
    // loop.
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

QStringList KeyFilterTest::commands() const {
    QStringList out;
    for (const auto& args : *keySpy_)
        out << QStringLiteral("key:") + nameOf(args.at(0).value<KeyCommand>());
    for (qsizetype i = 0; i < menuSpy_->count(); ++i)
        out << QStringLiteral("menu:Delete");
    return out;
}

void KeyFilterTest::deleteInTreeRunsOnce() {
    focus(window_->tvTopics);
    QTest::keyClick(window_->tvTopics, Qt::Key_Delete);
    // Exactly one entry, and no menu trigger: the filter takes the key, so the Edit menu's
    // shortcut does not fire as well.
    QCOMPARE(commands(), QStringList{"key:Delete"});
}

void KeyFilterTest::shiftDeleteInList() {
    focus(window_->lvSites);
    QTest::keyClick(window_->lvSites, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(commands(), QStringList{"key:DeleteNoConfirm"});
}

void KeyFilterTest::deleteElsewhereIsTheMenuKey() {
    focus(window_->tsActivePart);
    QTest::keyClick(window_->tsActivePart, Qt::Key_Delete);
    // On the tab strip the filter lets Del through, and the menu action fires instead.
    QCOMPARE(commands(), QStringList{"menu:Delete"});
}

void KeyFilterTest::enterOnEntryOpensIt() {
    window_->tvTopics->setCurrentItem(window_->site);
    focus(window_->tvTopics);
    // Return on the site node gives Go. G on list row 1 gives a second Go, and Backspace in the
    // list gives GoUp.
    QTest::keyClick(window_->tvTopics, Qt::Key_Return);
    window_->lvSites->setCurrentRow(1);
    focus(window_->lvSites);
    QTest::keyClick(window_->lvSites, Qt::Key_G);
    QTest::keyClick(window_->lvSites, Qt::Key_Backspace);
    QCOMPARE(commands(), QStringList({"key:Go", "key:Go", "key:GoUp"}));
}

void KeyFilterTest::enterNeverReachesAControl() {
    auto* field = new QLineEdit(window_->centralWidget());
    field->show();
    QSignalSpy returns(field, &QLineEdit::returnPressed);
    focus(field);
    // The filter swallows Return before the field sees it, so returnPressed never fires and no
    // command is sent.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(returns.count(), 0);
    QVERIFY(commands().isEmpty());
}

void KeyFilterTest::editorKeepsItsKeys() {
    // An in-place editor sits inside the tree's viewport.
    auto* editor = new QLineEdit(QStringLiteral("abc"), window_->tvTopics->viewport());
    editor->show();
    focus(editor);
    editor->setCursorPosition(0);
    QSignalSpy returns(editor, &QLineEdit::returnPressed);
    // With the cursor at 0, Delete removes the 'a'. This shows the key reached the editor.
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(editor->text(), QStringLiteral("bc"));
    // Return reaches the editor exactly once, and the filter sends nothing.
    QCOMPARE(returns.count(), 1);
    QVERIFY(commands().isEmpty());
}

void KeyFilterTest::newKeysFollowTheNewCommand() {
    focus(window_->tvTopics);
    QTest::keyClick(window_->tvTopics, Qt::Key_N, Qt::ControlModifier);
    // In the tree, Ctrl+N gives NewSite, because the tree fixes the part. After switching to part
    // 2, Ctrl+Shift+N on the tab strip gives NewGroup.
    surface_->setActivePart(2);
    focus(window_->tsActivePart);
    QTest::keyClick(window_->tsActivePart, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // With New disabled, Ctrl+N sends no command, but F3 still gives Find.
    surface_->action(QStringLiteral("mnuFILE_New"))->setEnabled(false);
    QTest::keyClick(window_->tsActivePart, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(window_->tsActivePart, Qt::Key_F3);
    QCOMPARE(commands(), QStringList({"key:NewSite", "key:NewGroup", "key:Find"}));
}

void KeyFilterTest::contextOfFocus() {
    surface_->setActivePart(2);
    const KeyContext tree = keys_->contextFor(window_->tvTopics);
    QCOMPARE(tree.focus, KeyFocus::Tree);
    QCOMPARE(tree.part, 1); // the control decides the part, not the setting
    const KeyContext other = keys_->contextFor(window_->tsActivePart);
    QCOMPARE(other.focus, KeyFocus::Other);
    QCOMPARE(other.part, 2);
    // A widget inside the tree's viewport counts as an editor. A null widget falls back to Other.
    QCOMPARE(keys_->contextFor(window_->tvTopics->viewport()).focus, KeyFocus::Editor);
    QCOMPARE(keys_->contextFor(nullptr).focus, KeyFocus::Other);
}

QTEST_MAIN(KeyFilterTest)
#include "tst_KeyFilter.moc"
