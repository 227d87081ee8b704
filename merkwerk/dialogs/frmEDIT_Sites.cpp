/*
 * Builds the site editor's form and ties it to the Sites table through the hooks EntryDialog
 * calls. The constructor creates the URL, password, owner and browser controls and lays them out
 * with the base's name and comment controls. fillChoices lists the web browsers, loadFields and
 * storeFields copy each column between the widgets and a Recordset, and clearForNext resets the
 * form after Next. The URL field also helps with prefixes: on focus the caret goes behind a bare
 * prefix, and F2 or F3 rewrites the address through SwitchUrlPrefix.
 */
#include "frmEDIT_Sites.h"

#include "MultiLineEdit.h"
#include "UrlPrefix.h"
#include "core/ErrorReporter.h"
#include "core/PlainText.h"
#include "database/EntryQueries.h"
#include "database/FieldAccess.h"
#include "database/ProgramDatabase.h"
#include "database/TableDefinition.h"
#include "shell/window/LineLimit.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace mw {

namespace {

// A new or cleared site starts with kHttpPrefix in the URL field; focusEntered treats both
// prefixes as an address that still lacks its host.
const QString kHttpPrefix = QStringLiteral("http://www.");
const QString kFtpPrefix = QStringLiteral("ftp://ftp.");
// The key numbers the report names carry.
constexpr int kKeyCodeF2 = 113;
constexpr int kKeyCodeF3 = 114;
constexpr int kShiftCtrl = 2;

} // namespace

frmEDIT_Sites::frmEDIT_Sites(DialogServices services, QWidget* parent)
    : EntryDialog(std::move(services), tblSites,
                  {"frmEDIT_Sites", "tsSite", "tsSite_Click", QStringLiteral("Sites bearbeiten"),
                   QString()},
                  parent) {
    // Keeps the tab strip the base created under this dialog's own name.
    tsSite = tabStrip;
    tsSite->setTabText(0, this->services().texts.ResString(1026));
    // Each text field is sized by its column's FieldSize in the Sites table definition.
    tbURL = lineEdit("tbURL", FieldSize(tblSites, QStringLiteral("URL")));
    lblURL = label("lblURL", QStringLiteral("&URL:"), tbURL);
    tbPassword = lineEdit("tbPassword", FieldSize(tblSites, QStringLiteral("Password")));
    tbPassword->setEchoMode(QLineEdit::Password);
    tbPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    lblPassword = label("lblPassword", QStringLiteral("&Passwort:"), tbPassword);
    imgPassword = passwordImage(this);
    tbOwner = lineEdit("tbOwner", FieldSize(tblSites, QStringLiteral("Owner")));
    lblOwner = label("lblOwner", QStringLiteral("Homepage &von:"), tbOwner);
    cbBrowser = new QComboBox(this);
    cbBrowser->setObjectName(QStringLiteral("cbBrowser"));
    lblStreet = label("lblStreet", QStringLiteral("&Browser:"), cbBrowser);

    // Column 1 holds the fields. The password takes only column 1 so that imgPassword fits into
    // column 2, while every other field spans both columns.
    QGridLayout* grid = fields();
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(tbName, 0, 1, 1, 2);
    grid->addWidget(lblURL, 1, 0);
    grid->addWidget(tbURL, 1, 1, 1, 2);
    grid->addWidget(lblPassword, 2, 0);
    grid->addWidget(tbPassword, 2, 1);
    grid->addWidget(imgPassword, 2, 2);
    grid->addWidget(lblOwner, 3, 0);
    grid->addWidget(tbOwner, 3, 1, 1, 2);
    grid->addWidget(lblStreet, 4, 0);
    grid->addWidget(cbBrowser, 4, 1, 1, 2);
    grid->addWidget(lblComment, 5, 0, Qt::AlignTop);
    grid->addWidget(tbComment, 5, 1, 1, 2);
    finishBuilding({tbName, tbURL, tbPassword, tbOwner, cbBrowser, tbComment});
}

void frmEDIT_Sites::fillChoices() {
    fillPrograms(cbBrowser, EntryQueries(services().db.connection()).programs(tblWebBrowser));
}

void frmEDIT_Sites::prepareAdd() {
    selectProgram(cbBrowser, 0);
    tbURL->setText(kHttpPrefix);
}

void frmEDIT_Sites::loadFields(Recordset& rs) {
    tbPassword->setText(GetField(rs, QStringLiteral("Password")));
    tbName->setText(GetField(rs, QStringLiteral("Name")));
    tbURL->setText(GetField(rs, QStringLiteral("URL")));
    tbOwner->setText(GetField(rs, QStringLiteral("Owner")));
    // The browser column holds a program's Index, for example 9 for firefox in the test database,
    // not its position in the combo box.
    selectProgram(cbBrowser, GetField(rs, QStringLiteral("Browser")).toLongLong());
    tbComment->setText(GetField(rs, QStringLiteral("Comment")));
}

void frmEDIT_Sites::storeFields(Recordset& rs) {
    SetField(rs, QStringLiteral("Name"), tbName->text());
    SetField(rs, QStringLiteral("URL"), tbURL->text());
    SetField(rs, QStringLiteral("Password"), tbPassword->text());
    SetField(rs, QStringLiteral("Owner"), tbOwner->text());
    // The browser is stored as the chosen program's number through setValue, not as text; choosing
    // firefox stores 9.
    rs.setValue(QStringLiteral("Browser"), chosenProgram(cbBrowser));
    SetField(rs, QStringLiteral("Comment"), tbComment->text());
}

// Unlike the folder dialog, Next here also empties the password, and the browser goes back to
// program 0, which the combo box shows as <Standard>.
void frmEDIT_Sites::clearForNext() {
    for (QLineEdit* edit : {tbName, tbPassword, tbOwner})
        edit->clear();
    tbComment->clear();
    tbURL->setText(kHttpPrefix);
    selectProgram(cbBrowser, 0);
}

void frmEDIT_Sites::describe(Recordset& rs, StoredEntry& entry) {
    // These two follow the name in the list row, so a site without an owner shows as name, URL and
    // an empty text.
    entry.texts << GetField(rs, QStringLiteral("URL")) << GetField(rs, QStringLiteral("Owner"));
    // Any non-empty password marks the entry protected, and the list and tree then show it with
    // the protected site image.
    entry.isProtected = !GetField(rs, QStringLiteral("Password")).isEmpty();
}

// The browser combo box is left out because only these controls hold typed text.
QList<QWidget*> frmEDIT_Sites::textBoxes() const {
    return {tbName, tbURL, tbPassword, tbOwner, tbComment};
}

bool frmEDIT_Sites::selectsAllOnFocus(const QObject* control) const {
    return control == tbName || control == tbPassword || control == tbOwner || control == tbURL;
}

// A bare prefix waits for the host name: the caret goes behind it.
void frmEDIT_Sites::focusEntered(QObject* control) {
    // Clearing the selection and putting the caret at the end lets typing append the host instead
    // of replacing the prefix. The base's focus handling is skipped in this case.
    if (control == tbURL && (tbURL->text() == kHttpPrefix || tbURL->text() == kFtpPrefix)) {
        tbURL->deselect();
        tbURL->setCursorPosition(int(tbURL->text().size()));
        return;
    }
    EntryDialog::focusEntered(control);
}

bool frmEDIT_Sites::previewKey(QObject* control, QKeyEvent* key) {
    // Only F2 and F3 in the URL field are taken. Any other key or control returns false, and the
    // key is handled as usual.
    if (control != tbURL || (key->key() != Qt::Key_F2 && key->key() != Qt::Key_F3))
        return false;
    // The keypad flag is masked out, so a key that carries it still counts as unmodified or
    // Ctrl-only.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)
        return false;
    // F3 asks for the ftp prefix and F2 for http; holding Ctrl asks for the bare form.
    const bool ftp = key->key() == Qt::Key_F3;
    const bool bare = modifiers == Qt::ControlModifier;
    // guard runs the rewrite and reports any error under a name built from the key code and the
    // modifier number.
    services().reporter.guard(QStringLiteral("frmEDIT_Sites.tbURL_KeyDown(%1,%2)")
                                  .arg(ftp ? kKeyCodeF3 : kKeyCodeF2)
                                  .arg(bare ? kShiftCtrl : 0),
                              [&] {
                                  const PrefixedUrl url = SwitchUrlPrefix(tbURL->text(), ftp, bare);
                                  // Too long for the field: the address stays whole.
                                  if (CharacterCount(url.text) > LineLimit::of(tbURL))
                                      return;
                                  tbURL->setText(url.text);
                                  tbURL->setCursorPosition(url.caret);
                              });
    // The key counts as handled even when the result was too long and the text stayed unchanged.
    return true;
}

} // namespace mw
