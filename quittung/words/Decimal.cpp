/*
 * Implements exact decimal arithmetic on digit strings for money: a value is a sign, a digit
 * string without leading zeros and a scale. numericValue reads a prefix of a text, and withScale
 * pads or truncates places. Rounding looks at the first cut digit. Division runs long division by
 * a 64-bit divisor and decides the last cent from the exact remainder in 128 bits. Subtraction
 * works on magnitudes.
 */
#include "Decimal.h"

#include <algorithm>
#include <cstdint>

namespace {

// Places kept when dividing: enough for any money amount, small enough for
// the remainder arithmetic to stay within 128 bits.
constexpr int MaxDividendScale = 9;
constexpr int MaxDivisorScale = 15;

// An empty or all-zero string becomes "0", which keeps the digits_ invariant.
std::string stripLeadingZeros(std::string digits) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    return digits.substr(first);
}

// Adds one with carry: "999" becomes "1000".
std::string addOne(std::string digits) {
    int i = int(digits.size()) - 1;
    while (i >= 0 && digits[size_t(i)] == '9')
        digits[size_t(i--)] = '0';
    if (i < 0)
        return "1" + digits;
    ++digits[size_t(i)];
    return digits;
}

// Neither string has leading zeros, so the longer one is larger, and equal lengths compare digit
// by digit.
int compareMagnitude(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// a - b for a >= b.
std::string subtractMagnitude(const std::string& a, const std::string& b) {
    std::string result(a.size(), '0');
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const size_t ia = a.size() - 1 - i;
        // Digits are taken from the right; a missing digit of b counts as 0, and a negative d
        // borrows ten from the next place.
        int d = (a[ia] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = d < 0 ? 1 : 0;
        result[ia] = char('0' + d + 10 * borrow);
    }
    return stripLeadingZeros(result);
}

// Long division of a digit string by a small divisor.
std::string divideBySmall(const std::string& digits, uint64_t divisor, uint64_t* remainder) {
    std::string quotient;
    quotient.reserve(digits.size());
    uint64_t rest = 0;
    for (char c : digits) {
        rest = rest * 10 + uint64_t(c - '0');
        quotient.push_back(char('0' + rest / divisor));
        rest %= divisor;
    }
    *remainder = rest;
    return stripLeadingZeros(quotient);
}

unsigned __int128 toInt128(const std::string& digits) {
    unsigned __int128 value = 0;
    for (char c : digits)
        value = value * 10 + unsigned(c - '0');
    return value;
}

} // namespace

Decimal::Decimal(bool negative, std::string digits, int scale)
    : negative_(negative), digits_(stripLeadingZeros(std::move(digits))), scale_(scale) {}

Decimal Decimal::numericValue(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    std::string digits;
    int scale = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        digits.push_back(char(text[i++].unicode()));
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            digits.push_back(char(text[i++].unicode()));
            ++scale;
        }
    }
    // A text with no digits, such as "abc", is zero and loses any sign.
    if (digits.empty())
        return Decimal();
    return Decimal(negative, digits, scale);
}

bool Decimal::isZero() const {
    return digits_ == "0";
}

Decimal Decimal::withScale(int scale) const {
    std::string digits = digits_;
    if (scale > scale_) {
        digits.append(size_t(scale - scale_), '0');
    } else if (scale < scale_) {
        const size_t cut = size_t(scale_ - scale);
        // Cutting drops digits without rounding: 1.005 at scale 2 becomes 1.00, and cutting every
        // digit gives 0.
        digits = digits.size() > cut ? digits.substr(0, digits.size() - cut) : "0";
    }
    return Decimal(negative_, digits, scale);
}

Decimal Decimal::roundedToCents() const {
    if (scale_ <= 2)
        return withScale(2);
    // The first cut digit decides: five or more rounds the magnitude up.
    std::string padded = digits_;
    // Pads so there is a whole digit before the scale places: 0.285 ("285", scale 3) becomes
    // "0285". Its first cut digit is '5', so 0.28 becomes 0.29.
    if (padded.size() < size_t(scale_ + 1))
        padded.insert(0, size_t(scale_ + 1) - padded.size(), '0');
    const char firstCut = padded[padded.size() - size_t(scale_ - 2)];
    Decimal cut = withScale(2);
    if (firstCut >= '5')
        cut.digits_ = addOne(cut.digits_);
    return cut;
}

Decimal Decimal::dividedToCents(const Decimal& divisor) const {
    const Decimal g = scale_ > MaxDividendScale ? withScale(MaxDividendScale) : *this;
    const Decimal f =
        divisor.scale_ > MaxDivisorScale ? divisor.withScale(MaxDivisorScale) : divisor;
    const uint64_t fInt = uint64_t(toInt128(f.digits_));
    // A zero divisor yields zero instead of dividing.
    if (fInt == 0)
        return Decimal();
    // this / divisor * 100 = g * 10^(b + 2) / (f * 10^a)
    const std::string numerator = g.digits_ + std::string(size_t(f.scale_ + 2), '0');
    uint64_t remainder = 0;
    std::string q = divideBySmall(numerator, fInt, &remainder);
    const size_t a = size_t(g.scale_);
    std::string whole = "0";
    std::string tail = q;
    // q has a = the dividend's scale places beyond the cents; a quotient no longer than that is
    // all fraction, with whole "0".
    if (q.size() > a) {
        whole = q.substr(0, q.size() - a);
        tail = q.substr(q.size() - a);
    }
    unsigned __int128 pow10a = 1;
    for (size_t k = 0; k < a; ++k)
        pow10a *= 10;
    // For 100.00 / 1.16 the quotient is 862068 with remainder 112, giving whole "8620" and tail
    // "68". The fraction is 68 * 116 + 112 = 8000, and 2 * 8000 >= 100 * 116, so the result rounds
    // up to 86.21.
    const unsigned __int128 fraction = toInt128(tail) * fInt + remainder;
    if (2 * fraction >= pow10a * fInt)
        whole = addOne(whole);
    return Decimal(negative_ != divisor.negative_, whole, 2);
}

Decimal Decimal::minusCents(const Decimal& other) const {
    // Both sides are truncated, not rounded, to two places before subtracting.
    const Decimal a = withScale(2);
    const Decimal b = other.withScale(2);
    const bool aNeg = a.isNegative();
    const bool bNeg = b.isNegative();
    if (aNeg != bNeg) {
        // a - (-b) or -a - b: magnitudes add; reuse subtraction by negation.
        std::string sum;
        int carry = 0;
        const std::string& x = a.digits_;
        const std::string& y = b.digits_;
        for (size_t i = 0; i < std::max(x.size(), y.size()) || carry; ++i) {
            int d = carry + (i < x.size() ? x[x.size() - 1 - i] - '0' : 0) +
                    (i < y.size() ? y[y.size() - 1 - i] - '0' : 0);
            sum.push_back(char('0' + d % 10));
            carry = d / 10;
        }
        std::reverse(sum.begin(), sum.end());
        return Decimal(aNeg, sum, 2);
    }
    // With equal signs the smaller magnitude is taken from the larger, and the sign flips when b
    // is larger: 0.07 - 1.00 gives -0.93.
    if (compareMagnitude(a.digits_, b.digits_) >= 0)
        return Decimal(aNeg, subtractMagnitude(a.digits_, b.digits_), 2);
    return Decimal(!aNeg, subtractMagnitude(b.digits_, a.digits_), 2);
}

QString Decimal::toFixed2(QChar separator) const {
    std::string digits = withScale(2).digits_;
    // Pads to three digits so there is always a whole digit: 7 cents becomes "007" and prints as
    // "0,07".
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    QString text = QString::fromLatin1(digits.substr(0, digits.size() - 2)) + separator +
                   QString::fromLatin1(digits.substr(digits.size() - 2));
    // isNegative is false for zero, so zero never prints with a minus sign.
    return isNegative() ? u'-' + text : text;
}

QString Decimal::wholePart() const {
    const std::string whole = withScale(0).digits_;
    return (isNegative() ? QStringLiteral("-") : QString()) + QString::fromLatin1(whole);
}
