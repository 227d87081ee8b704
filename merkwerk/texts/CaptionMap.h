#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mw {

// What one caption entry writes.
enum class CaptionTarget {
    Caption,    // the window's own title
    Text,       // text of a label, button, check box, frame, menu or action
    Tab,        // text of tab number `index` (from 1) of a tab strip
    Column,     // header of column number `index` (from 1) of a list
    InfoText,   // information text of a menu item, shown in the status line
    ToolTip,    // tool tip of toolbar button number `index`
    TreeNodes,  // explorer only: recycle-bin and e-mail root node texts
    ListLabel,  // explorer only: "Contents of '<folder>'" above the active list
    FolderRows, // explorer only: second column of the folder rows of the active list
};

// One text of one control. Indexed controls are named "<name>_<index>" (mnuEdit_1).
// Entries that repeat another control's text carry that control's text id.
struct CaptionEntry {
    CaptionTarget target;
    QString control;
    int index = 0;
    int textId = 0;
    QString suffix; // appended as it stands in both languages
    int part = 0;   // 0 always; 1 or 2 only while that part of the explorer is shown
};

// Which texts each window takes, in the order they are written.
class CaptionMap {
public:
    // Null for a window that has no captions of its own.
    static const QList<CaptionEntry>* forWindow(const QString& windowName);
    static QStringList windows();
};

} // namespace mw
