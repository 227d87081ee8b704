/*
 * Lists the programs of one side by name, command line and index, with buttons, a popup menu and
 * keys to add, edit, delete and rename them. ShowList rebuilds the whole list from
 * ProgramTable::rows. It is the refresh path, run on Open, after each editor finishes, after a
 * confirmed delete and on F5. Each item carries its row index under kTagRole, and tag() reads it
 * back for editing, deleting and renaming. In-place renames arrive through ProgramNameDelegate's
 * nameEdited signal and update the table and the item directly, without a rebuild.
 */
#include "ProgramListWindow.h"

#include "ProgramEditor.h"
#include "ProgramNameDelegate.h"
#include "core/ErrorReporter.h"
#include "core/TextIds.h"
#include "database/FieldAccess.h"
#include "database/ProgramDatabase.h"
#include "platform/Prompter.h"
#include "settings/CIni.h"
#include "shell/captions/ListViewStyles.h"
#include "shell/window/WindowHelpers.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mw {

namespace {
constexpr int kHelpTopic = 202;
// The row index is stored in column 0 under this role.
constexpr int kTagRole = Qt::UserRole;

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

ProgramListWindow::ProgramListWindow(LaunchServices services, const ProgramSide& side,
                                     QWidget* parent)
    : QDialog(parent), s_(std::move(services)), side_(side), table_(s_.db, side) {
    setObjectName(QLatin1String(side.listWindow));
    // A side whose listCaption is zero gets the fixed title "Web-Browser".
    setWindowTitle(side.listCaption ? s_.texts.ResString(side.listCaption)
                                    : QStringLiteral("Web-Browser"));
    buildWindow();
    setSizeGripEnabled(false);
    resize(560, 300);
    // The window keeps the 560 by 300 size; it cannot be resized.
    setFixedSize(size());
    CenterForm(this);
    // List-view appearance is applied from the ini settings.
    SetListViewStyles(s_.ini, lvPrograms);
    if (s_.applyCaptions)
        s_.applyCaptions(this);
}

ProgramListWindow::~ProgramListWindow() = default;

void ProgramListWindow::buildWindow() {
    auto* layout = new QHBoxLayout(this);

    lvPrograms = new QTreeWidget(this);
    lvPrograms->setObjectName(QLatin1String(side_.listControl));
    lvPrograms->setColumnCount(3);
    lvPrograms->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Befehlszeile"), QStringLiteral("Index")});
    lvPrograms->setRootIsDecorated(false);
    lvPrograms->setUniformRowHeights(true);
    // Extended selection lets one Delete remove several rows.
    lvPrograms->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvPrograms->setEditTriggers(QAbstractItemView::NoEditTriggers); // F2 starts it, below
    lvPrograms->setContextMenuPolicy(Qt::CustomContextMenu);
    lvPrograms->header()->setStretchLastSection(false);
    lvPrograms->setColumnWidth(0, 140);
    lvPrograms->setColumnWidth(1, 240);
    // The delegate is built with kProgramNameField, and the list view owns it.
    auto* delegate = new ProgramNameDelegate(kProgramNameField, lvPrograms);
    lvPrograms->setItemDelegate(delegate);
    layout->addWidget(lvPrograms, 1);

    auto* buttons = new QVBoxLayout;
    cmOK = button(this, "cmOK", QStringLiteral("&OK"));
    cmAdd = button(this, "cmAdd", QStringLiteral("&Hinzufügen"));
    cmEdit = button(this, "cmEdit", QStringLiteral("&Bearbeiten"));
    cmDelete = button(this, "cmDelete", QStringLiteral("&Löschen"));
    cmHelp = button(this, "cmHelp", QStringLiteral("&Hilfe"));
    for (QPushButton* b : {cmOK, cmAdd, cmEdit, cmDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmHelp);
    layout->addLayout(buttons);

    // The program icons are drawn from these; neither is shown.
    defaultIcon_ = style()->standardIcon(QStyle::SP_ComputerIcon);
    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->hide();
    picDefault = new QLabel(this);
    picDefault->setObjectName(QStringLiteral("picDefault"));
    picDefault->setPixmap(defaultIcon_.pixmap(16, 16));
    picDefault->hide();

    mmnuPopup = new QMenu(this);
    mmnuPopup->setObjectName(QStringLiteral("mmnuPopup"));
    const QStringList popupTexts = {QStringLiteral("&Hinzufügen"), QStringLiteral("&Bearbeiten"),
                                    QStringLiteral("&Löschen")};
    // Entries are stored at positions 1 to 3 to match the button order; position 0 is never set
    // here. The texts are read at i - 1.
    for (int i = 1; i <= 3; ++i) {
        mnuPopupEntry[size_t(i)] = mmnuPopup->addAction(popupTexts.at(i - 1));
        mnuPopupEntry[size_t(i)]->setObjectName(QStringLiteral("mnuPopupEntry_%1").arg(i));
    }

    connect(cmOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmAdd, &QPushButton::clicked, this, &ProgramListWindow::cmAdd_Click);
    connect(cmEdit, &QPushButton::clicked, this, &ProgramListWindow::cmEdit_Click);
    connect(cmDelete, &QPushButton::clicked, this, &ProgramListWindow::cmDelete_Click);
    connect(cmHelp, &QPushButton::clicked, this, &ProgramListWindow::cmHelp_Click);
    // The popup entries call the same handlers as the Add, Edit and Delete buttons.
    connect(mnuPopupEntry[1], &QAction::triggered, this, &ProgramListWindow::cmAdd_Click);
    connect(mnuPopupEntry[2], &QAction::triggered, this, &ProgramListWindow::cmEdit_Click);
    connect(mnuPopupEntry[3], &QAction::triggered, this, &ProgramListWindow::cmDelete_Click);
    connect(lvPrograms, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A double-click edits only a selected item, and only while editing is enabled.
        if (item && item->isSelected() && cmEdit->isEnabled())
            cmEdit_Click();
    });
    connect(lvPrograms, &QWidget::customContextMenuRequested, this, &ProgramListWindow::showPopup);
    // Finished in-place name edits come back through the delegate's signal.
    connect(delegate, &ProgramNameDelegate::nameEdited, this, &ProgramListWindow::onNameEdited);
}

QString ProgramListWindow::reportName(const QString& procedure) const {
    return QLatin1String(side_.listWindow) + QLatin1Char('.') + procedure;
}

void ProgramListWindow::Open() {
    AlwaysOnTop(this, true, s_.ini.AlwaysOnTop());
    ShowList();
    // Modality is set before show(); show() returns at once instead of blocking as exec() would.
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
}

void ProgramListWindow::ShowList() {
    s_.reporter.guard(reportName(QStringLiteral("Form_Activate")), [&] {
        lvPrograms->clear();
        // The icon list is rebuilt alongside the items, so entry i belongs to item i.
        ilIcons.clear();
        const std::vector<ProgramRow> rows = table_.rows();
        // An empty table disables Edit and Delete on the buttons and in the popup.
        setEditable(!rows.empty());
        for (const ProgramRow& row : rows) {
            ilIcons << programIcon(row.filename);
            auto* item = new QTreeWidgetItem(lvPrograms,
                                             {row.name, row.command, QString::number(row.index)});
            item->setData(0, kTagRole, row.index);
            item->setIcon(0, ilIcons.last());
            // The editable flag lets editItem work from F2, even though NoEditTriggers blocks the
            // view's own triggers.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        // The first row becomes current and focused, so the keys act on a row at once.
        if (QTreeWidgetItem* first = lvPrograms->topLevelItem(0)) {
            lvPrograms->setCurrentItem(first);
            lvPrograms->setFocus();
        }
    });
}

void ProgramListWindow::setEditable(bool editable) {
    cmEdit->setEnabled(editable);
    cmDelete->setEnabled(editable);
    mnuPopupEntry[2]->setEnabled(editable);
    mnuPopupEntry[3]->setEnabled(editable);
}

// The system's icon for the program file; a bare program name is looked up on the
// search path. Anything else gets the default picture.
QIcon ProgramListWindow::programIcon(const QString& file) {
    // A row with no file gets the default icon.
    if (file.isEmpty())
        return defaultIcon_;
    QFileInfo info(file);
    // Only a name without '/' is searched on the path. "firefox" may be found there, while a
    // missing "/opt/x/run" falls through to the default icon.
    if (!info.exists() && !file.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(file);
        if (!found.isEmpty())
            info.setFile(found);
    }
    if (!info.exists())
        return defaultIcon_;
    const QIcon icon = iconProvider_.icon(info);
    // The provider can return a null icon; the default is used then.
    return icon.isNull() ? defaultIcon_ : icon;
}

qint64 ProgramListWindow::tag(const QTreeWidgetItem* item) const {
    // A null item gives 0.
    return item ? item->data(0, kTagRole).toLongLong() : 0;
}

void ProgramListWindow::cmAdd_Click() {
    openEditor(true);
}

void ProgramListWindow::cmEdit_Click() {
    // Edit needs a current item; without one nothing opens.
    if (lvPrograms->currentItem())
        openEditor(false);
}

void ProgramListWindow::openEditor(bool addMode) {
    ProgramEditor* editor = createEditor();
    // The editor deletes itself on close, and ShowList refreshes the list after either OK or
    // Cancel.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::finished, this, &ProgramListWindow::ShowList);
    // createEditor supplies the side's editor. Add mode passes 0, edit mode the current item's row
    // index.
    editor->Open(addMode, addMode ? 0 : tag(lvPrograms->currentItem()));
}

void ProgramListWindow::cmDelete_Click() {
    bool deleted = false;
    s_.reporter.guard(reportName(QStringLiteral("cmDelete_Click")), [&] {
        // One confirmation covers the whole selection.
        const QList<QTreeWidgetItem*> selected = lvPrograms->selectedItems();
        if (selected.isEmpty())
            return;
        const MsgAnswer answer = s_.prompter.messageBox(s_.texts.ResString(kTextDeleteQuestion),
                                                        s_.texts.ResString(kTextConfirmDelete),
                                                        MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes)
            return;
        // The flag is set before the removals, so a failure partway through still leads to a
        // refresh.
        deleted = true;
        for (QTreeWidgetItem* item : selected)
            table_.remove(tag(item));
    });
    // The list shows what the table holds now, also after a failed delete.
    if (deleted)
        ShowList();
}

void ProgramListWindow::cmHelp_Click() {
    if (s_.help)
        s_.help(int(HelpRequest::Topic), kHelpTopic);
}

void ProgramListWindow::startRename() {
    // Without a current item F2 does nothing; focus moves to the list so the editor opens there.
    if (QTreeWidgetItem* item = lvPrograms->currentItem()) {
        lvPrograms->setFocus();
        lvPrograms->editItem(item, 0);
    }
}

// Empty, unchanged and taken names are undone without a word.
void ProgramListWindow::onNameEdited(const QModelIndex& index, const QString& text) {
    // The delegate's model row maps to the top-level item at the same position.
    QTreeWidgetItem* item = lvPrograms->topLevelItem(index.row());
    if (!item)
        return;
    const QString name = TrimBlanks(text);
    if (name.isEmpty() || name == item->text(0))
        return;
    // The report name is the list control's name followed by "_AfterLabelEdit".
    const QString procedure = QLatin1String(side_.listControl) + QStringLiteral("_AfterLabelEdit");
    s_.reporter.guard(reportName(procedure), [&] {
        // A taken name leaves both the table and the item's text unchanged.
        if (table_.nameTaken(name, tag(item)))
            return;
        table_.rename(tag(item), name);
        // The item's text changes only after the table rename has returned, so a caught failure
        // keeps the old text.
        item->setText(0, name);
    });
}

void ProgramListWindow::showPopup(const QPoint& pos) {
    // The position arrives in viewport coordinates and is mapped to the screen for the menu.
    mmnuPopup->popup(lvPrograms->viewport()->mapToGlobal(pos));
}

void ProgramListWindow::keyPressEvent(QKeyEvent* event) {
    // Keys that end a rename in place are the name editor's, not the window's.
    if (QWidget* focus = focusWidget(); focus && lvPrograms->viewport()->isAncestorOf(focus))
        return QDialog::keyPressEvent(event);
    switch (event->key()) {
    // Insert adds a program, whichever control has focus.
    case Qt::Key_Insert:
        cmAdd_Click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter edits only while the list itself has focus; other controls get the dialog's normal
        // Enter handling.
        if (focusWidget() != lvPrograms)
            return QDialog::keyPressEvent(event);
        [[fallthrough]];
    // F4, and Enter from the list, edit the current row when editing is enabled.
    case Qt::Key_F4:
        if (cmEdit->isEnabled())
            cmEdit_Click();
        return;
    case Qt::Key_Delete:
        if (cmDelete->isEnabled())
            cmDelete_Click();
        return;
    // F2 starts the in-place rename under the same condition as Edit.
    case Qt::Key_F2:
        if (cmEdit->isEnabled())
            startRename();
        return;
    case Qt::Key_F5:
        // F5 reloads the list from the table.
        ShowList();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace mw
