#pragma once

#include <QString>
#include <string>

// An exact decimal number of any length: sign, digits and the count of digits
// after the decimal point. Amounts are money, so no binary floating point.
class Decimal {
public:
    Decimal() = default;

    // The number formed by the leading characters of the text ("." as decimal
    // point); reading stops at the first character that cannot continue it.
    static Decimal numericValue(const QString& text);

    bool isNegative() const { return negative_ && !isZero(); }
    bool isZero() const;
    int scale() const { return scale_; }

    // Rounded to two places, halves away from zero.
    Decimal roundedToCents() const;
    // this / divisor rounded to two places, halves away from zero. The divisor
    // must be at least 1 (a VAT factor); extra places beyond what money needs
    // are cut before dividing.
    Decimal dividedToCents(const Decimal& divisor) const;
    // Difference of two values with two places.
    Decimal minusCents(const Decimal& other) const;

    // Exactly two decimals with the given separator, e.g. "86,21" or "-0.07".
    QString toFixed2(QChar separator) const;
    // Whole part with sign ("16" for 16.55, "0" for 0.87).
    QString wholePart() const;

private:
    Decimal(bool negative, std::string digits, int scale);
    Decimal withScale(int scale) const; // cuts or pads places, no rounding

    bool negative_ = false;
    std::string digits_ = "0"; // no leading zeros except a lone "0"
    int scale_ = 0;
};
