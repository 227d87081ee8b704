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
    showDialog(new OwnDataDialog(services_.prompter, dir_, this, Text10_));
}

void Quitt::openFontChoice() {
    hide();
    auto* dialog = new FontChoiceDialog(services_.prompter, services_.printer, dir_, this);
    showDialog(dialog);
    dialog->loadFonts();
}

void Quitt::openListEditor(bool payers) {
    auto* editor = payers ? new ListEditorDialog(ListEditorDialog::List::Payers, services_.prompter,
                                                 dir_, Combo3_, this)
                          : new ListEditorDialog(ListEditorDialog::List::Purposes,
                                                 services_.prompter, dir_, Combo4_, this);
    showDialog(editor);
}

void Quitt::openAbout() {
    if (!about_)
        about_ = new AboutBox(this);
    showDialog(about_);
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
