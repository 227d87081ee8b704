/*
 * Builds the six-table schema in two passes. makeTable turns compact name, type and size lists
 * into definitions. Then one loop applies the shared rules to every field and gives each table its
 * single unique primary index on Index. FieldSize reads text limits from a copy of that schema,
 * built on its first call and kept in a function-local static.
 */
#include "TableDefinition.h"

#include "core/Error.h"

namespace mw {

namespace {

struct FieldSpec {
    const char* name;
    int type;
    int size;
};

// Only Name, Type and Size are set here. Attributes, Required and DefaultValue keep their defaults
// until the loop in BuildSchema fills them.
TableDefinition makeTable(const char* name, std::initializer_list<FieldSpec> fields) {
    TableDefinition table;
    table.Name = QString::fromLatin1(name);
    for (const FieldSpec& f : fields) {
        FieldDefinition field;
        field.Name = QString::fromLatin1(f.name);
        field.Type = f.type;
        field.Size = f.size;
        table.Fields.append(field);
    }
    return table;
}

// The error number the schema check raises for a type it cannot create.

} // namespace

Schema BuildSchema() {
    // Slot 0 of the array stays default-constructed, with no name and no fields.
    Schema schema;
    schema[tblEmails] = makeTable("Emails", {{"Index", dbLong, 4},
                                             {"Email", dbText, 255},
                                             {"Folder", dbLong, 4},
                                             {"Name", dbText, 100},
                                             {"Company", dbText, 50},
                                             {"Address", dbText, 255},
                                             {"Birthday", dbText, 10},
                                             {"Homepage", dbText, 255},
                                             {"Telephone", dbText, 20},
                                             {"Fax", dbText, 20},
                                             {"Program", dbLong, 4},
                                             {"Comment", dbMemo, 0}});
    schema[tblEmailFolders] = makeTable("Email_Folders", {{"Index", dbLong, 4},
                                                          {"Parent", dbLong, 4},
                                                          {"Name", dbText, 100},
                                                          {"Comment", dbMemo, 0}});
    schema[tblWebBrowser] = makeTable("WebBrowser", {{"Index", dbLong, 4},
                                                     {"Name", dbText, 50},
                                                     {"Command", dbText, 255},
                                                     {"Filename", dbText, 255}});
    schema[tblSites] = makeTable("Sites", {{"Index", dbLong, 4},
                                           {"Folder", dbLong, 4},
                                           {"Name", dbText, 100},
                                           {"URL", dbText, 255},
                                           {"Owner", dbText, 50},
                                           {"Browser", dbLong, 4},
                                           {"Comment", dbMemo, 0},
                                           {"Password", dbText, 10}});
    schema[tblSiteFolders] = makeTable("Site_Folders", {{"Index", dbLong, 4},
                                                        {"Parent", dbLong, 4},
                                                        {"Name", dbText, 100},
                                                        {"Comment", dbMemo, 0},
                                                        {"Password", dbText, 10}});
    schema[tblEmailPrograms] = makeTable("Email_Programs", {{"Index", dbLong, 4},
                                                            {"Name", dbText, 50},
                                                            {"Command", dbText, 255},
                                                            {"Filename", dbText, 255}});

    const QStringList zeroDefaults = {
        QStringLiteral("Emails.Folder"), QStringLiteral("Emails.Program"),
        QStringLiteral("Email_Folders.Parent"), QStringLiteral("Sites.Folder"),
        QStringLiteral("Site_Folders.Parent")};
    // Numbers 1 to 6 are the TableNo values, so every filled slot gets the same treatment.
    for (int t = 1; t <= 6; ++t) {
        TableDefinition& table = schema[t];
        for (FieldDefinition& field : table.Fields) {
            // Required is assigned for every field, so it is true only for WebBrowser's Name and
            // Filename.
            field.Required =
                table.Name == QLatin1String("WebBrowser") &&
                (field.Name == QLatin1String("Name") || field.Name == QLatin1String("Filename"));
            switch (field.Type) {
            case dbBoolean:
                field.Attributes = dbFixedField;
                field.Size = 1;
                break;
            case dbLong:
                // Only a long field named Index auto-increments. The size listed for a long is
                // overwritten with 4 either way.
                field.Attributes = field.Name == QLatin1String("Index")
                                       ? dbFixedField | dbAutoIncrField
                                       : dbFixedField;
                field.Size = 4;
                break;
            case dbDate:
                field.Attributes = dbFixedField;
                field.Size = 8;
                break;
            case dbText:
            case dbMemo:
                // Text and memo fields keep the size from their list, e.g. 100 for Emails.Name and
                // 0 for any Comment.
                field.Attributes = dbVariableField;
                break;
            default:
                // Reached only when a list above names a type outside these cases; the error
                // escapes BuildSchema.
                throw Error(kErrUnknownType, QStringLiteral("Unknown Type in Table-Structure !"));
            }
            // The key is Table.Field, so Sites.Folder gets "0", while Sites.Browser, also a long,
            // keeps an empty default.
            field.DefaultValue = zeroDefaults.contains(table.Name + QLatin1Char('.') + field.Name)
                                     ? QStringLiteral("0")
                                     : QString();
        }
        // The aggregate order is Fields, Name, Primary, Unique, so this indexes the Index field
        // under the name PrimaryKey, as primary and unique.
        table.Indexes = {
            IndexDefinition{QStringLiteral("Index"), QStringLiteral("PrimaryKey"), true, true}};
    }
    return schema;
}

int FieldSize(TableNo table, const QString& field) {
    static const Schema schema = BuildSchema();
    // Field names are matched case-sensitively. E.g. (tblEmails, "Name") gives 100, while
    // "Folder", a long, gives 0.
    for (const FieldDefinition& f : schema[size_t(table)].Fields)
        if (f.Name == field)
            return f.Type == dbText ? f.Size : 0;
    return 0;
}

} // namespace mw
