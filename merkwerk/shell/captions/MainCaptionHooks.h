#pragma once

#include <QString>
#include <optional>

class QAction;

namespace mw {

// The parts of the explorer's captions that need its trees and lists. The explorer
// implements what it has and hands the object to CaptionWriter::setMainHooks; every
// function has a do-nothing default, so a half-built explorer still gets its menus.
//
// Order inside ApplyCaptions(frmMain): labels and columns, relabelTreeNodes,
// currentFolderText (the list label), information texts, menus, popup menus, tool
// tips (toolbarButton), relabelFolderRows.
class MainCaptionHooks {
public:
    virtual ~MainCaptionHooks() = default;

    // recycleBin (text 1104) goes to node 2 of tvTopics when it has more than one node;
    // mailRoot (text 1001) and recycleBin to nodes 1 and 2 of tvGroups when it has more
    // than one node.
    virtual void relabelTreeNodes(const QString& recycleBin, const QString& mailRoot) {}

    // The text of the current folder's node of the part (1 sites, 2 e-mail), or nothing
    // when the part has no current folder. The writer then sets lblSites or lbleMails to
    // text 24 with it.
    virtual std::optional<QString> currentFolderText(int part) { return std::nullopt; }

    // Folder rows of the active part's list (keys "Topic..." in lvSites for 1, "Group..."
    // in lvMails for 2) take folderText (text 1073) in their second column.
    virtual void relabelFolderRows(int part, const QString& folderText) {}

    // Toolbar button number `index` (1 to 24, separators counted as the toolbar numbers
    // them). Without an override the writer looks for a QAction in the window whose
    // dynamic property "toolbarButton" equals the index.
    virtual QAction* toolbarButton(int index) { return nullptr; }
};

} // namespace mw
