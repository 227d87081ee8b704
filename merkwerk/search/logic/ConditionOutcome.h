#pragma once

#include <atomic>

namespace mw {

// Why a table did not run the user's condition; ConditionResult carries these names.
struct ConditionOutcome {
    enum Rejection {
        Ran,    // the table ran the condition
        Syntax, // the engine could not read it (or a column the table lacks)
        SeveralStatements,
        NotReadOnly,
        NotAllowed, // another table, a pragma, ATTACH, a function not allowed
        TooLong,    // stopped after running too long
        Stopped     // stopped when the user asked
    };
};

// Asks a running condition to end, from any thread.
class ConditionStop {
public:
    void stop() { requested_ = true; }
    bool requested() const { return requested_; }

private:
    std::atomic<bool> requested_{false};
};

} // namespace mw
