#pragma once

#include "Amounts.h"

#include <QString>
#include <QStringList>

// One saved receipt: the ten lines of its file, in file order.
struct Receipt {
    QString number;  // Text8, as typed
    Amounts amounts; // Text2..Text7, Text9: lines two to eight
    QString payer;   // Combo3
    QString purpose; // Combo4

    QStringList toLines() const;
    static Receipt fromLines(const QStringList& lines); // needs ten lines
};
