#include "UrlPrefix.h"

namespace mw {

namespace {
const QString kHttp = QStringLiteral("http://www.");
const QString kFtp = QStringLiteral("ftp://ftp.");
} // namespace

PrefixedUrl SwitchUrlPrefix(const QString& text, bool ftp, bool bare) {
    const QString& wanted = ftp ? kFtp : kHttp;
    const QString& other = ftp ? kHttp : kFtp;
    const int caret = int(wanted.size());
    if (bare)
        return {wanted, caret};
    if (text.startsWith(wanted, Qt::CaseInsensitive))
        return {text, caret};
    // The other prefix without its final full stop, so that "ftp://ftpserver" and
    // "http://wwwhost" keep what follows.
    const qsizetype otherStem = other.size() - 1;
    if (text.startsWith(other.left(otherStem), Qt::CaseInsensitive))
        return {wanted.left(wanted.size() - 1) + text.mid(otherStem), caret};
    return {wanted + text, caret};
}

} // namespace mw
