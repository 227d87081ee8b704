#pragma once

#include "EntrySearch.h"

#include <QList>
#include <QString>
#include <chrono>

struct sqlite3;

namespace mw {

// What the user's condition gave on one table: the numbers it selected, or why the
// table rejected it (then no numbers).
struct ConditionRun {
    ConditionResult::Rejection rejection = ConditionResult::Ran;
    QString message;
    QList<qint64> numbers;
};

// Compiles SELECT "Index" FROM table WHERE (condition) as exactly one statement that
// reads the part's two tables alone (their Password columns read as Null) and calls
// only pure built-in functions, and runs it until the deadline at most. table and
// other are the part's two tables, unquoted. Nothing it does can change the database.
ConditionRun RunCondition(sqlite3* db, const QString& table, const QString& other,
                          const QString& condition, std::chrono::steady_clock::time_point deadline);

// How long the condition may run on both tables together before it is stopped, so
// that the window waits no longer. Tests shorten it so that a slow condition is
// stopped at once.
std::chrono::milliseconds ConditionTimeLimit();
void SetConditionTimeLimit(std::chrono::milliseconds limit);

} // namespace mw
