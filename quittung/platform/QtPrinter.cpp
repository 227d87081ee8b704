/*
 * Prints one page of drawing steps with QPrinter, either to the system's default printer or to an
 * A4 PDF with fixed margins, and gives a German reason on each failure.
 */
#include "QtPrinter.h"

#include "PagePainter.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

bool QtPrinter::hasDefaultPrinter() const {
    return !QPrinterInfo::defaultPrinter().isNull();
}

QStringList QtPrinter::fontFamilies() const {
    return QFontDatabase::families();
}

bool QtPrinter::print(const QList<DrawOp>& page, const QString& pdfFile, QString* error) {
    // High resolution makes printer.resolution() the device's real dpi, which is used below to
    // scale twips.
    QPrinter printer(QPrinter::HighResolution);
    if (pdfFile.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            if (error)
                *error = QStringLiteral("Es ist kein Drucker eingerichtet.");
            return false;
        }
        printer.setPrinterName(info.printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        printer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(PdfMarginPoints, PdfMarginPoints, PdfMarginPoints, PdfMarginPoints),
            QPageLayout::Point));
    }
    printer.setDocName(QStringLiteral("Quittung"));
    QPainter painter;
    // begin fails when the printer is not ready or the PDF cannot be opened, and the message
    // depends on which output was asked for.
    if (!painter.begin(&printer)) {
        if (error)
            *error =
                pdfFile.isEmpty()
                    ? QStringLiteral("Der Drucker ist nicht bereit.")
                    : QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(pdfFile);
        return false;
    }
    PagePainter::draw(painter, page, printer.resolution());
    // end finishes the page on the device, so a failure there is reported too.
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("Der Druck wurde nicht abgeschlossen.");
        return false;
    }
    return true;
}
