#pragma once

#include "shell/window/WindowServices.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

namespace mw {

class EntryClipboard;

// What a search window works with besides the program's services: the program's
// clipboard, and the explorer, which opens entries, deletes rows and shows folders.
struct FindServices {
    WindowServices window;
    EntryClipboard& clipboard;
    // The explorer's image of a row (image numbers as the explorer's image lists).
    std::function<QIcon(int image)> icon;
    // Go or Mail to for a key ("Site12", "Email3").
    std::function<void(const QString& key)> open;
    // Deletes the rows named by keys, in that order, with the passwords they need, in
    // one transaction; the explorer follows. The question was asked already.
    std::function<void(const QStringList& keys)> deleteRows;
    // Selects, expands and shows folder (0 the root) in the explorer; false when it
    // could not be opened.
    std::function<bool(qint64 folder)> showFolder;
};

} // namespace mw
