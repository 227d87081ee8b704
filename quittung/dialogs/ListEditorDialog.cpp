/*
 * Edits the payer list (von.dat) or the purpose list (fuer.dat) as free text, one entry per line.
 * The file is loaded whole, with CRLF turned into plain line ends. Saving writes the text back
 * with CRLF and a closing line end. It then refills the target combo from the saved file, so the
 * combo shows the new list sorted and without blank lines. Cancel closes without writing.
 */
#include "ListEditorDialog.h"

#include "ComboList.h"
#include "Prompter.h"
#include "WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ListEditorDialog::ListEditorDialog(List list, Prompter& prompter, SettingsDir dir,
                                   QComboBox* target, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), prompter_(prompter),
      dir_(std::move(dir)),
      file_(list == List::Payers ? QStringLiteral("von.dat") : QStringLiteral("fuer.dat")),
      target_(target) {
    setObjectName(list == List::Payers ? QStringLiteral("Form11") : QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("Liste bearbeiten"));
    setAttribute(Qt::WA_DeleteOnClose);
    Frame1 = new QGroupBox(list == List::Payers ? QStringLiteral("Betrag erhalten von:")
                                                : QStringLiteral("Betrag erhalten für:"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    QFont caption = Frame1->font();
    caption.setPointSizeF(9.75);
    caption.setBold(true);
    Frame1->setFont(caption);
    Text1 = new QPlainTextEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    // Only the caption is bold: the list sets its own weight and size, or it would
    // take the frame's.
    QFont plain = caption;
    plain.setBold(false);
    // Takes the window's own size, so only the caption keeps the 9.75 points.
    plain.setPointSizeF(font().pointSizeF());
    Text1->setFont(plain);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    (new QVBoxLayout(Frame1))->addWidget(Text1);
    Command1 = new QPushButton(QStringLiteral("&Abbruch"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&SPEICHERN UND SCHLIESSEN"));
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* page = new QVBoxLayout(this);
    page->addWidget(Frame1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    page->addLayout(buttons);
    setFixedSize(460, 380);
    WindowPlacement::centre(this);

    // The whole file, line ends and all, as the user will edit it.
    if (const auto content = dir_.readAll(file_)) {
        QString text = *content;
        Text1->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(Command2, &QPushButton::clicked, this, &ListEditorDialog::saveAndClose);
}

void ListEditorDialog::saveAndClose() {
    QString text = Text1->toPlainText();
    // Only lone \n are left here, since loading turned every CRLF into \n; "a\nb" becomes
    // "a\r\nb\r\n" once the closing end below is added.
    text.replace(u'\n', QStringLiteral("\r\n"));
    QString error;
    if (!dir_.writeRaw(file_, text + QStringLiteral("\r\n"), &error)) {
        prompter_.message(QStringLiteral("Die Liste konnte nicht gespeichert werden: ") + error,
                          QStringLiteral("Liste bearbeiten"), Prompter::Icon::Stop);
        return;
    }
    // Reads back what was written rather than the editor text, so the combo matches the file; if
    // that read fails, the combo ends up empty.
    ComboList::refill(target_, dir_.readLines(file_).value_or(QStringList()));
    close();
}
