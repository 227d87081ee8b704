/*
 * An interface with a single call that makes a beep.
 */
#pragma once

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};
