/*
 * Checks the pure decision in KeyRouter::route against a table of cases. A KeyContext carries the
 * focus kind, the part number, whether the current item is an entry and whether New is enabled.
 * Given that, a key and its modifiers, route returns a command and a handled flag. handled true
 * with command None means the key is swallowed, while handled false passes it on to the control or
 * to a menu shortcut. No widgets are involved, so the test runs without a QApplication.
 */
#include "explorer/commands/logic/KeyRouter.h"

#include <QtTest>

using namespace mw;

// Registers the enums so they can be stored in QTest data columns.
Q_DECLARE_METATYPE(mw::KeyFocus)
Q_DECLARE_METATYPE(mw::KeyCommand)

class KeyRouterTest : public QObject {
    Q_OBJECT

private slots:
    void route_data();
    void route();
};

void KeyRouterTest::route_data() {
    QTest::addColumn<KeyFocus>("focus");
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("newEnabled");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<KeyCommand>("command");
    QTest::addColumn<bool>("handled");

    using K = KeyFocus;
    // The table holds modifiers as plain ints; route turns them back into Qt::KeyboardModifiers
    // before calling.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int keypad = Qt::KeypadModifier;
    // Enter never reaches a control.
    QTest::newRow("Enter on site node: Go")
        << K::Tree << 1 << true << true << int(Qt::Key_Return) << none << KeyCommand::Go << true;
    // Keypad Enter arrives as Key_Enter with KeypadModifier. In part 2 an entry opens with MailTo
    // instead of Go.
    QTest::newRow("keypad Enter on contact node: MailTo")
        << K::Tree << 2 << true << true << int(Qt::Key_Enter) << keypad << KeyCommand::MailTo
        << true;
    // Enter on a non-entry node in the tree is swallowed and runs nothing.
    QTest::newRow("Enter on folder node: swallowed")
        << K::Tree << 1 << false << true << int(Qt::Key_Return) << none << KeyCommand::None << true;
    // In the list, Enter gives ListOpen even though entry is false.
    QTest::newRow("Enter in list: double-click rule")
        << K::List << 2 << false << true << int(Qt::Key_Return) << none << KeyCommand::ListOpen
        << true;
    QTest::newRow("Enter on tab strip: swallowed")
        << K::Other << 1 << false << true << int(Qt::Key_Return) << none << KeyCommand::None
        << true;
    // Editor focus passes the key on untouched, even with entry set.
    QTest::newRow("Enter in editor: editor's own")
        << K::Editor << 1 << true << true << int(Qt::Key_Return) << none << KeyCommand::None
        << false;
    // Window-wide keys.
    QTest::newRow("F3 anywhere: Find")
        << K::Other << 1 << false << true << int(Qt::Key_F3) << none << KeyCommand::Find << true;
    QTest::newRow("Ctrl+N sites: new site")
        << K::Tree << 1 << false << true << int(Qt::Key_N) << ctrl << KeyCommand::NewSite << true;
    // Ctrl+N depends only on the part, not on the focus: part 1 gives NewSite and part 2 gives
    // NewMail.
    QTest::newRow("Ctrl+N mails: new contact")
        << K::Other << 2 << false << true << int(Qt::Key_N) << ctrl << KeyCommand::NewMail << true;
    QTest::newRow("Ctrl+Shift+N sites: new folder")
        << K::List << 1 << false << true << int(Qt::Key_N) << (ctrl | shift) << KeyCommand::NewTopic
        << true;
    QTest::newRow("Ctrl+Shift+N mails: new folder")
        << K::Tree << 2 << false << true << int(Qt::Key_N) << (ctrl | shift) << KeyCommand::NewGroup
        << true;
    // With New disabled, Ctrl+N is still swallowed, so nothing else acts on it.
    QTest::newRow("Ctrl+N while New is disabled")
        << K::Tree << 1 << false << false << int(Qt::Key_N) << ctrl << KeyCommand::None << true;
    // Delete in trees and lists; elsewhere the Edit menu's Del shortcut acts.
    QTest::newRow("Del in tree asks") << K::Tree << 1 << true << true << int(Qt::Key_Delete) << none
                                      << KeyCommand::Delete << true;
    QTest::newRow("Shift+Del in list without asking")
        << K::List << 2 << true << true << int(Qt::Key_Delete) << shift
        << KeyCommand::DeleteNoConfirm << true;
    // Del with Ctrl is not taken, unlike plain Del and Shift+Del.
    QTest::newRow("Ctrl+Del in list: not ours")
        << K::List << 1 << true << true << int(Qt::Key_Delete) << ctrl << KeyCommand::None << false;
    // Del on any other control is left unhandled so the Edit menu's Del shortcut can act.
    QTest::newRow("Del on tab strip: left to the menu")
        << K::Other << 1 << true << true << int(Qt::Key_Delete) << none << KeyCommand::None
        << false;
    // List-only keys.
    QTest::newRow("Backspace in list: go up")
        << K::List << 1 << false << true << int(Qt::Key_Backspace) << none << KeyCommand::GoUp
        << true;
    QTest::newRow("Backspace in tree: not ours")
        << K::Tree << 1 << false << true << int(Qt::Key_Backspace) << none << KeyCommand::None
        << false;
    QTest::newRow("G on site row: Go")
        << K::List << 1 << true << true << int(Qt::Key_G) << none << KeyCommand::Go << true;
    // G gives Go only on an entry row in part 1. Every other case leaves it to the list's
    // type-ahead.
    QTest::newRow("G on folder row: type-ahead")
        << K::List << 1 << false << true << int(Qt::Key_G) << none << KeyCommand::None << false;
    QTest::newRow("G in mail list: type-ahead")
        << K::List << 2 << true << true << int(Qt::Key_G) << none << KeyCommand::None << false;
    QTest::newRow("M on contact row: MailTo")
        << K::List << 2 << true << true << int(Qt::Key_M) << none << KeyCommand::MailTo << true;
    // Letter keys are routed only when the list has the focus.
    QTest::newRow("M in tree: not ours")
        << K::Tree << 2 << true << true << int(Qt::Key_M) << none << KeyCommand::None << false;
    QTest::newRow("Ctrl+G in list: not ours")
        << K::List << 1 << true << true << int(Qt::Key_G) << ctrl << KeyCommand::None << false;
    QTest::newRow("Del in editor: editor's own")
        << K::Editor << 1 << true << true << int(Qt::Key_Delete) << none << KeyCommand::None
        << false;
    // Shift+F10 opens the context menu in both the tree and the list. Plain F10 and any editor are
    // left alone.
    QTest::newRow("Shift+F10 in tree: context menu")
        << K::Tree << 1 << false << true << int(Qt::Key_F10) << shift << KeyCommand::ContextMenu
        << true;
    QTest::newRow("Shift+F10 in list: context menu")
        << K::List << 2 << true << true << int(Qt::Key_F10) << shift << KeyCommand::ContextMenu
        << true;
    QTest::newRow("Shift+F10 in editor: editor's own")
        << K::Editor << 1 << true << true << int(Qt::Key_F10) << shift << KeyCommand::None << false;
    QTest::newRow("F10 alone: the menu bar's")
        << K::Tree << 1 << true << true << int(Qt::Key_F10) << none << KeyCommand::None << false;
}

void KeyRouterTest::route() {
    QFETCH(KeyFocus, focus);
    QFETCH(int, part);
    QFETCH(bool, entry);
    QFETCH(bool, newEnabled);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(KeyCommand, command);
    QFETCH(bool, handled);

    // Fields in declaration order: focus, part, entry, newEnabled.
    const KeyContext context{focus, part, entry, newEnabled};
    const KeyRoute got = KeyRouter::route(context, key, Qt::KeyboardModifiers(mods));
    QCOMPARE(got.command, command);
    // Both the command and the handled flag must match, since None can be either swallowed or
    // passed on.
    QCOMPARE(got.handled, handled);
}

QTEST_APPLESS_MAIN(KeyRouterTest)
#include "tst_KeyRouter.moc"
