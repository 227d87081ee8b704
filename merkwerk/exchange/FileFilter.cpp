/*
 * Converts a '|'-separated table of label and pattern pairs into the ';;'-separated filter the
 * file dialogs take, rebuilding each label's bracketed pattern list from its patterns.
 */
#include "FileFilter.h"

#include <QStringList>

namespace mw {

QString QtFileFilter(const QString& tableFilter, const QString& defaultSuffix) {
    const QStringList pieces = tableFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Pieces are taken in label/pattern pairs, so an odd last piece is dropped.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QString label = pieces.at(i);
        QStringList patterns = pieces.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QString own = QStringLiteral("*.") + defaultSuffix;
        // Only the first entry gets the suffix: with "Txt", "*.txt" already matches
        // case-insensitively and nothing is added.
        if (i == 0 && !defaultSuffix.isEmpty() && !patterns.contains(own, Qt::CaseInsensitive))
            patterns.prepend(own);
        // Any old "(…)" is cut at the last '(' and rebuilt from the patterns.
        const qsizetype open = label.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            label.truncate(open);
        entries << label.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    // A table without a complete pair is returned unchanged.
    if (entries.isEmpty())
        return tableFilter;
    return entries.join(QStringLiteral(";;"));
}

} // namespace mw
