#include "WordMatch.h"

#include <QByteArrayView>

namespace mw {

namespace {

// Two-byte UTF-8 sequences with these lead bytes are U+0080 to U+00FF.
bool latin1Lead(unsigned char byte) {
    return byte == 0xC2 || byte == 0xC3;
}

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Two bytes for a code point from U+0080 to U+07FF.
char* writeUtf8(char* to, unsigned code) {
    *to++ = char(0xC0 | (code >> 6));
    *to++ = char(0x80 | (code & 0x3F));
    return to;
}

// The full upper case of a Latin-1 character above ASCII; two bytes, like the
// character itself.
char* writeUpper(char* to, unsigned code) {
    if (code == 0xDF) { // sharp s
        *to++ = 'S';
        *to++ = 'S';
        return to;
    }
    if (code == 0xB5) // micro sign: Greek capital mu
        return writeUtf8(to, 0x39C);
    if (code == 0xFF) // y with diaeresis: its capital lies outside Latin-1
        return writeUtf8(to, 0x178);
    return writeUtf8(to, code >= 0xE0 && code != 0xF7 ? code - 0x20 : code);
}

// Valid UTF-8 of Latin-1 characters only.
bool latin1Only(const char* data, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte < 0x80)
            continue;
        if (!latin1Lead(byte) || ++i >= size || !continuation(static_cast<unsigned char>(data[i])))
            return false;
    }
    return true;
}

} // namespace

WordMatch::WordMatch(const QString& word, bool wholeWord, bool matchCase)
    : word_(word), wordUtf8_(word.toUtf8()), wordAsBytes_(word.isValidUtf16()),
      wholeWord_(wholeWord), matchCase_(matchCase) {}

bool WordMatch::matches(QString field) const {
    // A field read for this test alone is upper-cased in place.
    if (!matchCase_)
        field = std::move(field).toUpper();
    return wholeWord_ ? field == word_ : field.contains(word_);
}

bool WordMatch::matchesUtf8(const char* data, qsizetype size) const {
    if (wordAsBytes_) {
        if (matchCase_) {
            if (latin1Only(data, size))
                return matchesBytes(data, size);
        } else if (UpperLatin1(data, size, upper_)) {
            return matchesBytes(upper_.constData(), upper_.size());
        }
    }
    return matches(QString::fromUtf8(data, size));
}

bool WordMatch::matchesBytes(const char* data, qsizetype size) const {
    const QByteArrayView field(data, size);
    if (wholeWord_)
        return field == QByteArrayView(wordUtf8_);
    return wordUtf8_.isEmpty() || field.contains(QByteArrayView(wordUtf8_));
}

bool WordMatch::UpperLatin1(const char* data, qsizetype size, QByteArray& out) {
    out.resize(size);
    char* to = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte < 0x80) {
            *to++ = byte >= 'a' && byte <= 'z' ? char(byte - 0x20) : char(byte);
            continue;
        }
        if (!latin1Lead(byte) || ++i >= size || !continuation(static_cast<unsigned char>(data[i])))
            return false;
        to = writeUpper(to, ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(data[i]) & 0x3Fu));
    }
    return true;
}

} // namespace mw
