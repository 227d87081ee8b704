/*
 * Wraps one prepared engine statement. The constructor compiles exactly one SQL statement, bind
 * and bindAll attach values by position, step walks the result rows, and the column readers turn
 * the current row into Qt types. Every engine failure becomes mw::Error through ThrowEngineError.
 * After a run, reset() rewinds the statement so it can be bound and stepped again.
 */
#include "Statement.h"

#include "core/Error.h"

#include <sqlite3.h>

namespace mw {

void ThrowEngineError(sqlite3* db, int code) {
    // Without a connection handle, only the generic text for the code is available.
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw Error(code, QString::fromUtf8(message));
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    // A second statement would otherwise be dropped without a word; blanks and comments
    // after the first are fine.
    const char* end = utf8.constData() + utf8.size();
    // tail points just past the first statement. Preparing the rest gives a null statement with
    // SQLITE_OK when only blanks or comments remain, so a second parsed statement or a parse error
    // there is refused.
    if (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const int nextRc = sqlite3_prepare_v2(db_, tail, int(end - tail), &next, nullptr);
        sqlite3_finalize(next);
        if (nextRc != SQLITE_OK || next) {
            // The destructor does not run when a constructor throws, so the compiled first
            // statement is finalized here.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw Error(SQLITE_ERROR, QStringLiteral("Only one SQL statement is allowed."));
        }
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::fail(int code) const {
    ThrowEngineError(db_, code);
}

void Statement::bind(int position, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(stmt_, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            // True is stored as -1 and false as 0.
            rc = sqlite3_bind_int(stmt_, position, value.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
            rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt_, position, value.toDouble());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes the engine copy the bytes, since utf8 is freed at the end of
            // this block.
            rc = sqlite3_bind_text(stmt_, position, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void Statement::bindAll(const QVariantList& values) {
    // Parameter positions are 1-based, so values.at(0) goes to the first '?'.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Resetting before throwing leaves the statement usable for a later run.
    sqlite3_reset(stmt_);
    fail(rc);
}

void Statement::reset() {
    // Clearing bindings sets every parameter back to NULL, so a value from the last run cannot
    // carry into the next.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

QString Statement::text(int column) const {
    // The text is fetched before its byte count, so the count is that of the UTF-8 form. A NULL
    // column gives a null pointer and so an empty string.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? QString::fromUtf8(data, size) : QString();
}

QVariant Statement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, column);
    default:
        return text(column);
    }
}

} // namespace mw
