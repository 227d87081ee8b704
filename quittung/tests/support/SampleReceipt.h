#pragma once

#include "ReceiptPrintData.h"

// A receipt of 116 marks at 16 % with every field filled; no own-data block.
inline ReceiptPrintData SampleReceipt() {
    ReceiptPrintData d;
    d.title = "Quittung";
    d.number = "42";
    d.amounts.netMarks = "100";
    d.amounts.netPfennigs = "00";
    d.amounts.vatMarks = "16";
    d.amounts.vatPfennigs = "00";
    d.amounts.grossMarks = "116";
    d.amounts.grossPfennigs = "00";
    d.rate = "16";
    d.amounts.words = "Einhundertsechzehn -----";
    d.payer = "Müller, Hans";
    d.purpose = "Miete";
    d.place = "12345 Musterstadt";
    d.date = "01.02.2003";
    d.font = "Arial";
    return d;
}
