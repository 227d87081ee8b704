/*
 * Builds the contact dialog on the shared entry dialog. The constructor makes the contact
 * controls, each limited to its field's size and captioned from the resource texts, and lays them
 * out in one column of the grid. fillChoices fills the program list and an editable list of the
 * sites' addresses for the homepage on every load. loadFields and storeFields map each control to
 * its column, the program as its Index number, and describe appends the list columns in the order
 * StoredEntry names them.
 */
#include "frmEDIT_Mails.h"

#include "ElidedItemDelegate.h"
#include "MultiLineEdit.h"
#include "core/ErrorReporter.h"
#include "database/EntryQueries.h"
#include "database/FieldAccess.h"
#include "database/NameOrder.h"
#include "database/ProgramDatabase.h"
#include "database/TableDefinition.h"
#include "shell/window/WindowHelpers.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace mw {

namespace {
// With AdjustToMinimumContentsLengthWithIcon the homepage box is about this many characters wide,
// whatever its items.
constexpr int kHomepageWidth = 32; // characters
} // namespace

// No add-mode tab caption is given here; the constructor sets it from resource text 1102.
frmEDIT_Mails::frmEDIT_Mails(DialogServices services, QWidget* parent)
    : EntryDialog(std::move(services), tblEmails,
                  {"frmEDIT_Mails", "tseMail", "tsEmail_Click",
                   QStringLiteral("Email-Adressen bearbeiten"), QString()},
                  parent) {
    const Texts& texts = this->services().texts;
    tseMail = tabStrip;
    tseMail->setTabText(0, texts.ResString(1102));
    tbMail = lineEdit("tbMail", FieldSize(tblEmails, QStringLiteral("Email")));
    lbleMail = label("lbleMail", texts.ResString(1014), tbMail);
    tbCompany = lineEdit("tbCompany", FieldSize(tblEmails, QStringLiteral("Company")));
    lblCompany = label("lblCompany", texts.ResString(1013), tbCompany);
    tbBirthday = lineEdit("tbBirthday", FieldSize(tblEmails, QStringLiteral("Birthday")));
    lblBirthDay = label("lblBirthDay", texts.ResString(1015), tbBirthday);
    // The address may span lines and is limited to the Address field's size like the single-line
    // boxes.
    tbAddress = new MultiLineEdit(QStringLiteral("tbAddress"), this);
    tbAddress->setMaxLength(FieldSize(tblEmails, QStringLiteral("Address")));
    tbAddress->setFixedHeight(64);
    lblAddress = label("lblAddress", texts.ResString(1016), tbAddress);
    tbPhone = lineEdit("tbPhone", FieldSize(tblEmails, QStringLiteral("Telephone")));
    lblPhone = label("lblPhone", texts.ResString(1018), tbPhone);
    tbFax = lineEdit("tbFax", FieldSize(tblEmails, QStringLiteral("Fax")));
    lblFax = label("lblFax", QStringLiteral("Fax:"), tbFax);
    cbHomepage = new QComboBox(this);
    cbHomepage->setObjectName(QStringLiteral("cbHomepage"));
    // A typed address stays the edit text and is not added to the list.
    cbHomepage->setEditable(true);
    cbHomepage->setInsertPolicy(QComboBox::NoInsert);
    // Sized by a set length, not by the longest address in the list: one long address
    // would widen the dialog past the screen. The list shows such an address shortened
    // in the middle and whole as its tool tip.
    cbHomepage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbHomepage->setMinimumContentsLength(kHomepageWidth);
    ElidedItemDelegate::attach(cbHomepage->view());
    lblHomepage = label("lblHomepage", texts.ResString(1019), cbHomepage);
    cbEmailPrograms = new QComboBox(this);
    cbEmailPrograms->setObjectName(QStringLiteral("cbEmailPrograms"));
    lblEmailPrograms = label("lblEmailPrograms", texts.ResString(1020), cbEmailPrograms);

    QGridLayout* grid = fields();
    int row = 0;
    // Labels are aligned to the top of their row so that they line up with the tall address and
    // comment boxes.
    for (auto [label, control] :
         std::initializer_list<std::pair<QLabel*, QWidget*>>{{lblName, tbName},
                                                             {lbleMail, tbMail},
                                                             {lblCompany, tbCompany},
                                                             {lblBirthDay, tbBirthday},
                                                             {lblAddress, tbAddress},
                                                             {lblPhone, tbPhone},
                                                             {lblFax, tbFax},
                                                             {lblHomepage, cbHomepage},
                                                             {lblEmailPrograms, cbEmailPrograms},
                                                             {lblComment, tbComment}}) {
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(control, row++, 1);
    }
    finishBuilding({tbName, tbMail, tbCompany, tbBirthday, tbAddress, tbPhone, tbFax, cbHomepage,
                    cbEmailPrograms, tbComment});
}

void frmEDIT_Mails::fillChoices() {
    // The homepage's typed text is limited to the Homepage field's size.
    LimitText(cbHomepage, FieldSize(tblEmails, QStringLiteral("Homepage")),
              services().reporter.prompter());
    EntryQueries queries(services().db.connection());
    fillPrograms(cbEmailPrograms, queries.programs(tblEmailPrograms));
    std::vector<QString> urls;
    for (const QString& url : queries.siteUrls())
        urls.push_back(url);
    // The addresses are copied into a vector only to be sorted by SortRows.
    SortRows(urls, [](const QString& url) { return url; });
    cbHomepage->clear();
    for (const QString& url : urls) {
        cbHomepage->addItem(url);
        // The whole address as tool tip, since the list may show it shortened.
        cbHomepage->setItemData(cbHomepage->count() - 1, url, Qt::ToolTipRole);
    }
    // Adding to an empty combo box selects the first item, so the edit text is emptied again.
    cbHomepage->setEditText(QString());
}

void frmEDIT_Mails::prepareAdd() {
    // A new contact starts with "<Standard>" as its program.
    selectProgram(cbEmailPrograms, 0);
}

void frmEDIT_Mails::loadFields(Recordset& rs) {
    tbMail->setText(GetField(rs, QStringLiteral("Email")));
    tbCompany->setText(GetField(rs, QStringLiteral("Company")));
    cbHomepage->setEditText(GetField(rs, QStringLiteral("Homepage")));
    tbName->setText(GetField(rs, QStringLiteral("Name")));
    tbBirthday->setText(GetField(rs, QStringLiteral("Birthday")));
    tbAddress->setText(GetField(rs, QStringLiteral("Address")));
    tbPhone->setText(GetField(rs, QStringLiteral("Telephone")));
    tbFax->setText(GetField(rs, QStringLiteral("Fax")));
    // A stored value that does not convert to a number gives 0, the "<Standard>" choice.
    selectProgram(cbEmailPrograms, GetField(rs, QStringLiteral("Program")).toLongLong());
    tbComment->setText(GetField(rs, QStringLiteral("Comment")));
}

void frmEDIT_Mails::storeFields(Recordset& rs) {
    SetField(rs, QStringLiteral("Email"), tbMail->text());
    SetField(rs, QStringLiteral("Company"), tbCompany->text());
    // currentText is what stands in the box, typed or picked from the list.
    SetField(rs, QStringLiteral("Homepage"), cbHomepage->currentText());
    SetField(rs, QStringLiteral("Name"), tbName->text());
    SetField(rs, QStringLiteral("Birthday"), tbBirthday->text());
    SetField(rs, QStringLiteral("Address"), tbAddress->text());
    SetField(rs, QStringLiteral("Telephone"), tbPhone->text());
    SetField(rs, QStringLiteral("Fax"), tbFax->text());
    // The program goes in as its Index number, not as text.
    rs.setValue(QStringLiteral("Program"), chosenProgram(cbEmailPrograms));
    SetField(rs, QStringLiteral("Comment"), tbComment->text());
}

// The homepage list stays for the next contact.
void frmEDIT_Mails::clearForNext() {
    for (QLineEdit* edit : {tbName, tbMail, tbCompany, tbBirthday, tbPhone, tbFax})
        edit->clear();
    tbAddress->clear();
    tbComment->clear();
    cbHomepage->setEditText(QString());
    selectProgram(cbEmailPrograms, 0);
}

void frmEDIT_Mails::describe(Recordset& rs, StoredEntry& entry) {
    // Email, Company, Homepage, Telephone and Birthday follow the name, in the contact list's
    // column order.
    for (const char* field : {"Email", "Company", "Homepage", "Telephone", "Birthday"})
        entry.texts << GetField(rs, QLatin1String(field));
}

QList<QWidget*> frmEDIT_Mails::textBoxes() const {
    // The homepage box is not among the boxes that get trimmed.
    return {tbName, tbMail, tbCompany, tbBirthday, tbAddress, tbPhone, tbFax, tbComment};
}

// Enter makes a line break in the address as well as in the comment.
bool frmEDIT_Mails::breaksLines(const QObject* control) const {
    return control == tbAddress || EntryDialog::breaksLines(control);
}

bool frmEDIT_Mails::selectsAllOnFocus(const QObject* control) const {
    // The comment box is left out, so its caret stays where it was placed; for cbHomepage
    // focusEntered selects the text of its line edit.
    for (const QObject* c : std::initializer_list<const QObject*>{
             tbName, tbMail, tbCompany, tbBirthday, tbAddress, tbPhone, tbFax, cbHomepage})
        if (control == c)
            return true;
    return false;
}

} // namespace mw
