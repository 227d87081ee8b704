#include "TableCatalog.h"

#include "Connection.h"
#include "Statement.h"

#include <QRegularExpression>

namespace mw::TableCatalog {

namespace {

// A dbText field carries its length in the declared type, e.g. Size 100 gives TEXT(100). Memo and
// any unlisted type become plain TEXT, which interpretType reads back as memo.
QString declaredType(const FieldDefinition& field) {
    switch (field.Type) {
    case dbBoolean:
        return QStringLiteral("BOOLEAN");
    case dbLong:
        return QStringLiteral("INTEGER");
    case dbDate:
        return QStringLiteral("DATETIME");
    case dbText:
        return QStringLiteral("TEXT(%1)").arg(field.Size);
    default:
        return QStringLiteral("TEXT"); // memo
    }
}

// An empty default writes no clause and reads back as empty. Text and memo defaults are quoted
// with embedded quotes doubled, so it's becomes 'it''s'. Any other type is converted to an
// integer: "0" gives " DEFAULT 0", and non-numeric text gives 0.
QString defaultClause(const FieldDefinition& field) {
    if (field.DefaultValue.isEmpty())
        return {};
    if (field.Type == dbText || field.Type == dbMemo)
        return QStringLiteral(" DEFAULT '") +
               QString(field.DefaultValue).replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    return QStringLiteral(" DEFAULT ") + QString::number(field.DefaultValue.toLongLong());
}

// ReadTable strips this table prefix again when it reads the index back.
QString engineIndexName(const QString& table, const QString& index) {
    return table + QLatin1Char('.') + index;
}

// Reads a declared type back into type, attributes and size.
void interpretType(const QString& declared, bool keyColumn, FieldDefinition& field) {
    // Upper-casing and removing blanks lets "text (255)" match like TEXT(255). A type that matches
    // no branch leaves field unchanged.
    QString t = declared.toUpper();
    t.remove(QLatin1Char(' '));
    static const QRegularExpression sized(QStringLiteral("^(?:TEXT|VARCHAR|CHAR)\\((\\d+)\\)$"));
    const auto match = sized.match(t);
    if (match.hasMatch()) {
        field.Type = dbText;
        field.Attributes = dbVariableField;
        field.Size = match.captured(1).toInt();
    } else if (t == QLatin1String("TEXT") || t == QLatin1String("MEMO") ||
               t == QLatin1String("LONGTEXT")) {
        field.Type = dbMemo;
        field.Attributes = dbVariableField;
        field.Size = 0;
    } else if (t == QLatin1String("INTEGER") || t == QLatin1String("LONG")) {
        field.Type = dbLong;
        // Only the key column declared exactly INTEGER counts as auto-incrementing. This matches
        // the INTEGER PRIMARY KEY AUTOINCREMENT column that CreateTable writes for such a field.
        field.Attributes = keyColumn ? dbFixedField | dbAutoIncrField : dbFixedField;
        field.Size = 4;
    } else if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BIT")) {
        field.Type = dbBoolean;
        field.Attributes = dbFixedField;
        field.Size = 1;
    } else if (t == QLatin1String("REAL") || t == QLatin1String("SINGLE") ||
               t == QLatin1String("FLOAT")) {
        field.Type = 6; // single: same storage class as a long integer
        field.Attributes = dbFixedField;
        field.Size = 4;
    } else if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE")) {
        field.Type = dbDate;
        field.Attributes = dbFixedField;
        field.Size = 8;
    }
}

QString interpretDefault(const QVariant& value) {
    if (value.isNull())
        return {};
    QString text = value.toString().trimmed();
    // Defaults come back as the SQL text of the clause. The quotes are stripped and doubled quotes
    // undone, so 'it''s' returns it's, while an unquoted 0 stays "0".
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    return text;
}

} // namespace

QString QuoteName(const QString& name) {
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QStringList TableNames(Connection& db) {
    // The escaped underscore makes LIKE match the literal sqlite_ prefix of the engine's internal
    // tables rather than any single character.
    Statement s(db.handle(), QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                            "ORDER BY rowid"));
    QStringList names;
    while (s.step())
        names << s.text(0);
    return names;
}

int FindTable(Connection& db, const QString& name) {
    const QStringList names = TableNames(db);
    // The result is a position in TableNames' order. When several names differ only in case, the
    // first one wins.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CreateTable(Connection& db, const TableDefinition& definition) {
    QStringList columns;
    for (const FieldDefinition& field : definition.Fields) {
        QString column = QuoteName(field.Name) + QLatin1Char(' ') + declaredType(field);
        // The auto-increment field becomes the primary key and gets no NOT NULL even when
        // Required. Only the other required fields get NOT NULL.
        if (field.Attributes & dbAutoIncrField)
            column += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        else if (field.Required)
            column += QStringLiteral(" NOT NULL");
        column += defaultClause(field);
        columns << column;
    }
    db.execute(QStringLiteral("CREATE TABLE ") + QuoteName(definition.Name) + QStringLiteral(" (") +
               columns.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const IndexDefinition& index : definition.Indexes) {
        // Each index covers the single field named in Fields, which is quoted as one name.
        db.execute(
            QStringLiteral("CREATE ") + (index.Unique ? QStringLiteral("UNIQUE ") : QString()) +
            QStringLiteral("INDEX ") + QuoteName(engineIndexName(definition.Name, index.Name)) +
            QStringLiteral(" ON ") + QuoteName(definition.Name) + QStringLiteral(" (") +
            QuoteName(index.Fields) + QLatin1Char(')'));
    }
}

void DropTable(Connection& db, const QString& name) {
    db.execute(QStringLiteral("DROP TABLE ") + QuoteName(name));
}

TableDefinition ReadTable(Connection& db, const QString& name) {
    TableDefinition table;
    table.Name = name;
    QString keyColumn;
    {
        Statement s(db.handle(),
                    QStringLiteral("PRAGMA table_info(") + QuoteName(name) + QLatin1Char(')'));
        while (s.step()) {
            FieldDefinition field;
            field.Name = s.text(1);
            // The table_info columns are cid, name, type, notnull, dflt_value and pk. pk is 1 for
            // the first primary-key column.
            const bool isKey = s.int64(5) == 1;
            interpretType(s.text(2),
                          isKey && s.text(2).trimmed().toUpper() == QLatin1String("INTEGER"),
                          field);
            // keyColumn is remembered so that an index on it alone can be recognised as primary
            // below.
            if (isKey && field.Type == dbLong)
                keyColumn = field.Name;
            field.Required = s.int64(3) != 0;
            field.DefaultValue = interpretDefault(s.value(4));
            table.Fields.append(field);
        }
    }
    QHash<QString, bool> unique;
    {
        Statement s(db.handle(),
                    QStringLiteral("PRAGMA index_list(") + QuoteName(name) + QLatin1Char(')'));
        // index_list gives the index name in column 1 and its uniqueness flag in column 2.
        while (s.step())
            unique.insert(s.text(1), s.int64(2) != 0);
    }
    Statement s(db.handle(), QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' "
                                            "AND tbl_name=? ORDER BY rowid"));
    s.bind(1, name);
    while (s.step()) {
        const QString engineName = s.text(0);
        IndexDefinition index;
        const QString prefix = name + QLatin1Char('.');
        // For the table Emails, "Emails.PrimaryKey" reads back as "PrimaryKey". Names without the
        // prefix are kept whole.
        index.Name = engineName.startsWith(prefix) ? engineName.mid(prefix.size()) : engineName;
        index.Unique = unique.value(engineName);
        QStringList fields;
        Statement info(db.handle(), QStringLiteral("PRAGMA index_xinfo(") + QuoteName(engineName) +
                                        QLatin1Char(')'));
        while (info.step()) {
            // Column 3 is nonzero for a descending column, which gets the "-" sign; other columns
            // get "+".
            if (info.int64(5) == 0) // auxiliary columns
                continue;
            fields << (info.int64(3) ? QStringLiteral("-") : QStringLiteral("+")) + info.text(2);
        }
        index.Fields = fields.join(QLatin1Char(';'));
        // An index is primary when it is unique and covers only the integer key column, e.g.
        // fields {"+Index"} with keyColumn Index.
        index.Primary = index.Unique && fields.size() == 1 && !keyColumn.isEmpty() &&
                        fields.first().mid(1) == keyColumn;
        table.Indexes.append(index);
    }
    return table;
}

bool StructureMatches(const TableDefinition& definition, const TableDefinition& actual,
                      bool extraFieldsAllowed) {
    if (extraFieldsAllowed ? actual.FieldCount() < definition.FieldCount()
                           : actual.FieldCount() != definition.FieldCount())
        return false;
    for (int i = 0; i < definition.FieldCount(); ++i) {
        const FieldDefinition& want = definition.Fields.at(i);
        const FieldDefinition& have = actual.Fields.at(i);
        if (want.Attributes != have.Attributes || want.DefaultValue != have.DefaultValue ||
            want.Name != have.Name || want.Required != have.Required || want.Size != have.Size)
            return false;
    }
    // Index counts must match exactly, even when extra fields are allowed.
    if (actual.IndexCount() != definition.IndexCount())
        return false;
    for (int i = 0; i < definition.IndexCount(); ++i) {
        const IndexDefinition& want = definition.Indexes.at(i);
        const IndexDefinition& have = actual.Indexes.at(i);
        // ReadTable prefixes each index field with its sort sign, while definitions hold the bare
        // name. So a definition's Index must read back as "+Index", and a descending index never
        // matches.
        if (have.Fields != QLatin1Char('+') + want.Fields || have.Name != want.Name ||
            have.Primary != want.Primary || have.Unique != want.Unique)
            return false;
    }
    return true;
}

} // namespace mw::TableCatalog
