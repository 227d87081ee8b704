#pragma once

#include "Connection.h"
#include "Recordset.h"
#include "TableDefinition.h"

#include <QString>
#include <memory>

namespace mw {

class ErrorReporter;

// The database password: $MERKWERK_DB_PASSWORD, else the build's default. The first
// call takes the variable out of the environment (and wipes it), so programs started
// later never see it; later calls give the value taken, or a value set anew.
QString DatabasePassword();

// Removes the copies a killed re-encryption (merkwerk-cli rekey) left beside the
// database, with their journals. Called only while the database is held open: then no
// re-encryption is under way.
void RemoveRekeyLeftovers(const QString& databasePath);

// The program's own database file "Data.DB": opening or creating it, checking
// its tables, and the six shared cursors that stay open for the whole run.
class ProgramDatabase {
public:
    ProgramDatabase(ErrorReporter& reporter, QString programFolder, QString password);
    ~ProgramDatabase();

    // Opens the file, creating it when missing; checks or creates every table and
    // opens the shared cursors. Ends the program when the file is held by another
    // program, the password does not fit, the file is damaged or no database of
    // ours, or the user refuses a table repair.
    void CreateDB();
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
    const QString& password() const { return password_; }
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
    QString password_;
    Connection db_;
    Schema schema_;
    std::array<std::unique_ptr<Recordset>, 7> cursors_;
};

} // namespace mw
