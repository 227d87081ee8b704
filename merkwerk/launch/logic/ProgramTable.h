#pragma once

#include "ProgramSide.h"

#include <QString>
#include <optional>
#include <vector>

namespace mw {

class ProgramDatabase;
class Recordset;

struct ProgramRow {
    qint64 index = 0;
    QString name;
    QString command;
    QString filename;
};

// The rows of one program list, read and written through the program's shared
// cursor; names are matched as bound values, letter case ignored.
class ProgramTable {
public:
    ProgramTable(ProgramDatabase& db, const ProgramSide& side);

    // Every row in name order; reopens the shared cursor.
    std::vector<ProgramRow> rows();
    bool isEmpty();
    std::optional<ProgramRow> find(qint64 index);
    // Whether a row other than exceptIndex already has that name.
    bool nameTaken(const QString& name, qint64 exceptIndex = 0);
    // Adds a row (index 0) or changes one; texts are stored trimmed, empty as Null.
    // Throws mw::Error when the row cannot be stored.
    void save(qint64 index, const QString& name, const QString& command, const QString& filename);
    void rename(qint64 index, const QString& name);
    // Entries that name the program keep its number.
    void remove(qint64 index);

private:
    Recordset& cursor();
    ProgramRow current();
    void moveTo(qint64 index);

    ProgramDatabase& db_;
    const ProgramSide& side_;
};

} // namespace mw
