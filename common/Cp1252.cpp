/*
 * Converts between UTF-16 and Windows-1252: code points below 0x80 and from 0xA0 to 0xFF are their
 * own byte, and the 32 bytes from 0x80 to 0x9F go through the table. Text files are read as UTF-8
 * and fall back to this code page when the UTF-8 does not decode.
 */
#include "Cp1252.h"

#include <QStringDecoder>
#include <array>

namespace common::cp1252 {

namespace {

// 0x80 to 0x9F.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// A linear scan of the 32 table entries; a match at index i gives the byte 0x80 + i.
std::optional<char> ByteFor(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

QByteArray Encode(QStringView text, Marks marks) {
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // In per-character mode, a valid pair skips its low half and the high half alone is looked
        // up, which gives one '?'; a lone surrogate gets its own '?'.
        if (marks == Marks::PerCharacter && c.isHighSurrogate() && i + 1 < n &&
            text.at(i + 1).isLowSurrogate())
            ++i;
        out.append(ByteFor(c.unicode()).value_or('?'));
    }
    return out;
}

QString Decode(QByteArrayView bytes) {
    // One code unit per byte, so the output is exactly as long as the input.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *to++ = u >= 0x80 && u < 0xA0 ? QChar(kHigh[u - 0x80]) : QChar(u);
    }
    return out;
}

QString DecodeTextFile(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // An error anywhere in the bytes makes the whole file decode as Windows-1252.
    return utf8.hasError() ? Decode(bytes) : text;
}

} // namespace common::cp1252
