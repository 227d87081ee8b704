/*
 * Writes and reads Internet shortcut files. ShortcutContent builds the fixed INI text and encodes
 * it as Windows-1252. ShortcutUrl decodes a file and scans it line by line for a URL key inside an
 * InternetShortcut section.
 */
#include "ShortcutFile.h"

#include "common/Cp1252.h"

#include <QStringView>

namespace mw {

QByteArray ShortcutContent(const QString& url) {
    return common::cp1252::Encode(QStringLiteral("[InternetShortcut]\r\nURL=") + url +
                                  QStringLiteral("\r\n"));
}

std::optional<QString> ShortcutUrl(const QByteArray& file) {
    const QString text = common::cp1252::DecodeTextFile(file);
    bool inSection = false;
    // Line by line rather than split into a list: a file of millions of empty lines is
    // read in little memory.
    for (qsizetype start = 0, end = 0; start <= text.size(); start = end + 1) {
        end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).sliced(start, end - start).trimmed(); // and CR
        // A section header turns inSection on or off, so a URL key under any other section is
        // ignored.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.sliced(1, line.size() - 2)
                            .trimmed()
                            .compare(QLatin1String("InternetShortcut"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0 ||
            line.first(equals).trimmed().compare(QLatin1String("URL"), Qt::CaseInsensitive) != 0)
            continue;
        const QStringView value = line.sliced(equals + 1).trimmed();
        // An empty first URL ends the search with nothing rather than looking for a later one.
        if (value.isEmpty())
            return std::nullopt;
        return value.toString();
    }
    return std::nullopt;
}

} // namespace mw
