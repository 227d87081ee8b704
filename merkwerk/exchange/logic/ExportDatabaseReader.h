#pragma once

#include <QString>
#include <QVariantList>
#include <chrono>
#include <optional>
#include <vector>

namespace mw {

// A row of an export database as the file holds it: its number, its folder (entries) or
// parent (folders), its name and the part's exchange columns (text or null).
struct ForeignRow {
    qint64 index = 0;
    qint64 link = 0;
    QString name;
    QVariantList values;
};

struct ForeignRows {
    std::vector<ForeignRow> folders;
    std::vector<ForeignRow> entries;
};

// The folders and entries of part (1 sites, 2 e-mail) in an export database, opened with
// password, the built-in key or, failing those, as a plain database. The engine below us crashes or
// hangs on crafted files, so the file is opened only in a child process of its own, which checks
// its structure and sends the rows back; a crash, a hang past the time limit, or rows that do not
// parse give nullopt, as does a file that is no export database of the part.
std::optional<ForeignRows> ReadExportDatabase(const QString& path, int part,
                                              const QString& password);

// How long the child may take; tests shorten it.
std::chrono::milliseconds ExportReadTimeLimit();
void SetExportReadTimeLimit(std::chrono::milliseconds limit);

} // namespace mw
