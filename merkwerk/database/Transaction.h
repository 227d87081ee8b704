#pragma once

namespace mw {

class Connection;

// One command's changes as a whole: rolled back when it is left without commit(),
// so an error or a crash leaves the file as before the command.
class Transaction {
public:
    explicit Transaction(Connection& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws mw::Error when the engine cannot commit; the changes are then undone.
    void commit();

private:
    Connection& db_;
    bool nested_;
    bool open_ = true;
};

} // namespace mw
