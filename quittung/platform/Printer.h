#pragma once

#include "DrawOp.h"

#include <QList>
#include <QStringList>

// The printer: a page of drawing steps goes to the default printer or, when
// the user chose one, to a PDF file.
class Printer {
public:
    virtual ~Printer() = default;
    virtual bool hasDefaultPrinter() const = 0;
    // The faces available for printing.
    virtual QStringList fontFamilies() const = 0;
    // pdfFile empty: the default printer. One page; false with a reason on failure.
    virtual bool print(const QList<DrawOp>& page, const QString& pdfFile, QString* error) = 0;
};
