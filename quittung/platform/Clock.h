/*
 * An interface with a single call that returns today's date.
 */
#pragma once

#include <QDate>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};
