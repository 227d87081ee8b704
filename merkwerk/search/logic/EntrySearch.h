#pragma once

#include "ConditionOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

namespace mw {

class Connection;

// The match rule of the word search. field is compared as it is stored (Null reads
// as empty); word is taken as given: without matchCase the caller has turned it to
// upper case already, and field is turned to upper case here. wholeWord: the whole
// field equals word; otherwise word occurs in field.
bool CompareWords(const QString& field, const QString& word, bool wholeWord, bool matchCase);

// One found folder or entry as the result list shows it.
struct FoundRow {
    bool folder = false;
    qint64 index = 0;
    qint64 parent = 0; // its folder: a folder's Parent, an entry's Folder; 0 the root
    QString name;
    // Its folders from the top down and its own name, joined by "\".
    QString path;
    // Sites: URL, Owner. Contacts: Email, Company, Homepage, Telephone, Birthday.
    // Folders: none. Null reads as empty.
    QStringList columns;
};

// A word search of one part. fields are the FieldIDs chosen: sites 1 Name, 2 URL,
// 3 Owner, 4 Comment; contacts 1 Name, 2 Company, 3 Email, 4 Address, 5 Birthday,
// 6 Telephone, 7 Fax, 8 Homepage, 9 Comment. Folders are searched in Name (FieldID 1)
// and Comment (4 for sites, 9 for contacts) only.
struct WordQuery {
    QString word;
    QString searchIn; // a folder path, components separated by "\"; empty: the whole part
    QList<int> fields;
    bool subfolders = false;
    bool wholeWord = false;
    bool matchCase = false;
};

struct WordResult {
    enum Outcome { Found, NoField, NoSuchFolder };
    Outcome outcome = Found;
    // The path as searched: searchIn with a "\" appended when it is not empty and
    // lacks one (the window shows it so).
    QString searchIn;
    // Folders first, then entries, each by name.
    std::vector<FoundRow> rows;
};

// What the user's SQL condition gave. A table that rejected the condition gives no
// rows and says why; the condition never changes anything.
struct ConditionResult : ConditionOutcome {
    std::vector<FoundRow> rows; // folders first, then entries, each by name
    Rejection folders = Ran;
    Rejection entries = Ran;
    QString folderMessage; // the engine's words when the folder table rejected it
    QString entryMessage;
    bool rejectedByBoth() const { return folders != Ran && entries != Ran; }
    // The reason that counts when both rejected it: the entry table's, unless it only
    // could not read what the folder table refused for another reason.
    Rejection rejection() const;
    QString message() const;
    // That reason in words, for the command line.
    QString refusal() const;
};

// Runs work, the part of a condition search that touches nothing but a copy of the
// visible rows, and returns when it has ended; a window runs it beside its event loop
// and asks stop when the user cancels.
using ConditionRunner = std::function<void(const std::function<void()>& work, ConditionStop& stop)>;

// Searching one part (1 sites, 2 e-mail). Protected site folders and sites, and all
// that lies inside a protected folder, never appear in any result, and no password is
// asked. Walks over Parent links stop at a row seen before or a missing row.
class EntrySearch {
public:
    EntrySearch(Connection& db, int part);

    // The scope: an empty path is the top level (or, with subfolders, the whole part).
    // A path names folders from the top down, compared without regard to letter case in
    // the program's name order; it is resolved upwards from its last component to the
    // first top-level folder, so components above that are not compared. With
    // subfolders the scope is the named folders and everything below them; without, the
    // named folders' entries and direct subfolders.
    WordResult findWords(const WordQuery& query);

    // The user's condition on the folder table and on the entry table of the part, each
    // compiled as exactly one read-only SELECT over these two tables alone: a second
    // statement, a write, another table, a pragma, ATTACH, a function with side effects
    // or one that runs too long is rejected before or while it runs. The condition sees
    // copies of the visible rows alone, under the tables' own names, so that nothing it
    // computes depends on a protected row; Password columns read as Null. runner, when
    // given, runs the condition (see ConditionRunner); without it runs here.
    ConditionResult findWhere(const QString& condition, const ConditionRunner& runner = {});

private:
    Connection& db_;
    int part_;
};

} // namespace mw
