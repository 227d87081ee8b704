#pragma once

#include "TableDefinition.h"

#include <QStringList>

namespace mw {

class Connection;

// Tables of an open database described in the schema's own terms, so that the
// structure check compares like with like. The engine-level index of each table
// is named "<table>.PrimaryKey" (index names are database-wide) and read back as
// "PrimaryKey".
namespace TableCatalog {

QStringList TableNames(Connection& db);             // user tables in creation order
int FindTable(Connection& db, const QString& name); // case-insensitive; -1 when absent
void CreateTable(Connection& db, const TableDefinition& definition);
void DropTable(Connection& db, const QString& name);
TableDefinition ReadTable(Connection& db, const QString& name);

// Field count, then each field (attributes, default, name, required, size; not
// the type), then index count and each index. With extraFieldsAllowed, fields
// after the last defined one are not looked at.
bool StructureMatches(const TableDefinition& definition, const TableDefinition& actual,
                      bool extraFieldsAllowed = false);

QString QuoteName(const QString& name);

} // namespace TableCatalog
} // namespace mw
