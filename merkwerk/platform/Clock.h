#pragma once

#include <QDate>

namespace mw {

// Today's date, behind a seam so that tests can choose the day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() = 0;
};

} // namespace mw
