#pragma once

#include <QList>
#include <QString>

namespace mw {

// What a help command asks for.
enum class HelpRequest { Contents, Index, HelpOnHelp, Topic };

// The help pages shipped with the program, one book per language, found by the
// same context numbers the help buttons use (101 the explorer, 201 to 205 the dialogs, 206 the
// database key).
class HelpBook {
public:
    // "Merkwerk-English" for 1, "Merkwerk-Deutsch" for 2.
    static QString bookName(int language);
    // "qrc:" URL of the page; an unknown topic opens the contents.
    static QString pageUrl(int language, HelpRequest request, int contextId = 0);
    static QList<int> topics();
};

} // namespace mw
