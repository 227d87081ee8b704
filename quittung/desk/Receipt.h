#pragma once

#include <QString>
#include <QStringList>

// One saved receipt: the ten lines of its file, in file order.
struct Receipt {
    QString number;        // Text8, as typed
    QString netMarks;      // Text2
    QString netPfennigs;   // Text3
    QString vatMarks;      // Text4
    QString vatPfennigs;   // Text5
    QString grossMarks;    // Text6
    QString grossPfennigs; // Text7
    QString words;         // Text9
    QString payer;         // Combo3
    QString purpose;       // Combo4

    QStringList toLines() const;
    static Receipt fromLines(const QStringList& lines); // needs ten lines
};
