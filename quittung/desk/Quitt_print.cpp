/*
 * Prints the receipt or saves it as a PDF file. print asks for confirmation and gathers the form's
 * contents and current captions through printData. It applies the font from schrift.dat and builds
 * one list of drawing operations holding every copy. Without a default printer, askPdfFile picks a
 * target file. Status lines go to the hint line text1_, and failures appear as messages.
 */
#include "Quitt.h"

#include "Beeper.h"
#include "PrintLayout.h"
#include "Printer.h"
#include "Prompter.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString PrintTitle = QStringLiteral("Quittungsdruck");
}

// Captions are read from the controls, so the printout uses whatever words startUp or rename put
// there. From each set of three unit labels only the first is read.
ReceiptPrintData Quitt::printData() const {
    ReceiptPrintData d;
    d.title = Combo1_->currentText();
    d.number = Text8_->text();
    d.amounts = formAmounts();
    d.rate = Combo2_->currentText();
    d.payer = Combo3_->currentText();
    d.purpose = Combo4_->currentText();
    d.place = Text10_->text();
    d.date = Text11_->text();
    d.netLabel = Label2_->text();
    d.grossLabel = Label3_->text();
    d.plusLabel = Label4_->text();
    d.vatLabel = Label5_->text();
    d.markUnit = Label6_->text();
    d.pfennigUnit = Label9_->text();
    d.asAboveLabel = Label12_->text();
    d.thanksLabel = Label13_->text();
    d.wordsLabel = Frame6_->title();
    d.payerLabel = Frame7_->title();
    d.purposeLabel = Frame8_->title();
    return d;
}

QString Quitt::askPdfFile() {
    text1_->setText(QStringLiteral(
        " Kein Drucker eingerichtet: Die Quittung kann als PDF-Datei gespeichert werden."));
    const QString number = Text8_->text().trimmed();
    // The number names the file only if it is a non-empty plain file name, e.g. "42" gives
    // Quittung-42.pdf; otherwise the name is Quittung.pdf.
    const QString name = ReceiptArchive::isPlainFileName(number) && !number.isEmpty()
                             ? QStringLiteral("Quittung-%1.pdf").arg(number)
                             : QStringLiteral("Quittung.pdf");
    QString file = services_.prompter.saveFileName(
        QStringLiteral("Kein Drucker eingerichtet - Quittung als PDF-Datei speichern"),
        // Beside the receipts, in the data folder.
        QDir(dir_.path()).absoluteFilePath(name), QStringLiteral("PDF-Dateien (*.pdf)"));
    // An empty name means the dialog was cancelled and is returned as it is. "beleg" becomes
    // "beleg.pdf", while "A.PDF" stays unchanged.
    if (!file.isEmpty() && !file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    return file;
}

void Quitt::print(int copies) {
    services_.beeper.beep();
    if (services_.prompter.message(QStringLiteral("Drucker bereit?"), PrintTitle,
                                   Prompter::Icon::Question,
                                   Prompter::Buttons::OkCancel) != Prompter::Answer::Ok)
        return;
    ReceiptPrintData data = printData();
    // Label14_ shows the font actually used for this print.
    if (const auto font = dir_.readFirstLine(QStringLiteral("schrift.dat"))) {
        data.font = *font;
        Label14_->setText(*font);
    }
    QList<DrawOp> page;
    for (int copy = 0; copy < copies; ++copy) {
        // The own data are read anew for each copy.
        data.ownData = dir_.readLines(QStringLiteral("Anwender.dat"));
        // Copy 0 is laid out at offset 0 and each further copy one SecondCopyOffset lower, all on
        // one page list.
        page += PrintLayout::copy(data, copy * PrintLayout::SecondCopyOffset);
    }
    QString pdfFile;
    // pdfFile stays empty whenever a default printer exists.
    if (!services_.printer.hasDefaultPrinter()) {
        pdfFile = askPdfFile();
        if (pdfFile.isEmpty()) {
            text1_->setText(
                QStringLiteral(" Druck abgebrochen: es wurde keine PDF-Datei gewählt."));
            return;
        }
    }
    QString error;
    if (!services_.printer.print(page, pdfFile, &error)) {
        services_.prompter.message(QStringLiteral("Der Druck ist fehlgeschlagen: ") + error,
                                   PrintTitle, Prompter::Icon::Stop);
        return;
    }
    // Only a PDF result gets a status line.
    if (!pdfFile.isEmpty())
        text1_->setText(QStringLiteral(" Quittung als PDF-Datei gespeichert: ") + pdfFile);
}
