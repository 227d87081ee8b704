/*
 * Edits e-mail folders through the shared entry dialog with only the common name and comment
 * boxes: the constructor places them in the grid, and the row steps copy just those two fields.
 */
#include "frmEDIT_Groups.h"

#include "MultiLineEdit.h"
#include "database/FieldAccess.h"
#include "database/ProgramDatabase.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace mw {

// Works on the e-mail folder table; "Neue Gruppe" is the caption of the single tab in add mode.
frmEDIT_Groups::frmEDIT_Groups(DialogServices services, QWidget* parent)
    : EntryDialog(std::move(services), tblEmailFolders,
                  {"frmEDIT_Groups", "tsGroup", "tsGroup_Click",
                   QStringLiteral("Gruppen bearbeiten"), QStringLiteral("Neue Gruppe")},
                  parent) {
    // The shared strip under this dialog's own name.
    tsGroup = tabStrip;
    QGridLayout* grid = fields();
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(tbName, 0, 1);
    grid->addWidget(lblComment, 1, 0, Qt::AlignTop);
    grid->addWidget(tbComment, 1, 1);
    finishBuilding({tbName, tbComment});
}

void frmEDIT_Groups::loadFields(Recordset& rs) {
    tbName->setText(GetField(rs, QStringLiteral("Name")));
    tbComment->setText(GetField(rs, QStringLiteral("Comment")));
}

void frmEDIT_Groups::storeFields(Recordset& rs) {
    SetField(rs, QStringLiteral("Name"), tbName->text());
    SetField(rs, QStringLiteral("Comment"), tbComment->text());
}

void frmEDIT_Groups::clearForNext() {
    tbName->clear();
    tbComment->clear();
}

// A folder shows only its name, which the shared code already puts into the entry.
void frmEDIT_Groups::describe(Recordset&, StoredEntry&) {}

QList<QWidget*> frmEDIT_Groups::textBoxes() const {
    return {tbName, tbComment};
}

} // namespace mw
