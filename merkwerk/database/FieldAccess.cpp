/*
 * Text access to recordset fields. Reading turns Null and unreadable fields into empty text and
 * doubles into text. Writing trims spaces and stores empty text as Null. Counting moves to the
 * last row and back.
 */
#include "FieldAccess.h"

#include "Recordset.h"

namespace mw {

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    // Only the space character is trimmed; tabs and line breaks stay.
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString GetField(Recordset& rs, const QString& field) {
    try {
        const QVariant value = rs.value(field);
        if (value.isNull() || !value.isValid())
            return {};
        // 15 significant digits with trailing zeros dropped: 0.1 reads as "0.1", not the 17-digit
        // form.
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    } catch (const std::exception&) {
        return {};
    }
}

void SetField(Recordset& rs, const QString& field, const QVariant& value) {
    QString text;
    // A bool is stored as the text "-1" or "0".
    if (value.typeId() == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    else
        text = TrimBlanks(value.toString());
    rs.setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
}

int CountRecords(Recordset& rs) {
    if (rs.isEmpty())
        return 0;
    // recordCount is read once the cursor stands on the last row, and the cursor is then put back
    // on the first row.
    rs.moveLast();
    const int count = rs.recordCount();
    rs.moveFirst();
    return count;
}

} // namespace mw
