#pragma once

#include "database/Part.h"
#include "shell/window/WindowServices.h"

#include <QIcon>
#include <QList>
#include <QString>

namespace mw {

class EntryClipboard;

// What a search window asks of the explorer it was opened over. The explorer
// implements it and outlives the window.
class FindExplorer {
public:
    virtual ~FindExplorer() = default;

    // The explorer's image of a row (image numbers as the explorer's image lists).
    virtual QIcon rowIcon(int image) const = 0;
    // Go or Mail to for a key ("Site12", "Email3").
    virtual void openEntry(const QString& key) = 0;
    // Deletes the rows named by keys, in that order, with the passwords they need, in
    // one transaction; the explorer follows. The question was asked already; errors
    // are reported under procedure.
    virtual void deleteFoundRows(Part part, const QString& procedure, const QStringList& keys) = 0;
    // Selects, expands and shows folder (0 the root) in the explorer; false when it
    // could not be opened.
    virtual bool showFoundFolder(Part part, qint64 folder) = 0;
};

// What a search window works with besides the program's services: the program's
// clipboard and the explorer.
struct FindServices {
    WindowServices window;
    EntryClipboard& clipboard;
    FindExplorer& explorer;
};

} // namespace mw
