#include "ConditionStatement.h"

#include "PatternMatch.h"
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

// Each one exists in the engine this program runs on (a test asks it for each).
// CURRENT_DATE, CURRENT_TIME and CURRENT_TIMESTAMP reach the guard as functions.
constexpr const char* kPureFunctions[] = {
    "abs",    "avg",          "char",         "coalesce",
    "count",  "current_date", "current_time", "current_timestamp",
    "date",   "datetime",     "glob",         "group_concat",
    "hex",    "ifnull",       "instr",        "julianday",
    "length", "like",         "likelihood",   "likely",
    "lower",  "ltrim",        "max",          "min",
    "nullif", "printf",       "quote",        "replace",
    "round",  "rtrim",        "strftime",     "substr",
    "sum",    "time",         "total",        "trim",
    "typeof", "unicode",      "unlikely",     "upper"};

bool isPure(const char* function) {
    if (!function)
        return false;
    for (const char* pure : kPureFunctions)
        if (sqlite3_stricmp(function, pure) == 0)
            return true;
    return false;
}

// The two tables, which are all the condition may read. The first thing the guard
// refused is kept: a refused function fails the compile as a plain error.
struct Readable {
    QByteArray table;
    QByteArray other;
    QString refused;

    bool contains(const char* name) const {
        return name && (sqlite3_stricmp(name, table.constData()) == 0 ||
                        sqlite3_stricmp(name, other.constData()) == 0);
    }
};

QString refusal(int action, const char* first, const char* second) {
    const QString one = QString::fromUtf8(first ? first : "");
    const QString two = QString::fromUtf8(second ? second : "");
    switch (action) {
    case SQLITE_FUNCTION:
        return QStringLiteral("the function %1() is not allowed").arg(two);
    case SQLITE_READ:
        return QStringLiteral("%1 cannot be read").arg(one);
    case SQLITE_PRAGMA:
        return QStringLiteral("PRAGMA is not allowed");
    case SQLITE_RECURSIVE:
        return QStringLiteral("WITH RECURSIVE is not allowed");
    default:
        return QStringLiteral("only reading is allowed");
    }
}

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
    if (decision == SQLITE_DENY && readable->refused.isEmpty())
        readable->refused = refusal(action, first, second);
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

int checkWatch(void* context) {
    return static_cast<ConditionWatch*>(context)->expired() ? 1 : 0;
}

class ProgressGuard {
public:
    ProgressGuard(sqlite3* db, ConditionWatch* watch) : db_(db) {
        sqlite3_progress_handler(db_, kProgressInterval, checkWatch, watch);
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
        // The copies are the only tables there: any other one is out of reach.
        const QString message = engineMessage(db);
        const QLatin1String noTable("no such table: ");
        if (message.startsWith(noTable)) {
            run.rejection = ConditionOutcome::NotAllowed;
            run.message = QStringLiteral("%1 cannot be read").arg(message.mid(noTable.size()));
        } else if (!readable.refused.isEmpty() || (rc & 0xff) == SQLITE_AUTH) {
            run.rejection = ConditionOutcome::NotAllowed;
            run.message = readable.refused.isEmpty() ? message : readable.refused;
        } else {
            run.rejection = ConditionOutcome::Syntax;
            run.message = message;
        }
    } else if (!onlyWhitespace(tail, sql.constData() + sql.size())) {
        run.rejection = ConditionOutcome::SeveralStatements;
    } else if (!sqlite3_stmt_readonly(raw)) {
        run.rejection = ConditionOutcome::NotReadOnly;
        run.message = QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY));
    } else {
        return statement;
    }
    return StatementPtr(nullptr, sqlite3_finalize);
}

void execute(sqlite3* db, sqlite3_stmt* statement, ConditionWatch& watch, ConditionRun& run) {
    const ProgressGuard progress(db, &watch);
    const LengthGuard length(db);
    int rc = SQLITE_OK;
    // Only whole numbers can be row numbers; anything else a UNION brings in is dropped.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
            run.numbers << sqlite3_column_int64(statement, 0);
    if (rc == SQLITE_DONE)
        return;
    run.rejection = watch.stopped()    ? ConditionOutcome::Stopped
                    : watch.timedOut() ? ConditionOutcome::TooLong
                                       : ConditionOutcome::Syntax;
    run.message = engineMessage(db);
    run.numbers.clear();
}

// ---- reading the condition as the engine's tokenizer does ----------------------------

bool isIdChar(QChar c) {
    return c.unicode() >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}

bool isIdStart(QChar c) {
    return isIdChar(c) && c != u'$' && !(c >= u'0' && c <= u'9');
}

// The end of a quoted text or name that starts at from; a doubled close is part of it.
qsizetype quotedEnd(const QString& text, qsizetype from, QChar close) {
    qsizetype i = from + 1;
    while (i < text.size()) {
        if (text[i] == close) {
            if (close != u']' && i + 1 < text.size() && text[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

} // namespace

ConditionWatch::ConditionWatch(Clock::time_point deadline, const ConditionStop* stop)
    : deadline_(deadline), stop_(stop), question_([this] { return expired(); }) {}

bool ConditionWatch::expired() {
    if (stop_ && stop_->requested())
        stopped_ = true;
    else if (Clock::now() >= deadline_)
        timedOut_ = true;
    return stopped_ || timedOut_;
}

QString ConditionText(const QString& condition) {
    QString out;
    out.reserve(condition.size() + 8);
    qsizetype lastSemicolon = -1; // in out, while nothing but blanks and comments follow
    qsizetype i = 0;
    const qsizetype n = condition.size();
    while (i < n) {
        const QChar c = condition[i];
        qsizetype end = i + 1;
        bool significant = true;
        if (c.isSpace()) {
            significant = false;
        } else if (c == u'-' && i + 1 < n && condition[i + 1] == u'-') {
            end = condition.indexOf(u'\n', i);
            end = end < 0 ? n : end;
            significant = false;
        } else if (c == u'/' && i + 1 < n && condition[i + 1] == u'*') {
            end = condition.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            significant = false;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            end = quotedEnd(condition, i, c);
        } else if (c == u'[') {
            end = quotedEnd(condition, i, u']');
        } else if (isIdChar(c) || c == u'$' || c == u'@' || c == u':' || c == u'#' || c == u'?') {
            // A word, a number or a parameter's name runs to the next other character.
            while (end < n && isIdChar(condition[end]))
                ++end;
            const QStringView word = QStringView(condition).mid(i, end - i);
            if (isIdStart(c) && word.compare(QLatin1String("index"), Qt::CaseInsensitive) == 0) {
                out += QLatin1Char('"');
                out += word;
                out += QLatin1Char('"');
                lastSemicolon = -1;
                i = end;
                continue;
            }
        }
        if (significant)
            lastSemicolon = c == u';' ? out.size() : -1;
        out += QStringView(condition).mid(i, end - i);
        i = end;
    }
    if (lastSemicolon >= 0)
        out.remove(lastSemicolon, 1);
    return out;
}

QStringList AllowedFunctions() {
    QStringList names;
    for (const char* name : kPureFunctions)
        names << QString::fromLatin1(name);
    return names;
}

std::chrono::milliseconds ConditionTimeLimit() {
    return std::chrono::milliseconds(timeLimit.load());
}

void SetConditionTimeLimit(std::chrono::milliseconds limit) {
    timeLimit.store(limit.count());
}

ConditionRun RunCondition(sqlite3* db, const QString& table, const QString& other,
                          const QString& condition, ConditionWatch& watch) {
    ConditionRun run;
    Readable readable{table.toUtf8(), other.toUtf8(), {}};
    const QSet<int> pages = rootPages(db, readable);
    // The engine's own LIKE and GLOB can run for hours within one call.
    PatternMatch::Register(db, watch.question());
    // The line break keeps a trailing "--" comment from swallowing the parenthesis.
    const QByteArray sql =
        (QStringLiteral("SELECT \"Index\" FROM ") + TableCatalog::QuoteName(table) +
         QStringLiteral(" WHERE (") + ConditionText(condition) + QStringLiteral("\n)"))
            .toUtf8();
    const AuthorizerGuard guard(db, &readable);
    const StatementPtr statement = compile(db, sql, readable, run);
    if (!statement)
        return run;
    if (!opensOnly(db, sql, pages)) {
        run.rejection = ConditionOutcome::NotAllowed;
        run.message = QStringLiteral("only the two tables of this part can be read");
        return run;
    }
    // Both tables share the time: the second one gets none when the first used it up.
    if (watch.expired()) {
        run.rejection = watch.stopped() ? ConditionOutcome::Stopped : ConditionOutcome::TooLong;
        run.message = QString::fromUtf8(sqlite3_errstr(SQLITE_INTERRUPT));
        return run;
    }
    execute(db, statement.get(), watch, run);
    return run;
}

} // namespace mw
