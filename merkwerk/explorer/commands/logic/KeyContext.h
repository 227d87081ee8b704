#pragma once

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

// The window's own commands that keys reach.
enum class KeyCommand {
    None,
    Go,       // open the selected site
    MailTo,   // write to the selected contact
    ListOpen, // the list's double-click rule on the selected row
    Find,
    NewTopic, // site folder
    NewSite,
    NewGroup,        // e-mail folder
    NewMail,         // contact
    Delete,          // asks first
    DeleteNoConfirm, // Shift+Del
    GoUp,
    ContextMenu // Shift+F10, as the menu key
};

// What the window does with a key: run `command` (may be None) and keep the key from
// the control when `handled`.
struct KeyRoute {
    KeyCommand command = KeyCommand::None;
    bool handled = false;
    bool operator==(const KeyRoute&) const = default;
};

} // namespace mw
