#include "ConditionStatement.h"

#include "database/Statement.h"
#include "database/TableCatalog.h"

#include <QSet>
#include <atomic>
#include <memory>
#include <sqlite3.h>

namespace mw {

namespace {

using Clock = std::chrono::steady_clock;
using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

std::atomic<qint64> timeLimit{2000};

// How many engine instructions pass between two looks at the clock.
constexpr int kProgressInterval = 1000;

// Built-in functions that only compute from their arguments: none reads a table,
// writes, loads code or reaches outside the statement.
constexpr const char* kPureFunctions[] = {
    "abs",   "avg",     "char",   "coalesce", "count",    "date",      "datetime",
    "glob",  "hex",     "ifnull", "iif",      "instr",    "julianday", "length",
    "like",  "lower",   "ltrim",  "max",      "min",      "nullif",    "printf",
    "quote", "replace", "round",  "rtrim",    "strftime", "substr",    "sum",
    "time",  "total",   "trim",   "typeof",   "unicode",  "upper"};

bool isPure(const char* function) {
    if (!function)
        return false;
    for (const char* pure : kPureFunctions)
        if (sqlite3_stricmp(function, pure) == 0)
            return true;
    return false;
}

// The part's two tables, which are all the condition may read. denied tells whether
// the guard refused anything: a refused function fails the compile as a plain error.
struct Readable {
    QByteArray table;
    QByteArray other;
    bool denied = false;

    bool contains(const char* name) const {
        return name && (sqlite3_stricmp(name, table.constData()) == 0 ||
                        sqlite3_stricmp(name, other.constData()) == 0);
    }
};

int decide(const Readable& readable, int action, const char* first, const char* second,
           const char* database) {
    switch (action) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        return isPure(second) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_READ:
        if (!database || sqlite3_stricmp(database, "main") != 0 || !readable.contains(first))
            return SQLITE_DENY;
        // Read as Null: a condition must not probe passwords.
        return second && sqlite3_stricmp(second, "Password") == 0 ? SQLITE_IGNORE : SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

int authorize(void* context, int action, const char* first, const char* second,
              const char* database, const char*) {
    auto* readable = static_cast<Readable*>(context);
    const int decision = decide(*readable, action, first, second, database);
    if (decision == SQLITE_DENY)
        readable->denied = true;
    return decision;
}

// The authorizer is there for this one compile and run only, also when it fails.
class AuthorizerGuard {
public:
    AuthorizerGuard(sqlite3* db, Readable* readable) : db_(db) {
        sqlite3_set_authorizer(db_, authorize, readable);
    }
    ~AuthorizerGuard() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
    AuthorizerGuard(const AuthorizerGuard&) = delete;
    AuthorizerGuard& operator=(const AuthorizerGuard&) = delete;

private:
    sqlite3* db_;
};

struct Deadline {
    Clock::time_point end;
    bool passed = false;
};

int checkDeadline(void* context) {
    auto* deadline = static_cast<Deadline*>(context);
    deadline->passed = Clock::now() >= deadline->end;
    return deadline->passed ? 1 : 0;
}

class ProgressGuard {
public:
    ProgressGuard(sqlite3* db, Deadline* deadline) : db_(db) {
        sqlite3_progress_handler(db_, kProgressInterval, checkDeadline, deadline);
    }
    ~ProgressGuard() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    sqlite3* db_;
};

// While the condition runs, no text or blob it builds may grow past this: one call of
// printf or replace could otherwise ask for gigabytes, which no time limit can stop.
constexpr int kLengthLimit = 1 << 20;

class LengthGuard {
public:
    explicit LengthGuard(sqlite3* db)
        : db_(db), old_(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLengthLimit)) {}
    ~LengthGuard() { sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, old_); }
    LengthGuard(const LengthGuard&) = delete;
    LengthGuard& operator=(const LengthGuard&) = delete;

private:
    sqlite3* db_;
    int old_;
};

QString engineMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool onlyWhitespace(const char* from, const char* end) {
    for (const char* c = from; c && c < end; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != '\f' && *c != '\v')
            return false;
    return true;
}

// The b-trees of the two tables and their indexes.
QSet<int> rootPages(sqlite3* db, const Readable& readable) {
    Statement s(db, QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE "
                                   "tbl_name = ?1 COLLATE NOCASE OR tbl_name = ?2 COLLATE NOCASE"));
    s.bindAll({QString::fromUtf8(readable.table), QString::fromUtf8(readable.other)});
    QSet<int> pages;
    while (s.step())
        pages.insert(int(s.int64(0)));
    return pages;
}

// The authorizer hears of every column read, but not of a table opened without
// reading a column (EXISTS (SELECT 1 FROM x), count(*)); the compiled program names
// every b-tree it opens.
bool opensOnly(sqlite3* db, const QByteArray& sql, const QSet<int>& pages) {
    const QByteArray explain = QByteArrayLiteral("EXPLAIN ") + sql;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, explain.constData(), int(explain.size()), &raw, nullptr) !=
        SQLITE_OK)
        return false;
    const StatementPtr program(raw, sqlite3_finalize);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const QByteArray opcode(reinterpret_cast<const char*>(sqlite3_column_text(raw, 1)));
        if (opcode == "OpenRead" || opcode == "ReopenIdx") {
            if (sqlite3_column_int(raw, 4) != 0 || !pages.contains(sqlite3_column_int(raw, 3)))
                return false;
        } else if (opcode == "OpenWrite" || opcode == "VOpen") {
            return false;
        }
    }
    return rc == SQLITE_DONE;
}

StatementPtr compile(sqlite3* db, const QByteArray& sql, const Readable& readable,
                     ConditionRun& run) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, &tail);
    StatementPtr statement(raw, sqlite3_finalize);
    if (rc != SQLITE_OK || !raw) {
        run.rejection = readable.denied || (rc & 0xff) == SQLITE_AUTH ? ConditionResult::NotAllowed
                                                                      : ConditionResult::Syntax;
        run.message = engineMessage(db);
    } else if (!onlyWhitespace(tail, sql.constData() + sql.size())) {
        run.rejection = ConditionResult::SeveralStatements;
    } else if (!sqlite3_stmt_readonly(raw)) {
        run.rejection = ConditionResult::NotReadOnly;
        run.message = QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY));
    } else {
        return statement;
    }
    return StatementPtr(nullptr, sqlite3_finalize);
}

void execute(sqlite3* db, sqlite3_stmt* statement, Clock::time_point end, ConditionRun& run) {
    Deadline deadline{end};
    const ProgressGuard progress(db, &deadline);
    const LengthGuard length(db);
    int rc = SQLITE_OK;
    // Only whole numbers can be row numbers; anything else a UNION brings in is dropped.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
            run.numbers << sqlite3_column_int64(statement, 0);
    if (rc == SQLITE_DONE)
        return;
    run.rejection = deadline.passed ? ConditionResult::TooLong : ConditionResult::Syntax;
    run.message = engineMessage(db);
    run.numbers.clear();
}

} // namespace

std::chrono::milliseconds ConditionTimeLimit() {
    return std::chrono::milliseconds(timeLimit.load());
}

void SetConditionTimeLimit(std::chrono::milliseconds limit) {
    timeLimit.store(limit.count());
}

ConditionRun RunCondition(sqlite3* db, const QString& table, const QString& other,
                          const QString& condition, Clock::time_point deadline) {
    ConditionRun run;
    Readable readable{table.toUtf8(), other.toUtf8()};
    const QSet<int> pages = rootPages(db, readable);
    // The line break keeps a trailing "--" comment from swallowing the parenthesis.
    const QByteArray sql =
        (QStringLiteral("SELECT \"Index\" FROM ") + TableCatalog::QuoteName(table) +
         QStringLiteral(" WHERE (") + condition + QStringLiteral("\n)"))
            .toUtf8();
    const AuthorizerGuard guard(db, &readable);
    const StatementPtr statement = compile(db, sql, readable, run);
    if (!statement)
        return run;
    if (!opensOnly(db, sql, pages)) {
        run.rejection = ConditionResult::NotAllowed;
        run.message = QString::fromUtf8(sqlite3_errstr(SQLITE_AUTH));
        return run;
    }
    execute(db, statement.get(), deadline, run);
    return run;
}

} // namespace mw
