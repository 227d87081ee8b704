#pragma once

#include "DrawOp.h"
#include "ReceiptPrintData.h"

#include <QList>

// The fixed receipt layout as a list of drawing steps.
class PrintLayout {
public:
    static constexpr int SecondCopyOffset = 7900;

    // One copy drawn at the vertical offset: its lines first, then its texts.
    static QList<DrawOp> copy(const ReceiptPrintData& data, int offset);
    // One or two copies on one page.
    static QList<DrawOp> page(const ReceiptPrintData& data, int copies);

    static QString markPadding(const QString& marks, const QString& grossMarks);

private:
    static void addLines(QList<DrawOp>& ops, int o);
    static void addTexts(QList<DrawOp>& ops, const ReceiptPrintData& d, int o);
};
