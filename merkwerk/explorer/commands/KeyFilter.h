#pragma once

#include "explorer/commands/logic/KeyContext.h"

#include <QObject>
#include <functional>

class QMainWindow;
class QWidget;

namespace mw {

class CommandSurface;

// Sees every key of the window before its controls (an application event filter limited
// to the window) and turns the window's own keys into commands (KeyRouter). Keys it
// handles are also kept from the actions' shortcuts, so Del in a tree or list deletes
// once, through this filter, while Del elsewhere stays the Edit menu's shortcut.
class KeyFilter : public QObject {
    Q_OBJECT

public:
    // selectedIsEntry: whether the selected node (tree) or row (list) of that control is
    // a site or contact.
    KeyFilter(QMainWindow* window, const CommandSurface& surface,
              std::function<bool(QWidget* control)> selectedIsEntry);
    ~KeyFilter() override;

    // Where focus lies: tree or list by the named control around it, an in-place editor
    // inside one of them, or anything else.
    KeyContext contextFor(QWidget* focus) const;

signals:
    void command(mw::KeyCommand command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* window_;
    const CommandSurface& surface_;
    std::function<bool(QWidget*)> selectedIsEntry_;
};

} // namespace mw
