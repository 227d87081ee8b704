#pragma once

namespace mw {

// Ending the program at once. The real one leaves the process without saving
// anything; test doubles throw ProgramExit so a test can see the end.
struct ProgramExit {
    int code = 0;
};

class Terminator {
public:
    virtual ~Terminator() = default;
    [[noreturn]] virtual void endProgram(int code) = 0;
};

} // namespace mw
