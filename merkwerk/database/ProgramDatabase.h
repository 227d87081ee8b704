#pragma once

#include "Connection.h"
#include "DatabaseKeys.h"
#include "DatabaseRekey.h"
#include "Recordset.h"
#include "TableDefinition.h"

#include <QString>
#include <memory>

namespace mw {

class ErrorReporter;

// Removes the copies a killed re-encryption (merkwerk-cli rekey) left beside the
// database, with their journals. Called only while the database is held open: then no
// re-encryption is under way.
void RemoveRekeyLeftovers(const QString& databasePath);

// The program's own database file "Data.DB": opening or creating it, checking
// its tables, and the six shared cursors that stay open for the whole run.
class ProgramDatabase {
public:
    // The file opens with the first of keys' keys that fits; ask puts the question
    // when none does.
    ProgramDatabase(ErrorReporter& reporter, QString programFolder, DatabaseKeys& keys,
                    DatabaseKeys::Ask ask);
    // With one key and no keyring, nothing asked (tools and tests).
    ProgramDatabase(ErrorReporter& reporter, QString programFolder, const QString& key);
    ~ProgramDatabase();

    // Opens the file, creating it when missing; checks or creates every table and
    // opens the shared cursors. Ends the program when the file is held by another
    // program, no key fits (or the user cancels the question), the file is damaged or
    // no database of ours, or the user refuses a table repair.
    void CreateDB();
    // Gives the open database newKey the crash-safe way and opens it again with it; the
    // shared cursors stay valid. A failed outcome leaves the file with its key, open. An
    // Error means the file has the new key (keys().key()) but did not open again.
    RekeyResult ChangeKey(const QString& newKey, KeySource source);
    void SaveDB();

    int FindTable(const QString& name);
    void CheckTableStructure(const TableDefinition& definition, int position);
    void DeleteTable(const QString& name);
    void DeleteEntry(int tableNo, qint64 index);
    // Whether folder is ancestor or lies below it; part 1 sites, 2 e-mail.
    bool IsChild(int activePart, qint64 folder, qint64 ancestor);

    bool isOpen() const { return db_.isOpen(); }
    const QString& path() const { return path_; }
    // The key of Data.DB; export files are encrypted with it too.
    const QString& password() const { return keys_->key(); }
    DatabaseKeys& keys() { return *keys_; }
    const Schema& schema() const { return schema_; }
    Connection& connection() { return db_; }

    Recordset& rsEmails() { return *cursors_[tblEmails]; }
    Recordset& rsEmailFolders() { return *cursors_[tblEmailFolders]; }
    Recordset& rsWebBrowser() { return *cursors_[tblWebBrowser]; }
    Recordset& rsSites() { return *cursors_[tblSites]; }
    Recordset& rsSiteFolders() { return *cursors_[tblSiteFolders]; }
    Recordset& rsEmailPrograms() { return *cursors_[tblEmailPrograms]; }
    Recordset& cursor(int tableNo) { return *cursors_[size_t(tableNo)]; }

private:
    void openFile(bool isNew);
    void showLockedMessage(const QString& engineMessage);
    void showWrongPasswordMessage();
    void showUnusableFileMessage(int textId);
    QString text(int id, const QString& replacement = {}) const;
    void requireOpen() const;

    ErrorReporter& reporter_;
    QString path_;
    std::unique_ptr<Keyring> ownKeyring_;
    std::unique_ptr<DatabaseKeys> ownKeys_;
    DatabaseKeys* keys_;
    DatabaseKeys::Ask ask_;
    Connection db_;
    Schema schema_;
    std::array<std::unique_ptr<Recordset>, 7> cursors_;
};

} // namespace mw
