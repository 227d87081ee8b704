#pragma once

#include "KeyContext.h"

#include <Qt>

namespace mw {

// The window's own keys, seen before any control:
//   Enter/Return  never reaches a control; in a tree it opens the selected site (Go) or
//                 writes to the selected contact (MailTo), in a list it runs the
//                 double-click rule (ListOpen)
//   F3            Find, anywhere
//   Ctrl+N        new site or contact of the part, Ctrl+Shift+N new folder, both only
//                 while mnuFILE_New is enabled
//   Del           in a tree or list: delete asking first; Shift+Del without asking
//   Backspace     in a list: go up
//   G             in lvSites: Go on the selected site; M in lvMails: MailTo
// In-place editors get every key themselves.
class KeyRouter {
public:
    static KeyRoute route(const KeyContext& context, int key, Qt::KeyboardModifiers modifiers);

private:
    static KeyRoute enter(const KeyContext& context);
    static KeyRoute inTreeOrList(const KeyContext& context, int key, Qt::KeyboardModifiers mods);
};

} // namespace mw
