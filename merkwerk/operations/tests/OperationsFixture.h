/*
 * Test helpers shared by the paste, deletion and crash tests. Tables writes site and e-mail rows
 * directly through a borrowed Connection, reads them back as plain strings, and can install
 * temporary triggers that make the operation under test fail on a forbidden write. Throughout,
 * part 1 selects the site tables and any other value selects the e-mail tables. The triggers act
 * on every later write through that connection, so tests install them after building their tree
 * and before running the operation. Nodes, FolderNode and EntryNode turn result node lists into
 * sorted strings that can be compared.
 */
#pragma once

#include "database/Connection.h"
#include "database/Statement.h"
#include "operations/OperationResult.h"

#include <QStringList>

namespace mw::test {

// Rows written straight into the tables, so that each test builds only the tree it
// is about, and read back by name.
class Tables {
public:
    // Only a reference is kept, so the Connection must outlive this object; the tests' cleanup
    // resets it before the database.
    explicit Tables(Connection& db) : db_(db) {}

    // Returns the new folder's Index. Only part 1 stores the password; for the e-mail part it is
    // ignored, since that insert has no Password column.
    qint64 folder(int part, qint64 parent, const QString& name, const QVariant& password = {}) {
        if (part == 1)
            db_.execute(QStringLiteral("INSERT INTO Site_Folders (Parent, Name, Password) "
                                       "VALUES (?, ?, ?)"),
                        {parent, name, password});
        else
            db_.execute(QStringLiteral("INSERT INTO Email_Folders (Parent, Name) VALUES (?, ?)"),
                        {parent, name});
        return db_.lastInsertId();
    }

    // The URL is derived from the name, so each site has a distinct one that copy tests can read
    // back; returns the new Index.
    qint64 site(qint64 folder, const QString& name, const QVariant& password = {}) {
        db_.execute(
            QStringLiteral("INSERT INTO Sites (Folder, Name, URL, Password) "
                           "VALUES (?, ?, ?, ?)"),
            {folder, name, QStringLiteral("https://") + name + QStringLiteral(".test/"), password});
        return db_.lastInsertId();
    }

    qint64 contact(qint64 folder, const QString& name) {
        db_.execute(QStringLiteral("INSERT INTO Emails (Folder, Name, Email) VALUES (?, ?, ?)"),
                    {folder, name, name + QStringLiteral("@example.org")});
        return db_.lastInsertId();
    }

    // Lets data-driven tests create a site or a contact through one call, chosen by part.
    qint64 entry(int part, qint64 folder, const QString& name) {
        return part == 1 ? site(folder, name) : contact(folder, name);
    }

    // A damaged file's links, which the program itself never writes.
    void setParent(int part, qint64 folder, qint64 parent) {
        // The table name is spliced into the SQL because it cannot be bound; it only ever comes
        // from folderTable.
        db_.execute(QStringLiteral("UPDATE ") + folderTable(part) +
                        QStringLiteral(" SET Parent = ? WHERE \"Index\" = ?"),
                    {parent, folder});
    }

    // What a folder holds: its subfolders as "name/", then its entries, each by name.
    QStringList content(int part, qint64 folder) {
        // Folders come first whatever their names, each list sorted by name collation and then by
        // Index. For example, a folder holding subfolder G and site s1 gives {"G/", "s1"}; an
        // unknown folder gives an empty list.
        return names(QStringLiteral("SELECT Name || '/' FROM ") + folderTable(part) +
                         QStringLiteral(" WHERE Parent = ?"),
                     folder) +
               names(QStringLiteral("SELECT Name FROM ") + entryTable(part) +
                         QStringLiteral(" WHERE Folder = ?"),
                     folder);
    }

    qint64 count(const QString& table) {
        return db_.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }

    // Table and column are spliced into the SQL, so callers pass fixed names only. A NULL cell
    // comes back as a null QVariant, which tests use to check columns left unset.
    QVariant field(const QString& table, qint64 index, const QString& column) {
        return db_.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                              QStringLiteral(" WHERE \"Index\" = ?"),
                          {index});
    }

    // Every row of the four tables and the key counters, Null told from empty.
    QStringList dump() {
        QStringList lines;
        for (const char* table :
             {"Sites", "Site_Folders", "Emails", "Email_Folders", "sqlite_sequence"}) {
            // Ordering by rowid makes dumps of unchanged tables equal line by line.
            // sqlite_sequence holds the autoincrement counters, which do not fall back on delete,
            // so an insert that was later deleted still shows as a raised counter.
            Statement s(db_.handle(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            while (s.step()) {
                QStringList values{QString::fromLatin1(table)};
                for (int c = 0; c < s.columnCount(); ++c)
                    values << (s.isNull(c) ? QStringLiteral("<null>") : s.text(c));
                lines << values.join(QLatin1Char('|'));
            }
        }
        return lines;
    }

    // Deleting a folder that still holds rows fails, so a test sees the order.
    void forbidOrphans() {
        // One trigger per part, named no_orphans_1 and no_orphans_2 so a test can drop one. A
        // deletion must therefore remove entries and subfolders before their folder. TEMP triggers
        // exist only on this connection and go when it closes.
        for (int part : {1, 2})
            db_.execute(QStringLiteral("CREATE TEMP TRIGGER no_orphans_%1 BEFORE DELETE ON "
                                       "main.%2 WHEN EXISTS (SELECT 1 FROM %3 WHERE Folder = "
                                       "OLD.\"Index\") OR EXISTS (SELECT 1 FROM %2 WHERE "
                                       "Parent = OLD.\"Index\") BEGIN SELECT RAISE(ABORT, "
                                       "'folder deleted before its content'); END")
                            .arg(part)
                            .arg(folderTable(part), entryTable(part)));
    }

    // A copy writes every row once with its final name; it never edits one.
    void forbidEdits() {
        // Any UPDATE on the four data tables aborts, so a copy that inserted a row and then
        // renamed or re-parented it fails the test.
        for (const QString& table : {QStringLiteral("Sites"), QStringLiteral("Site_Folders"),
                                     QStringLiteral("Emails"), QStringLiteral("Email_Folders")})
            db_.execute(QStringLiteral("CREATE TEMP TRIGGER no_edit_%1 BEFORE UPDATE ON main.%1 "
                                       "BEGIN SELECT RAISE(ABORT, 'row edited'); END")
                            .arg(table));
    }

    // Any part other than 1 maps to the e-mail tables.
    static QString folderTable(int part) {
        return part == 1 ? QStringLiteral("Site_Folders") : QStringLiteral("Email_Folders");
    }
    static QString entryTable(int part) {
        return part == 1 ? QStringLiteral("Sites") : QStringLiteral("Emails");
    }

private:
    QStringList names(const QString& sql, qint64 parent) {
        // The collation comes from Connection, so the tests sort names the way the program does;
        // Index breaks ties between equal names.
        Statement s(db_.handle(), sql + QStringLiteral(" ORDER BY Name COLLATE ") +
                                      QString::fromLatin1(Connection::nameCollation()) +
                                      QStringLiteral(", \"Index\""));
        s.bind(1, parent);
        QStringList found;
        while (s.step())
            found << s.text(0);
        return found;
    }

    Connection& db_;
};

// Nodes as "F12" and "E7", sorted, for comparing sets of nodes.
inline QStringList Nodes(const std::vector<NodeRef>& nodes) {
    QStringList out;
    // The F or E letter keeps a folder and an entry with the same Index apart. Sorting drops the
    // vector's order, so only which nodes appear is compared.
    for (const NodeRef& n : nodes)
        out << (n.folder ? QStringLiteral("F") : QStringLiteral("E")) + QString::number(n.index);
    out.sort();
    return out;
}

// NodeRef is built as {folder flag, index}.
inline NodeRef FolderNode(qint64 index) {
    return {true, index};
}
inline NodeRef EntryNode(qint64 index) {
    return {false, index};
}

} // namespace mw::test
