#pragma once

#include <QString>

// The amount fields of the receipt form, as texts.
struct AmountFields {
    QString netMarks;      // Text2
    QString netPfennigs;   // Text3
    QString vatMarks;      // Text4
    QString vatPfennigs;   // Text5
    QString grossMarks;    // Text6
    QString grossPfennigs; // Text7
    QString words;         // Text9
    QString rate;          // Combo2
};

// What happens when the focus enters the words field: tidy the amounts, split
// the gross amount into net and VAT, write the marks in words.
class AmountComputation {
public:
    // separator: the system's decimal separator for the two-place texts.
    static AmountFields run(AmountFields fields, QChar separator);

private:
    static void tidy(AmountFields& f, QString* pfennigs);
    static void split(AmountFields& f, const QString& marks, const QString& pfennigs,
                      QChar separator);
};
