/*
 * Adds the content of foreign files to one part of the open database, below a chosen folder. A
 * shortcut file becomes one site, a bookmark file folders and sites, a vCard file contacts, and an
 * exported database its whole folder tree. Each import reads and parses the file first, then
 * inserts inside one transaction. It falls back to the top level when the chosen folder no longer
 * exists, and adds the new items to result.created only after the commit. Addresses that begin
 * with a dash are not stored, and what is left out is added to skipped. For exported databases,
 * FileTree groups the file's rows by parent with their texts cut to size, and TreeWriter copies
 * that tree with an explicit stack.
 */
#include "EntryImport.h"

#include "BookmarkHtml.h"
#include "ExchangeColumns.h"
#include "ExportDatabaseReader.h"
#include "ShortcutFile.h"
#include "VCard.h"
#include "database/Connection.h"
#include "database/NameOrder.h"
#include "database/Statement.h"
#include "database/TableCatalog.h"
#include "database/Transaction.h"
#include "operations/PartTables.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace mw {

namespace {

// As deep as the bookmark reader nests folders.
constexpr int kMaxImportDepth = 200;

// The part's tables: entries, then folders.
std::array<TableNo, 2> tablesOf(int part) {
    // Part 2 is e-mail; any other part gives the site tables.
    return part == 2 ? std::array{tblEmails, tblEmailFolders}
                     : std::array{tblSites, tblSiteFolders};
}

// An address a program would take as an option ("--flag", "-Ffile"): never stored
// from a foreign file.
bool IsOptionLike(const QString& address) {
    return address.trimmed().startsWith(u'-');
}

// Folder 0, or a number with no row, gives 0, so the import lands at the top level instead of
// failing. Each import calls this inside its transaction.
qint64 existingFolder(Connection& db, const PartTables& t, qint64 folder) {
    if (folder == 0)
        return 0;
    const QVariant found = db.scalar(QStringLiteral("SELECT 1 FROM ") + t.folders +
                                         QStringLiteral(" WHERE \"Index\" = ?"),
                                     {QVariant::fromValue(folder)});
    return found.isValid() ? folder : 0;
}

// A row of the file, its texts cut to the program's columns.
struct FileRow {
    // The row's number in the file; other rows link to it.
    qint64 index = 0;
    // The parent's number in the file, 0 at the top.
    qint64 link = 0;
    QString name;
    QVariantList values;
};

// What the file holds of a part, per folder (0 the top) by name, equal names by number,
// its texts cut to the program's columns.
class FileTree {
public:
    FileTree(ForeignRows rows, int part) {
        const ExchangeColumns& c = ExchangeColumns::of(part);
        // Folders and entries are each cut to their own column sizes.
        folders_ = group(std::move(rows.folders), c.folderSizes, c.folderNameSize);
        entries_ = group(std::move(rows.entries), c.entrySizes, c.entryNameSize);
    }

    const std::vector<FileRow>& folders(qint64 parent) const { return rowsOf(folders_, parent); }
    const std::vector<FileRow>& entries(qint64 folder) const { return rowsOf(entries_, folder); }

private:
    using Groups = QHash<qint64, std::vector<FileRow>>;

    // Example: with sizes {255, 0}, a first value longer than 255 is cut by FitName and the second
    // is kept whole. sizes.value(i) gives 0 past the end of the list, so extra values stay whole
    // too, and null values stay null.
    static Groups group(std::vector<ForeignRow> read, const QList<int>& sizes, int nameSize) {
        std::vector<FileRow> rows;
        rows.reserve(read.size());
        for (ForeignRow& source : read) {
            if (source.index == 0)
                continue; // no row of the program is numbered 0; it would be its own parent
            FileRow row{source.index, source.link, FitName(source.name, nameSize), {}};
            for (qsizetype i = 0; i < source.values.size(); ++i) {
                const QVariant& value = source.values.at(i);
                row.values << (value.isNull() || sizes.value(i) <= 0
                                   ? value
                                   : QVariant(FitName(value.toString(), sizes.at(i))));
            }
            rows.push_back(std::move(row));
        }
        // Sorting by number first gives rows of equal name their order by number once SortRows
        // orders them by name.
        std::sort(rows.begin(), rows.end(),
                  [](const FileRow& a, const FileRow& b) { return a.index < b.index; });
        SortRows(rows, [](const FileRow& row) -> const QString& { return row.name; });
        Groups groups;
        // Rows are appended in sorted order, so each group stays sorted. The key is the parent's
        // number in the file, not in the program.
        for (FileRow& row : rows)
            groups[row.link].push_back(std::move(row));
        return groups;
    }

    // A folder without rows gets the static empty list, whose reference stays valid for the
    // caller.
    static const std::vector<FileRow>& rowsOf(const Groups& groups, qint64 key) {
        static const std::vector<FileRow> none;
        const auto it = groups.constFind(key);
        return it == groups.cend() ? none : it.value();
    }

    Groups folders_;
    Groups entries_;
};

// Writes the file's tree below a folder of the program: each top folder with its
// subfolders and their content before its own entries, then the top entries.
class TreeWriter {
public:
    // Each password position is the column's place among the values, or -1 when the part has no
    // such column. Both insert statements are prepared once and reset for every row.
    TreeWriter(Connection& db, int part, const FileTree& tree)
        : db_(db), tree_(tree),
          passwordAt_(ExchangeColumns::of(part).entry.indexOf(QStringLiteral("Password"))),
          folderPasswordAt_(ExchangeColumns::of(part).folder.indexOf(QStringLiteral("Password"))),
          insertFolder_(db.handle(),
                        ExchangeInsertSql(PartTables::of(part).folders, QStringLiteral("Parent"),
                                          ExchangeColumns::of(part).folder)),
          insertEntry_(db.handle(),
                       ExchangeInsertSql(PartTables::of(part).entries, QStringLiteral("Folder"),
                                         ExchangeColumns::of(part).entry)) {}

    // Top folders of the file (link 0) go into target first, then the top entries. A row whose
    // link names no folder of the file is never reached, so it is not written. The created items
    // are moved out on return.
    std::vector<NodeItem> run(qint64 target) {
        for (const FileRow& folder : tree_.folders(0))
            writeFolder(folder, target);
        writeEntries(0, target);
        return std::move(created_);
    }

    // Folders of the file below the deepest level kept; their content is in the folder
    // at that level.
    int foldersLeftOut() const { return leftOut_; }

private:
    struct Task {
        const FileRow* source;
        qint64 parent;
        int depth;    // of the source below the target, from 1
        bool entries; // the source's entries, else the folder itself
    };

    // Example: top folder A has subfolders B and C. A is written, and then A's entries task, C and
    // B are pushed in that order. B pops first with its whole subtree, then C, then A's entries.
    // This gives the order the class promises.
    void writeFolder(const FileRow& top, qint64 target) {
        std::vector<Task> stack{{&top, target, 1, false}};
        while (!stack.empty()) {
            const Task task = stack.back();
            stack.pop_back();
            if (task.entries) {
                writeEntries(task.source->index, task.parent);
                continue;
            }
            // A number already written is not written again, so a cycle or a repeated number can
            // neither loop nor copy a subtree twice.
            if (seen_.contains(task.source->index))
                continue; // a cycle of Parent links
            seen_.insert(task.source->index);
            // Deeper than any tree a person keeps, and deep enough to strain every walk
            // of it: the content moves up into the deepest folder kept.
            const bool kept = task.depth <= kMaxImportDepth;
            // Example: in a chain of 202 nested folders, levels 1 to 200 are copied. Levels 201
            // and 202 take copy as the level-200 folder's new number, so their content lands there
            // and leftOut_ ends at 2.
            const qint64 copy =
                kept ? write(insertFolder_, true, *task.source, task.parent, folderPasswordAt_)
                     : task.parent;
            if (!kept)
                ++leftOut_;
            // Pushed before the subfolders, so it pops after all of them.
            stack.push_back({task.source, copy, task.depth, true});
            const std::vector<FileRow>& below = tree_.folders(task.source->index);
            // Pushed in reverse so that the first in name order pops first.
            for (auto it = below.rbegin(); it != below.rend(); ++it)
                stack.push_back({&*it, copy, task.depth + 1, false});
        }
    }

    // source is the file's folder number (0 for the top); folder is the program's number the
    // entries go into.
    void writeEntries(qint64 source, qint64 folder) {
        for (const FileRow& entry : tree_.entries(source))
            write(insertEntry_, false, entry, folder, passwordAt_);
    }

    // Returns the new row's number. The row counts as protected when its password value is not
    // empty, and that flag goes into the NodeItem.
    qint64 write(Statement& insert, bool folder, const FileRow& row, qint64 parent,
                 qsizetype passwordAt) {
        insert.reset();
        insert.bind(1, QVariant::fromValue(parent));
        insert.bind(2, row.name);
        for (int i = 0; i < row.values.size(); ++i)
            insert.bind(3 + i, row.values.at(i));
        insert.step();
        const qint64 index = db_.lastInsertId();
        const bool isProtected = passwordAt >= 0 && !row.values.at(passwordAt).toString().isEmpty();
        created_.push_back(NodeItem{folder, index, parent, row.name, isProtected});
        return index;
    }

    Connection& db_;
    const FileTree& tree_;
    qsizetype passwordAt_;
    qsizetype folderPasswordAt_;
    Statement insertFolder_;
    Statement insertEntry_;
    QSet<qint64> seen_;
    std::vector<NodeItem> created_;
    int leftOut_ = 0;
};

} // namespace

// Both tables must exist under their exact, case-sensitive names and match the schema's structure.
// Any std::exception while reading the catalogue means no match instead of being thrown on.
bool Check_IDB(Connection& file, int part) {
    const Schema schema = BuildSchema();
    try {
        const QStringList names = TableCatalog::TableNames(file);
        for (const TableNo table : tablesOf(part)) {
            const TableDefinition& definition = schema[table];
            if (!names.contains(definition.Name, Qt::CaseSensitive) ||
                !TableCatalog::StructureMatches(
                    definition, TableCatalog::ReadTable(file, definition.Name), true))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

EntryImport::EntryImport(Connection& db) : db_(db) {}

// An unreadable file, no URL from ShortcutUrl, or an address like an option gives NotAShortcut,
// and nothing is written.
EntryImport::Outcome EntryImport::importShortcut(const QString& path, qint64 folder,
                                                 OperationResult& result) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::NotAShortcut;
    const std::optional<QString> url = ShortcutUrl(file.readAll());
    if (!url || IsOptionLike(*url))
        return Outcome::NotAShortcut;

    const ExchangeColumns& c = ExchangeColumns::of(1);
    const PartTables& t = PartTables::of(1);
    const QString fileName = QFileInfo(path).fileName();
    // The name is the file name without its last four characters: "News.url" gives "News", and a
    // name shorter than four characters gives an empty one.
    const QString name =
        FitName(fileName.left(std::max<qsizetype>(0, fileName.size() - 4)), c.entryNameSize);
    const QString address = FitName(*url, c.entrySizes.at(c.entry.indexOf(QStringLiteral("URL"))));

    // The folder is looked up inside the transaction, so the insert sees the folder that was
    // checked.
    Transaction transaction(db_);
    const qint64 target = existingFolder(db_, t, folder);
    db_.execute(QStringLiteral("INSERT INTO ") + t.entries +
                    QStringLiteral(" (\"Folder\", \"Name\", \"URL\") VALUES (?, ?, ?)"),
                {QVariant::fromValue(target), name, address});
    const qint64 index = db_.lastInsertId();
    transaction.commit();
    // result changes only once the row is committed.
    result.created.push_back(NodeItem{false, index, target, name, false});
    return Outcome::Imported;
}

namespace {

// Bookmark and vCard files are read whole; beyond this they are no such file.
constexpr qint64 kLargestReadFile = 256 * 1024 * 1024;

// The size is checked before reading, so a file over 256 MiB is never loaded. A read error also
// gives nullopt, which the callers report as NotReadable.
std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestReadFile)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// A column not in the part's list, or one of size 0, leaves the text whole.
QString columnFit(const ExchangeColumns& c, const QString& column, const QString& text) {
    const qsizetype at = c.entry.indexOf(column);
    const int size = at < 0 ? 0 : c.entrySizes.at(at);
    return size > 0 ? FitName(text, size) : text;
}

} // namespace

EntryImport::Outcome EntryImport::importBookmarks(const QString& path, qint64 folder,
                                                  OperationResult& result, int& skipped) {
    const std::optional<QByteArray> bytes = readWhole(path);
    if (!bytes)
        return Outcome::NotReadable;
    const BookmarkFile file = ReadBookmarkHtml(*bytes);
    // The counts grow even when nothing is left: a file of only javascript: links gives
    // NothingFound with every link counted.
    skipped += file.skippedUnsafe + file.skippedEmpty;
    if (file.items.isEmpty())
        return Outcome::NothingFound;

    const ExchangeColumns& c = ExchangeColumns::of(1);
    const PartTables& t = PartTables::of(1);
    Transaction transaction(db_);
    const qint64 target = existingFolder(db_, t, folder);
    Statement addFolder(db_.handle(), QStringLiteral("INSERT INTO ") + t.folders +
                                          QStringLiteral(" (\"Parent\", \"Name\") VALUES (?, ?)"));
    Statement addSite(db_.handle(), QStringLiteral("INSERT INTO ") + t.entries +
                                        QStringLiteral(" (\"Folder\", \"Name\", \"URL\") "
                                                       "VALUES (?, ?, ?)"));
    // Kept apart from result so that a throw before the commit leaves result as it was.
    std::vector<NodeItem> created;
    // Depth first without recursion: a hostile file may nest deeply.
    struct Pending {
        const BookmarkNode* node;
        qint64 parent;
    };
    std::vector<Pending> stack;
    // Pushed in reverse so items pop in file order. Each Pending carries its parent's new number,
    // and target is the parent at the top.
    for (auto it = file.items.crbegin(); it != file.items.crend(); ++it)
        stack.push_back({&*it, target});
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        const BookmarkNode& node = *next.node;
        if (node.folder) {
            // An untitled folder is named "Bookmarks".
            const QString name = FitName(
                node.title.isEmpty() ? QStringLiteral("Bookmarks") : node.title, c.folderNameSize);
            addFolder.reset();
            addFolder.bindAll({QVariant::fromValue(next.parent), name});
            addFolder.step();
            const qint64 index = db_.lastInsertId();
            created.push_back(NodeItem{true, index, next.parent, name, false});
            for (auto it = node.children.crbegin(); it != node.children.crend(); ++it)
                stack.push_back({&*it, index});
            continue;
        }
        // The reader has already counted unsafe and empty links; an address like an option is
        // counted here and left out.
        if (IsOptionLike(node.url)) {
            ++skipped;
            continue;
        }
        const QString name = FitName(node.title, c.entryNameSize);
        addSite.reset();
        addSite.bindAll({QVariant::fromValue(next.parent), name,
                         columnFit(c, QStringLiteral("URL"), node.url)});
        addSite.step();
        created.push_back(NodeItem{false, db_.lastInsertId(), next.parent, name, false});
    }
    transaction.commit();
    result.created.insert(result.created.end(), created.begin(), created.end());
    return Outcome::Imported;
}

EntryImport::Outcome EntryImport::importVCards(const QString& path, qint64 folder,
                                               OperationResult& result, int& skipped) {
    const std::optional<QByteArray> bytes = readWhole(path);
    if (!bytes)
        return Outcome::NotReadable;
    const VCardReadResult file = ReadVCards(*bytes);
    skipped += file.skipped;
    if (file.contacts.isEmpty())
        return Outcome::NothingFound;

    const ExchangeColumns& c = ExchangeColumns::of(2);
    const PartTables& t = PartTables::of(2);
    Transaction transaction(db_);
    const qint64 target = existingFolder(db_, t, folder);
    Statement add(db_.handle(),
                  QStringLiteral("INSERT INTO ") + t.entries +
                      QStringLiteral(" (\"Folder\", \"Name\", \"Email\", \"Company\", \"Address\", "
                                     "\"Birthday\", \"Telephone\", \"Fax\", \"Homepage\", "
                                     "\"Comment\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    std::vector<NodeItem> created;
    // Each card is a copy, because its email may be cleared below.
    for (VCardContact card : file.contacts) {
        // Example: "Ann" with email "-x" is stored without an address, and one skip is counted. A
        // card with no name and email "-x" is not stored at all, and is counted too.
        if (IsOptionLike(card.email)) {
            ++skipped;
            card.email.clear();
            if (card.name.isEmpty())
                continue;
        }
        // A card with an address but no name is shown by its address.
        const QString name = FitName(card.name.isEmpty() ? card.email : card.name, c.entryNameSize);
        const auto fit = [&](const char* column, const QString& text) {
            return columnFit(c, QString::fromLatin1(column), text);
        };
        add.reset();
        // Every column but the comment is cut to its size; the comment is bound as read.
        add.bindAll({QVariant::fromValue(target), name, fit("Email", card.email),
                     fit("Company", card.company), fit("Address", card.address),
                     fit("Birthday", card.birthday), fit("Telephone", card.telephone),
                     fit("Fax", card.fax), fit("Homepage", card.homepage), card.comment});
        add.step();
        created.push_back(NodeItem{false, db_.lastInsertId(), target, name, false});
    }
    transaction.commit();
    result.created.insert(result.created.end(), created.begin(), created.end());
    return Outcome::Imported;
}

EntryImport::Outcome EntryImport::importDatabase(const QString& path, int part, qint64 folder,
                                                 const QString& password, OperationResult& result,
                                                 int& skipped) {
    std::optional<ForeignRows> rows = ReadExportDatabase(path, part, password);
    // Without rows, nothing is written and the file counts as NotADatabase.
    if (!rows)
        return Outcome::NotADatabase;
    const FileTree tree(std::move(*rows), part);
    Transaction transaction(db_);
    const qint64 target = existingFolder(db_, PartTables::of(part), folder);
    TreeWriter writer(db_, part, tree);
    std::vector<NodeItem> created = writer.run(target);
    transaction.commit();
    // Folders flattened below the deepest level kept count as skipped, added only after the
    // commit.
    skipped += writer.foldersLeftOut();
    result.created.insert(result.created.end(), std::make_move_iterator(created.begin()),
                          std::make_move_iterator(created.end()));
    return Outcome::Imported;
}

} // namespace mw
