// The search windows, opened over the explorer, and what they ask of it.
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "PartView.h"
#include "TreeNodes.h"
#include "core/ErrorReporter.h"
#include "database/ProgramDatabase.h"
#include "explorer/commands/logic/TowerInput.h"
#include "frmMain.h"
#include "operations/EntryDeletion.h"
#include "search/frmFind_Mails.h"
#include "search/frmFind_Sites.h"
#include "settings/CIni.h"
#include "shell/window/WindowHelpers.h"

#include <QTreeWidget>

namespace mw {

void frmMain::Find() {
    const PartView& v = activeView();
    s_.reporter.guard(QStringLiteral("frmMain.Find"), [&] {
        AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
        const FindServices services{s_, *clipboard_, *this};
        std::unique_ptr<frmFind> window;
        if (v.part() == Part::Sites)
            window = std::make_unique<frmFind_Sites>(services, this);
        else
            window = std::make_unique<frmFind_Mails>(services, this);
        window->setSearchIn(findPath(v.part()));
        window->exec();
        const QList<qint64> entries = window->EditEntryList();
        const QList<qint64> folders = window->EditFolderList();
        window.reset();
        if (!entries.isEmpty()) {
            if (v.hasPasswords())
                editProtected(v.typ(false), entries);
            else
                openEntryDialog(v.typ(false), false, entries);
        }
        if (!folders.isEmpty()) {
            if (v.hasPasswords())
                editProtected(v.typ(true), folders);
            else
                openEntryDialog(v.typ(true), false, folders);
        }
    });
    Control_Tower();
    ShowFiles();
}

// The folder the user is looking at, as a path without the root.
QString frmMain::findPath(Part part) const {
    const PartView& v = view(part);
    return v.searchPath(v.controlWith(focusWidget()) == v.list());
}

QIcon frmMain::rowIcon(int image) const {
    return IconSet::instance().icon(image);
}

void frmMain::openEntry(const QString& key) {
    if (key.startsWith(SitePrefix))
        emit goRequested(key);
    else if (key.startsWith(EmailPrefix))
        emit mailToRequested(key);
}

// Rows deleted from a search window: one transaction; the tree follows and the
// current folder gives way to the root when it went.
void frmMain::deleteFoundRows(Part part, const QString& procedure, const QStringList& keys) {
    PartView& v = view(part);
    EntryDeletion deletion(s_.db.connection(), partNumber(part), s_.password);
    const bool planned = s_.reporter.guard(procedure, [&] {
        for (const QString& key : keys) {
            if (IsFolderKey(key))
                deletion.addFolder(KeyNumber(key));
            else if (IsEntryKey(key))
                deletion.addEntry(KeyNumber(key));
        }
    });
    bool currentGone = false;
    if (!planned || !runDeletion(v, procedure, deletion, currentGone))
        return;
    if (currentGone || !v.currentFolder())
        setCurrentFolder(v, v.root());
    selectNodeQuietly(v, v.currentFolder());
    ShowFiles();
}

// Edit from a search window opens the rows' folder first (the root for top-level rows).
bool frmMain::showFoundFolder(Part part, qint64 folder) {
    PartView& v = view(part);
    QTreeWidgetItem* node = folder == 0 ? v.root() : findNode(part, v.nodeKey(true, folder));
    if (!node)
        return false;
    setCurrentFolder(v, node);
    selectNodeQuietly(v, node);
    v.tree()->scrollToItem(node);
    ExpandHandled = v.hasPasswords();
    node->setExpanded(true);
    ExpandHandled = false;
    ShowFiles();
    return true;
}

} // namespace mw
