#pragma once

#include <QByteArray>
#include <QString>

namespace mw {

// Windows-1252, the code page the exported files are read with. A character the code
// page lacks becomes '?', a surrogate pair one '?'.
QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);

// UTF-8 when the bytes are valid UTF-8 (a leading byte order mark dropped), else
// Windows-1252: files from older programs carry no mark of their code page.
QString DecodeTextFile(const QByteArray& bytes);

} // namespace mw
