/*
 * Builds the fixed receipt form as drawing steps in twips: the ruled lines and boxes first, then
 * every text. Each step is shifted down by one vertical offset, so a second copy can sit lower on
 * the same page. Every text takes the receipt's font, and mark amounts get at most one leading
 * blank to come near the gross column.
 */
#include "PrintLayout.h"

namespace {

// Appends a frame from x 1000 to 9100 as top, bottom, left, right; the layout test finds lines by
// this order.
void box(QList<DrawOp>& ops, int top, int bottom) {
    ops << DrawOp::line(1000, top, 9100, top) << DrawOp::line(1000, bottom, 9100, bottom)
        << DrawOp::line(1000, top, 1000, bottom) << DrawOp::line(9100, top, 9100, bottom);
}

} // namespace

// Example: net "100" against gross "116" gets no blank, while VAT "16" gets " 16"; two digits
// shorter still gets just one.
QString PrintLayout::markPadding(const QString& marks, const QString& grossMarks) {
    // One blank lines the column up only roughly; that is the design.
    return marks.size() == grossMarks.size() ? QString() : QStringLiteral(" ");
}

void PrintLayout::addLines(QList<DrawOp>& ops, int o) {
    for (const auto& [left, right] : {std::pair{6400, 7800}, std::pair{8300, 9100}})
        for (int top : {600, 1000, 1400})
            for (int k = 0; k <= 10; ++k)
                ops << DrawOp::line(left, o + top + 30 * k, right, o + top + 30 * k);
    box(ops, o + 2200, o + 2600);
    box(ops, o + 2900, o + 3300);
    box(ops, o + 3600, o + 4000);
    ops << DrawOp::line(1000, o + 4000, 9100, o + 4000)
        << DrawOp::line(1000, o + 4900, 9100, o + 4900);
    ops << DrawOp::line(4200, o + 1350, 9100, o + 1350);
    ops << DrawOp::line(5800, o + 6000, 9100, o + 6000);
}

void PrintLayout::addTexts(QList<DrawOp>& ops, const ReceiptPrintData& d, int o) {
    // Only y takes the offset.
    auto text = [&](const QString& t, int x, int y, double size, bool bold = false) {
        ops << DrawOp{DrawOp::Kind::Text, x, o + y, 0, 0, t, d.font, size, bold};
    };
    text(d.grossLabel, 4200, 1500, 10);
    text(d.netLabel, 4200, 700, 10);
    text(QStringLiteral("Nr. ") + d.number, 1000, 1400, 10);
    text(d.plusLabel + d.rate + d.vatLabel, 4200, 1100, 10);
    for (int y : {700, 1100, 1500})
        text(d.markUnit, 5800, y, 10);
    for (int y : {700, 1100, 1500})
        text(d.pfennigUnit, 8000, y, 10);
    const Amounts& a = d.amounts;
    text(markPadding(a.netMarks, a.grossMarks) + a.netMarks, 6600, 650, 11);
    text(markPadding(a.vatMarks, a.grossMarks) + a.vatMarks, 6600, 1050, 11);
    text(a.grossMarks, 6600, 1450, 11);
    text(a.netPfennigs, 8400, 650, 11);
    text(a.vatPfennigs, 8400, 1050, 11);
    text(a.grossPfennigs, 8400, 1450, 11);
    text(d.title, 1000, 950, 16, true);
    text(a.words, 1100, 2300, 12);
    text(d.payer, 1100, 3000, 11);
    text(d.purpose, 1100, 3700, 11);
    text(d.asAboveLabel, 5800, 2650, 8);
    text(d.wordsLabel, 1100, 2050, 8);
    text(d.payerLabel, 1100, 2750, 8);
    text(d.purposeLabel, 1100, 3450, 8);
    text(d.place + QStringLiteral(", den ") + d.date, 1000, 4500, 12);
    text(d.thanksLabel, 1100, 4100, 8);
    if (d.ownData) {
        // QList::value gives an empty string past the end, so a shorter list prints blanks;
        // entries after the sixth are dropped.
        for (int i = 0; i < 6; ++i)
            text(d.ownData->value(i), 1000, 5000 + 200 * i, 10, true);
    } else {
        text(QStringLiteral("Bitte tragen Sie im Menü Ihre Daten ein!"), 1000, 6000, 10, true);
    }
    text(QStringLiteral("Stempel/Unterschrift"), 5800, 6100, 7);
}

QList<DrawOp> PrintLayout::copy(const ReceiptPrintData& data, int offset) {
    QList<DrawOp> ops;
    addLines(ops, offset);
    addTexts(ops, data, offset);
    return ops;
}

QList<DrawOp> PrintLayout::page(const ReceiptPrintData& data, int copies) {
    QList<DrawOp> ops = copy(data, 0);
    // A count below 2, zero or negative included, still gives the first copy; any count above 2
    // gives two.
    if (copies > 1)
        ops += copy(data, SecondCopyOffset);
    return ops;
}
