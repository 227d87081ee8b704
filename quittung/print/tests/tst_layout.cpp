/*
 * Checks the drawing steps of the sample receipt: the count, order and positions of the ruled
 * lines, the place, size, weight and font of each text, the own-data block that replaces the
 * reminder, and a two-copy page whose second half is the first moved down.
 */
#include "PrintLayout.h"
#include "SampleReceipt.h"

#include <QTest>

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void linesOfOneCopy();
    void textsOfOneCopy();
    void ownDataBlock();
    void twoCopiesOnePage();

private:
    static ReceiptPrintData sample() { return SampleReceipt(); }
    // Returns the first text step with exactly this text, or null; the pointer is valid only while
    // ops lives.
    static const DrawOp* findText(const QList<DrawOp>& ops, const QString& text) {
        for (const DrawOp& op : ops)
            if (op.kind == DrawOp::Kind::Text && op.text == text)
                return &op;
        return nullptr;
    }
};

void TestLayout::linesOfOneCopy() {
    const QList<DrawOp> ops = PrintLayout::copy(sample(), 0);
    QList<DrawOp> lines;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Line)
            lines << op;
    // 66 ruled column lines, three boxes of four edges, two full-width rules and two shorter ones:
    // 82 in all.
    QCOMPARE(lines.size(), 6 * 11 + 3 * 4 + 2 + 1 + 1);
    // Lines come before every text.
    QCOMPARE(ops.indexOf(lines.last()), lines.size() - 1);
    QCOMPARE(lines[0], DrawOp::line(6400, 600, 7800, 600));
    // Eleventh line of the first row: 600 + 30 × 10 = 900.
    QCOMPARE(lines[10], DrawOp::line(6400, 900, 7800, 900));
    // Index 33 starts the pfennig column, after the 3 × 11 lines of the mark column.
    QCOMPARE(lines[33], DrawOp::line(8300, 600, 9100, 600));
    // Last pfennig line: row top 1400 plus 30 × 10.
    QCOMPARE(lines[65], DrawOp::line(8300, 1700, 9100, 1700));
    // Indices 66 to 77 are the three boxes, four edges each; 69 is the right edge of the first
    // box.
    QCOMPARE(lines[66], DrawOp::line(1000, 2200, 9100, 2200));
    QCOMPARE(lines[69], DrawOp::line(9100, 2200, 9100, 2600));
    QCOMPARE(lines[77], DrawOp::line(9100, 3600, 9100, 4000));
    QCOMPARE(lines[78], DrawOp::line(1000, 4000, 9100, 4000));
    QCOMPARE(lines[79], DrawOp::line(1000, 4900, 9100, 4900));
    QCOMPARE(lines[80], DrawOp::line(4200, 1350, 9100, 1350));
    QCOMPARE(lines[81], DrawOp::line(5800, 6000, 9100, 6000));
}

void TestLayout::textsOfOneCopy() {
    const QList<DrawOp> ops = PrintLayout::copy(sample(), 0);
    struct Want {
        const char* text;
        int x, y;
        double size;
        bool bold;
    };
    const Want wants[] = {
        {"gesamt", 4200, 1500, 10, false},
        {"netto", 4200, 700, 10, false},
        {"Nr. 42", 1000, 1400, 10, false},
        {"+16% MWSt", 4200, 1100, 10, false},
        {"100", 6600, 650, 11, false},  // as long as "116": no blank
        {" 16", 6600, 1050, 11, false}, // shorter: one blank
        {"116", 6600, 1450, 11, false},
        {"Quittung", 1000, 950, 16, true},
        {"Einhundertsechzehn -----", 1100, 2300, 12, false},
        {"Müller, Hans", 1100, 3000, 11, false},
        {"Miete", 1100, 3700, 11, false},
        {"Pfennige wie oben", 5800, 2650, 8, false},
        {"Gesamtbetrag in Worten:", 1100, 2050, 8, false},
        {"Betrag erhalten von:", 1100, 2750, 8, false},
        {"für:", 1100, 3450, 8, false},
        {"12345 Musterstadt, den 01.02.2003", 1000, 4500, 12, false},
        {"dankend erhalten", 1100, 4100, 8, false},
        {"Bitte tragen Sie im Menü Ihre Daten ein!", 1000, 6000, 10, true},
        {"Stempel/Unterschrift", 5800, 6100, 7, false},
    };
    for (const Want& w : wants) {
        const DrawOp* op = findText(ops, QString::fromUtf8(w.text));
        QVERIFY2(op, w.text);
        // Positions are those of a copy drawn at offset 0.
        QCOMPARE(op->x, w.x);
        QCOMPARE(op->y, w.y);
        QCOMPARE(op->size, w.size);
        QCOMPARE(op->bold, w.bold);
        // Every text takes the sample's font, the reminder and signature caption included.
        QCOMPARE(op->font, "Arial");
    }
    int units = 0;
    for (const DrawOp& op : ops)
        units += (op.text == "DM" && op.x == 5800) + (op.text == "Pf" && op.x == 8000);
    QCOMPARE(units, 6);
    int pfennigs = 0;
    for (const DrawOp& op : ops)
        pfennigs += op.text == "00" && op.x == 8400;
    QCOMPARE(pfennigs, 3);
}

void TestLayout::ownDataBlock() {
    ReceiptPrintData d = sample();
    d.ownData = QStringList{"Firma", "Zusatz", "Tel", "Weiteres", "Straße 1", "12345 Ort"};
    const QList<DrawOp> ops = PrintLayout::copy(d, 0);
    // With own data present the reminder is not drawn.
    QVERIFY(!findText(ops, "Bitte tragen Sie im Menü Ihre Daten ein!"));
    for (int i = 0; i < 6; ++i) {
        const DrawOp* op = findText(ops, d.ownData->at(i));
        QVERIFY(op);
        QCOMPARE(op->y, 5000 + 200 * i);
        QVERIFY(op->bold);
    }
}

void TestLayout::twoCopiesOnePage() {
    const QList<DrawOp> one = PrintLayout::page(sample(), 1);
    const QList<DrawOp> two = PrintLayout::page(sample(), 2);
    QCOMPARE(two.size(), 2 * one.size());
    for (int i = 0; i < one.size(); ++i) {
        DrawOp moved = one[i];
        // Every step moves down 7900; lines move both ends, texts keep y2 at 0.
        moved.y += 7900;
        if (moved.kind == DrawOp::Kind::Line)
            moved.y2 += 7900;
        QCOMPARE(two[one.size() + i], moved);
        // Adding the second copy leaves the first unchanged.
        QCOMPARE(two[i], one[i]);
    }
}

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
