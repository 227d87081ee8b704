#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace mw {

// A prepared statement. Values are always bound, never spliced into the text.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int position, const QVariant& value); // 1-based
    void bindAll(const QVariantList& values);
    bool step(); // true while a row is there
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const; // Null, qint64, double or QString
    qint64 int64(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The engine's errors become mw::Error with the engine's code.
[[noreturn]] void ThrowEngineError(sqlite3* db, int code);

} // namespace mw
