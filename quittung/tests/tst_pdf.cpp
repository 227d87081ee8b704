/*
 * Renders a receipt page through the Qt printer into a temporary PDF and checks the result with
 * the poppler tools pdfinfo, pdftotext and pdftoppm. The layout's own draw operations are the
 * reference. Each text operation must reappear as words at its twip position plus the printer
 * margin, and each line operation must leave dark pixels in a 144 dpi rendering. Words left
 * unmatched, or ink on a sampled row between the copies, fail the test. wordsOf turns pdftotext's
 * bounding-box output into Word records, and checkTexts then uses them up one by one.
 */
#include "PrintLayout.h"
#include "QtPrinter.h"
#include "SampleReceipt.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One word as pdftotext reports it: its text and its box in points, measured from the top left
// corner of the page.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Runs pdftotext -bbox with the output going to standard output, and collects each word element
// with its four coordinates in document order. If the tool does not start, the output is empty and
// so is the list.
QList<Word> wordsOf(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    QList<Word> words;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        // Undoes the HTML entity escapes of the bounding-box output, so that words compare equal
        // to the layout's plain text.
        text.replace("&amp;", "&")
            .replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"");
        words.append({text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

} // namespace

class TestPdf : public QObject {
    Q_OBJECT
private slots:
    void twoCopiesLandWhereTheyBelong();

private:
    void checkTexts(const QList<DrawOp>& page, const QString& pdf);
    void checkLines(const QList<DrawOp>& page, const QString& pdf, const QString& base);
};

void TestPdf::twoCopiesLandWhereTheyBelong() {
    QTemporaryDir tmp;
    ReceiptPrintData d = SampleReceipt();
    d.ownData = QStringList{"Firma", "Zusatz", "Tel", "Weiteres", "Straße", "PLZ"};
    // The number of line operations expected later is twice the count for one copy, so this page
    // must hold two copies.
    const QList<DrawOp> page = PrintLayout::page(d, 2);
    const QString pdf = tmp.filePath("q.pdf");
    QtPrinter printer;
    QString error;
    QVERIFY2(printer.print(page, pdf, &error), qPrintable(error));

    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(30000));
    // The pattern requires a newline after the count, so that a page count such as 10 or 12 does
    // not match.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QRegularExpression("Pages:\\s+1\\n")));

    checkTexts(page, pdf);
    checkLines(page, pdf, tmp.filePath("page"));
}

// Every text's first word has its top left corner where the layout puts it,
// to within a twip (1/20 point); nothing else is on the page.
void TestPdf::checkTexts(const QList<DrawOp>& page, const QString& pdf) {
    QList<Word> words = wordsOf(pdf);
    // Layout positions are in twips and pdftotext reports points, so each position becomes m +
    // twips / 20. For example, op.x = 1440 lands at m + 72 points.
    const double m = QtPrinter::PdfMarginPoints;
    const double twip = 1.0 / 20;
    // A 1200 dpi PDF device gives the width of a space as the PDF output measures it. The result
    // is turned back into points with 72 / 1200.
    QPdfWriter metricsDevice(QDir::temp().filePath("metrics.pdf"));
    metricsDevice.setResolution(1200);
    for (const DrawOp& op : page) {
        if (op.kind != DrawOp::Kind::Text)
            continue;
        const QString first = op.text.split(' ', Qt::SkipEmptyParts).value(0);
        double x = m + op.x / 20.0;
        const double y = m + op.y / 20.0;
        // pdftotext reports no word for a leading blank, so a text that starts with a space has
        // its first word one space's advance further right.
        if (op.text.startsWith(' ')) {
            QFont font(op.font);
            font.setPointSizeF(op.size);
            x += QFontMetricsF(font, &metricsDevice).horizontalAdvance(' ') * 72.0 / 1200;
        }
        // Takes the first word whose text matches and whose top left corner lies within a twip of
        // the expected point in both directions.
        int found = -1;
        for (int i = 0; i < words.size() && found < 0; ++i)
            if (words[i].text == first && qAbs(words[i].xMin - x) <= twip &&
                qAbs(words[i].yMin - y) <= twip)
                found = i;
        QVERIFY2(found >= 0, qPrintable(QString("%1 at %2,%3").arg(op.text).arg(op.x).arg(op.y)));
        // The rest of the text follows on the same line.
        const QStringList rest = op.text.split(' ', Qt::SkipEmptyParts).mid(1);
        // Removing each matched word stops a second copy of the same text from matching the same
        // word. It also leaves behind only the words that the layout did not draw, for the final
        // check.
        const Word head = words.takeAt(found);
        // The rest of the words need only the same top within a twip and a start to the right of
        // the first word. Their exact x is not checked.
        for (const QString& part : rest) {
            int next = -1;
            for (int i = 0; i < words.size() && next < 0; ++i)
                if (words[i].text == part && qAbs(words[i].yMin - head.yMin) <= twip &&
                    words[i].xMin > head.xMin)
                    next = i;
            QVERIFY2(next >= 0, qPrintable(part));
            words.removeAt(next);
        }
    }
    QVERIFY2(words.isEmpty(), qPrintable(words.value(0).text));
}

// Every line is dark in a rendering of the page at 144 dpi (two pixels a point).
void TestPdf::checkLines(const QList<DrawOp>& page, const QString& pdf, const QString& base) {
    QProcess render;
    // Writes one gray PNG named base.png; -singlefile leaves the page number out of the file name.
    render.start("pdftoppm", {"-r", "144", "-gray", "-png", "-singlefile", pdf, base});
    QVERIFY(render.waitForFinished(60000));
    QImage image(base + ".png");
    QVERIFY(!image.isNull());
    const double m = QtPrinter::PdfMarginPoints;
    // Turns twips into pixels at two pixels per point. For example, 1440 twips becomes (m + 72) *
    // 2.
    auto px = [m](int twips) { return (m + twips / 20.0) * 2; };
    // Looks at the 3x3 block around the point, so that a thin or antialiased line that is half a
    // pixel off still counts. Gray below 200 counts as dark.
    auto darkNear = [&image](double fx, double fy) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(image.pixel(int(fx) + dx, int(fy) + dy)) < 200)
                    return true;
        return false;
    };
    int lines = 0;
    for (const DrawOp& op : page) {
        if (op.kind != DrawOp::Kind::Line)
            continue;
        ++lines;
        // Samples each line at 10, 50 and 90 percent of its length, away from the ends.
        for (double t : {0.1, 0.5, 0.9}) {
            const double fx = px(op.x) + (px(op.x2) - px(op.x)) * t;
            const double fy = px(op.y) + (px(op.y2) - px(op.y)) * t;
            QVERIFY2(
                darkNear(fx, fy),
                qPrintable(QString("line %1,%2-%3,%4").arg(op.x).arg(op.y).arg(op.x2).arg(op.y2)));
        }
    }
    // Both copies together must carry 164 line operations, so a layout that drops or repeats a
    // line fails here.
    QCOMPARE(lines, 2 * 82);
    // Between the copies the page stays white: nothing is drawn twice or stray.
    for (int x = 1000; x <= 9100; x += 100)
        QVERIFY(!darkNear(px(x), px(7000)));
}

QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
