#include "Quitt.h"

#include "AboutBox.h"
#include "FontChoiceDialog.h"
#include "ListEditorDialog.h"
#include "OwnDataDialog.h"
#include "ReceiptSearchDialog.h"

// Own data and font choice take the form's place while they are open; the
// others open over it and leave it usable.

void Quitt::openOwnData() {
    hide();
    showDialog(new OwnDataDialog(m_services.prompter, m_dir, this, Text10));
}

void Quitt::openFontChoice() {
    hide();
    auto* dialog = new FontChoiceDialog(m_services.prompter, m_services.printer, m_dir, this);
    showDialog(dialog);
    dialog->loadFonts();
}

void Quitt::openListEditor(bool payers) {
    auto* editor = payers ? new ListEditorDialog(ListEditorDialog::List::Payers,
                                                 m_services.prompter, m_dir, Combo3, this)
                          : new ListEditorDialog(ListEditorDialog::List::Purposes,
                                                 m_services.prompter, m_dir, Combo4, this);
    showDialog(editor);
}

void Quitt::openAbout() {
    if (!m_about) m_about = new AboutBox(this);
    showDialog(m_about);
}

void Quitt::openSearch(bool deleting) {
    auto* dialog = new ReceiptSearchDialog(
        deleting ? ReceiptSearchDialog::Mode::Delete : ReceiptSearchDialog::Mode::Load, this, this);
    showDialog(dialog);
}

void Quitt::showDialog(QWidget* dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
