/*
 * Runs the part's two searches: the word search and the SQL condition search. A word search first
 * keeps the valid chosen fields and reads the folder tree. It then turns the query's path into a
 * Scope, tests the folders in memory and tests the entries in one pass over the entry table. A
 * condition search runs the user's condition through RunCondition on a copy of the visible rows,
 * first on the folder table and then on the entry table, and keeps only the row numbers. Those
 * numbers are then read from the real database, and in both searches protected rows are dropped
 * and folders are sorted before entries by name.
 */
#include "EntrySearch.h"

#include "ConditionStatement.h"
#include "SearchColumns.h"
#include "SearchFolders.h"
#include "VisibleTables.h"
#include "WordMatch.h"
#include "database/Connection.h"
#include "database/NameOrder.h"
#include "database/Statement.h"
#include "operations/PartTables.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <sqlite3.h>

namespace mw {

namespace {

// The chosen FieldIDs the part has, ascending, each once.
QList<int> chosenFields(const QList<int>& chosen, const SearchColumns& part) {
    // Walks the part's FieldIDs rather than chosen, so ids outside 1..fields.size() are dropped
    // and repeats collapse: chosen {4,1,1,12} on a part with 4 fields gives {1,4}.
    QList<int> fields;
    for (int id = 1; id <= int(part.fields.size()); ++id)
        if (chosen.contains(id))
            fields << id;
    return fields;
}

// Which folders and entries a word search looks at.
struct Scope {
    // When set, entries in every folder count and entryFolders is not consulted.
    bool allEntries = false;
    QSet<qint64> entryFolders; // unless allEntries: the folders whose entries count
    QList<qint64> folders;     // the folders searched, by number

    bool holdsEntriesOf(qint64 folder) const { return allEntries || entryFolders.contains(folder); }
};

QList<qint64> sorted(const QSet<qint64>& folders) {
    QList<qint64> list(folders.cbegin(), folders.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// With subfolders every folder row is searched and all entries count; without, only the top level
// is searched: entries with Folder 0 and the folders that are children of 0.
Scope wholeScope(const SearchFolders& folders, bool subfolders) {
    Scope scope;
    if (subfolders) {
        scope.allEntries = true;
        for (const SearchFolders::Row& row : folders.rows())
            scope.folders << row.index;
    } else {
        scope.entryFolders.insert(0);
        for (const qint64 child : folders.children(0))
            scope.folders << child;
    }
    return scope;
}

// The named folders' own entries always count. The folders searched are their direct children, or
// with subfolders whatever collectBelow gathers below them, and with subfolders the entries of
// those count too.
Scope namedFoldersScope(const SearchFolders& folders, const QList<qint64>& named, bool subfolders) {
    Scope scope;
    QSet<qint64> searched;
    for (const qint64 folder : named) {
        scope.entryFolders.insert(folder);
        if (subfolders)
            folders.collectBelow(folder, searched);
        else
            for (const qint64 child : folders.children(folder))
                searched.insert(child);
    }
    if (subfolders)
        scope.entryFolders.unite(searched);
    scope.folders = sorted(searched);
    return scope;
}

// The components of a path that ends in "\": the text before each "\".
QStringList pathComponents(const QString& searchIn) {
    // The piece after the final "\" is empty for a path ending in "\" and is removed: "A\B\"
    // splits to A, B and an empty piece, giving A, B.
    QStringList components = searchIn.split(QLatin1Char('\\'));
    components.removeLast();
    return components;
}

// Folders first, then entries, each by name; equal names keep their order.
std::vector<FoundRow> byName(std::vector<FoundRow> folderRows, std::vector<FoundRow> entryRows) {
    const auto name = [](const FoundRow& row) -> const QString& { return row.name; };
    SortRows(folderRows, name);
    SortRows(entryRows, name);
    std::move(entryRows.begin(), entryRows.end(), std::back_inserter(folderRows));
    return folderRows;
}

FoundRow folderRow(SearchFolders& folders, const SearchFolders::Row& row) {
    FoundRow found;
    found.folder = true;
    found.index = row.index;
    found.parent = row.parent;
    found.name = row.name;
    found.path = folders.path(row.index);
    return found;
}

// Entry rows as the engine holds them: the word search tests most fields without
// making a text object of them.
class EntryRows {
public:
    // An engine error while preparing is thrown here, before any step is tried.
    EntryRows(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, nullptr);
        if (rc != SQLITE_OK)
            ThrowEngineError(db_, rc);
    }
    ~EntryRows() { sqlite3_finalize(stmt_); }
    EntryRows(const EntryRows&) = delete;
    EntryRows& operator=(const EntryRows&) = delete;

    // Returns true while a row is available and false at the end; any other engine code is thrown.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            ThrowEngineError(db_, rc);
        return rc == SQLITE_ROW;
    }
    // Resets first so the statement can run again for the new number even when the previous step
    // stopped on a row rather than at the end.
    void bindNumber(qint64 number) {
        sqlite3_reset(stmt_);
        sqlite3_bind_int64(stmt_, 1, number);
    }

    qint64 int64(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isEmpty(int column) const {
        // The text is fetched before the byte count so the count is that of the UTF-8 text; Null
        // and an empty string both count as empty.
        return !sqlite3_column_text(stmt_, column) || sqlite3_column_bytes(stmt_, column) == 0;
    }
    bool matches(int column, const WordMatch& match) const {
        // Hands the engine's UTF-8 bytes straight to WordMatch without building a QString; Null is
        // passed as an empty string of 0 bytes.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return match.matchesUtf8(data ? data : "", sqlite3_column_bytes(stmt_, column));
    }
    QString text(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data ? QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column)) : QString();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The columns an entry query reads: Index, Folder, Name and the password first, then
// the shown columns, then any searched column not among them.
class EntryColumns {
public:
    // The four fixed columns come first so the k constants below hold, and the shown columns start
    // at kShown in SearchColumns order.
    explicit EntryColumns(int part) : partNo_(part), part_(SearchColumns::of(part)) {
        list_ << QStringLiteral("\"Index\"") << QStringLiteral("\"Folder\"")
              << QStringLiteral("\"Name\"") << PartTables::of(part).password;
        for (const QString& column : part_.shown)
            list_ << quoted(column);
    }

    static constexpr int kIndex = 0, kFolder = 1, kName = 2, kPassword = 3, kShown = 4;

    // Returns where a FieldID's column sits, appending it when absent; a column already listed,
    // such as FieldID 1 Name, reuses its place (kName, 2). Calls must come before select(), which
    // joins the list as it then stands.
    int positionOf(int field) {
        const QString column = quoted(part_.fields[size_t(field - 1)]);
        const qsizetype at = list_.indexOf(column);
        if (at >= 0)
            return int(at);
        list_ << column;
        return int(list_.size() - 1);
    }

    QString select(const QString& rest) const {
        return QStringLiteral("SELECT ") + list_.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM ") + PartTables::of(partNo_).entries + rest;
    }

    // Expects s to be on a row of this object's select(). The path is the parent's path, a "\" and
    // the name, or the name alone when folders has no row for the parent.
    FoundRow row(const EntryRows& s, SearchFolders& folders) const {
        FoundRow found;
        found.index = s.int64(kIndex);
        found.parent = s.int64(kFolder);
        found.name = s.text(kName);
        found.path = folders.find(found.parent)
                         ? folders.path(found.parent) + QLatin1Char('\\') + found.name
                         : found.name;
        found.columns.reserve(part_.shown.size());
        for (int c = 0; c < int(part_.shown.size()); ++c)
            found.columns << s.text(kShown + c);
        return found;
    }

private:
    static QString quoted(const QString& column) {
        return QLatin1Char('"') + column + QLatin1Char('"');
    }

    int partNo_;
    const SearchColumns& part_;
    QStringList list_;
};

// An entry is left out when it has a password of its own or when folders marks its Folder
// protected.
bool entryIsProtected(const EntryRows& s, SearchFolders& folders) {
    return !s.isEmpty(EntryColumns::kPassword) ||
           folders.isProtected(s.int64(EntryColumns::kFolder));
}

// The scope a query names, or none when its path names no folder. Reports the path as
// searched.
std::optional<Scope> scopeOf(const WordQuery& query, const SearchFolders& folders,
                             QString& searchIn) {
    // searchIn is reported as given for an empty or blank path, and with a trailing "\" otherwise.
    searchIn = query.searchIn;
    if (query.searchIn.trimmed().isEmpty())
        return wholeScope(folders, query.subfolders);
    if (!searchIn.endsWith(QLatin1Char('\\')))
        searchIn += QLatin1Char('\\');
    // A path that resolves to no folder gives no scope, which findWords reports as NoSuchFolder.
    const QList<qint64> named = folders.resolve(pathComponents(searchIn));
    if (named.isEmpty())
        return std::nullopt;
    return namedFoldersScope(folders, named, query.subfolders);
}

std::vector<FoundRow> matchingFolders(SearchFolders& folders, const Scope& scope,
                                      const WordMatch& match, bool name, bool comment) {
    std::vector<FoundRow> rows;
    // Folders are tested only in Name and Comment, so without either field no folder can match.
    if (!name && !comment)
        return rows;
    for (const qint64 index : scope.folders) {
        const SearchFolders::Row& row = *folders.find(index);
        // A folder is a hit when the word is in its name, or in its comment when that field is
        // chosen, and is kept only when not protected.
        const bool hit =
            (name && match.matches(row.name)) || (comment && match.matches(row.comment));
        if (hit && !folders.isProtected(index))
            rows.push_back(folderRow(folders, row));
    }
    return rows;
}

// One pass over the entry table; Folder has no index, and the scope may be any set of
// folders.
std::vector<FoundRow> matchingEntries(Connection& db, int part, SearchFolders& folders,
                                      const Scope& scope, const QList<int>& fields,
                                      const WordMatch& match) {
    // Column positions are settled before the select text is built, since positionOf may add
    // columns to it.
    EntryColumns columns(part);
    std::vector<int> searched;
    for (const int field : fields)
        searched.push_back(columns.positionOf(field));
    std::vector<FoundRow> rows;
    // The scope test runs in code on each row rather than in SQL, so this one query serves any set
    // of folders.
    EntryRows s(db.handle(), columns.select(QStringLiteral(" ORDER BY \"Index\"")));
    while (s.step()) {
        if (!scope.holdsEntriesOf(s.int64(EntryColumns::kFolder)))
            continue;
        // An entry is a hit when any chosen field holds the word; protection is tested only for
        // hits.
        const bool hit = std::any_of(searched.cbegin(), searched.cend(),
                                     [&](int column) { return s.matches(column, match); });
        if (hit && !entryIsProtected(s, folders))
            rows.push_back(columns.row(s, folders));
    }
    return rows;
}

std::vector<FoundRow> foldersByNumber(SearchFolders& folders, const QList<qint64>& numbers) {
    std::vector<FoundRow> rows;
    // SortedUnique makes a repeated number yield one row; numbers with no folder row or a
    // protected folder are skipped.
    for (const qint64 number : SortedUnique(numbers)) {
        const SearchFolders::Row* row = folders.find(number);
        if (row && !folders.isProtected(number))
            rows.push_back(folderRow(folders, *row));
    }
    return rows;
}

std::vector<FoundRow> entriesByNumber(Connection& db, int part, SearchFolders& folders,
                                      const QList<qint64>& numbers) {
    std::vector<FoundRow> rows;
    const EntryColumns columns(part);
    // One statement is prepared and rebound for each number; a number with no entry steps to the
    // end and is skipped.
    EntryRows s(db.handle(), columns.select(QStringLiteral(" WHERE \"Index\" = ?")));
    for (const qint64 number : SortedUnique(numbers)) {
        s.bindNumber(number);
        if (s.step() && !entryIsProtected(s, folders))
            rows.push_back(columns.row(s, folders));
    }
    return rows;
}

} // namespace

bool CompareWords(const QString& field, const QString& word, bool wholeWord, bool matchCase) {
    // Builds a new WordMatch on each call; findWords builds one and reuses it for every row.
    return WordMatch(word, wholeWord, matchCase).matches(field);
}

ConditionResult::Rejection ConditionResult::rejection() const {
    // If the entry table failed only on syntax but the folder table refused for another reason,
    // that reason wins: entries Syntax with folders NotAllowed gives NotAllowed. Every other case
    // returns the entry table's value, including Ran.
    return entries == Syntax && folders != Ran && folders != Syntax ? folders : entries;
}

QString ConditionResult::message() const {
    // rejection() returns folders only when it differs from entries, so this picks the message of
    // the table whose reason counts.
    return rejection() == entries ? entryMessage : folderMessage;
}

QString ConditionResult::refusal() const {
    // Ran has no refusal and falls through to an empty string.
    switch (rejection()) {
    case Ran:
        break;
    case SeveralStatements:
        return QStringLiteral("it consists of more than one statement");
    case NotReadOnly:
        return QStringLiteral("it would change the database");
    case NotAllowed:
        return QStringLiteral("it reads outside this part's two tables or calls a function that "
                              "is not allowed (%1)")
            .arg(message());
    case TooLong:
        // Shows ConditionTimeLimit() as it is when refusal is called.
        return QStringLiteral("it ran longer than %1 ms and was stopped")
            .arg(ConditionTimeLimit().count());
    case Stopped:
        return QStringLiteral("it was stopped");
    case Syntax:
        return QStringLiteral("SQLite cannot read it (%1)").arg(message());
    }
    return {};
}

EntrySearch::EntrySearch(Connection& db, int part) : db_(db), part_(part) {}

WordResult EntrySearch::findWords(const WordQuery& query) {
    WordResult result;
    // searchIn stays as given when the search ends at NoField.
    result.searchIn = query.searchIn;
    const SearchColumns& part = SearchColumns::of(part_);
    const QList<int> fields = chosenFields(query.fields, part);
    // No valid field chosen: nothing is read and rows stay empty.
    if (fields.isEmpty()) {
        result.outcome = WordResult::NoField;
        return result;
    }
    // comment decides both whether folder comments are tested and what SearchFolders::read is
    // asked for.
    const bool comment = fields.contains(part.commentField);
    SearchFolders folders = SearchFolders::read(db_, part_, comment);
    const std::optional<Scope> scope = scopeOf(query, folders, result.searchIn);
    if (!scope) {
        result.outcome = WordResult::NoSuchFolder;
        return result;
    }
    // Without matchCase the word is upper-cased here, as the CompareWords rule expects of its
    // caller.
    const WordMatch match(query.matchCase ? query.word : query.word.toUpper(), query.wholeWord,
                          query.matchCase);
    // FieldID 1 is Name in every part, so it alone decides whether folder names are searched.
    result.rows = byName(matchingFolders(folders, *scope, match, fields.contains(1), comment),
                         matchingEntries(db_, part_, folders, *scope, fields, match));
    return result;
}

ConditionResult EntrySearch::findWhere(const QString& condition, const ConditionRunner& runner) {
    ConditionResult result;
    // A blank condition runs nothing and gives both tables Ran and no rows.
    if (condition.trimmed().isEmpty())
        return result;
    const SearchColumns& part = SearchColumns::of(part_);
    SearchFolders folders = SearchFolders::read(db_, part_, false);
    ConditionRun onFolders;
    ConditionRun onEntries;
    {
        // The visible copy lives only in this block, so it is gone before the rows are read from
        // the real database below.
        const VisibleTables visible(db_, part_, folders);
        ConditionStop stop;
        std::exception_ptr failure;
        // Exceptions are caught inside work and rethrown after runner returns, so a failure
        // reaches the caller however runner runs work.
        const auto work = [&] {
            try {
                // One watch with one deadline serves both runs, so the limit covers both tables
                // together and the entry table gets the time the folder table left.
                ConditionWatch watch(std::chrono::steady_clock::now() + ConditionTimeLimit(),
                                     &stop);
                onFolders = RunCondition(visible.handle(), part.folderTable, part.entryTable,
                                         condition, watch);
                onEntries = RunCondition(visible.handle(), part.entryTable, part.folderTable,
                                         condition, watch);
            } catch (...) {
                failure = std::current_exception();
            }
        };
        if (runner)
            runner(work, stop);
        else
            work();
        if (failure)
            std::rethrow_exception(failure);
    }
    result.folders = onFolders.rejection;
    result.folderMessage = onFolders.message;
    result.entries = onEntries.rejection;
    result.entryMessage = onEntries.message;

    // The rows are read by their numbers here, never through the user's statement, and
    // protected ones are left out again.
    result.rows = byName(foldersByNumber(folders, onFolders.numbers),
                         entriesByNumber(db_, part_, folders, onEntries.numbers));
    return result;
}

} // namespace mw
