#pragma once

#include <QList>
#include <array>

namespace mw {

// The program's own clipboard: per part the numbers of the entries and folders that
// were cut or copied, and how. It holds numbers, never data, and never reaches the
// system clipboard; it ends with the program.
class EntryClipboard {
public:
    enum Mode : int { Cut = 1, Copy = 2 };

    struct Content {
        QList<qint64> folders;
        QList<qint64> entries;
        int mode = 0;

        bool isEmpty() const { return folders.isEmpty() && entries.isEmpty(); }
    };

    // part 1 sites, 2 e-mail
    const Content& content(int part) const { return parts_.at(slot(part)); }
    // Replaces both lists of the part; the other part keeps its own.
    void set(int part, QList<qint64> folders, QList<qint64> entries, int mode);
    // After a move the numbers are used up.
    void clear(int part);
    bool hasEntries(int part) const { return !content(part).isEmpty(); }

private:
    static size_t slot(int part) { return part == 2 ? 1 : 0; }

    std::array<Content, 2> parts_;
};

} // namespace mw
