/*
 * Opens or creates the program's encrypted database, checks its six tables against the built
 * schema and keeps one cursor per table for the run. CreateDB must run first: it builds the
 * schema, opens the file through the keys, creates missing tables, offers to rebuild mismatched
 * ones and only then opens the cursors. Each step runs under the reporter's guard, so a failure is
 * reported and the later steps still run. Fatal outcomes show a message and end the program
 * through the terminator.
 */
#include "ProgramDatabase.h"

#include "Keyring.h"
#include "TableCatalog.h"
#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "core/ProgramPaths.h"
#include "core/TextIds.h"
#include "merkwerk_config.h"
#include "platform/Prompter.h"
#include "platform/Terminator.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

namespace {
// Message lines are joined with CR LF.
const QString kLineEnd = QStringLiteral("\r\n");
} // namespace

void RemoveRekeyLeftovers(const QString& databasePath) {
    const QFileInfo database(databasePath);
    const QDir folder = database.absoluteDir();
    const QString prefix = database.fileName() + QStringLiteral(".rekey-");
    // Matches files named after the database plus ".rekey-", hidden ones included; directories are
    // not listed.
    for (const QString& name :
         folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        // Only our own plain files: a link is left alone, whatever it points to.
        if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(file.constData());
    }
}

ProgramDatabase::ProgramDatabase(ErrorReporter& reporter, QString programFolder, DatabaseKeys& keys,
                                 DatabaseKeys::Ask ask)
    : reporter_(reporter), path_(ProgramFilePath(programFolder, QStringLiteral("Data.DB"))),
      keys_(&keys), ask_(std::move(ask)) {}

// ownKeyring_ is declared before ownKeys_, so it exists when ownKeys_ is built from it; the one
// key is passed twice to DatabaseKeys, and keys_ points at the owned object.
ProgramDatabase::ProgramDatabase(ErrorReporter& reporter, QString programFolder, const QString& key)
    : reporter_(reporter), path_(ProgramFilePath(programFolder, QStringLiteral("Data.DB"))),
      ownKeyring_(std::make_unique<NoKeyring>()),
      ownKeys_(std::make_unique<DatabaseKeys>(*ownKeyring_, programFolder, key, key)),
      keys_(ownKeys_.get()) {}

ProgramDatabase::~ProgramDatabase() {
    SaveDB();
}

// Fetches the text for id and replaces only the first "###" in it; a null replacement leaves the
// text as it is, while an empty one removes the marker. E.g. "File ### is locked" with "a.db"
// gives "File a.db is locked".
QString ProgramDatabase::text(int id, const QString& replacement) const {
    QString t = reporter_.text(id);
    if (!replacement.isNull()) {
        const qsizetype at = t.indexOf(QStringLiteral("###"));
        if (at >= 0)
            t.replace(at, 3, replacement);
    }
    return t;
}

void ProgramDatabase::requireOpen() const {
    if (!db_.isOpen())
        throw Error(kErrNotOpen, QStringLiteral("The database is not open."));
}

void ProgramDatabase::CreateDB() {
    bool isNew = false;
    // Schema and file check come first, each guarded; whether the file existed decides between
    // creating and loading and names the reported step.
    reporter_.guard(QStringLiteral("CreateDB"), [&] { schema_ = BuildSchema(); });
    reporter_.guard(QStringLiteral("CreateDB"), [&] { isNew = !QFileInfo::exists(path_); });

    const QString name = isNew ? QStringLiteral("CreateDB") : QStringLiteral("LoadDB");
    reporter_.guard(name, [&] { openFile(isNew); });
    if (!db_.isOpen())
        return; // reported once; every later step would fail the same way

    // Table numbers run 1 to 6; slot 0 of schema_ and cursors_ is not used here. A missing table
    // is created, an existing one compared with its definition.
    for (int t = 1; t <= 6; ++t) {
        reporter_.guard(name, [&] {
            const int position = FindTable(schema_[size_t(t)].Name);
            if (position < 0)
                TableCatalog::CreateTable(db_, schema_[size_t(t)]);
            else
                CheckTableStructure(schema_[size_t(t)], position);
        });
    }
    // Cursors open only after every table exists, since a Recordset reads its table's columns when
    // built and throws when it finds none.
    for (int t = 1; t <= 6; ++t) {
        reporter_.guard(name, [&] {
            cursors_[size_t(t)] = std::make_unique<Recordset>(db_, schema_[size_t(t)].Name);
        });
    }
}

void ProgramDatabase::openFile(bool isNew) {
    const DatabaseKeys::Outcome outcome =
        keys_->open(db_, path_, isNew, DatabaseKeys::Mode::Write, ask_);
    // A cancelled question comes back as WrongPassword, so it is told apart before the switch and
    // ends the program without a message.
    if (outcome.result == Connection::OpenResult::WrongPassword && outcome.cancelled) {
        reporter_.terminator().endProgram(1); // the user's own choice: nothing to report
        return;
    }
    switch (outcome.result) {
    case Connection::OpenResult::Ok:
        // Leftovers are removed only now, while this process holds the file open.
        RemoveRekeyLeftovers(path_);
        return;
    case Connection::OpenResult::Locked:
        showLockedMessage(db_.lastError());
        reporter_.terminator().endProgram(1);
        return;
    case Connection::OpenResult::WrongPassword:
        showWrongPasswordMessage();
        reporter_.terminator().endProgram(1);
        return;
    case Connection::OpenResult::Damaged:
        showUnusableFileMessage(kTextDamagedFile);
        reporter_.terminator().endProgram(1);
        return;
    case Connection::OpenResult::Unencrypted:
        showUnusableFileMessage(kTextUnencryptedFile);
        reporter_.terminator().endProgram(1);
        return;
    case Connection::OpenResult::Failed:
        // Any other failure is thrown with the engine's code and the path; in CreateDB the guard
        // reports it and db_ stays closed.
        throw Error(db_.lastCode(), db_.lastError() + QStringLiteral(": ") + path_);
    }
}

void ProgramDatabase::showLockedMessage(const QString& engineMessage) {
    const QString message = engineMessage + kLineEnd + kLineEnd + text(601) + kLineEnd +
                            text(602, path_) + kLineEnd + kLineEnd + text(603);
    reporter_.prompter().messageBox(message, text(60), MsgIcon::Critical, MsgButtons::OK);
}

void ProgramDatabase::showWrongPasswordMessage() {
    const QString message = text(604) + kLineEnd + kLineEnd +
                            text(605, QStringLiteral("Merkwerk ") + VersionText()) + kLineEnd +
                            kLineEnd + text(kTextWhereKeysComeFrom);
    reporter_.prompter().messageBox(message, text(60), MsgIcon::Critical, MsgButtons::OK);
}

// A file that is no database of ours is left as it is: it may be the user's only copy.
void ProgramDatabase::showUnusableFileMessage(int textId) {
    const QString message = text(textId, path_) + kLineEnd + kLineEnd +
                            text(605, QStringLiteral("Merkwerk ") + VersionText());
    reporter_.prompter().messageBox(message, text(60), MsgIcon::Critical, MsgButtons::OK);
}

RekeyResult ProgramDatabase::ChangeKey(const QString& newKey, KeySource source) {
    requireOpen();
    // A result other than Done returns before anything changes here, leaving the open connection
    // as it was.
    RekeyResult result = RekeyDatabase(db_, path_, newKey);
    if (result.outcome != RekeyResult::Outcome::Done)
        return result;
    // The new file under the new key; the cursors find their rows by key as before.
    // Should it not open again, the file still has the new key: key() says so.
    keys_->adopt(newKey, source);
    if (db_.open(path_, newKey, false) != Connection::OpenResult::Ok)
        throw Error(db_.lastCode(), db_.lastError() + QStringLiteral(": ") + path_);
    return result;
}

void ProgramDatabase::SaveDB() {
    // Cursors are dropped before the connection closes, since each one works on the connection;
    // after this the cursor accessors must not be used until CreateDB runs again.
    for (auto& cursor : cursors_)
        cursor.reset();
    db_.close();
}

int ProgramDatabase::FindTable(const QString& name) {
    requireOpen();
    return TableCatalog::FindTable(db_, name);
}

void ProgramDatabase::CheckTableStructure(const TableDefinition& definition, int position) {
    requireOpen();
    const QString name = TableCatalog::TableNames(db_).value(position);
    if (TableCatalog::StructureMatches(definition, TableCatalog::ReadTable(db_, name)))
        return;
    const QString question = text(606, definition.Name) + kLineEnd + kLineEnd + text(607);
    const MsgAnswer answer =
        reporter_.prompter().messageBox(question, text(60), MsgIcon::Critical, MsgButtons::YesNo);
    // Yes drops the table with its rows and creates it empty from the definition; No closes the
    // database and ends the program with status 0.
    if (answer == MsgAnswer::Yes) {
        DeleteTable(name);
        TableCatalog::CreateTable(db_, definition);
        return;
    }
    SaveDB();
    reporter_.terminator().endProgram(0);
}

void ProgramDatabase::DeleteTable(const QString& name) {
    reporter_.guard(QStringLiteral("DeleteTable"), [&] {
        if (FindTable(name) < 0) {
            reporter_.prompter().messageBox(text(610), text(60), MsgIcon::Critical, MsgButtons::OK);
            return;
        }
        TableCatalog::DropTable(db_, name);
    });
}

void ProgramDatabase::DeleteEntry(int tableNo, qint64 index) {
    const QString tableName = schema_.at(size_t(tableNo)).Name;
    reporter_.guard(QStringLiteral("DeleteEntry(%1, %2)").arg(tableName).arg(index), [&] {
        requireOpen();
        db_.execute(QStringLiteral("DELETE FROM ") + TableCatalog::QuoteName(tableName) +
                        QStringLiteral(" WHERE \"Index\" = ?"),
                    {index});
    });
}

bool ProgramDatabase::IsChild(int activePart, qint64 folder, qint64 ancestor) {
    bool result = false;
    reporter_.guard(QStringLiteral("IsChild(%1,%2)").arg(folder).arg(ancestor), [&] {
        // folder == ancestor gives true first, so a folder lies below itself; after that, folder 0
        // (the top) has no ancestors.
        if (folder == ancestor) {
            result = true;
            return;
        }
        if (folder == 0)
            return;
        requireOpen();
        // activePart 1 reads site folders; any other number reads e-mail folders.
        Recordset rs(db_, activePart == 1 ? QStringLiteral("Site_Folders")
                                          : QStringLiteral("Email_Folders"));
        QSet<qint64> seen; // a damaged file may hold a cycle
        qint64 current = folder;
        // Walks up the parent chain; a folder not found or already visited ends the walk with
        // false. E.g. folder 7 with parent 3 whose parent is 0: ancestor 3 is true at the first
        // step, ancestor 0 at the second, since parent is compared with ancestor before the check
        // for 0.
        while (!seen.contains(current) && rs.findFirst(QStringLiteral("Index"), current)) {
            seen.insert(current);
            const qint64 parent = rs.value(QStringLiteral("Parent")).toLongLong();
            if (parent == ancestor) {
                result = true;
                return;
            }
            if (parent == 0)
                return;
            current = parent;
        }
    });
    return result;
}

} // namespace mw
