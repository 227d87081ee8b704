#pragma once

#include <QString>
#include <QStringList>

namespace mw {

class Connection;
struct PartTables;

// Adds a site or a contact named name to folder, with values for the given columns (the
// schema's names; the others stay Null or at their default). Values are bound. Returns
// the new entry's number. The caller checks sizes.
qint64 AddEntry(Connection& db, const PartTables& t, qint64 folder, const QString& name,
                const QStringList& columns, const QStringList& values);

} // namespace mw
