#include "Transaction.h"

#include "Connection.h"

#include <sqlite3.h>

namespace mw {

// Inside a larger transaction (a command of merkwerk-cli holds one for all its steps), a
// step is a savepoint: undone alone when it fails, kept only when the whole is.
Transaction::Transaction(Connection& db)
    : db_(db), nested_(sqlite3_get_autocommit(db.handle()) == 0) {
    db_.execute(nested_ ? QStringLiteral("SAVEPOINT step") : QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (!open_)
        return;
    try {
        if (nested_) {
            db_.execute(QStringLiteral("ROLLBACK TO step"));
            db_.execute(QStringLiteral("RELEASE step"));
        } else {
            db_.execute(QStringLiteral("ROLLBACK"));
        }
    } catch (...) {
        // The engine has already undone it (a failed COMMIT or a full disk).
    }
}

void Transaction::commit() {
    db_.execute(nested_ ? QStringLiteral("RELEASE step") : QStringLiteral("COMMIT"));
    open_ = false;
}

} // namespace mw
