/*
 * Builds the name collator and keeps one copy per thread for sorting.
 */
#include "NameOrder.h"

#include <QLocale>

namespace mw {

QCollator NameCollator() {
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

const QCollator& ThreadNameCollator() {
    // Built on each thread's first call.
    thread_local const QCollator collator = NameCollator();
    return collator;
}

} // namespace mw
