#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace common::cp1252 {

// Windows-1252, the code page of the suite's settings, receipts and exported lists.
// The five bytes the code page leaves free decode to the C1 control of the same
// number, as Windows does, and those controls encode back to their bytes.
QString Decode(QByteArrayView bytes);

// How a character the code page lacks is marked: one '?' per character (a surrogate
// pair is one character), or one per UTF-16 code unit, as receipts have always had it.
enum class Marks { PerCharacter, PerCodeUnit };
QByteArray Encode(QStringView text, Marks marks = Marks::PerCharacter);

// The byte for one UTF-16 code unit; nothing when the code page lacks it.
std::optional<char> ByteFor(char16_t c);

// UTF-8 when the bytes are valid UTF-8 (a leading byte order mark dropped), else
// Windows-1252: files from older programs carry no mark of their code page.
QString DecodeTextFile(const QByteArray& bytes);

} // namespace common::cp1252
