#pragma once

#include "operations/OperationResult.h"

#include <QString>

namespace mw {

class Connection;

// Whether an open database holds the two tables of a part (1 sites, 2 e-mail) with
// exactly the program's structure: the names as written, each defined field at its
// position with its attributes, default, required flag and size (fields after the
// last defined one are not looked at), and the same indexes. Never changes the file.
bool Check_IDB(Connection& file, int part);

// Reads files the export wrote, and Internet shortcut files, into the program's
// database. Every imported row is new; one file is one transaction, so a failure
// leaves nothing of that file.
class EntryImport {
public:
    enum class Outcome {
        Imported,
        NotADatabase, // does not open, or fails Check_IDB for the part
        NotAShortcut, // no URL in its [InternetShortcut] section
        NotReadable,  // missing, unreadable or too large
        NothingFound  // no bookmark or contact in it
    };

    explicit EntryImport(Connection& db);

    // A shortcut file ("Name.URL"): one site named after the file in folder (sites).
    Outcome importShortcut(const QString& path, qint64 folder, OperationResult& result);

    // An export database of part (1 sites, 2 e-mail): its folders and entries below
    // folder, keeping their tree. Opened with password, or without one for a file
    // that is not encrypted. Names, URLs and other texts longer than their column are
    // cut; contacts take no program and sites no browser (their numbers belong to
    // another database); a row numbered 0 and cycles of parents are left out. The file
    // is read in a child process (a crafted file crashes the engine). Folders nested
    // deeper than 200 levels below folder are left out and counted in skipped; their
    // content goes into the deepest folder kept.
    Outcome importDatabase(const QString& path, int part, qint64 folder, const QString& password,
                           OperationResult& result, int& skipped);

    // A browser bookmark file (sites): its folders and links below folder, keeping the
    // tree; folders without a title are called "Bookmarks". javascript: and data: links
    // are left out and counted in skipped, as are links without an address.
    Outcome importBookmarks(const QString& path, qint64 folder, OperationResult& result,
                            int& skipped);
    // A vCard file (contacts, versions 2.1 to 4.0): one contact per card in folder.
    // Cards without a name or an e-mail address are counted in skipped.
    Outcome importVCards(const QString& path, qint64 folder, OperationResult& result, int& skipped);

private:
    Connection& db_;
};

} // namespace mw
