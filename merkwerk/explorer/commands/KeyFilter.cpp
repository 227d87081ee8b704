/*
 * Turns key presses at this window's focus widget into command names. It builds a KeyContext from
 * the command surface and the focus widget's ancestors, and passes it to KeyRouter. Routed keys
 * are kept from the control, and a non-empty command is emitted.
 */
#include "KeyFilter.h"

#include "CommandSurface.h"
#include "explorer/commands/logic/KeyRouter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

namespace mw {

KeyFilter::KeyFilter(QMainWindow* window, const CommandSurface& surface,
                     std::function<bool(QWidget*)> selectedIsEntry)
    : QObject(window), window_(window), surface_(surface),
      selectedIsEntry_(std::move(selectedIsEntry)) {
    // Filtering at the application sees keys for every child, and it sees ShortcutOverride before
    // the window's shortcuts act.
    qApp->installEventFilter(this);
}

KeyFilter::~KeyFilter() {
    // qApp can already be gone when the window is destroyed late.
    if (qApp)
        qApp->removeEventFilter(this);
}

KeyContext KeyFilter::contextFor(QWidget* focus) const {
    KeyContext context;
    context.part = surface_.activePart();
    const QAction* fileNew = surface_.action(QStringLiteral("mnuFILE_New"));
    context.newEnabled = fileNew && fileNew->isEnabled();
    // The nearest tree or list ancestor decides the focus and part. With none found, the focus
    // stays Other and the part stays the surface's.
    for (QWidget* w = focus; w && w != window_; w = w->parentWidget()) {
        const QString name = w->objectName();
        const bool tree = name == QLatin1String("tvTopics") || name == QLatin1String("tvGroups");
        const bool list = name == QLatin1String("lvSites") || name == QLatin1String("lvMails");
        if (!tree && !list)
            continue;
        context.part =
            name == QLatin1String("tvTopics") || name == QLatin1String("lvSites") ? 1 : 2;
        // The control itself or one of its views has the focus; anything else inside it
        // is an in-place editor.
        if (w != focus && !qobject_cast<QAbstractItemView*>(focus)) {
            context.focus = KeyFocus::Editor;
            return context;
        }
        context.focus = tree ? KeyFocus::Tree : KeyFocus::List;
        context.selectedIsEntry = selectedIsEntry_ && selectedIsEntry_(w);
        return context;
    }
    return context;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing a
    // shortcut.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    // Only once per key: at the focus widget of this window, not again while the
    // event travels up to its parents.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget != QApplication::focusWidget() || widget->window() != window_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyRoute route = KeyRouter::route(contextFor(widget), key->key(), key->modifiers());
    if (!route.handled)
        return false;
    event->accept();
    // A command is emitted only for KeyPress, so the ShortcutOverride for the same key never runs
    // it twice. A handled route without a command just swallows the key.
    if (type == QEvent::KeyPress && route.command != KeyCommand::None)
        emit command(route.command);
    return true;
}

} // namespace mw
