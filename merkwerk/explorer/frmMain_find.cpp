// The search windows, opened over the explorer, and what they ask of it.
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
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
    const int part = activePart();
    s_.reporter.guard(QStringLiteral("frmMain.Find"), [&] {
        AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
        FindServices services{
            s_,
            *clipboard_,
            [](int image) { return IconSet::instance().icon(image); },
            [this](const QString& key) {
                if (key.startsWith(SitePrefix))
                    emit goRequested(key);
                else if (key.startsWith(EmailPrefix))
                    emit mailToRequested(key);
            },
            [this, part](const QStringList& keys) { deleteFoundRows(part, keys); },
            [this, part](qint64 folder) { return showFolder(part, folder); }};
        std::unique_ptr<frmFind> window;
        if (part == 1)
            window = std::make_unique<frmFind_Sites>(services, this);
        else
            window = std::make_unique<frmFind_Mails>(services, this);
        window->setSearchIn(findPath(part));
        window->exec();
        const QList<qint64> entries = window->EditEntryList();
        const QList<qint64> folders = window->EditFolderList();
        window.reset();
        if (!entries.isEmpty()) {
            if (part == 1)
                editProtected(2, entries);
            else
                openEntryDialog(4, false, entries);
        }
        if (!folders.isEmpty()) {
            if (part == 1)
                editProtected(1, folders);
            else
                openEntryDialog(3, false, folders);
        }
    });
    Control_Tower();
    ShowFiles();
}

// The folder the user is looking at, as a path without the root: the tree's selected
// folder, or the folder row picked in the list. A selected entry stands for its folder
// and the recycle bin for the whole part.
QString frmMain::findPath(int part) const {
    auto pathOf = [](const QTreeWidgetItem* node) {
        QStringList names;
        for (; node && node->parent(); node = node->parent())
            names.prepend(node->text(0));
        return names.join(QLatin1Char('\\'));
    };
    const QTreeWidgetItem* node = tree(part)->currentItem();
    if (nodeKind(node) == NodeKind::Entry)
        node = node->parent();
    if (nodeKind(node) == NodeKind::RecycleBin)
        node = nullptr;
    const QString nodePath = pathOf(node);
    QWidget* focus = focusWidget();
    if (!focus || !list(part)->isAncestorOf(focus))
        return nodePath;
    ItemList* l = list(part);
    const int row = l->currentRow();
    if (row < 0 || !IsFolderKey(l->rowKey(row)))
        return nodePath;
    const QString rowText = l->model()->row(row).texts.value(0);
    return nodePath.isEmpty() ? rowText : nodePath + QLatin1Char('\\') + rowText;
}

// Rows deleted from a search window: one transaction; the tree follows and the
// current folder gives way to the root when it went.
void frmMain::deleteFoundRows(int part, const QStringList& keys) {
    EntryDeletion deletion(s_.db.connection(), part, s_.password);
    const QString procedure = part == 1 ? QStringLiteral("frmFind_Sites.mnuDelete_Click")
                                        : QStringLiteral("frmFind_Mails.mnuDelete_Click");
    const bool planned = s_.reporter.guard(procedure, [&] {
        for (const QString& key : keys) {
            if (IsFolderKey(key))
                deletion.addFolder(KeyNumber(key));
            else if (IsEntryKey(key))
                deletion.addEntry(KeyNumber(key));
        }
    });
    bool currentGone = false;
    if (!planned || !runDeletion(part, procedure, deletion, currentGone))
        return;
    if (currentGone || !currentFolder(part))
        setCurrentFolder(part, tree(part)->topLevelItem(0));
    selectNodeQuietly(part, currentFolder(part));
    ShowFiles();
}

// Edit from a search window opens the rows' folder first (the root for top-level rows).
bool frmMain::showFolder(int part, qint64 folder) {
    QTreeWidgetItem* node = folder == 0 ? tree(part)->topLevelItem(0)
                                        : findNode(part, keyOf(typOf(part, true), folder));
    if (!node)
        return false;
    setCurrentFolder(part, node);
    selectNodeQuietly(part, node);
    tree(part)->scrollToItem(node);
    ExpandHandled = part == 1;
    node->setExpanded(true);
    ExpandHandled = false;
    ShowFiles();
    return true;
}

} // namespace mw
