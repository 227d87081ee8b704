#pragma once

#include "ConditionOutcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

struct sqlite3;

namespace mw {

// What the user's condition gave on one table: the numbers it selected, or why the
// table rejected it (then no numbers).
struct ConditionRun {
    ConditionOutcome::Rejection rejection = ConditionOutcome::Ran;
    QString message;
    QList<qint64> numbers;
};

// When a running condition must end: at its deadline, or once stop asks for it.
class ConditionWatch {
public:
    ConditionWatch(std::chrono::steady_clock::time_point deadline, const ConditionStop* stop);
    ConditionWatch(const ConditionWatch&) = delete;
    ConditionWatch& operator=(const ConditionWatch&) = delete;

    // Whether to end now; remembers why.
    bool expired();
    bool timedOut() const { return timedOut_; }
    bool stopped() const { return stopped_; }
    // expired() as the pattern functions ask it.
    const std::function<bool()>* question() const { return &question_; }

private:
    std::chrono::steady_clock::time_point deadline_;
    const ConditionStop* stop_;
    bool timedOut_ = false;
    bool stopped_ = false;
    std::function<bool()> question_;
};

// The condition as the engine is to read it: a bare Index (a keyword to the engine,
// a column to the user) quoted, and one ";" at its end dropped. Strings, quoted names
// and comments are left as they are.
QString ConditionText(const QString& condition);

// Compiles SELECT "Index" FROM table WHERE (condition) as exactly one statement that
// reads the two tables of db alone (their Password columns read as Null) and calls
// only the functions AllowedFunctions() names, and runs it until watch says to end.
// db holds the copies of the part's visible rows (VisibleTables) and nothing else;
// table and other are the names of its two tables, unquoted.
ConditionRun RunCondition(sqlite3* db, const QString& table, const QString& other,
                          const QString& condition, ConditionWatch& watch);

// Built-in functions that only compute from their arguments: none reads a table,
// writes, loads code or reaches outside the statement.
QStringList AllowedFunctions();

// How long the condition may run on both tables together before it is stopped, so
// that the window waits no longer. Tests shorten it so that a slow condition is
// stopped at once.
std::chrono::milliseconds ConditionTimeLimit();
void SetConditionTimeLimit(std::chrono::milliseconds limit);

} // namespace mw
