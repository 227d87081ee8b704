#include "Quitt.h"

#include "AboutBox.h"
#include "FontChoiceDialog.h"
#include "ListEditorDialog.h"
#include "OwnDataDialog.h"
#include "Prompter.h"
#include "ReceiptSearchDialog.h"

#include <QFileInfo>

// Own data and font choice take the form's place while they are open; the
// others open over it and leave it usable.

void Quitt::openOwnData() {
    if (!editable(QStringLiteral("Anwender.dat"), QStringLiteral("Anwender-Daten")))
        return;
    hide();
    showDialog(new OwnDataDialog(services_.prompter, dir_, this, Text10_));
}

void Quitt::openFontChoice() {
    if (!editable(QStringLiteral("schrift.dat"), QStringLiteral("Schriftwahl")))
        return;
    hide();
    auto* dialog = new FontChoiceDialog(services_.prompter, services_.printer, dir_, this);
    showDialog(dialog);
    dialog->loadFonts();
}

void Quitt::openListEditor(bool payers) {
    if (!editable(payers ? QStringLiteral("von.dat") : QStringLiteral("fuer.dat"),
                  QStringLiteral("Liste bearbeiten")))
        return;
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

// These windows show a file and save it back whole: opened on one they could not
// read, they would show it empty and saving would replace it.
bool Quitt::editable(const QString& file, const QString& title) {
    const QString why = dir_.unreadableReason(file);
    if (why.isEmpty())
        return true;
    services_.prompter.message(
        QStringLiteral("Die Datei %1 bleibt unverändert, denn sie kann nicht gelesen werden: %2")
            .arg(QFileInfo(dir_.resolve(file)).fileName(), why),
        title, Prompter::Icon::Stop);
    return false;
}
