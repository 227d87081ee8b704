// The Windows-1252 codec of the exported files. Bytes decoded and encoded again come back
// whole; text encoded and decoded again keeps every character the code page has and turns
// each other one (a surrogate pair counting as one) into '?'; a text file is UTF-8 when its
// bytes are, else Windows-1252.
#include "common/Cp1252.h"

#include <QSet>
#include <QStringDecoder>

#include <stdint.h>

namespace {

using namespace common::cp1252;

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The characters the 256 bytes decode to.
const QSet<char32_t>& CodePage() {
    static const QSet<char32_t> set = [] {
        QSet<char32_t> s;
        for (int b = 0; b < 256; ++b)
            s.insert(Decode(QByteArray(1, char(b))).at(0).unicode());
        Check(s.size() == 256);
        return s;
    }();
    return set;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QString decoded = Decode(bytes);
    Check(decoded.size() == bytes.size());
    Check(Encode(decoded) == bytes);

    const QString typed = QString::fromUtf8(bytes);
    const QString back = Decode(Encode(typed));
    qsizetype at = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        char32_t c = typed.at(i).unicode();
        if (typed.at(i).isHighSurrogate() && i + 1 < typed.size() &&
            typed.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(typed.at(i), typed.at(i + 1));
            ++i;
        }
        Check(at < back.size());
        const char32_t got = back.at(at++).unicode();
        Check(CodePage().contains(c) ? got == c : got == U'?');
    }
    Check(at == back.size());

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(bytes);
    Check(DecodeTextFile(bytes) == (utf8.hasError() ? decoded : asUtf8));
    return 0;
}
