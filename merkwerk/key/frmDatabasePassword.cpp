/*
 * Shows a fixed-size modal dialog that switches the database between an own password and the
 * built-in key. The constructor builds the widgets, then Form_Load fills texts and enable states
 * from change_, which is built on s_.db. OK gathers the fields into a KeyRequest and hands it to
 * change_.apply inside the reporter's guard under a wait cursor. report then either closes the
 * dialog or shows a message and puts the focus back in the field at fault. setVisible applies the
 * always-on-top setting before the first show.
 */
#include "frmDatabasePassword.h"

#include "core/ErrorReporter.h"
#include "core/TextIds.h"
#include "database/ProgramDatabase.h"
#include "platform/Prompter.h"
#include "platform/Terminator.h"
#include "settings/CIni.h"
#include "shell/window/WaitCursor.h"
#include "shell/window/WindowHelpers.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mw {

namespace {

using Outcome = KeyChangeResult::Outcome;

// Fixed width of the wrapping state label; with SetFixedSize it sets how wide the dialog is.
constexpr int kStateWidth = 380;
// Indent that places the password fields and the warning under their radio button.
constexpr int kIndent = 20;

// The buddy makes the label's & mnemonic move the focus to that field; labels without one only
// show text.
QLabel* label(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

QLineEdit* passwordField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    // Masked; the toolkit also keeps input methods from learning what is typed.
    field->setEchoMode(QLineEdit::Password);
    return field;
}

} // namespace

frmDatabasePassword::frmDatabasePassword(WindowServices services, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), change_(s_.db) {
    setObjectName(QStringLiteral("frmDatabasePassword"));
    setWindowTitle(QStringLiteral("Datenbank-Passwort"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildWindow();
    Form_Load();
}

void frmDatabasePassword::buildWindow() {
    auto* outer = new QVBoxLayout(this);
    // The dialog takes the layout's size hint and cannot be resized, so wrapping labels make it
    // taller instead.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    lblState = label(this, "lblState", QString());
    lblState->setWordWrap(true);
    lblState->setFixedWidth(kStateWidth);
    outer->addWidget(lblState);
    outer->addSpacing(6);

    optOwnPassword = new QRadioButton(QStringLiteral("&Eigenes Passwort"), this);
    optOwnPassword->setObjectName(QStringLiteral("optOwnPassword"));
    outer->addWidget(optOwnPassword);
    auto* fields = new QGridLayout;
    fields->setContentsMargins(kIndent, 0, 0, 0);
    txtCurrent = passwordField(this, "txtCurrent");
    txtNew = passwordField(this, "txtNew");
    txtRepeat = passwordField(this, "txtRepeat");
    lblCurrent = label(this, "lblCurrent", QStringLiteral("Aktuelles &Passwort:"), txtCurrent);
    lblNew = label(this, "lblNew", QStringLiteral("&Neues Passwort:"), txtNew);
    lblRepeat = label(this, "lblRepeat", QStringLiteral("Neues Passwort &wiederholen:"), txtRepeat);
    int row = 0;
    // Fills rows 0 to 2, so row ends at 3 and the checkbox and keyring note take rows 3 and 4
    // across both columns.
    for (auto [l, field] : {std::pair{lblCurrent, txtCurrent}, std::pair{lblNew, txtNew},
                            std::pair{lblRepeat, txtRepeat}}) {
        fields->addWidget(l, row, 0);
        fields->addWidget(field, row++, 1);
    }
    chkRemember =
        new QCheckBox(QStringLiteral("Im Schlüssel&bund der Arbeitsumgebung merken"), this);
    chkRemember->setObjectName(QStringLiteral("chkRemember"));
    fields->addWidget(chkRemember, row++, 0, 1, 2);
    lblKeyring = label(this, "lblKeyring", QString());
    lblKeyring->setWordWrap(true);
    fields->addWidget(lblKeyring, row++, 0, 1, 2);
    outer->addLayout(fields);

    // Both radio buttons share this parent and are therefore exclusive, so checking one unchecks
    // the other.
    optBuiltIn = new QRadioButton(QStringLiteral("Eingebauter &Schlüssel (öffentlich)"), this);
    optBuiltIn->setObjectName(QStringLiteral("optBuiltIn"));
    outer->addWidget(optBuiltIn);
    lblWarning = label(this, "lblWarning", QString());
    lblWarning->setWordWrap(true);
    lblWarning->setContentsMargins(kIndent, 0, 0, 0);
    outer->addWidget(lblWarning);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    };
    button(cmOK, "cmOK", QStringLiteral("&OK"));
    button(cmCancel, "cmCancel", QStringLiteral("&Abbrechen"));
    button(cmHelp, "cmHelp", QStringLiteral("&Hilfe"));
    cmOK->setDefault(true);
    outer->addSpacing(6);
    outer->addLayout(buttons);

    // toggled fires on both checking and unchecking, so this one connection covers either choice.
    connect(optOwnPassword, &QRadioButton::toggled, this, &frmDatabasePassword::followChoice);
    connect(cmOK, &QPushButton::clicked, this, &frmDatabasePassword::cmOK_Click);
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmHelp, &QPushButton::clicked, this, [this] {
        // The help callback is optional; without one the button does nothing.
        if (s_.help)
            s_.help(int(HelpRequest::Topic), kHelpTopic);
    });
}

void frmDatabasePassword::Form_Load() {
    s_.reporter.guard(QStringLiteral("frmDatabasePassword.Form_Load"), [&] {
        if (s_.applyCaptions)
            s_.applyCaptions(this);
        lblWarning->setText(s_.texts.ResString(kTextBuiltInKeyWarning));
        lblKeyring->setText(s_.texts.ResString(kTextNoKeyring));
        // The note about the missing keyring shows only when there is none; the checkbox state set
        // here is refined again by followChoice.
        lblKeyring->setVisible(!change_.keyringAvailable());
        chkRemember->setEnabled(change_.keyringAvailable());
        txtCurrent->setEnabled(change_.needsCurrent());
        lblCurrent->setEnabled(change_.needsCurrent());
        chkRemember->setChecked(change_.remembered());
        optOwnPassword->setChecked(true);
        // Called directly so the enable states do not hinge on whether setChecked emitted toggled.
        followChoice();
        showState();
        (change_.needsCurrent() ? txtCurrent : txtNew)->setFocus();
        // The size must be final before centring, or the window would be centred at the wrong
        // size.
        adjustSize(); // centred at the size it shows with
        CenterForm(this);
    });
}

void frmDatabasePassword::showState() {
    // The built-in key takes precedence over a remembered password when choosing the state text.
    const int state = change_.usesBuiltInKey() ? kTextKeyStateBuiltIn
                      : change_.remembered()   ? kTextKeyStateRemembered
                                               : kTextKeyStateAsked;
    lblState->setText(s_.texts.ResString(state));
}

void frmDatabasePassword::followChoice() {
    const bool own = optOwnPassword->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblNew), static_cast<QWidget*>(txtNew),
                       static_cast<QWidget*>(lblRepeat), static_cast<QWidget*>(txtRepeat)})
        w->setEnabled(own);
    // Remembering is offered only for an own password and only when a keyring exists.
    chkRemember->setEnabled(own && change_.keyringAvailable());
}

void frmDatabasePassword::cmOK_Click() {
    const KeyRequest request{optBuiltIn->isChecked(), txtCurrent->text(), txtNew->text(),
                             txtRepeat->text(), chkRemember->isChecked()};
    // Declared outside the guard so report can read what apply returned.
    KeyChangeResult result;
    s_.reporter.guard(QStringLiteral("frmDatabasePassword.cmOK_Click"), [&] {
        WaitCursor wait;
        result = change_.apply(request);
    });
    // The remember flag counts only for an own password; it picks between the remember and forget
    // texts when the keyring fails.
    if (report(result, request.remember && !request.builtIn))
        accept();
}

// Returns whether the dialog may close. Unchanged and Done close it; input errors keep it open
// with the focus on the field at fault. A keyring failure is reported but still closes, and a
// failure to reopen ends the program after its message.
bool frmDatabasePassword::report(const KeyChangeResult& result, bool remember) {
    switch (result.outcome) {
    case Outcome::Unchanged:
    case Outcome::Done:
        return true;
    case Outcome::EmptyPassword:
        complain(kTextTypeNewPassword, txtNew);
        return false;
    case Outcome::Mismatch:
        complain(kTextPasswordsDiffer, txtNew);
        return false;
    case Outcome::PublicPassword:
        complain(kTextPasswordIsPublic, txtNew);
        return false;
    case Outcome::WrongCurrent:
        complain(kTextWrongCurrentPassword, txtCurrent);
        return false;
    case Outcome::RekeyFailed:
        complain(kTextRekeyFailed, txtNew, result.reason, true);
        return false;
    case Outcome::NotReopened:
        complain(kTextNotReopened, nullptr, result.reason, true);
        // Asks the terminator to end the program with code 1.
        s_.reporter.terminator().endProgram(1);
        return false;
    case Outcome::KeyringFailed:
        complain(remember ? kTextKeyringRemember : kTextKeyringForget, nullptr, result.reason);
        return true;
    }
    return true;
}

void frmDatabasePassword::complain(int textId, QLineEdit* field, const QString& reason,
                                   bool critical) {
    QString text = s_.texts.ResString(textId);
    // The reason replaces "###", and trimming drops the spaces an empty reason leaves; "X: ###"
    // with "" becomes "X:".
    text = text.replace(QStringLiteral("###"), reason).trimmed();
    s_.prompter.messageBox(text, s_.texts.ResString(kTextDatabasePassword),
                           critical ? MsgIcon::Critical : MsgIcon::Exclamation, MsgButtons::OK);
    // With no field, or a disabled one, the focus stays where it was.
    if (field && field->isEnabled()) {
        field->setFocus();
        field->selectAll();
    }
}

void frmDatabasePassword::setVisible(bool visible) {
    // Set before the window first shows: changed on a shown window the flag hides it,
    // which would end the modal run.
    if (visible && !onTopApplied_ && !isVisible()) {
        // Set once, so a later hide and show does not apply the flag again.
        onTopApplied_ = true;
        AlwaysOnTop(this, true, s_.ini.AlwaysOnTop());
    }
    QDialog::setVisible(visible);
}

} // namespace mw
