/*
 * Maps a receipt to its ten file lines and back in the same order; fromLines reads indices 0 to 9,
 * so it needs ten lines.
 */
#include "Receipt.h"

QStringList Receipt::toLines() const {
    const Amounts& a = amounts;
    return {number,       a.netMarks,      a.netPfennigs, a.vatMarks, a.vatPfennigs,
            a.grossMarks, a.grossPfennigs, a.words,       payer,      purpose};
}

Receipt Receipt::fromLines(const QStringList& l) {
    return {l[0], {l[1], l[2], l[3], l[4], l[5], l[6], l[7]}, l[8], l[9]};
}
