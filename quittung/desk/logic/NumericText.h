#pragma once

#include <QString>

// Receipt numbers as the form proposes them.
class NumericText {
public:
    // The whole number the leading characters form, plus one ("41abc" gives
    // "42", "abc" gives "1").
    static QString plusOne(const QString& text);
};
