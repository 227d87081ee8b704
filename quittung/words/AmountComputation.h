#pragma once

#include "Amounts.h"

#include <QString>

// What happens when the focus enters the words field: tidy the amounts, split
// the gross amount into net and VAT, write the marks in words.
class AmountComputation {
public:
    // rate: the VAT rate as chosen (Combo2).
    // separator: the system's decimal separator for the two-place texts.
    static Amounts run(Amounts fields, const QString& rate, QChar separator);

private:
    static void tidy(Amounts& f, QString* pfennigs);
    static void split(Amounts& f, const QString& marks, const QString& pfennigs, QString rate,
                      QChar separator);
};
