/*
 * Reads and writes one program list through the database's shared cursor for the side's table.
 * Every access goes through cursor(), which throws when the database is not open. Several calls
 * move that cursor, so a caller cannot count on its position from one call to the next. Name
 * checks run as a separate query. Writes cancel the pending update when a field cannot be set, so
 * the cursor never stays in edit mode.
 */
#include "ProgramTable.h"

#include "core/Error.h"
#include "database/Connection.h"
#include "database/FieldAccess.h"
#include "database/ProgramDatabase.h"
#include "database/Recordset.h"

namespace mw {

namespace {
const QString kIndex = QStringLiteral("Index");
const QString kName = QStringLiteral("Name");
const QString kCommand = QStringLiteral("Command");
const QString kFilename = QStringLiteral("Filename");
} // namespace

ProgramTable::ProgramTable(ProgramDatabase& db, const ProgramSide& side) : db_(db), side_(side) {}

Recordset& ProgramTable::cursor() {
    // A start that could not open the file has no cursors.
    if (!db_.isOpen())
        throw Error(kErrNotOpen, QStringLiteral("The database is not open."));
    return db_.cursor(side_.table);
}

ProgramRow ProgramTable::current() {
    Recordset& rs = cursor();
    // Reads the row under the cursor, with its key as the index.
    return {rs.key(), GetField(rs, kName), GetField(rs, kCommand), GetField(rs, kFilename)};
}

std::vector<ProgramRow> ProgramTable::rows() {
    Recordset& rs = cursor();
    // requery runs first so that the rows match what is stored; the loop leaves the cursor at its
    // end.
    rs.requery();
    std::vector<ProgramRow> result;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        result.push_back(current());
    return result;
}

bool ProgramTable::isEmpty() {
    // requery runs before the test so the answer matches the stored rows.
    cursor().requery();
    return cursor().isEmpty();
}

std::optional<ProgramRow> ProgramTable::find(qint64 index) {
    if (!cursor().findFirst(kIndex, index))
        return std::nullopt;
    return current();
}

bool ProgramTable::nameTaken(const QString& name, qint64 exceptIndex) {
    // The name and index are bound as values, so quotes in a name cannot change the query. The
    // connection's collation makes the match ignore letter case.
    const QString condition = QStringLiteral("\"Name\" = ? COLLATE ") +
                              QLatin1String(Connection::nameCollation()) +
                              QStringLiteral(" AND \"Index\" <> ?");
    // The name is trimmed before the match, as names are stored trimmed, so " Mail " finds "Mail".
    // No order is needed for this query.
    Recordset same(db_.connection(), cursor().table(), condition, {TrimBlanks(name), exceptIndex},
                   QString());
    return !same.isEmpty();
}

void ProgramTable::moveTo(qint64 index) {
    if (!cursor().findFirst(kIndex, index))
        throw Error(kErrNoCurrentRecord, QStringLiteral("No current record."));
}

void ProgramTable::save(qint64 index, const QString& name, const QString& command,
                        const QString& filename) {
    Recordset& rs = cursor();
    // Index 0 adds a new row; any other index must first be found, or moveTo throws.
    if (index == 0) {
        rs.addNew();
    } else {
        moveTo(index);
        rs.edit();
    }
    try {
        SetField(rs, kName, name);
        SetField(rs, kCommand, command);
        SetField(rs, kFilename, filename);
        rs.update();
    } catch (...) {
        // The half-written row is dropped before the error is passed on, so the cursor leaves edit
        // mode.
        rs.cancelUpdate();
        throw;
    }
}

void ProgramTable::rename(qint64 index, const QString& name) {
    moveTo(index);
    Recordset& rs = cursor();
    rs.edit();
    try {
        SetField(rs, kName, name);
        rs.update();
    } catch (...) {
        rs.cancelUpdate();
        throw;
    }
}

void ProgramTable::remove(qint64 index) {
    // The delete goes through the database rather than the cursor.
    db_.DeleteEntry(side_.table, index);
}

} // namespace mw
