#pragma once

#include "operations/EntryDeletion.h" // PasswordGate

#include <QList>
#include <QString>
#include <array>

namespace mw {

class Connection;

// What an export writes at its top level: entries (sites or contacts), and folders,
// each written itself with everything inside it. Numbers without a row are skipped;
// both lists are written in name order.
struct ExportSelection {
    QList<qint64> entries;
    QList<qint64> folders;
    bool isEmpty() const { return entries.isEmpty() && folders.isEmpty(); }
};

// All of one part (1 sites, 2 e-mail): its top-level folders and the entries at the top.
ExportSelection WholePartSelection(Connection& db, int part);

// The look of the HTML page, from the settings. Index 1 styles folder lines, 2 site
// lines. fontSize is written when it is 1 to 7, else as 3 (the browser's normal
// size). color 1 to 4 are the body's TEXT, LINK, VLINK and BGCOLOR: 1 to 16 name one
// of the sixteen standard colours, anything else leaves the attribute out.
struct HtmlLook {
    std::array<QString, 3> font;
    std::array<int, 3> fontSize{};
    std::array<bool, 3> bold{};
    std::array<bool, 3> italic{};
    std::array<bool, 3> strikethrough{};
    std::array<bool, 3> underlined{};
    std::array<int, 5> color{};
};

// Texts of the current language and the program's own words the files carry.
struct ExportTexts {
    QString version;     // "4.0"
    QString listHeading; // text 64, after "Merkwerk 4.0" in the text list
    QString htmlTitle;   // text 65, before "Merkwerk 4.0" in the page title
    QString homepage;    // the program's home page, linked at the end of the page
};

// Writes a selection of one part (1 sites, 2 e-mail) to a file. Protected site folders
// and sites go only when the gate grants them (style 5 folders, 6 sites; an empty
// password passes unasked); a refused folder leaves out all it holds. Every question
// is asked before the first byte is written, each row once. Text files are Windows-1252
// with CR LF. A file is written whole or not at all: on failure mw::Error is thrown
// and an existing file of that name stays as it was.
class EntryExport {
public:
    EntryExport(Connection& db, int part, PasswordGate gate);

    // The program's own database format (either part): a database file like the
    // program's own, encrypted with password, holding the part's two tables.
    void writeDatabase(const ExportSelection& selection, const QString& path,
                       const QString& password);

    // Sites only.
    void writeText(const ExportSelection& selection, const QString& path, const ExportTexts& texts);
    void writeHtml(const ExportSelection& selection, const QString& path, const HtmlLook& look,
                   const ExportTexts& texts);
    // Folders only: the selection's entries are not part of a bookmark file.
    void writeBookmarks(const ExportSelection& selection, const QString& path);
    // Contacts only: every contact of the selection and of the folders below it, as one
    // vCard 3.0 file (UTF-8); each card's UID stays the same from one export to the next.
    void writeVCards(const ExportSelection& selection, const QString& path);
    // A shortcut file per site and a subfolder per folder inside dir, which must exist.
    // Names are made safe for the file system; nothing is written outside dir, and no
    // link is followed. An existing subfolder is used as it is; a name already taken
    // gets 1, 2, 3 ... appended.
    void writeShortcuts(const ExportSelection& selection, const QString& dir);

private:
    Connection& db_;
    int part_;
    PasswordGate gate_;
};

} // namespace mw
