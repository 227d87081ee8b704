// An Internet shortcut as the import reads it, and a shortcut the export writes for an address
// made of the input, which must read back as that address.
#include "common/Cp1252.h"
#include "exchange/logic/ShortcutFile.h"

#include <QStringDecoder>

#include <stdint.h>

namespace {

using namespace mw;

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool ReadsAsUtf8(const QByteArray& bytes) {
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(bytes);
    return !utf8.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const std::optional<QString> url = ShortcutUrl(bytes)) {
        Check(!url->isEmpty() && url->trimmed() == *url);
        Check(!url->contains(QLatin1Char('\n')));
    }

    // The file is Windows-1252; an address whose bytes there also happen to be UTF-8 is read as
    // UTF-8, like any shortcut written as UTF-8 by another program.
    const QString typed = QString::fromUtf8(bytes);
    const QByteArray encoded = common::cp1252::Encode(typed);
    const QString expected = common::cp1252::Decode(encoded);
    if (!expected.isEmpty() && expected.trimmed() == expected &&
        !expected.contains(QLatin1Char('\n')) && !expected.contains(QLatin1Char('\r')) &&
        !ReadsAsUtf8(encoded))
        Check(ShortcutUrl(ShortcutContent(typed)) == expected);
    return 0;
}
