// The item list of the current folder.
#include "ExplorerKeys.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "NameOrder.h"
#include "database/FieldAccess.h"
#include "database/ProgramDatabase.h"
#include "database/Statement.h"
#include "frmMain.h"
#include "shell/core/ErrorReporter.h"
#include "shell/settings/CIni.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

namespace mw {

namespace {

using Row = ItemListModel::Row;

// The sort columns a part's list can be ordered by, by SortKey.
const QStringList kSiteSortColumns = {QStringLiteral("Name"), QStringLiteral("URL")};
const QStringList kMailSortColumns = {QStringLiteral("Name"),      QStringLiteral("Email"),
                                      QStringLiteral("Company"),   QStringLiteral("Homepage"),
                                      QStringLiteral("Telephone"), QStringLiteral("Birthday")};

std::vector<Row> readFolderRows(Connection& db, const QString& table, const QString& prefix,
                                qint64 parent, bool withPassword, const QString& folderText,
                                bool descending) {
    Statement s(
        db.handle(),
        QStringLiteral("SELECT \"Index\", Name, %1 FROM %2 WHERE Parent=? "
                       "ORDER BY \"Index\"")
            .arg(withPassword ? QStringLiteral("Password") : QStringLiteral("NULL"), table));
    s.bind(1, parent);
    std::vector<Row> rows;
    while (s.step()) {
        const bool locked = !s.isNull(2) && !s.text(2).isEmpty();
        rows.push_back({prefix + QString::number(s.int64(0)),
                        locked ? imgProtectedFolder : imgFolder,
                        {s.text(1), folderText}});
    }
    SortRows(
        rows, [](const Row& r) { return r.texts.first(); }, descending);
    return rows;
}

// Folders first, or in a descending list the entries first.
std::vector<Row> folderThenEntries(std::vector<Row> folders, std::vector<Row> entries,
                                   bool descending) {
    auto& first = descending ? entries : folders;
    auto& second = descending ? folders : entries;
    first.insert(first.end(), std::make_move_iterator(second.begin()),
                 std::make_move_iterator(second.end()));
    return std::move(first);
}

} // namespace

void frmMain::ShowFiles() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int part = activePart();
    s_.reporter.guard(QStringLiteral("frmMain.ShowFiles"), [&] {
        ItemList* l = list(part);
        QTreeWidgetItem* current = currentFolder(part);
        const bool descending = s_.ini.SortOrder() == 1;
        l->model()->clear();
        if (current && current->data(0, KeyRole).toString() != RecycleKey && s_.db.isOpen()) {
            const qint64 folder = KeyNumber(current->data(0, KeyRole).toString());
            if (part == 1)
                fillSiteList(folder, descending);
            else
                fillMailList(folder, descending);
        }
        if (l->rowCount() > 0)
            l->selectOnly(0);
        if (current)
            (part == 1 ? lblSites : lbleMails)->setText(s_.texts.ResString(24, current->text(0)));
    });
    Control_Tower();
    setWindowTitle(MainTitle());
    QApplication::restoreOverrideCursor();
}

void frmMain::fillSiteList(qint64 folder, bool descending) {
    std::vector<Row> folders =
        readFolderRows(s_.db.connection(), QStringLiteral("Site_Folders"), TopicPrefix, folder,
                       true, s_.texts.ResString(1073), descending);
    const int sortKey = s_.ini.SortKey(1);
    const int sortColumn = sortKey >= 0 && sortKey < kSiteSortColumns.size() ? sortKey : 0;
    Statement s(
        s_.db.connection().handle(),
        QStringLiteral("SELECT \"Index\", Name, URL, Owner, Password FROM Sites WHERE Folder=? "
                       "ORDER BY \"Index\""));
    s.bind(1, folder);
    std::vector<Row> entries;
    while (s.step()) {
        const bool locked = !s.isNull(4) && !s.text(4).isEmpty();
        entries.push_back({SitePrefix + QString::number(s.int64(0)),
                           locked ? imgProtectedSite : imgSite,
                           {s.text(1), s.text(2), s.text(3)}});
    }
    SortRows(
        entries, [sortColumn](const Row& r) { return r.texts.at(sortColumn); }, descending);

    lvSites->model()->setRows(
        folderThenEntries(std::move(folders), std::move(entries), descending));
}

void frmMain::fillMailList(qint64 folder, bool descending) {
    std::vector<Row> folders =
        readFolderRows(s_.db.connection(), QStringLiteral("Email_Folders"), GroupPrefix, folder,
                       false, s_.texts.ResString(1073), descending);
    const int sortKey = s_.ini.SortKey(2);
    // Columns: Name, Email, Company, Homepage, Telephone, Birthday - as the sort keys.
    const int sortColumn = sortKey >= 0 && sortKey < kMailSortColumns.size() ? sortKey : 0;
    Statement s(
        s_.db.connection().handle(),
        QStringLiteral("SELECT \"Index\", Name, Email, Company, Homepage, Telephone, Birthday "
                       "FROM Emails WHERE Folder=? ORDER BY \"Index\""));
    s.bind(1, folder);
    std::vector<Row> entries;
    while (s.step())
        entries.push_back({EmailPrefix + QString::number(s.int64(0)),
                           imgContact,
                           {s.text(1), s.text(2), s.text(3), s.text(4), s.text(5), s.text(6)}});
    SortRows(
        entries, [sortColumn](const Row& r) { return r.texts.at(sortColumn); }, descending);

    lvMails->model()->setRows(
        folderThenEntries(std::move(folders), std::move(entries), descending));
}

void frmMain::onListActivated(int part, int row) {
    ItemList* l = list(part);
    if (l->rowCount() == 0)
        return;
    // Enter takes the selected row as the pressed one.
    if (MouseDownItem < 0)
        MouseDownItem = l->currentRow();
    if (MouseDownItem < 0 || l->currentRow() < 0)
        return;
    MouseDownItem = -1;
    OpeningItem = true;
    const QString key = l->rowKey(row);
    if (key.startsWith(SitePrefix)) {
        if (onGo)
            onGo(key);
    } else if (key.startsWith(EmailPrefix)) {
        if (onMailTo)
            onMailTo(key);
    } else if (IsFolderKey(key)) {
        openFolderRow(part, key);
    }
    OpeningItem = false;
}

void frmMain::openFolderRow(int part, const QString& key) {
    QTreeWidgetItem* current = currentFolder(part);
    if (!current)
        return;
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < current->childCount() && !node; ++i)
        if (current->child(i)->data(0, KeyRole).toString() == key)
            node = current->child(i);
    if (!node)
        return;
    QTreeWidget* tv = tree(part);
    tv->setFocus();
    tv->setCurrentItem(node); // runs the node-click rule, which may ask for the password
    if (currentFolder(part) == node) {
        if (part == 1)
            ExpandHandled = true;
        node->setExpanded(true);
        ExpandHandled = false;
    }
    list(part)->focusList();
}

void frmMain::onListRenamed(int part, int row, const QString& newName) {
    ItemList* l = list(part);
    const QString key = l->rowKey(row);
    if (newName.isEmpty() || key.isEmpty())
        return; // the old text stays
    const bool folder = IsFolderKey(key);
    const int table =
        part == 1 ? (folder ? tblSiteFolders : tblSites) : (folder ? tblEmailFolders : tblEmails);
    s_.reporter.guard(
        QStringLiteral("frmMain.lv%1_AfterLabelEdit").arg(part == 1 ? "Sites" : "Mails"), [&] {
            Recordset& rs = s_.db.cursor(table);
            if (!rs.findFirst(QStringLiteral("Index"), KeyNumber(key)))
                return;
            rs.edit();
            rs.setValue(QStringLiteral("Name"), newName);
            rs.update();
            l->model()->setName(row, newName);
            if (QTreeWidgetItem* current = currentFolder(part)) {
                for (int i = 0; i < current->childCount(); ++i)
                    if (current->child(i)->data(0, KeyRole).toString() == key)
                        current->child(i)->setText(0, newName);
            }
        });
}

void frmMain::onHeaderClicked(int part, int column) {
    batchingSort_ = true;
    s_.ini.setSortKey(part, column);
    s_.ini.setSortOrder(s_.ini.SortOrder() == 0 ? 1 : 0);
    batchingSort_ = false;
    ShowFiles();
}

} // namespace mw
