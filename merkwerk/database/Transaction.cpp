#include "Transaction.h"

#include "Connection.h"

namespace mw {

Transaction::Transaction(Connection& db) : db_(db) {
    db_.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (!open_)
        return;
    try {
        db_.execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // The engine has already undone it (a failed COMMIT or a full disk).
    }
}

void Transaction::commit() {
    db_.execute(QStringLiteral("COMMIT"));
    open_ = false;
}

} // namespace mw
