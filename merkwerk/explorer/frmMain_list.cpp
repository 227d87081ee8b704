// The item list of the current folder.
#include "ExplorerKeys.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "PartView.h"
#include "TreeNodes.h"
#include "core/ErrorReporter.h"
#include "database/FieldAccess.h"
#include "database/ListQueries.h"
#include "database/ProgramDatabase.h"
#include "frmMain.h"
#include "settings/CIni.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTreeWidget>

namespace mw {

namespace {

using Row = ItemListModel::Row;

// Folders first, or in a descending list the entries first.
std::vector<Row> folderThenEntries(std::vector<Row> folders, std::vector<Row> entries,
                                   bool descending) {
    // The vectors come by value, so the second is moved onto the end of the first without copying
    // rows. Folders {A, B} and entries {x} give A, B, x ascending and x, A, B descending.
    auto& first = descending ? entries : folders;
    auto& second = descending ? folders : entries;
    first.insert(first.end(), std::make_move_iterator(second.begin()),
                 std::make_move_iterator(second.end()));
    return std::move(first);
}

} // namespace

void frmMain::ShowFiles() {
    // The wait cursor pushed here is popped at the end of this method, after the title is set.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PartView& v = activeView();
    s_.reporter.guard(QStringLiteral("frmMain.ShowFiles"), [&] {
        ItemList* l = v.list();
        QTreeWidgetItem* current = v.currentFolder();
        const bool descending = s_.ini.SortOrder() == 1;
        // One reset of the views; a failed read leaves the list empty.
        bool filled = false;
        // If filling throws, filled is still false when the lambda unwinds, and the guard clears
        // the model so no half-filled list stays visible.
        const auto emptyOnFailure = qScopeGuard([&] {
            if (!filled)
                l->model()->clear();
        });
        // No current folder, the recycle bin or a closed database all give an empty list.
        if (current && current->data(0, KeyRole).toString() != RecycleKey && s_.db.isOpen()) {
            const qint64 folder = KeyNumber(current->data(0, KeyRole).toString());
            fillList(v, folder, descending);
        } else {
            l->model()->clear();
        }
        filled = true;
        // After every fill the first row, if any, is the only one selected.
        if (l->rowCount() > 0)
            l->selectOnly(0);
        // With no current folder the label keeps its previous text.
        if (current)
            v.listLabel()->setText(s_.texts.ResString(24, current->text(0)));
    });
    Control_Tower();
    setWindowTitle(MainTitle());
    QApplication::restoreOverrideCursor();
}

void frmMain::fillList(PartView& v, qint64 folder, bool descending) {
    ListQueries queries(s_.db.connection());
    const Part part = v.part();
    const QString folderText = s_.texts.ResString(1073);
    std::vector<Row> folders;
    for (ListRecord& r : queries.folders(part, folder, descending)) {
        // Each folder row gets this text appended after its own columns.
        r.texts << folderText;
        folders.push_back({v.nodeKey(true, r.index), r.isProtected ? imgProtectedFolder : imgFolder,
                           std::move(r.texts)});
    }
    std::vector<Row> entries;
    for (ListRecord& r :
         queries.entries(part, folder, s_.ini.SortKey(partNumber(part)), descending)) {
        // Entry keys and icons come from the part's entry type, and the icon also from the row's
        // protection.
        const int typ = v.typ(false);
        entries.push_back({keyOf(typ, r.index), imageOf(typ, r.isProtected), std::move(r.texts)});
    }
    // One setRows call, so the views reset once per fill.
    v.list()->model()->setRows(
        folderThenEntries(std::move(folders), std::move(entries), descending));
}

void frmMain::onListActivated(PartView& v, int row) {
    ItemList* l = v.list();
    if (l->rowCount() == 0)
        return;
    // Enter takes the selected row as the pressed one.
    if (MouseDownItem < 0)
        MouseDownItem = l->currentRow();
    if (MouseDownItem < 0 || l->currentRow() < 0)
        return;
    // The press is used up here, so a later activation without a new press falls back to the
    // current row again; OpeningItem is true only while the row opens.
    MouseDownItem = -1;
    OpeningItem = true;
    const QString key = l->rowKey(row);
    if (key.startsWith(SitePrefix)) {
        emit goRequested(key);
    } else if (key.startsWith(EmailPrefix)) {
        emit mailToRequested(key);
    } else if (IsFolderKey(key)) {
        openFolderRow(v, key);
    }
    OpeningItem = false;
}

void frmMain::openFolderRow(PartView& v, const QString& key) {
    QTreeWidgetItem* current = v.currentFolder();
    if (!current)
        return;
    QTreeWidgetItem* node = nullptr;
    // Only direct children of the current folder are searched; a key not among them opens nothing.
    for (int i = 0; i < current->childCount() && !node; ++i)
        if (current->child(i)->data(0, KeyRole).toString() == key)
            node = current->child(i);
    if (!node)
        return;
    QTreeWidget* tv = v.tree();
    tv->setFocus();
    tv->setCurrentItem(node); // runs the node-click rule, which may ask for the password
    // Expansion happens only when the click rule actually made this node the current folder, e.g.
    // not when a password was refused.
    if (v.currentFolder() == node) {
        if (v.hasPasswords())
            ExpandHandled = true;
        node->setExpanded(true);
        ExpandHandled = false;
    }
    v.list()->focusList();
}

void frmMain::onListRenamed(PartView& v, int row, const QString& newName) {
    ItemList* l = v.list();
    const QString key = l->rowKey(row);
    // Empty names are ignored, so the list shows the old text again.
    if (newName.isEmpty() || key.isEmpty())
        return; // the old text stays
    const bool folder = IsFolderKey(key);
    const int table = v.table(folder);
    s_.reporter.guard(QStringLiteral("frmMain.%1_AfterLabelEdit").arg(l->objectName()), [&] {
        Recordset& rs = s_.db.cursor(table);
        // A row missing from the cursor writes nothing and leaves list and tree unchanged.
        if (!rs.findFirst(QStringLiteral("Index"), KeyNumber(key)))
            return;
        rs.edit();
        rs.setValue(QStringLiteral("Name"), newName);
        rs.update();
        // The list row and the tree node change only after the database update succeeded.
        l->model()->setName(row, newName);
        if (QTreeWidgetItem* current = v.currentFolder()) {
            for (int i = 0; i < current->childCount(); ++i)
                if (current->child(i)->data(0, KeyRole).toString() == key)
                    current->child(i)->setText(0, newName);
        }
    });
}

void frmMain::onHeaderClicked(Part part, int column) {
    batchingSort_ = true;
    s_.ini.setSortKey(partNumber(part), column);
    // Each header click flips the order; SortOrder 0 becomes 1, which ShowFiles reads as
    // descending. The flag brackets both settings writes, and the list is refilled once
    // afterwards.
    s_.ini.setSortOrder(s_.ini.SortOrder() == 0 ? 1 : 0);
    batchingSort_ = false;
    ShowFiles();
}

} // namespace mw
