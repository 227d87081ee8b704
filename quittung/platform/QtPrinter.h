#pragma once

#include "Printer.h"

// Prints through QPrinter: the system's default printer, or a PDF file.
class QtPrinter : public Printer {
public:
    // PDF pages: A4 with this margin on every side, so the printable area is known.
    static constexpr double PdfMarginPoints = 36.0;

    bool hasDefaultPrinter() const override;
    QStringList fontFamilies() const override;
    bool print(const QList<DrawOp>& page, const QString& pdfFile, QString* error) override;
};
