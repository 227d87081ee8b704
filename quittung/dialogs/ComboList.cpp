/*
 * Keeps combo box lists in German order without case. One entry is slotted in by a linear scan, or
 * a whole list is rebuilt from file lines. Adding an entry leaves the box's text as it was;
 * rebuilding empties it.
 */
#include "ComboList.h"

#include <QCollator>
#include <QComboBox>

#include <algorithm>

namespace {

// Built once on the first call and shared after that; the lambda runs only then.
const QCollator& germanOrder() {
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

void ComboList::addSorted(QComboBox* combo, const QString& entry) {
    const QCollator& collator = germanOrder();
    int at = 0;
    // Stops after the last equal entry, so a duplicate goes behind its twin: "b" in [a, B, c]
    // lands at index 2.
    while (at < combo->count() && collator.compare(combo->itemText(at), entry) <= 0)
        ++at;
    const QString text = combo->currentText();
    combo->insertItem(at, entry);
    // Adding to the list never changes what the box shows.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void ComboList::refill(QComboBox* combo, const QStringList& lines) {
    QStringList entries;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            entries << line;
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return germanOrder().compare(a, b) < 0;
    });
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

QStringList ComboList::items(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}
