#include "KeyRouter.h"

#include "CommandNames.h"

namespace mw {

namespace {

// The keypad flag says where a key sits, not what it means.
Qt::KeyboardModifiers meaningful(Qt::KeyboardModifiers mods) {
    return mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

KeyRoute run(const QString& command) {
    return {command, true};
}

} // namespace

KeyRoute KeyRouter::route(const KeyContext& context, int key, Qt::KeyboardModifiers modifiers) {
    if (context.focus == KeyFocus::Editor) return {};
    const Qt::KeyboardModifiers mods = meaningful(modifiers);

    if (key == Qt::Key_Return || key == Qt::Key_Enter) return enter(context);
    if (key == Qt::Key_F3 && mods == Qt::NoModifier) return run(cmd::Find);
    if (key == Qt::Key_N &&
        (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (!context.newEnabled) return run(QString());
        const bool folder = mods & Qt::ShiftModifier;
        if (context.part == 1) return run(folder ? cmd::NewTopic : cmd::NewSite);
        return run(folder ? cmd::NewGroup : cmd::NewMail);
    }
    if (context.focus == KeyFocus::Tree || context.focus == KeyFocus::List)
        return inTreeOrList(context, key, mods);
    return {};
}

KeyRoute KeyRouter::enter(const KeyContext& context) {
    switch (context.focus) {
    case KeyFocus::Tree:
        // Go and MailTo read the selected node as an entry; a folder only swallows the key.
        if (!context.selectedIsEntry) return run(QString());
        return run(context.part == 1 ? cmd::Go : cmd::MailTo);
    case KeyFocus::List:
        return run(cmd::ListOpen);
    default:
        return run(QString());
    }
}

KeyRoute KeyRouter::inTreeOrList(const KeyContext& context, int key, Qt::KeyboardModifiers mods) {
    if (key == Qt::Key_Delete) {
        if (mods == Qt::NoModifier) return run(cmd::Delete);
        if (mods == Qt::ShiftModifier) return run(cmd::DeleteNoConfirm);
        return {};
    }
    if (context.focus != KeyFocus::List) return {};
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    if (key == Qt::Key_Backspace && mods == Qt::NoModifier) return run(cmd::GoUp);
    // Only on an entry: otherwise the letter keeps its type-ahead meaning in the list.
    if (key == Qt::Key_G && context.part == 1 && context.selectedIsEntry) return run(cmd::Go);
    if (key == Qt::Key_M && context.part == 2 && context.selectedIsEntry) return run(cmd::MailTo);
    return {};
}

} // namespace mw
