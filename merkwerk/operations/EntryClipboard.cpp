/*
 * Fills or empties one part's cut-or-copy lists. Part 2 uses the second slot and every other part
 * number the first; clear leaves the mode as it was.
 */
#include "EntryClipboard.h"

namespace mw {

void EntryClipboard::set(int part, QList<qint64> folders, QList<qint64> entries, int mode) {
    Content& c = parts_.at(slot(part));
    c.folders = std::move(folders);
    c.entries = std::move(entries);
    c.mode = mode;
}

void EntryClipboard::clear(int part) {
    Content& c = parts_.at(slot(part));
    c.folders.clear();
    c.entries.clear();
}

} // namespace mw
