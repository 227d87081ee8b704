#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace mw {

// A part's searchable columns by FieldID (from 1), the ones a result list shows of an
// entry, and its tables' plain names, which the condition's guard checks against. The
// search window, the command line and its listings take them from here.
struct SearchColumns {
    std::vector<QString> fields;
    QStringList shown;
    int commentField = 0;
    QString folderTable;
    QString entryTable;

    // part 1 sites, 2 e-mail.
    static const SearchColumns& of(int part);
};

} // namespace mw
