/*
 * Dialog that edits one program row of a side (a browser or mail-program list) through
 * ProgramTable. The constructor builds a fixed-size form. Open records the mode and row index and
 * loads the fields once, inside the reporter's guard, before showing the dialog. Edits re-evaluate
 * OK on every keystroke. OK checks for a duplicate name and for the command length, then saves and
 * accepts. Browse puts a command template for the chosen file into the command field and keeps the
 * file in programFile_, which is saved through ProgramFileOf.
 */
#include "ProgramEditor.h"

#include "core/ErrorReporter.h"
#include "core/PlainText.h"
#include "core/TextIds.h"
#include "database/FieldAccess.h"
#include "launch/logic/CommandLine.h"
#include "launch/logic/DesktopTarget.h"
#include "platform/Prompter.h"
#include "settings/CIni.h"
#include "shell/window/LineLimit.h"
#include "shell/window/WindowHelpers.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mw {

namespace {
constexpr int kProgramsFilter = 2; // the second pair of the filter text
constexpr int kHelpTopic = 202;

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

ProgramEditor::ProgramEditor(LaunchServices services, const ProgramSide& side, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), side_(side), table_(s_.db, side) {
    setObjectName(QLatin1String(side.editorWindow));
    setWindowTitle(WithoutAccessKeys(s_.texts.ResString(side.editorCaption)));
    buildWindow();
    // Width is fixed at 460; height comes from the layout's size hint. setFixedSize then freezes
    // both.
    resize(460, sizeHint().height());
    setFixedSize(size());
    CenterForm(this);
    // Runs last, after buildWindow has created every control with its object name.
    if (s_.applyCaptions)
        s_.applyCaptions(this);
}

void ProgramEditor::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    fraEdit = new QGroupBox(this);
    fraEdit->setObjectName(QStringLiteral("fraEdit"));
    auto* grid = new QGridLayout(fraEdit);

    lblName = new QLabel(QStringLiteral("&Name:"), fraEdit);
    lblName->setObjectName(QStringLiteral("lblName"));
    tbName = new QLineEdit(fraEdit);
    tbName->setObjectName(QStringLiteral("tbName"));
    // The name field is limited to kProgramNameField characters as it is typed.
    LineLimit::attach(tbName, kProgramNameField);
    lblName->setBuddy(tbName);

    lblCommand = new QLabel(QStringLiteral("&Befehlszeile:"), fraEdit);
    // The label's object name comes from the side, so each side can name it differently.
    lblCommand->setObjectName(QLatin1String(side_.commandLabel));
    tbCommand = new QLineEdit(fraEdit);
    tbCommand->setObjectName(QStringLiteral("tbCommand"));
    // Not cut while typed or pasted: a cut would drop the end of a line, its "%1" as
    // well. A line longer than the column is refused on OK with the text intact.
    LineLimit::attach(tbCommand, 0);
    lblCommand->setBuddy(tbCommand);
    cmBrowse = button(fraEdit, "cmBrowse", QStringLiteral(".."));
    // The button reads ".." but is sized to the width of "..." plus 16 pixels.
    cmBrowse->setFixedWidth(cmBrowse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

    grid->addWidget(lblName, 0, 0);
    grid->addWidget(tbName, 0, 1, 1, 2);
    grid->addWidget(lblCommand, 1, 0);
    grid->addWidget(tbCommand, 1, 1);
    grid->addWidget(cmBrowse, 1, 2);
    layout->addWidget(fraEdit);

    auto* buttons = new QHBoxLayout;
    cmOK = button(this, "cmOK", QStringLiteral("&OK"));
    cmCancel = button(this, "cmCancel", QStringLiteral("&Abbrechen"));
    cmHelp = button(this, "cmHelp", QStringLiteral("&Hilfe"));
    // Enter never reaches the default button: keyPressEvent sends it to cmOK_Click first.
    cmOK->setDefault(true);
    buttons->addStretch(1);
    for (QPushButton* b : {cmOK, cmCancel, cmHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    setTabOrder(tbName, tbCommand);
    setTabOrder(tbCommand, cmBrowse);
    setTabOrder(cmBrowse, cmOK);
    setTabOrder(cmOK, cmCancel);
    setTabOrder(cmCancel, cmHelp);
    // Both fields are filtered so that gaining focus selects their whole text (see eventFilter).
    tbName->installEventFilter(this);
    tbCommand->installEventFilter(this);

    connect(tbName, &QLineEdit::textChanged, this, &ProgramEditor::updateOk);
    connect(tbCommand, &QLineEdit::textChanged, this, &ProgramEditor::updateOk);
    connect(cmBrowse, &QPushButton::clicked, this, &ProgramEditor::cmBrowse_Click);
    connect(cmOK, &QPushButton::clicked, this, &ProgramEditor::cmOK_Click);
    // Cancel rejects without touching the table.
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmHelp, &QPushButton::clicked, this, &ProgramEditor::cmHelp_Click);
}

QString ProgramEditor::reportName(const QString& procedure) const {
    // Builds the report name from the window name, a dot and the procedure name.
    return QLatin1String(side_.editorWindow) + QLatin1Char('.') + procedure;
}

bool ProgramEditor::Open(bool addMode, qint64 index) {
    AddMode = addMode;
    // In add mode index_ is 0 whatever was passed, and that 0 is what nameTaken and save receive.
    index_ = addMode ? 0 : index;
    bool loaded = false;
    // A failure caught by the guard leaves loaded false, so the dialog is not shown.
    s_.reporter.guard(reportName(QStringLiteral("Form_Activate")), [&] { loaded = load(); });
    if (!loaded)
        return false;
    AlwaysOnTop(this, true, s_.ini.AlwaysOnTop());
    // open() shows the dialog window-modal and returns at once; the outcome arrives through
    // finished.
    open();
    tbName->setFocus();
    return true;
}

bool ProgramEditor::load() {
    if (AddMode) {
        // A previous file choice is cleared so that a new row does not inherit it.
        programFile_.clear();
        tbName->clear();
        tbCommand->clear();
        // clear() emits textChanged only when text was present, so OK is set explicitly here.
        updateOk();
        return true;
    }
    const std::optional<ProgramRow> row = table_.find(index_);
    // The row was removed elsewhere since the list was drawn.
    if (!row)
        return false;
    // Texts longer than the fields (from elsewhere) are shown whole, never cut; a command
    // line over the column is refused on OK.
    LimitText(tbName, qMax(kProgramNameField, int(CharacterCount(row->name))), s_.prompter);
    tbName->setText(row->name);
    tbCommand->setText(row->command);
    programFile_ = row->filename;
    updateOk();
    return true;
}

void ProgramEditor::updateOk() {
    // Both fields must hold something other than blanks for OK to be enabled.
    cmOK->setEnabled(!TrimBlanks(tbName->text()).isEmpty() &&
                     !TrimBlanks(tbCommand->text()).isEmpty());
}

void ProgramEditor::cmOK_Click() {
    // Enter calls here directly, so the disabled state is checked again.
    if (!cmOK->isEnabled())
        return;
    bool saved = false;
    s_.reporter.guard(reportName(QStringLiteral("cmOK_Click")), [&] {
        const QString name = TrimBlanks(tbName->text());
        // index_ is passed so that the row's own current name does not count as taken.
        if (table_.nameTaken(name, index_)) {
            s_.prompter.messageBox(s_.texts.ResString(side_.duplicateText),
                                   s_.texts.ResString(side_.duplicateTitle), MsgIcon::Information,
                                   MsgButtons::OK);
            tbName->setFocus();
            return;
        }
        // Only the name is trimmed; the command is checked and saved exactly as typed.
        const QString command = tbCommand->text();
        if (CharacterCount(command) > kCommandColumn) {
            s_.prompter.messageBox(s_.texts.ResString(kTextPathTooLong),
                                   s_.texts.ResString(kTextError), MsgIcon::Critical,
                                   MsgButtons::OK);
            tbCommand->setFocus();
            return;
        }
        // The program file is worked out from the browsed file and the command line together.
        table_.save(index_, name, command, ProgramFileOf(programFile_, command));
        saved = true;
    });
    // A failure was reported; the input stays for another try or Cancel.
    if (saved)
        accept();
}

void ProgramEditor::cmBrowse_Click() {
    s_.reporter.guard(reportName(QStringLiteral("cmBrowse_Click")), [&] {
        // Title, the program filter pair, no start directory, and the current program file as the
        // start only when the side asks for it.
        const FileDialogRequest request{
            s_.texts.ResString(side_.browseTitle),
            FileDialogFilter(s_.texts.ResString(kTextFileFilter), kProgramsFilter), QString(),
            side_.browseStartsAtFile ? programFile_ : QString()};
        // Cancel yields an empty string and leaves everything as it was.
        const QString chosen = s_.prompter.openFile(request).trimmed();
        if (chosen.isEmpty())
            return;
        // The same program again keeps the template and its arguments.
        if (TemplateProgram(tbCommand->text()) == chosen) {
            programFile_ = chosen;
            return;
        }
        const QString commandTemplate = TemplateFor(chosen);
        // A template that is too long leaves both the command field and programFile_ unchanged.
        if (CharacterCount(commandTemplate) > kCommandColumn) {
            s_.prompter.messageBox(s_.texts.ResString(kTextPathTooLong),
                                   s_.texts.ResString(kTextError), MsgIcon::Critical,
                                   MsgButtons::OK);
            return;
        }
        programFile_ = chosen;
        tbCommand->setText(commandTemplate);
    });
    // Runs after a cancel or a caught failure too, so focus never stays on "..".
    focusAfterBrowse();
}

// Enter on ".." would open the file dialog again; after it comes OK, or the field that
// still keeps OK off.
void ProgramEditor::focusAfterBrowse() {
    // Focus goes to OK when it is enabled, otherwise to the first field that still keeps OK
    // disabled.
    if (cmOK->isEnabled())
        cmOK->setFocus();
    else if (TrimBlanks(tbName->text()).isEmpty())
        tbName->setFocus();
    else
        tbCommand->setFocus();
}

void ProgramEditor::cmHelp_Click() {
    // The help callback is optional; without it the button does nothing.
    if (s_.help)
        s_.help(int(HelpRequest::Topic), kHelpTopic);
}

void ProgramEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cmOK_Click(); // and nothing else sees the key
        return;
    case Qt::Key_Down:
        // Up and Down move focus between controls, as Tab and Shift+Tab do.
        focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool ProgramEditor::eventFilter(QObject* watched, QEvent* event) {
    // Only focus gains are handled; every event is still passed on below.
    if (event->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, [edit] { SelectAllText(edit); });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace mw
