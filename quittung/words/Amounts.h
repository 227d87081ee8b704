#pragma once

#include <QString>

// The amount fields of the receipt form, as texts: what a receipt file keeps
// of them, what the words computation works on and what a printed receipt shows.
struct Amounts {
    QString netMarks;      // Text2
    QString netPfennigs;   // Text3
    QString vatMarks;      // Text4
    QString vatPfennigs;   // Text5
    QString grossMarks;    // Text6
    QString grossPfennigs; // Text7
    QString words;         // Text9
};
