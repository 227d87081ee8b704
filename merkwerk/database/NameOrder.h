#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <algorithm>
#include <vector>

namespace mw {

// The order of names everywhere in the program: German, case-insensitive.
QCollator NameCollator();

// Sorts rows by a text with precomputed collation keys (much faster than comparing
// texts pairwise); equal texts keep their order.
// This thread's collator, made once: opening one costs more than sorting a small group.
const QCollator& ThreadNameCollator();

template <class Row, class Text>
void SortRows(std::vector<Row>& rows, Text text, bool descending = false) {
    if (rows.size() < 2)
        return;
    const QCollator& collator = ThreadNameCollator();
    std::vector<std::pair<QCollatorSortKey, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys.emplace_back(collator.sortKey(text(rows[i])), i);
    std::stable_sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        return descending ? c > 0 : c < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(rows[k.second]));
    rows = std::move(sorted);
}

} // namespace mw
