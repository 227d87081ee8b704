#pragma once

#include <QString>

namespace mw {

// Where a key press lands, as far as the window's own keys care.
enum class KeyFocus {
    Tree,   // tvTopics or tvGroups
    List,   // lvSites or lvMails
    Editor, // an in-place editor inside a tree or list: keys go to it untouched
    Other   // tab strip, toolbar, anything else in the window
};

struct KeyContext {
    KeyFocus focus = KeyFocus::Other;
    int part = 1;                 // 1 sites (tvTopics, lvSites), 2 e-mail
    bool selectedIsEntry = false; // the focused control's selected node or row is a site/contact
    bool newEnabled = true;       // mnuFILE_New is enabled
};

// What the window does with a key: run `command` (may be empty) and keep the key from
// the control when `handled`.
struct KeyRoute {
    QString command;
    bool handled = false;
    bool operator==(const KeyRoute&) const = default;
};

} // namespace mw
