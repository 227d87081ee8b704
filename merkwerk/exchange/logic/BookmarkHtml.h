#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace mw {

// A folder or a link of a browser's bookmark file.
struct BookmarkNode {
    QString title; // folder title, or the link's text (its URL when it has none)
    QString url;   // links only; empty for folders
    bool folder = false;
    QList<BookmarkNode> children; // folders only, in file order
};

} // namespace mw

// Moved in memory when a list of hundreds of thousands grows, not copied one by one.
Q_DECLARE_TYPEINFO(mw::BookmarkNode, Q_RELOCATABLE_TYPE);

namespace mw {

struct BookmarkFile {
    QList<BookmarkNode> items; // top level, in file order
    int skippedUnsafe = 0;     // links to javascript: or data: URLs, left out of items
    int skippedEmpty = 0;      // links without an address, left out of items
};

// Whether the bytes look like a browser's bookmark file (its DOCTYPE, or folders and
// links in definition lists), so that ReadBookmarkHtml is the reader to use.
bool LooksLikeBookmarkHtml(const QByteArray& bytes);

// The folders and links of a bookmark file as browsers export it. Reads leniently, like
// a browser: missing closing tags are tolerated and malformed input gives what could be
// read. Folders nested deeper than 200 levels are kept as empty folders, their content
// going into the deepest folder kept.
BookmarkFile ReadBookmarkHtml(const QByteArray& bytes);

} // namespace mw
