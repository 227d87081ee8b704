#pragma once

#include <QString>
#include <QVariant>

namespace mw {

class Recordset;

// The current row's field as text: Null reads as the empty text, and so does a
// field that cannot be read.
QString GetField(Recordset& rs, const QString& field);
// Stores the value trimmed of blanks; the empty text is stored as Null.
void SetField(Recordset& rs, const QString& field, const QVariant& value);
// The number of rows; leaves the cursor on its first row.
int CountRecords(Recordset& rs);
// Blanks at both ends removed, as the stored texts are.
QString TrimBlanks(const QString& text);

} // namespace mw
