#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <algorithm>
#include <vector>

namespace mw {

// The order of names everywhere in the program: German, case-insensitive.
QCollator NameCollator();

// This thread's collator, made once: opening one costs more than sorting a small group.
const QCollator& ThreadNameCollator();

// Sorts rows by a text with precomputed collation keys (much faster than comparing
// texts pairwise); equal texts keep their order.
template <class Row, class Text>
void SortRows(std::vector<Row>& rows, Text text, bool descending = false) {
    if (rows.size() < 2)
        return;
    const QCollator& collator = ThreadNameCollator();
    std::vector<std::pair<QCollatorSortKey, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys.emplace_back(collator.sortKey(text(rows[i])), i);
    std::sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return a.second < b.second;
    });
    // Each row moves once, along the cycles of the order, without a second vector.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].second;
    keys = {};
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        Row held = std::move(rows[start]);
        size_t at = start;
        while (order[at] != start) {
            const size_t from = order[at];
            rows[at] = std::move(rows[from]);
            order[at] = at;
            at = from;
        }
        rows[at] = std::move(held);
        order[at] = at;
    }
}

} // namespace mw
