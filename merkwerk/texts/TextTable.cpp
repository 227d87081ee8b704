/*
 * Holds the program's numbered texts in one hash, German under the plain id and English under id
 * plus kEnglishOffset. The hash is filled from tab-separated lines, either given directly or read
 * once from a compiled-in resource. A lookup returns nothing for an absent key rather than an
 * empty text, so callers can tell missing from empty.
 */
#include "TextTable.h"

#include <QFile>
#include <algorithm>

namespace mw {

const TextTable& TextTable::builtIn() {
    // Built once on first use and shared afterwards; a resource that cannot be opened leaves an
    // empty table for the rest of the run.
    static const TextTable table = [] {
        QFile file(QStringLiteral(":/merkwerk/texts/data/texts.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return TextTable();
        return fromTsv(file.readAll());
    }();
    return table;
}

TextTable TextTable::fromTsv(const QByteArray& data) {
    TextTable table;
    const QList<QByteArray> lines = data.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        bool ok = false;
        const int id = fields.value(0).toInt(&ok);
        // A line counts only with exactly three fields and an id from 1 to 4999, so the English
        // key id + 5000 can never land on another German id. Example: "60<TAB>Fehler<TAB>Error"
        // stores 60 and 5060. A repeated id overwrites the earlier line.
        if (!ok || fields.size() != 3 || id <= 0 || id >= kEnglishOffset)
            continue;
        table.texts_.insert(id, QString::fromUtf8(fields[1]));
        table.texts_.insert(id + kEnglishOffset, QString::fromUtf8(fields[2]));
    }
    return table;
}

std::optional<QString> TextTable::text(int id) const {
    const auto it = texts_.constFind(id);
    if (it == texts_.constEnd())
        return std::nullopt;
    return *it;
}

QList<int> TextTable::ids() const {
    QList<int> result;
    // Keys below the offset are the German ones, so each text line is counted once; the sort is
    // needed because the hash has no order.
    for (auto it = texts_.constBegin(); it != texts_.constEnd(); ++it)
        if (it.key() < kEnglishOffset)
            result.append(it.key());
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace mw
