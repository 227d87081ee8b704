#pragma once

#include "OperationResult.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace mw {

class Connection;

// The password question before a protected row goes: stored password, the row's
// name, style 3 (site folder) or 4 (site). True lets it go; an empty stored password
// must answer true without asking.
using PasswordGate = std::function<bool(const QString& stored, const QString& name, int style)>;

// Deletes sites, contacts and whole folders of one part (1 sites, 2 e-mail).
// Every password is asked first, while nothing has changed yet; execute() then
// deletes all that was granted in one transaction, or nothing when the engine fails.
//
// Sites: a folder asks its own password (refused: nothing inside it goes), then each
// of its sites by name, then its subfolders by name, depth first. A folder goes only
// when everything inside it goes, so a refused site keeps its folder and every
// folder above it. Contacts and e-mail folders ask nothing. Every row is asked about
// once, also when it is named twice (a folder and a site inside it). Walks over
// Parent links stop at a row seen before (a damaged file's cycle) or a missing row.
class EntryDeletion {
public:
    EntryDeletion(Connection& db, int part, PasswordGate gate);
    ~EntryDeletion();
    EntryDeletion(const EntryDeletion&) = delete;
    EntryDeletion& operator=(const EntryDeletion&) = delete;

    // One folder with everything inside it; a number without a row is skipped.
    void addFolder(qint64 folder);
    // One site (asking its password) or contact; a number without a row is skipped.
    void addEntry(qint64 entry);
    // Several of them, in the order of their names (the recycle bin's order).
    void addFolders(const QList<qint64>& folders);
    void addEntries(const QList<qint64>& entries);

    // Whether anything was granted.
    bool isEmpty() const;

    // Called after each row deleted, with the count so far (progress and tests).
    void setStepHook(std::function<void(int rowsDeleted)> hook) { hook_ = std::move(hook); }

    // Deletes, within a folder its entries before the folder. Throws mw::Error when
    // the engine fails; the database is then as before. Runs once.
    OperationResult execute();

private:
    struct Plan;
    Connection& db_;
    int part_;
    PasswordGate gate_;
    std::function<void(int)> hook_;
    std::unique_ptr<Plan> plan_;
};

} // namespace mw
