/*
 * Reads the number inside a tree or list key and tells folder keys from entry keys by their
 * prefix.
 */
#include "ExplorerKeys.h"

namespace mw {

qint64 LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // The loop stops once value reaches 2^53, so a long run of digits cannot overflow qint64.
    for (; i < text.size() && text.at(i).isDigit() && value < (qint64(1) << 53); ++i)
        value = value * 10 + text.at(i).digitValue();
    return negative ? -value : value;
}

qint64 KeyNumber(const QString& key) {
    // "Topic", "Group" and "Email" are five characters long and "Site" is four, so "Site12" gives
    // "12" and 12.
    return LeadingNumber(key.startsWith(SitePrefix) ? key.mid(4) : key.mid(5));
}

bool IsFolderKey(const QString& key) {
    return key.startsWith(TopicPrefix) || key.startsWith(GroupPrefix);
}

bool IsEntryKey(const QString& key) {
    return key.startsWith(SitePrefix) || key.startsWith(EmailPrefix);
}

} // namespace mw
