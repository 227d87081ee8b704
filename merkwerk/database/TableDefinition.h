#pragma once

#include <QList>
#include <QString>
#include <array>

namespace mw {

// Field types and attributes as the schema description numbers them.
enum FieldType : int { dbBoolean = 1, dbLong = 4, dbDate = 8, dbText = 10, dbMemo = 12 };
enum FieldAttribute : int { dbFixedField = 1, dbVariableField = 2, dbAutoIncrField = 16 };

struct FieldDefinition {
    int Attributes = 0;
    QString DefaultValue;
    QString Name;
    bool Required = false;
    int Size = 0;
    int Type = 0;

    bool operator==(const FieldDefinition&) const = default;
};

struct IndexDefinition {
    QString Fields; // the indexed field's name
    QString Name;
    bool Primary = false;
    bool Unique = false;

    bool operator==(const IndexDefinition&) const = default;
};

struct TableDefinition {
    QString Name;
    QList<FieldDefinition> Fields;  // at most 15
    QList<IndexDefinition> Indexes; // at most 15

    int FieldCount() const { return int(Fields.size()); }
    int IndexCount() const { return int(Indexes.size()); }
};

// Table numbers 1 to 6.
enum TableNo : int {
    tblEmails = 1,
    tblEmailFolders = 2,
    tblWebBrowser = 3,
    tblSites = 4,
    tblSiteFolders = 5,
    tblEmailPrograms = 6
};

// Index 0 unused so the table numbers index it directly.
using Schema = std::array<TableDefinition, 7>;

// Fills the six definitions. Throws mw::Error for a type it does not know.
Schema BuildSchema();

// The characters a text field of one of the six tables holds, as the schema defines
// it: the one place the dialogs, the command line and the exchange take their limits
// from. 0 for a memo, a number or a field the table lacks.
int FieldSize(TableNo table, const QString& field);

} // namespace mw
