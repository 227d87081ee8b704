/*
 * System-backed clock and beeper: today's local date from the system, and beeps sent to the
 * platform.
 */
#pragma once

#include "Beeper.h"
#include "Clock.h"

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

class SystemBeeper : public Beeper {
public:
    void beep() override;
};
