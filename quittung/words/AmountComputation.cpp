/*
 * Splits the gross amount of a receipt into net and VAT and writes its marks in words. run works
 * on a copy: tidy trims the gross texts, and an empty mark text zeroes every amount. split then
 * divides the gross by one plus the rate. The words are replaced only when AmountInWords gives
 * some, so otherwise the earlier words stay.
 */
#include "AmountComputation.h"

#include "AmountInWords.h"
#include "Decimal.h"

Amounts AmountComputation::run(Amounts fields, const QString& rate, QChar separator) {
    QString pfennigs;
    tidy(fields, &pfennigs);
    // An emptied mark text became "0"; its value is the same as that of "".
    split(fields, fields.grossMarks, pfennigs, rate, separator);
    if (const auto words = AmountInWords::words(fields.grossMarks.trimmed()))
        fields.words = *words;
    return fields;
}

void AmountComputation::tidy(Amounts& f, QString* pfennigs) {
    f.grossMarks = f.grossMarks.trimmed();
    QString p = f.grossPfennigs.trimmed();
    if (p.isEmpty()) {
        p = QStringLiteral("00");
        f.grossPfennigs = p;
    }
    if (f.grossMarks.isEmpty()) {
        p = QStringLiteral("00");
        f.netMarks = f.vatMarks = f.grossMarks = QStringLiteral("0");
        f.netPfennigs = f.vatPfennigs = f.grossPfennigs = QStringLiteral("00");
    }
    *pfennigs = p;
}

void AmountComputation::split(Amounts& f, const QString& marks, const QString& pfennigs,
                              QString rate, QChar separator) {
    const Decimal gross = Decimal::numericValue(marks + u'.' + pfennigs);
    rate = rate.trimmed();
    // A one-digit rate is padded, so "7" reads as factor 1.07 rather than 1.7.
    if (rate.size() == 1 && rate[0] >= u'0' && rate[0] <= u'9')
        rate.prepend(u'0');
    const Decimal factor = Decimal::numericValue(QStringLiteral("1.") + rate);
    const Decimal net = gross.dividedToCents(factor);
    // VAT is the rounded gross minus the rounded net, so the two always add up to it: 100.00 at 16
    // gives net 86.21 and VAT 13.79.
    const Decimal vat = gross.roundedToCents().minusCents(net);
    if (rate == u"00") {
        f.vatMarks.clear();
        return;
    }
    f.vatPfennigs = vat.toFixed2(separator).right(2);
    f.vatMarks = vat.wholePart();
    f.netPfennigs = net.toFixed2(separator).right(2);
    f.netMarks = net.wholePart();
}
