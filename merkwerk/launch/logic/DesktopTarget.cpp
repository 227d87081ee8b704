/*
 * Prepares addresses and dialog filters for the desktop. It builds the mailto and web URLs that
 * the default handler may receive, percent-encodes control characters, spots addresses that start
 * like options, and turns a pipe-separated filter text into Qt's file-dialog filter syntax. The
 * functions share no state; LaunchRule calls several of them in turn on one address.
 */
#include "DesktopTarget.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace mw {

namespace {

const QString kMailto = QStringLiteral("mailto:");

bool isWindowsProgramPattern(const QString& pattern) {
    // Only the whole trimmed pattern can match, with letter case ignored: "*.EXE" matches, while
    // "*.exe;*.com" does not.
    static const QRegularExpression windows(QStringLiteral("^\\*\\.(\\*|exe|com|bat|cmd|pif)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return windows.match(pattern.trimmed()).hasMatch();
}

} // namespace

QString MailtoUrl(const QString& address) {
    // '@' is left as it is and every other reserved character becomes %XX. Example: "a b?c@d"
    // becomes "mailto:a%20b%3Fc@d".
    const QByteArray encoded = QUrl::toPercentEncoding(address.trimmed(), "@");
    return QUrl::fromEncoded(kMailto.toLatin1() + encoded, QUrl::StrictMode)
        .toString(QUrl::FullyEncoded);
}

QString DefaultHandlerUrl(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url = QUrl::fromUserInput(text);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return url.toString(QUrl::FullyEncoded);
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                     scheme == QLatin1String("ftp");
    // The host test refuses web URLs such as "http:" that have nothing to open.
    if (!web || url.host().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

bool LooksLikeOption(const QString& address) {
    return address.trimmed().startsWith(u'-');
}

QString WithoutControlCharacters(const QString& address) {
    // C0 characters, DEL, C1 characters and U+2028/U+2029 count as control characters; the whole
    // address is walked as code points.
    const auto isControl = [](char32_t c) {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
    };
    QString clean;
    clean.reserve(address.size());
    for (const char32_t c : address.toUcs4()) {
        if (!isControl(c)) {
            clean += QString::fromUcs4(&c, 1);
            continue;
        }
        // Each control character becomes its UTF-8 bytes in uppercase hex. Example: a line feed
        // becomes "%0A", and U+0085 becomes "%C2%85".
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
            clean += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return clean;
}

QString FileDialogFilter(const QString& filterText, int preselected) {
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    // Texts are taken in description/pattern pairs, so a last description without a pattern is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        QString pattern = parts.at(i + 1).trimmed();
        if (isWindowsProgramPattern(pattern)) {
            // Example: "Programs (*.exe)" with the pattern "*.exe" becomes "Programs (*)" with the
            // pattern "*".
            description.replace(QLatin1Char('(') + pattern + QLatin1Char(')'),
                                QStringLiteral("(*)"));
            pattern = QStringLiteral("*");
        }
        // The dialog reads the patterns from the last brackets of the description.
        if (!description.trimmed().endsWith(QLatin1Char(')')))
            description += QStringLiteral(" (") + pattern + QLatin1Char(')');
        filters << description.trimmed();
    }
    // Values of 1 or less, or past the last filter, keep the order. Example: 3 moves the third
    // filter to the front.
    if (preselected > 1 && preselected <= filters.size())
        filters.move(preselected - 1, 0);
    return filters.join(QStringLiteral(";;"));
}

} // namespace mw
