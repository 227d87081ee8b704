// New entries and folders, and their properties, through the entry and folder dialogs.
#include "ExplorerKeys.h"
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "PartView.h"
#include "TreeNodes.h"
#include "core/ErrorReporter.h"
#include "core/TextIds.h"
#include "database/EntryQueries.h"
#include "database/NameOrder.h"
#include "database/ProgramDatabase.h"
#include "dialogs/frmEDIT_Groups.h"
#include "dialogs/frmEDIT_Mails.h"
#include "dialogs/frmEDIT_Sites.h"
#include "dialogs/frmEDIT_Topics.h"
#include "frmMain.h"
#include "settings/CIni.h"
#include "shell/window/WindowHelpers.h"
#include "texts/Texts.h"

#include <QLabel>
#include <QTreeWidget>

namespace mw {

namespace {

using Row = ItemListModel::Row;

// typ: 1 site folder, 2 site, 3 e-mail folder, 4 contact.
Part partOf(int typ) {
    // Maps typ 1 and 2 to Sites and any other value to Mails; nothing here checks that typ is in
    // range.
    return typ <= 2 ? Part::Sites : Part::Mails;
}
bool isFolderTyp(int typ) {
    // Odd typ values 1 and 3 are the folder kinds of the two parts.
    return typ == 1 || typ == 3;
}
int tableOf(int typ) {
    // The array is indexed by typ itself, so slot 0 is filler and typ 1 maps to tblSiteFolders.
    static constexpr int tables[] = {0, tblSiteFolders, tblSites, tblEmailFolders, tblEmails};
    return tables[typ];
}
std::unique_ptr<EntryDialog> makeDialog(int typ, DialogServices services, QWidget* parent) {
    // Any typ other than 1, 2 or 3 gets the contact dialog.
    switch (typ) {
    case 1:
        return std::make_unique<frmEDIT_Topics>(std::move(services), parent);
    case 2:
        return std::make_unique<frmEDIT_Sites>(std::move(services), parent);
    case 3:
        return std::make_unique<frmEDIT_Groups>(std::move(services), parent);
    default:
        return std::make_unique<frmEDIT_Mails>(std::move(services), parent);
    }
}

// The tree's order: folders before entries, each by name.
int childPosition(const QTreeWidgetItem* parent, bool folder, const QString& name) {
    // Returns the first child index that should follow the new node; otherwise it returns the
    // child count, which appends. For example, with children A (folder), C (folder) and x (entry),
    // a new folder "B" stops at C and gets 1, while a new folder "D" stops at the entry x and gets
    // 2. A new entry "a" skips both folders, because its kind differs, and stops at x, since "a"
    // sorts before "x".
    const QCollator collator = NameCollator();
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem* child = parent->child(i);
        const bool childIsFolder = IsFolderKey(child->data(0, KeyRole).toString());
        if (folder && !childIsFolder)
            return i;
        if (folder == childIsFolder && collator.compare(name, child->text(0)) < 0)
            return i;
    }
    return parent->childCount();
}

// The list's order: folders by name, then entries by the sort column; a descending
// list reverses both and shows the entries first. Equal texts keep the key order.
int rowPosition(const std::vector<Row>& rows, const Row& row, bool folder, int sortColumn,
                bool descending) {
    const QCollator collator = NameCollator();
    // Folders are always compared by name in column 0, whatever column the list is sorted by.
    const int column = folder ? 0 : sortColumn;
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool otherIsFolder = IsFolderKey(rows[r].key);
        if (otherIsFolder != folder) {
            // In ascending order a new folder stops at the first entry, while a new entry skips
            // past every folder. In descending order this flips: a new entry stops at the first
            // folder, and a new folder skips the entries.
            if (folder != descending) // the other kind's block comes after this one's
                return int(r);
            continue;
        }
        // value() yields an empty text for a missing column, so short rows still compare. The
        // comparison is strict, so a row with an equal text is placed after the rows already
        // there.
        const int c = collator.compare(row.texts.value(column), rows[r].texts.value(column));
        if (descending ? c > 0 : c < 0)
            return int(r);
    }
    return int(rows.size());
}

std::vector<Row> rowsOf(const ItemListModel* model) {
    std::vector<Row> rows;
    // Each row is copied out, so the caller can edit the vector without touching the model until
    // replaceRows.
    rows.reserve(size_t(model->rowCount()));
    for (int r = 0; r < model->rowCount(); ++r)
        rows.push_back(model->row(r));
    return rows;
}

// New rows reset the model; what was selected and focused is put back by key.
void replaceRows(ItemList* list, std::vector<Row> rows) {
    // Keys are saved before setRows, because row numbers shift once a row is inserted or replaced.
    QStringList selected;
    for (int r : list->selectedRows())
        selected << list->rowKey(r);
    const QModelIndex focused = list->selectionModel()->currentIndex();
    const QString focusedKey = focused.isValid() ? list->rowKey(focused.row()) : QString();

    ItemListModel* model = list->model();
    model->setRows(std::move(rows));
    const int focusedRow = model->findKey(focusedKey);
    // When findKey gives -1, the focused key is gone and the current index is left as the reset
    // left it.
    if (focusedRow >= 0)
        list->selectionModel()->setCurrentIndex(model->index(focusedRow, 0),
                                                QItemSelectionModel::NoUpdate);
    QItemSelection selection;
    for (const QString& key : selected)
        if (const int r = model->findKey(key); r >= 0)
            selection.select(model->index(r, 0), model->index(r, 0));
    // The Rows flag widens each one-cell range to the whole row.
    list->selectionModel()->select(selection,
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

void frmMain::EDIT_New(int typ) {
    s_.reporter.guard(QStringLiteral("frmMain.EDIT_New(%1)").arg(typ), [&] {
        // A typ outside 1..4 is quietly ignored inside the guard.
        if (typ >= 1 && typ <= 4)
            openEntryDialog(typ, true);
    });
}

void frmMain::EDIT_Properties() {
    s_.reporter.guard(QStringLiteral("EDIT_Properties"), [&] {
        PartView& v = activeView();
        QWidget* control = v.controlWith(focusWidget());
        // When focus is in neither the tree nor the list, nothing opens.
        if (control == v.tree())
            editFromTree(v);
        else if (control == v.list())
            editFromList(v);
    });
}

void frmMain::editFromTree(PartView& v) {
    const QTreeWidgetItem* node = v.tree()->currentItem();
    if (!node)
        return;
    const QString key = node->data(0, KeyRole).toString();
    const qint64 number = KeyNumber(key);
    if (v.isEntryNode(node)) {
        // In the part with passwords, an entry node must pass the password prompt first. Otherwise
        // its dialog opens directly on that single entry.
        if (v.hasPasswords())
            editProtected(v.typ(false), {number});
        else
            openEntryDialog(v.typ(false), false, {number});
    } else if (IsFolderKey(key)) {
        openEntryDialog(v.typ(true), false, {number}); // asked for when it was selected
    }
}

void frmMain::editFromList(PartView& v) {
    ItemList* l = v.list();
    const int focused = l->currentRow(); // -1 also for an empty list
    // With no focused row, the folder shown in the list is edited, but only when its key is a
    // folder key.
    if (focused < 0) {
        const QTreeWidgetItem* current = v.currentFolder();
        const QString key = current ? current->data(0, KeyRole).toString() : QString();
        if (IsFolderKey(key))
            openEntryDialog(v.typ(true), false, {KeyNumber(key)});
        return;
    }
    const Row& row = l->model()->row(focused);
    if (!v.hasPasswords()) {
        // The kind of the focused row picks the dialog, and only selected rows of that same kind
        // are passed. For example, a focused contact with one folder and two contacts selected
        // opens the contact dialog on the two contacts.
        if (row.image == imgContact)
            openEntryDialog(v.typ(false), false, v.selectedNumbers([](const QString&, int image) {
                return image == imgContact;
            }));
        else
            openEntryDialog(v.typ(true), false, v.selectedNumbers([](const QString&, int image) {
                return image == imgFolder;
            }));
    } else if (row.key.startsWith(SitePrefix)) {
        editProtected(v.typ(false), v.selectedNumbers([](const QString& key, int) {
            return key.startsWith(SitePrefix);
        }));
    } else {
        editProtected(v.typ(true), v.selectedNumbers([](const QString&, int image) {
            return image == imgFolder || image == imgProtectedFolder;
        }));
    }
}

// Protected sites and site folders open on the first row, in name order, whose password
// is granted; every protected row before it asks once. None granted: nothing opens.
void frmMain::editProtected(int typ, const QList<qint64>& indexes) {
    // The prompt gets style 2 for sites and 1 for site folders.
    const int style = typ == 2 ? 2 : 1;
    const std::vector<SelectedRow> rows =
        EntryQueries(s_.db.connection()).selection(tableOf(typ), indexes);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (s_.password(rows[i].password, rows[i].name, style)) {
            // The tab is the row's position plus one. For example, if row 0 is refused and row 1
            // is granted, startTab is 2.
            openEntryDialog(typ, false, indexes, int(i) + 1);
            return;
        }
    }
}

void frmMain::openEntryDialog(int typ, bool addMode, const QList<qint64>& indexes, int startTab) {
    // In edit mode the parent stays 0, because the dialog works on the passed indexes instead.
    qint64 parentFolder = 0;
    if (addMode) {
        // The recycle bin's key would read as the root: nothing is created there.
        const QTreeWidgetItem* current = currentFolder(partOf(typ));
        const QString key = current ? current->data(0, KeyRole).toString() : QString();
        // An absent current folder gives an empty key, which is neither root nor a folder key, so
        // nothing opens.
        if (key != RootKey && !IsFolderKey(key))
            return;
        parentFolder = KeyNumber(key);
    }
    std::unique_ptr<EntryDialog> dialog = makeDialog(
        typ, {s_.db, s_.texts, s_.reporter, s_.password, s_.applyCaptions, s_.ini.AlwaysOnTop()},
        this);
    // Both handlers capture typ, so the stored row shows in the matching part. Only the last
    // argument tells insertion from update.
    connect(dialog.get(), &EntryDialog::entryAdded, this, [this, typ](const StoredEntry& entry) {
        showStoredEntry(typ, entry.index, entry.isProtected, entry.texts, true);
    });
    connect(dialog.get(), &EntryDialog::entryChanged, this, [this, typ](const StoredEntry& entry) {
        showStoredEntry(typ, entry.index, entry.isProtected, entry.texts, false);
    });
    dialog->setSelection(indexes);
    dialog->setStartTab(startTab);
    dialog->setParentFolder(parentFolder);
    dialog->setAddMode(addMode);
    // In edit mode, a dialog that loaded no entries for the selection returns before the window
    // settings are touched.
    if (!addMode && !dialog->hasEntries())
        return;
    AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
    dialog->exec();
    Control_Tower();
}

// A stored row shows at once in the tree and the list; nothing is built anew.
void frmMain::showStoredEntry(int typ, qint64 index, bool isProtected, const QStringList& texts,
                              bool added) {
    PartView& v = view(partOf(typ));
    const bool folder = isFolderTyp(typ);
    const QString key = keyOf(typ, index);
    const int image = imageOf(typ, isProtected);
    const QString name = texts.value(0);
    Row row{key, image, texts};
    if (folder)
        row.texts << s_.texts.ResString(kTextFolder);
    ItemList* l = v.list();

    if (added) {
        // A folder whose entry nodes are pending reads the new entry when it shows it.
        QTreeWidgetItem* parentNode = v.currentFolder();
        // New folders always enter the tree. An entry enters only when the folder's entry nodes
        // are already loaded, so it is not added twice when they are read.
        if (parentNode && (folder || !TreeNode::entriesPending(parentNode)))
            parentNode->insertChild(childPosition(parentNode, folder, name),
                                    PartView::addNode(nullptr, key, name, image));
        if (v.part() == activePart()) { // the other part's list is filled when it is shown
            std::vector<Row> rows = rowsOf(l->model());
            const int at = rowPosition(rows, row, folder, s_.ini.SortKey(partNumber(v.part())),
                                       s_.ini.SortOrder() == 1);
            // The whole row set is rebuilt and reset through replaceRows, so selection and focus
            // survive the insert.
            rows.insert(rows.begin() + at, std::move(row));
            replaceRows(l, std::move(rows));
        }
    } else {
        const int r = l->model()->findKey(key);
        // A changed image, such as an entry becoming protected, replaces the row through a full
        // reset. Otherwise the texts are set cell by cell. In both cases the row keeps its place
        // and is not sorted again.
        if (r >= 0 && l->model()->row(r).image != image) {
            std::vector<Row> rows = rowsOf(l->model());
            rows[size_t(r)] = std::move(row);
            replaceRows(l, std::move(rows));
        } else if (r >= 0) {
            for (int c = 0; c < row.texts.size(); ++c)
                l->model()->setText(r, c, row.texts.at(c));
        }
        // The node is looked up across the whole part, so a node that is not the current folder is
        // renamed as well.
        if (QTreeWidgetItem* node = findNode(v.part(), key)) {
            node->setText(0, name);
            node->setData(0, ImageRole, image);
            node->setIcon(0, IconSet::instance().treeIcon(image));
            // When the renamed node is the folder on show, the list caption and the window title
            // follow its new name.
            if (node == v.currentFolder()) {
                v.listLabel()->setText(s_.texts.ResString(kTextContentsOf, name));
                setWindowTitle(MainTitle());
            }
        }
    }
    Control_Tower();
}

} // namespace mw
