/*
 * Writes a selection of one part's folders and entries in several forms: an encrypted database of
 * the program's own format, a text list, an HTML page, a bookmark file, a vCard file, or a tree of
 * shortcut files. Each writer first checks the part it serves. All writers except the shortcut one
 * also refuse a target that is the open database's own file. Each then builds an ExportTree with
 * the gate, and only after that touches the disk. A database is filled in a temporary file beside
 * the target, which DatabaseBuild renames over the target when complete and deletes on any
 * failure. The database and shortcut writers walk the tree with enter and leave callbacks, keeping
 * a stack of the folders above the current one.
 */
#include "EntryExport.h"

#include "ExchangeColumns.h"
#include "ExportTree.h"
#include "SafeDir.h"
#include "ShortcutFile.h"
#include "SiteFiles.h"
#include "VCard.h"
#include "core/Error.h"
#include "core/FileWriter.h"
#include "database/Connection.h"
#include "database/Statement.h"
#include "database/TableCatalog.h"
#include "database/Transaction.h"
#include "operations/PartTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

namespace {

// Ending that addFile gives each shortcut file's name.
const QString kShortcutEnding = QStringLiteral(".URL");
// Folder descriptors a shortcut export holds at most, whatever the depth of the tree.
constexpr size_t kOpenFolders = 64;

// Every failure to reach or write a target ends here with kErrFileAccess, the reason and the path;
// writeDatabase relies on that number to pass such errors on unchanged.
[[noreturn]] void failAccess(const QString& reason, const QString& path) {
    throw Error(kErrFileAccess,
                QStringLiteral("Path/File access error: ") + reason + QStringLiteral(": ") + path);
}

// Only part 1, the sites, has text, HTML, bookmark and shortcut exports.
void requireSites(int part) {
    if (part != 1)
        throw Error(kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"));
}

// Compares device and inode, so two spellings of one file, such as a link or a relative path,
// match. When either path cannot be stat'ed, as with a target not created yet, the files count as
// different.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Replacing the open database's file would leave the program writing into a file no
// longer on the disk.
void refuseOwnDatabase(Connection& db, const QString& path) {
    // Each row names an attached database, and column 2 is its file. That column is empty for a
    // database held in memory, which has no file to clash with.
    Statement s(db.handle(), QStringLiteral("PRAGMA database_list"));
    while (s.step())
        if (!s.text(2).isEmpty() && sameFile(s.text(2), path))
            failAccess(QStringLiteral("the program's own database"), path);
}

// The export database is built under a temporary name beside the target and takes
// the target's name only when complete.
class DatabaseBuild {
public:
    // Abandoned builds are cleared before this build's temporary file exists, so it can never be
    // taken for one. The six X become six characters, as the pattern in removeAbandonedBuilds
    // expects. With auto-removal off, the file outlives the QTemporaryFile and belongs to
    // temporary_ from here on.
    explicit DatabaseBuild(const QString& path) : path_(path) {
        removeAbandonedBuilds();
        QTemporaryFile file(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            failAccess(file.errorString(), path);
        temporary_ = file.fileName();
    }
    // Until replaceTarget clears temporary_, any exit deletes the half-built file and its journal,
    // leaving the target as it was.
    ~DatabaseBuild() {
        connection.close();
        removeLeftovers();
        if (!temporary_.isEmpty())
            QFile::remove(temporary_);
    }
    DatabaseBuild(const DatabaseBuild&) = delete;
    DatabaseBuild& operator=(const DatabaseBuild&) = delete;

    // fillDatabase writes through this after open.
    Connection connection;

    // Opens the temporary file but reports failures under path_, the name the caller chose.
    void open(const QString& password) {
        if (connection.open(temporary_, password, true) != Connection::OpenResult::Ok)
            failAccess(connection.lastError(), path_);
        // A file that is thrown away on any failure needs no journal on the disk.
        connection.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    }

    // Closing first releases the file and its journal. On POSIX, rename replaces the target in one
    // step, so the name always holds either the old file or the complete new one. Clearing
    // temporary_ keeps the destructor from deleting the renamed file.
    void replaceTarget() {
        connection.close();
        removeLeftovers();
        if (std::rename(QFile::encodeName(temporary_).constData(),
                        QFile::encodeName(path_).constData()) != 0)
            failAccess(QString::fromLocal8Bit(std::strerror(errno)), path_);
        temporary_.clear();
    }

private:
    // The engine may keep an emptied journal beside a file it held exclusively.
    void removeLeftovers() { QFile::remove(temporary_ + QStringLiteral("-journal")); }

    // Builds of this target that a killed export left behind: files of ours with the
    // temporary name, and their journals, that no process holds locked any more.
    void removeAbandonedBuilds() const {
        const QFileInfo target(path_);
        QDir folder = target.absoluteDir();
        // Example: for target "out.db" this matches "out.db.a1B2c3" and "out.db.a1B2c3-journal",
        // but not "out.db" or "out.db.old".
        const QString pattern = QRegularExpression::escape(target.fileName()) +
                                QStringLiteral("\\.[A-Za-z0-9]{6}(-journal)?");
        const QRegularExpression temporaryName(QRegularExpression::anchoredPattern(pattern));
        // Hidden entries are listed too, so builds of a target whose name starts with a dot are
        // found.
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!temporaryName.match(name).hasMatch())
                continue;
            // For a journal, the lock is probed on its database: the name without the 8 characters
            // of "-journal".
            const QByteArray file = QFile::encodeName(folder.filePath(name));
            // A journal goes with its database: a build under way holds that one.
            const QByteArray database =
                name.endsWith(QLatin1String("-journal")) ? file.chopped(8) : file;
            // lstat does not follow links, so a link with a temporary name fails S_ISREG and
            // stays. Only regular files owned by the effective user are removed.
            struct stat st {};
            if (::lstat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
                st.st_uid != ::geteuid() || heldByAnother(database))
                continue;
            ::unlink(file.constData());
        }
    }

    // Whether another process holds a lock on the file: a build still under way.
    static bool heldByAnother(const QByteArray& file) {
        // A file that cannot be opened for any reason other than being gone counts as held, so in
        // doubt it stays. A journal whose database is gone counts as free.
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return errno != ENOENT;
        struct flock probe {};
        // The zeroed start and length make the probe cover the whole file. F_GETLK reports a
        // conflicting lock of another process and otherwise sets l_type to F_UNLCK; a failing call
        // also counts as held.
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        const bool held = ::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
        ::close(fd);
        return held;
    }

    QString path_;
    QString temporary_;
};

// Parameter 1 takes the parent's new number (0 at the top), 2 the name, and 3 onward the values in
// column order. The returned number lets children link to this row.
qint64 insertRow(Connection& db, Statement& insert, qint64 link, const ExportRow& row) {
    insert.reset();
    insert.bind(1, QVariant::fromValue(link));
    insert.bind(2, row.node.name);
    for (int i = 0; i < row.values.size(); ++i)
        insert.bind(3 + i, row.values.at(i));
    insert.step();
    return db.lastInsertId();
}

// Top-level entries, then each folder with everything inside it, all with new numbers.
void fillDatabase(Connection& out, int part, const ExportTree& tree) {
    const Schema schema = BuildSchema();
    const ExchangeColumns& c = ExchangeColumns::of(part);
    // Part 2 exports the e-mail tables; any other part exports the site tables.
    const TableNo entryTable = part == 2 ? tblEmails : tblSites;
    const TableNo folderTable = part == 2 ? tblEmailFolders : tblSiteFolders;
    // Both tables and all rows go in one transaction, and a failed build is discarded whole.
    Transaction transaction(out);
    TableCatalog::CreateTable(out, schema[entryTable]);
    TableCatalog::CreateTable(out, schema[folderTable]);
    Statement folderInsert(out.handle(),
                           ExchangeInsertSql(TableCatalog::QuoteName(schema[folderTable].Name),
                                             QStringLiteral("Parent"), c.folder));
    Statement entryInsert(out.handle(),
                          ExchangeInsertSql(TableCatalog::QuoteName(schema[entryTable].Name),
                                            QStringLiteral("Folder"), c.entry));
    for (const ExportRow& entry : tree.entries())
        insertRow(out, entryInsert, 0, entry);
    // made holds the new numbers of the folders from the top down to the current one. Example:
    // root A with subfolder B. A is inserted, say as 1, with Parent 0, and made becomes [1]. A's
    // entries get Folder 1. B becomes 2 with Parent 1 and made [1, 2], and leaving B pops back to
    // [1].
    std::vector<qint64> made;
    const auto enter = [&](const ExportRow& folder) {
        const qint64 number = insertRow(out, folderInsert, made.empty() ? 0 : made.back(), folder);
        made.push_back(number);
        // A folder's own entries follow it directly, before any subfolder is entered.
        for (const ExportRow& entry : tree.entriesOf(folder.node.index))
            insertRow(out, entryInsert, number, entry);
    };
    const auto leave = [&](const ExportRow&) { made.pop_back(); };
    for (const qint64 root : tree.roots())
        tree.walk(root, enter, leave);
    transaction.commit();
}

const QStringList kUrlOnly{QStringLiteral("URL")};

} // namespace

// Top folders are those with Parent 0 and loose entries those with Folder 0; the rows come in the
// engine's order.
ExportSelection WholePartSelection(Connection& db, int part) {
    const PartTables& t = PartTables::of(part);
    ExportSelection selection;
    Statement tops(db.handle(), QStringLiteral("SELECT \"Index\" FROM ") + t.folders +
                                    QStringLiteral(" WHERE Parent = 0"));
    while (tops.step())
        selection.folders << tops.int64(0);
    Statement loose(db.handle(), QStringLiteral("SELECT \"Index\" FROM ") + t.entries +
                                     QStringLiteral(" WHERE Folder = 0"));
    while (loose.step())
        selection.entries << loose.int64(0);
    return selection;
}

EntryExport::EntryExport(Connection& db, int part, PasswordGate gate)
    : db_(db), part_(part), gate_(std::move(gate)) {}

void EntryExport::writeDatabase(const ExportSelection& selection, const QString& path,
                                const QString& password) {
    if (password.isEmpty()) // the engine takes no empty key
        throw Error(kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    // Checked before the tree is built, so no password question is asked for an export that cannot
    // happen.
    refuseOwnDatabase(db_, path);
    const ExchangeColumns& c = ExchangeColumns::of(part_);
    // The tree, and with it every gate question, comes before DatabaseBuild creates any file.
    const ExportTree tree(db_, part_, gate_, selection, c.folder, c.entry);
    DatabaseBuild build(path);
    try {
        build.open(password);
        fillDatabase(build.connection, part_, tree);
    } catch (const Error& e) {
        // A file access error already names its path. Any other Error from opening or filling
        // becomes a failure to write path. Either way the build's destructor removes the temporary
        // file.
        if (e.number() == kErrFileAccess)
            throw;
        failAccess(e.description(), path); // the engine could not write the file
    }
    build.replaceTarget();
}

void EntryExport::writeText(const ExportSelection& selection, const QString& path,
                            const ExportTexts& texts) {
    requireSites(part_);
    refuseOwnDatabase(db_, path);
    // No folder columns are wanted, and only the URL of each site.
    const ExportTree tree(db_, part_, gate_, selection, {}, kUrlOnly);
    WriteFileSafely(path, SiteList(tree, texts));
}

void EntryExport::writeHtml(const ExportSelection& selection, const QString& path,
                            const HtmlLook& look, const ExportTexts& texts) {
    requireSites(part_);
    refuseOwnDatabase(db_, path);
    const ExportTree tree(db_, part_, gate_, selection, {}, kUrlOnly);
    WriteFileSafely(path, SitePage(tree, look, texts));
}

void EntryExport::writeBookmarks(const ExportSelection& selection, const QString& path) {
    requireSites(part_);
    refuseOwnDatabase(db_, path);
    // Only the folders are passed on; the selection's entries are dropped.
    const ExportTree tree(db_, part_, gate_, ExportSelection{{}, selection.folders}, {}, kUrlOnly);
    WriteFileSafely(path, BookmarkFile(tree));
}

void EntryExport::writeVCards(const ExportSelection& selection, const QString& path) {
    if (part_ != 2)
        throw Error(kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    refuseOwnDatabase(db_, path);
    // The order matches the VCardContact fields after the name: text(0) is Email and text(7) is
    // Comment.
    const QStringList columns{QStringLiteral("Email"),     QStringLiteral("Company"),
                              QStringLiteral("Address"),   QStringLiteral("Birthday"),
                              QStringLiteral("Telephone"), QStringLiteral("Fax"),
                              QStringLiteral("Homepage"),  QStringLiteral("Comment")};
    const ExportTree tree(db_, part_, gate_, selection, {}, columns);
    // The database's own file names it: its numbers mean something only there.
    const QString identity =
        QFileInfo(QString::fromUtf8(sqlite3_db_filename(db_.handle(), "main"))).canonicalFilePath();
    QList<VCardContact> cards;
    const auto add = [&](const ExportRow& row) {
        const auto text = [&](int i) { return row.values.value(i).toString(); };
        cards << VCardContact{
            row.node.name, text(0), text(1), text(2), text(3),
            text(4),       text(5), text(6), text(7), ContactUid(identity, row.node.index)};
    };
    // Top-level contacts come first, then those of each folder in flatFolders order. Folders
    // themselves give no card.
    for (const ExportRow& row : tree.entries())
        add(row);
    for (const ExportRow* folder : tree.flatFolders())
        for (const ExportRow& row : tree.entriesOf(folder->node.index))
            add(row);
    WriteFileSafely(path, WriteVCards(cards));
}

// Each shortcut file is whole or not there; when one fails, those written before it
// stay, as do the subfolders made so far.
void EntryExport::writeShortcuts(const ExportSelection& selection, const QString& dir) {
    requireSites(part_);
    SafeDir top(dir);
    const ExportTree tree(db_, part_, gate_, selection, {}, kUrlOnly);
    const auto addShortcut = [](SafeDir& folder, const ExportRow& site) {
        folder.addFile(site.node.name, kShortcutEnding,
                       ShortcutContent(site.values.value(0).toString()));
    };
    // Top-level sites go straight into dir.
    for (const ExportRow& site : tree.entries())
        addShortcut(top, site);
    // The folders from the top down to the one worked in; only the lowest
    // kOpenFolders hold a descriptor.
    std::vector<SafeDir> open;
    // Example: entering the 65th level makes open hold 65 folders and parks open[0]. Each deeper
    // level parks one more, so at most kOpenFolders descriptors stay held below top.
    const auto enter = [&](const ExportRow& folder) {
        SafeDir& parent = open.empty() ? top : open.back();
        open.push_back(parent.subfolder(folder.node.name));
        if (open.size() > kOpenFolders)
            open[open.size() - 1 - kOpenFolders].park();
    };
    // A folder's sites are written when it is left, after all its subfolders.
    const auto leave = [&](const ExportRow& folder) {
        for (const ExportRow& site : tree.entriesOf(folder.node.index))
            addShortcut(open.back(), site);
        // The parent becomes open.back() next and may have been parked on the way down. It gets
        // reopenAbove with the folder being left while that folder is still held.
        if (open.size() >= 2)
            open[open.size() - 2].reopenAbove(open.back());
        open.pop_back();
    };
    for (const qint64 root : tree.roots())
        tree.walk(root, enter, leave);
}

} // namespace mw
