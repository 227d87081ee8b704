// Searching 10,000 receipt files (goal: at most 300 ms) and printing two
// copies to a PDF file (goal: at most 150 ms). Prints the figures; exits 1
// when a goal is missed.
#include "PrintLayout.h"
#include "QtPrinter.h"
#include "ReceiptArchive.h"
#include "SampleReceipt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Number of receipt files to write, and number of runs for each measurement.
const int Receipts = 10000;
const int Runs = 5;

// Plain writes: the program's own saving syncs every file to disk, which
// would make setting up ten thousand of them take minutes.
void makeReceipts(const QString& folder) {
    // The payer cycles through n % 5 and the month through n % 12 + 1; for example, n = 12 gives
    // payer index 2 and month 1.
    const QList<QByteArray> payers = {"M\xFCller, Hans", "Schulz, Erika", "Becker GmbH",
                                      "Wagner, Paul", "Hoffmann KG"};
    for (int n = 1; n <= Receipts; ++n) {
        const QByteArray number = QByteArray::number(n);
        QFile file(QDir(folder).filePath(QString::fromLatin1(number + ".num")));
        // A file that cannot be opened is skipped, so fewer files than Receipts may exist.
        if (!file.open(QIODevice::WriteOnly))
            continue;
        file.write(number + "\r\n86\r\n21\r\n13\r\n79\r\n100\r\n00\r\nEinhundert -----\r\n" +
                   payers[n % payers.size()] + "\r\nMiete Monat " + QByteArray::number(n % 12 + 1) +
                   "\r\n");
    }
}

// With five runs this is index 2 of the sorted list.
qint64 median(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The sample receipt with fixed lines for the issuer's own data, one of them empty.
ReceiptPrintData sample() {
    ReceiptPrintData d = SampleReceipt();
    d.ownData = QStringList{"Muster GmbH", "Inh. Erika Muster", "Tel. 01234/5678", "",
                            "Musterweg 1", "12345 Musterstadt"};
    return d;
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform is used unless the caller has chosen one, so the bench needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // The settings folder and the receipt files share the temporary folder, and the files exist
    // before the archive is made over it.
    const SettingsDir dir(tmp.path());
    makeReceipts(tmp.path());
    const ReceiptArchive archive(dir);

    QList<qint64> searches;
    qsizetype hits = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // hits keeps the count of the last run.
        hits = archive.search(QStringLiteral("müller")).size();
        searches << timer.elapsed();
    }

    QtPrinter printer;
    QList<qint64> prints;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        // Every run writes the same PDF path; a failed print exits with 2, apart from the 1 for a
        // missed goal.
        if (!printer.print(PrintLayout::page(sample(), 2), tmp.filePath("bench.pdf"), &error)) {
            std::fprintf(stderr, "print failed: %s\n", qPrintable(error));
            return 2;
        }
        prints << timer.elapsed();
    }

    const qint64 search = median(searches);
    const qint64 print = median(prints);
    // The first run is shown next to the median.
    std::printf("search %d receipt files: %lld hits, median %lld ms (first %lld ms), goal 300 ms\n",
                Receipts, qint64(hits), search, searches.first());
    std::printf("print two copies to PDF: median %lld ms (first %lld ms), goal 150 ms\n", print,
                prints.first());
    return search <= 300 && print <= 150 ? 0 : 1;
}
