/*
 * Builds the site folder editor over the Site_Folders table: a name, a password with its image and
 * a comment, laid out in three grid rows. loadFields and storeFields copy these three columns,
 * describe sets only whether the folder is protected, and clearForNext empties the name and
 * comment after Next.
 */
#include "frmEDIT_Topics.h"

#include "MultiLineEdit.h"
#include "database/FieldAccess.h"
#include "database/ProgramDatabase.h"
#include "database/TableDefinition.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace mw {

frmEDIT_Topics::frmEDIT_Topics(DialogServices services, QWidget* parent)
    : EntryDialog(std::move(services), tblSiteFolders,
                  {"frmEDIT_Topics", "tsTopic", "tsTopic_Click",
                   QStringLiteral("Themen bearbeiten"), QStringLiteral("Neues Thema")},
                  parent) {
    // Keeps the base's tab strip under this dialog's own name.
    tsTopic = tabStrip;
    tbPassword = lineEdit("tbPassword", FieldSize(tblSiteFolders, QStringLiteral("Password")));
    tbPassword->setEchoMode(QLineEdit::Password);
    tbPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    lblPassword = label("lblPassword", QStringLiteral("Passwort:"), tbPassword);
    imgPassword = passwordImage(this);

    QGridLayout* grid = fields();
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(tbName, 0, 1, 1, 2);
    grid->addWidget(lblPassword, 1, 0);
    grid->addWidget(tbPassword, 1, 1);
    grid->addWidget(imgPassword, 1, 2);
    grid->addWidget(lblComment, 2, 0, Qt::AlignTop);
    grid->addWidget(tbComment, 2, 1, 1, 2);
    finishBuilding({tbName, tbPassword, tbComment});
}

void frmEDIT_Topics::loadFields(Recordset& rs) {
    tbPassword->setText(GetField(rs, QStringLiteral("Password")));
    tbName->setText(GetField(rs, QStringLiteral("Name")));
    tbComment->setText(GetField(rs, QStringLiteral("Comment")));
}

void frmEDIT_Topics::storeFields(Recordset& rs) {
    SetField(rs, QStringLiteral("Name"), tbName->text());
    SetField(rs, QStringLiteral("Password"), tbPassword->text());
    SetField(rs, QStringLiteral("Comment"), tbComment->text());
}

// tbPassword is left as typed, so the next storeFields writes the same password again; the tests
// store two new folders with the password pw this way.
void frmEDIT_Topics::clearForNext() {
    tbName->clear();
    tbComment->clear();
}

void frmEDIT_Topics::describe(Recordset& rs, StoredEntry& entry) {
    // Folders add no texts of their own to the list row; a non-empty password only selects the
    // protected folder image.
    entry.isProtected = !GetField(rs, QStringLiteral("Password")).isEmpty();
}

QList<QWidget*> frmEDIT_Topics::textBoxes() const {
    return {tbName, tbPassword, tbComment};
}

// The comment is not selected on focus.
bool frmEDIT_Topics::selectsAllOnFocus(const QObject* control) const {
    return control == tbName || control == tbPassword;
}

} // namespace mw
