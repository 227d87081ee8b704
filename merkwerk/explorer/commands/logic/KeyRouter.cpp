/*
 * Maps a key plus modifiers in a given focus context to a KeyRoute: the command to run and whether
 * the key is used up. route first returns an empty route for editor focus, so the editor receives
 * the key. It then checks the keys that work in any other focus (Enter, F3, Ctrl+N) before passing
 * tree or list focus to inTreeOrList. A handled route carrying KeyCommand::None swallows the key
 * without running anything.
 */
#include "KeyRouter.h"

namespace mw {

namespace {

// The keypad flag says where a key sits, not what it means.
Qt::KeyboardModifiers meaningful(Qt::KeyboardModifiers mods) {
    // Dropping every other flag means that checks such as mods == NoModifier also hold for a key
    // reported with the keypad flag.
    return mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Every route built here is handled; the default KeyRoute {} is unhandled with None, which lets
// the key go on to the control.
KeyRoute run(KeyCommand command) {
    return {command, true};
}

} // namespace

KeyRoute KeyRouter::route(const KeyContext& context, int key, Qt::KeyboardModifiers modifiers) {
    if (context.focus == KeyFocus::Editor)
        return {};
    const Qt::KeyboardModifiers mods = meaningful(modifiers);

    // Checked before any modifier test, so Shift+Enter or Ctrl+Enter routes exactly like Enter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return enter(context);
    if (key == Qt::Key_F3 && mods == Qt::NoModifier)
        return run(KeyCommand::Find);
    // Only Ctrl+N or Ctrl+Shift+N qualify; Ctrl+Alt+N falls through. This works for Other focus
    // too, not only for trees and lists.
    if (key == Qt::Key_N &&
        (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        // A disabled New still consumes the key, so the control never sees Ctrl+N.
        if (!context.newEnabled)
            return run(KeyCommand::None);
        const bool folder = mods & Qt::ShiftModifier;
        // Any part other than 1 counts as e-mail here; part 7 would create a contact.
        if (context.part == 1)
            return run(folder ? KeyCommand::NewTopic : KeyCommand::NewSite);
        return run(folder ? KeyCommand::NewGroup : KeyCommand::NewMail);
    }
    if (context.focus == KeyFocus::Tree || context.focus == KeyFocus::List)
        return inTreeOrList(context, key, mods);
    return {};
}

KeyRoute KeyRouter::enter(const KeyContext& context) {
    switch (context.focus) {
    case KeyFocus::Tree:
        // Go and MailTo read the selected node as an entry; a folder only swallows the key.
        if (!context.selectedIsEntry)
            return run(KeyCommand::None);
        return run(context.part == 1 ? KeyCommand::Go : KeyCommand::MailTo);
    case KeyFocus::List:
        return run(KeyCommand::ListOpen);
    default:
        // For Other focus Enter is swallowed with no command.
        return run(KeyCommand::None);
    }
}

KeyRoute KeyRouter::inTreeOrList(const KeyContext& context, int key, Qt::KeyboardModifiers mods) {
    // Del with Ctrl, Alt or Meta returns {} and reaches the control unchanged; for example
    // Ctrl+Del is not handled.
    if (key == Qt::Key_Delete) {
        if (mods == Qt::NoModifier)
            return run(KeyCommand::Delete);
        if (mods == Qt::ShiftModifier)
            return run(KeyCommand::DeleteNoConfirm);
        return {};
    }
    // Shift+F10 opens the context menu in a tree as well as in a list; everything after the next
    // check is list-only.
    if (key == Qt::Key_F10 && mods == Qt::ShiftModifier)
        return run(KeyCommand::ContextMenu);
    if (context.focus != KeyFocus::List)
        return {};
    // Shift passes this check, so Shift+G on a selected site still runs Go, while Shift+Backspace
    // fails the NoModifier test below and goes to the list.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (key == Qt::Key_Backspace && mods == Qt::NoModifier)
        return run(KeyCommand::GoUp);
    // Only on an entry: otherwise the letter keeps its type-ahead meaning in the list.
    if (key == Qt::Key_G && context.part == 1 && context.selectedIsEntry)
        return run(KeyCommand::Go);
    if (key == Qt::Key_M && context.part == 2 && context.selectedIsEntry)
        return run(KeyCommand::MailTo);
    // Any other key returns {}, including G or M when no entry is selected, so type-ahead still
    // gets the letter.
    return {};
}

} // namespace mw
