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

ReceiptPrintData Quitt::printData() const {
    ReceiptPrintData d;
    d.title = Combo1->currentText();
    d.number = Text8->text();
    d.netMarks = Text2->text();
    d.netPfennigs = Text3->text();
    d.vatMarks = Text4->text();
    d.vatPfennigs = Text5->text();
    d.grossMarks = Text6->text();
    d.grossPfennigs = Text7->text();
    d.rate = Combo2->currentText();
    d.words = Text9->text();
    d.payer = Combo3->currentText();
    d.purpose = Combo4->currentText();
    d.place = Text10->text();
    d.date = Text11->text();
    d.netLabel = Label2->text();
    d.grossLabel = Label3->text();
    d.plusLabel = Label4->text();
    d.vatLabel = Label5->text();
    d.markUnit = Label6->text();
    d.pfennigUnit = Label9->text();
    d.asAboveLabel = Label12->text();
    d.thanksLabel = Label13->text();
    d.wordsLabel = Frame6->title();
    d.payerLabel = Frame7->title();
    d.purposeLabel = Frame8->title();
    return d;
}

QString Quitt::askPdfFile() {
    text1->setText(QStringLiteral(
        " Kein Drucker eingerichtet: Die Quittung kann als PDF-Datei gespeichert werden."));
    const QString number = Text8->text().trimmed();
    const QString name = ReceiptArchive::isPlainFileName(number) && !number.isEmpty()
                             ? QStringLiteral("Quittung-%1.pdf").arg(number)
                             : QStringLiteral("Quittung.pdf");
    QString file = m_services.prompter.saveFileName(
        QStringLiteral("Kein Drucker eingerichtet - Quittung als PDF-Datei speichern"),
        QDir::home().filePath(name), QStringLiteral("PDF-Dateien (*.pdf)"));
    if (!file.isEmpty() && !file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    return file;
}

void Quitt::print(int copies) {
    m_services.beeper.beep();
    if (m_services.prompter.message(QStringLiteral("Drucker bereit?"), PrintTitle,
                                    Prompter::Icon::Question,
                                    Prompter::Buttons::OkCancel) != Prompter::Answer::Ok)
        return;
    ReceiptPrintData data = printData();
    if (const auto font = m_dir.readFirstLine(QStringLiteral("schrift.dat"))) {
        data.font = *font;
        Label14->setText(*font);
    }
    QList<DrawOp> page;
    for (int copy = 0; copy < copies; ++copy) {
        // The own data are read anew for each copy.
        data.ownData = m_dir.readLines(QStringLiteral("Anwender.dat"));
        page += PrintLayout::copy(data, copy * PrintLayout::SecondCopyOffset);
    }
    QString pdfFile;
    if (!m_services.printer.hasDefaultPrinter()) {
        pdfFile = askPdfFile();
        if (pdfFile.isEmpty()) {
            text1->setText(QStringLiteral(" Druck abgebrochen: es wurde keine PDF-Datei gewählt."));
            return;
        }
    }
    QString error;
    if (!m_services.printer.print(page, pdfFile, &error)) {
        m_services.prompter.message(QStringLiteral("Der Druck ist fehlgeschlagen: ") + error,
                                    PrintTitle, Prompter::Icon::Stop);
        return;
    }
    if (!pdfFile.isEmpty())
        text1->setText(QStringLiteral(" Quittung als PDF-Datei gespeichert: ") + pdfFile);
}
