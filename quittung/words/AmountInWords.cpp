/*
 * Spells the whole marks of an amount in German from its digit text, picking a pattern by the
 * text's length from one to five characters. Words for 1 to 99 come from the tables, and hundreds
 * and thousands are joined to them without spaces. The first word is capitalised and each result
 * ends in the filler. Texts the patterns cannot read give no result.
 */
#include "AmountInWords.h"

#include <QStringList>

const QString AmountInWords::Filler = QStringLiteral(" -----");

namespace {

const QStringList Units = {"",     "eins",  "zwei",   "drei", "vier",
                           "fünf", "sechs", "sieben", "acht", "neun"};
const QStringList Teens = {"zehn",     "elf",      "zwölf",    "dreizehn", "vierzehn",
                           "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
const QStringList Tens = {"",        "",        "zwanzig", "dreißig", "vierzig",
                          "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};
// In compounds 1 is "ein", 7 "sieben" stays (siebenundachtzig, Siebentausend).
const QStringList Prefixes = {"",     "ein",   "zwei",   "drei", "vier",
                              "fünf", "sechs", "sieben", "acht", "neun"};

bool allDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Lower-case word of 1 ... 99.
QString numberWord(int n) {
    if (n < 10)
        return Units[n];
    if (n < 20)
        return Teens[n - 10];
    if (n % 10 == 0)
        return Tens[n / 10];
    // Other numbers put the unit first: 53 gives "drei" + "und" + "fünfzig".
    return Prefixes[n % 10] + QStringLiteral("und") + Tens[n / 10];
}

QString capitalised(const QString& word) {
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

// Hundreds word of one digit, "" for 0 or a non-digit.
QString hundreds(QChar digit) {
    if (digit < u'1' || digit > u'9')
        return {};
    return Prefixes[digit.digitValue()] + QStringLiteral("hundert");
}

// Word of the last two digits: "00" is the filler alone.
QString ending(const QString& pair) {
    if (!allDigits(pair))
        return {};
    const int n = pair.toInt();
    // A pair with a non-digit gives "" without the filler; "07" gives "sieben -----".
    return n == 0 ? AmountInWords::Filler : numberWord(n) + AmountInWords::Filler;
}

} // namespace

std::optional<QString> AmountInWords::words(const QString& digits) {
    switch (digits.size()) {
    case 5: {
        const QString pair = digits.left(2);
        QString t5;
        // The first pair counts only from 10 up; for "05123" no thousands are written and the
        // hundreds word stays lower-case.
        if (allDigits(pair) && pair.toInt() >= 10)
            t5 = capitalised(numberWord(pair.toInt())) + QStringLiteral("tausend");
        return t5 + hundreds(digits[2]) + ending(digits.right(2));
    }
    case 4: {
        QString t4;
        // A leading '0' leaves t4 empty, so "0123" starts with a lower-case hundreds word.
        if (digits[0] >= u'1' && digits[0] <= u'9')
            t4 = capitalised(Prefixes[digits[0].digitValue()]) + QStringLiteral("tausend");
        return t4 + hundreds(digits[1]) + ending(digits.right(2));
    }
    case 3:
        return capitalised(hundreds(digits[0])) + ending(digits.right(2));
    case 2: {
        // Two characters below 10, such as "07", get no words, so the caller keeps its earlier
        // text.
        if (!allDigits(digits) || digits.toInt() < 10)
            return std::nullopt;
        return capitalised(numberWord(digits.toInt())) + Filler;
    }
    case 1: {
        static const QStringList single = {"Null", "Eine",  "Zwei",   "Drei", "Vier",
                                           "Fünf", "Sechs", "Sieben", "Acht", "Neun"};
        if (!allDigits(digits))
            return std::nullopt;
        // Here 1 is "Eine", unlike "eins" at the end of a longer number.
        return single[digits.toInt()] + Filler;
    }
    default:
        return std::nullopt;
    }
}
