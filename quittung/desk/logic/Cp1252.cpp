/*
 * Converts between bytes and text at one character per byte. Bytes below 0x80 and from 0xA0 up
 * keep their value, while the range 0x80 to 0x9F goes through one shared table in both directions.
 */
#include "Cp1252.h"

namespace {

// 0x80 ... 0x9F; zero marks the five unassigned bytes, which map to C1 controls.
constexpr char16_t High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString Cp1252::decode(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes) {
        const auto u = uchar(b);
        *out++ = (u >= 0x80 && u < 0xA0 && High[u - 0x80]) ? QChar(High[u - 0x80]) : QChar(u);
    }
    return text;
}

QByteArray Cp1252::encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        char mapped = '?';
        // An unmatched character stays "?", while a zero entry's own code point maps back to its
        // byte, so decoding then encoding keeps those bytes.
        for (int i = 0; i < 32; ++i)
            if (High[i] == u || (High[i] == 0 && u == 0x80 + i))
                mapped = char(0x80 + i);
        bytes.append(mapped);
    }
    return bytes;
}
