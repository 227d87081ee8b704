/*
 * Implements the dialog design the entry and folder dialogs share. The constructor creates the
 * common controls; a subclass constructor puts them and its own controls into fields() and then
 * calls finishBuilding, and nothing is loaded until setAddMode runs Form_Load. In edit mode a tab
 * change goes through onTabChanged and tabSwitch, which store the row being left, may ask the
 * password rule, and load the new row, while showTab with reverting_ set puts the strip back when
 * the switch does not happen. Key presses and focus entries of every child reach the dialog first
 * through eventFilter, and done requeries the shared cursor of the table and drops the dialog's
 * own.
 */
#include "EntryDialog.h"

#include "MultiLineEdit.h"
#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "database/EntryQueries.h"
#include "database/FieldAccess.h"
#include "database/ProgramDatabase.h"
#include "database/Recordset.h"
#include "database/TableDefinition.h"
#include "shell/window/LineLimit.h"
#include "shell/window/WindowHelpers.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace mw {

namespace {

// Caption of the first program choice, whose data is 0; selectProgram and chosenProgram treat
// position 0 as this choice.
const QString kStandard = QStringLiteral("<Standard>");

// A name of nothing but spaces counts as missing: it disables OK and Next and keeps a tab from
// being left.
bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Parented to the given widget, which deletes it.
QPushButton* button(QWidget* parent, const char* objectName, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false); // Enter is the dialog's own key
    return b;
}

} // namespace

// Only the controls every dialog has are made here; the subclass constructor lays them out with
// its own and must call finishBuilding. names.window is both the object name and the prefix of
// every reported procedure name.
EntryDialog::EntryDialog(DialogServices services, int table, const Names& names, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), table_(table), name_(QLatin1String(names.window)),
      tabHandler_(QLatin1String(names.tabHandler)) {
    setObjectName(name_);
    setWindowTitle(names.designTitle);
    setModal(true);

    // The strip starts with one design tab; edit mode replaces it in loadTabs, add mode keeps it
    // as the single tab.
    tabStrip = new QTabBar(this);
    tabStrip->setObjectName(QLatin1String(names.tabStrip));
    tabStrip->setExpanding(false);
    tabStrip->setUsesScrollButtons(true);
    tabStrip->setElideMode(Qt::ElideRight);
    // Many selected rows must not widen the dialog: the strip scrolls instead.
    tabStrip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    tabStrip->addTab(names.designTab);

    // The name's length limit is the Name field's size in this table.
    tbName = lineEdit("tbName", FieldSize(TableNo(table), QStringLiteral("Name")));
    lblName = label("lblName", QStringLiteral("&Name:"), tbName);
    // No wrapping, both scroll bars always shown and a fixed height, so the box's size never
    // depends on its text.
    tbComment = new MultiLineEdit(QStringLiteral("tbComment"), this);
    tbComment->setLineWrapMode(QPlainTextEdit::NoWrap);
    tbComment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tbComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tbComment->setFixedHeight(96);
    lblComment = label("lblComment", QStringLiteral("&Kommentar:"), tbComment);

    // These captions hold only until applyCaptions writes the current language's texts in
    // Form_Load.
    cmOK = button(this, "cmOK", QStringLiteral("&OK"));
    cmAddNext = button(this, "cmAddNext", QStringLiteral("Nächste"));
    cmCancel = button(this, "cmCancel", QStringLiteral("&Abbrechen"));

    // The grid gets no parent here; finishBuilding hands it to the page frame. Column 1, the
    // controls, is at least 300 wide.
    fields_ = new QGridLayout;
    fields_->setColumnMinimumWidth(1, 300);

    // currentChanged also fires for changes made in code, which is why showTab raises reverting_.
    // Every change of the name re-enables or disables OK and Next.
    connect(tabStrip, &QTabBar::currentChanged, this, &EntryDialog::onTabChanged);
    connect(tbName, &QLineEdit::textChanged, this, &EntryDialog::updateButtons);
    connect(cmOK, &QPushButton::clicked, this, &EntryDialog::cmOK_Click);
    connect(cmAddNext, &QPushButton::clicked, this, &EntryDialog::cmAddNext_Click);
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Recordset is a complete type, since the header only declares it and cursor_
// must delete it.
EntryDialog::~EntryDialog() = default;

// With a buddy, the label's "&" mnemonic moves the focus to that control.
QLabel* EntryDialog::label(const char* objectName, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(objectName));
    l->setBuddy(buddy);
    return l;
}

QLineEdit* EntryDialog::lineEdit(const char* objectName, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    LineLimit::attach(edit, maxLength);
    return edit;
}

// Draws a small key shape (a ring and a shaft with two teeth) into a transparent 32 by 32 pixmap;
// the label belongs to parent.
QLabel* EntryDialog::passwordImage(QWidget* parent) {
    QPixmap key(32, 32);
    key.fill(Qt::transparent);
    QPainter p(&key);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x1c), 3));
    p.setBrush(QColor(0xe8, 0xc3, 0x4a));
    p.drawEllipse(QRectF(3, 9, 13, 13));
    p.drawLine(QPointF(16, 15.5), QPointF(29, 15.5));
    p.drawLine(QPointF(25, 15.5), QPointF(25, 21));
    p.drawLine(QPointF(21, 15.5), QPointF(21, 20));
    p.end();
    auto* image = new QLabel(parent);
    image->setObjectName(QStringLiteral("imgPassword"));
    image->setPixmap(key);
    return image;
}

// Call once, at the end of the subclass constructor: the event filter reaches only the children
// that exist at this point.
void EntryDialog::finishBuilding(const QList<QWidget*>& focusOrder) {
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    page->setLayout(fields_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmOK);
    buttons->addWidget(cmAddNext);
    buttons->addWidget(cmCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(tabStrip);
    layout->addWidget(page);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border

    // Chains the focus order: the subclass's controls, then the buttons, then the strip. For the
    // groups dialog this gives tbName, tbComment, OK, Next, Cancel, strip.
    QWidget* previous = nullptr;
    for (QWidget* w : focusOrder + QList<QWidget*>{cmOK, cmAddNext, cmCancel, tabStrip}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // The dialog sees every key first; the popup list of a combo box is a window of
    // its own and keeps its keys.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow() && w->window() == this)
            w->installEventFilter(this);
}

// Loads the dialog, so the selection, start tab or parent folder must be set before. Next shows
// only in add mode.
void EntryDialog::setAddMode(bool addMode) {
    addMode_ = addMode;
    cmAddNext->setHidden(!addMode);
    Form_Load();
}

// Each step runs in its own guard, so a step that fails does not skip the later ones, and the
// dialog still sizes, centres and focuses itself.
void EntryDialog::Form_Load() {
    const QString procedure = name_ + QStringLiteral(".Form_Load");
    ErrorReporter& r = s_.reporter;
    r.guard(procedure, [&] { fillChoices(); });
    if (addMode_) {
        r.guard(procedure, [&] {
            // Add mode opens the dialog's own cursor on the table named in the schema at position
            // table_.
            cursor_ = std::make_unique<Recordset>(s_.db.connection(),
                                                  s_.db.schema().at(size_t(table_)).Name);
        });
        r.guard(procedure, [&] { prepareAdd(); });
    } else {
        // Edit mode builds one tab per selected row, then loads the start tab's row.
        r.guard(procedure, [&] { loadTabs(); });
        selectStartTab();
    }
    r.guard(procedure, [&] {
        if (s_.applyCaptions)
            s_.applyCaptions(this);
        // The texts give the add-mode caption of the first tab; edit mode keeps names.
        if (!addMode_)
            for (int tab = 0; tab < tabStrip->count(); ++tab)
                setTabCaption(tab, tabStrip->tabData(tab).toList().value(1).toString());
    });
    // The buttons follow the name now loaded, or the empty name in add mode.
    updateButtons();
    adjustSize();
    CenterForm(this);
    tbName->setFocus();
}

void EntryDialog::loadTabs() {
    // With the strip's signals blocked, removing and adding tabs cannot start a switch before the
    // tabs hold their rows. Each tab's data is [Index, name]; an empty selection leaves no tabs,
    // and hasEntries stays false.
    const QSignalBlocker block(tabStrip);
    while (tabStrip->count() > 0)
        tabStrip->removeTab(0);
    cursor_ =
        std::make_unique<Recordset>(s_.db.connection(), s_.db.schema().at(size_t(table_)).Name);
    for (const SelectedRow& row : EntryQueries(s_.db.connection()).selection(table_, selection_)) {
        const int tab = tabStrip->addTab(QString());
        tabStrip->setTabData(tab, QVariantList{row.index, row.name});
        setTabCaption(tab, row.name);
    }
}

// startTab_ counts from 1 and is clamped to the tabs there are: 5 with three tabs gives position
// 2, 0 gives position 0. onTabChanged is called directly because the strip may already stand on
// that tab and would then emit nothing.
void EntryDialog::selectStartTab() {
    if (tabStrip->count() == 0)
        return;
    const int tab = qBound(0, startTab_ - 1, tabStrip->count() - 1);
    showTab(tab);
    onTabChanged(tab);
}

// The row's Index, data position 0; 0 for a tab without data, such as the design tab.
qint64 EntryDialog::tabIndex(int tab) const {
    return tabStrip->tabData(tab).toList().value(0).toLongLong();
}

// A tab caption shows "&" as it is, not as a mnemonic.
void EntryDialog::setTabCaption(int tab, const QString& name) {
    // Only tabs made by loadTabs carry the two-item data, so the design tab gets just its text.
    QVariantList data = tabStrip->tabData(tab).toList();
    if (data.size() == 2) {
        data[1] = name;
        tabStrip->setTabData(tab, data);
    }
    // "A&B" becomes "A&&B", which the tab shows as "A&B".
    QString caption = name;
    tabStrip->setTabText(tab, caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void EntryDialog::showTab(int index) {
    // The flag makes onTabChanged ignore the currentChanged this change emits.
    reverting_ = true;
    tabStrip->setCurrentIndex(index);
    reverting_ = false;
}

void EntryDialog::onTabChanged(int index) {
    if (reverting_)
        return;
    // Whatever tabSwitch throws is reported under the name of the tab handler.
    s_.reporter.guard(name_ + QLatin1Char('.') + tabHandler_, [&] { tabSwitch(index); });
    // Refused, undone or failed: the strip shows the entry that is loaded.
    if (current_ >= 0 && tabStrip->currentIndex() != current_)
        showTab(current_);
}

// Trimming comes first, so the blank-name check and the store see the trimmed text. A blank name,
// a refused password or a failure leaves current_ unchanged, and onTabChanged then puts the strip
// back. The very first row loaded, while current_ is still -1, is neither stored before nor asked
// for its password.
void EntryDialog::tabSwitch(int index) {
    if (addMode_ || index < 0)
        return;
    if (trimsInPlace())
        trimTextBoxes();
    if (current_ >= 0 && index == current_)
        return;
    if (current_ >= 0) {
        if (isBlank(tbName->text())) {
            tbName->setFocus();
            return;
        }
        storeCurrent();
    }
    seekRow(tabIndex(index));
    if (passwordStyle() != 0 && current_ >= 0) {
        const bool granted =
            s_.password(GetField(*cursor_, QStringLiteral("Password")),
                        GetField(*cursor_, QStringLiteral("Name")), passwordStyle());
        if (!granted) {
            // The cursor goes back to the loaded row, so it again matches what the fields show.
            seekRow(tabIndex(current_));
            return;
        }
    }
    loadRow(index);
}

void EntryDialog::seekRow(qint64 index) {
    // Thrown when there is no cursor or no row with that Index; the caller's guard reports it.
    if (!cursor_ || !cursor_->findFirst(QStringLiteral("Index"), index))
        throw Error(kErrNoCurrentRecord, QStringLiteral("No current record."));
}

void EntryDialog::loadRow(int tab) {
    // The label shows the row's key, e.g. "Name (17):" for key 17.
    lblName->setText(QStringLiteral("Name (%1):").arg(cursor_->key()));
    loadFields(*cursor_);
    current_ = tab;
    updateButtons();
}

// The cursor may stand on another row, so the loaded row is sought again before editing.
// Afterwards the tab caption takes the stored name and the change is announced.
void EntryDialog::storeCurrent() {
    if (current_ < 0)
        return;
    seekRow(tabIndex(current_));
    cursor_->edit();
    storeFields(*cursor_);
    cursor_->update();
    const StoredEntry entry = describeCurrent();
    setTabCaption(current_, entry.name());
    emit entryChanged(entry);
}

// Sites and contacts keep their folder in "Folder", other tables in "Parent"; parentFolder_ 0
// means the root.
void EntryDialog::addEntry() {
    if (!cursor_)
        throw Error(kErrNoCurrentRecord, QStringLiteral("No current record."));
    cursor_->addNew();
    cursor_->setValue(table_ == tblSites || table_ == tblEmails ? QStringLiteral("Folder")
                                                                : QStringLiteral("Parent"),
                      parentFolder_);
    storeFields(*cursor_);
    cursor_->update();
    cursor_->moveLast(); // the row just added, numbered by the database
    emit entryAdded(describeCurrent());
}

StoredEntry EntryDialog::describeCurrent() {
    StoredEntry entry;
    // The name always leads the texts; the subclass's describe appends the other columns.
    entry.index = cursor_->key();
    entry.texts << GetField(*cursor_, QStringLiteral("Name"));
    describe(*cursor_, entry);
    return entry;
}

void EntryDialog::cmOK_Click() {
    const QString procedure = name_ + QStringLiteral(".cmOK_Click");
    if (trimsInPlace())
        trimTextBoxes();
    if (!cmOK->isEnabled())
        return;
    const bool stored = s_.reporter.guard(procedure, [&] {
        if (addMode_) {
            // Add mode requeries the shared cursor of the table before adding.
            s_.db.cursor(table_).requery();
            addEntry();
        } else {
            storeCurrent();
        }
    });
    // A failed store keeps the dialog open, so nothing typed is lost.
    if (stored)
        accept();
}

void EntryDialog::cmAddNext_Click() {
    const QString procedure = name_ + QStringLiteral(".cmAddNext_Click");
    // Returns outside add mode, so Ctrl+N in edit mode does nothing.
    if (!addMode_ || !cmAddNext->isEnabled())
        return;
    s_.reporter.guard(procedure, [&] { s_.db.cursor(table_).requery(); });
    if (trimsInPlace())
        trimTextBoxes();
    // A failed add keeps the fields, so what was typed can be stored again.
    if (!s_.reporter.guard(procedure, [&] { addEntry(); }))
        return;
    s_.reporter.guard(procedure, [&] { clearForNext(); });
    tbName->setFocus();
}

void EntryDialog::updateButtons() {
    const bool named = !isBlank(tbName->text());
    cmOK->setEnabled(named);
    cmAddNext->setEnabled(named);
}

// setText only where the text changes, so unchanged boxes emit no textChanged and keep their
// caret.
void EntryDialog::trimTextBoxes() {
    for (QWidget* box : textBoxes()) {
        if (auto* edit = qobject_cast<QLineEdit*>(box)) {
            const QString trimmed = TrimBlanks(edit->text());
            if (trimmed != edit->text())
                edit->setText(trimmed);
        } else if (auto* multi = qobject_cast<MultiLineEdit*>(box)) {
            const QString trimmed = TrimBlanks(multi->text());
            if (trimmed != multi->text())
                multi->setText(trimmed);
        }
    }
}

void EntryDialog::fillPrograms(QComboBox* combo, const std::vector<ProgramChoice>& programs) {
    combo->clear();
    // Every item carries its Index as a qint64, which selectProgram searches and chosenProgram
    // returns.
    combo->addItem(kStandard, QVariant::fromValue<qint64>(0));
    for (const ProgramChoice& program : programs)
        combo->addItem(program.name, QVariant::fromValue<qint64>(program.index));
}

// The entry is found by the program's Index it carries, not by its name: two programs
// may share a name, and a deleted program's number must not pick another one.
void EntryDialog::selectProgram(QComboBox* combo, qint64 index) {
    // findData gives -1 for a missing number, so Index 7 without a program selects position 0,
    // "<Standard>".
    const int at = index == 0 ? 0 : combo->findData(QVariant::fromValue<qint64>(index));
    combo->setCurrentIndex(at > 0 ? at : 0);
}

qint64 EntryDialog::chosenProgram(const QComboBox* combo) {
    const int at = combo->currentIndex();
    // An empty combo box has current index -1, which also gives 0.
    return at > 0 ? combo->itemData(at).toLongLong() : 0;
}

// By default only the comment box takes Enter as a line break and Up and Down as caret moves.
bool EntryDialog::breaksLines(const QObject* control) const {
    return control == tbComment;
}

// By default only the name box selects its text when it gets the focus.
bool EntryDialog::selectsAllOnFocus(const QObject* control) const {
    return control == tbName;
}

void EntryDialog::focusEntered(QObject* control) {
    // An editable combo box has its text in its own line edit.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        SelectAllText(edit);
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        SelectAllText(combo->lineEdit());
    else if (auto* multi = qobject_cast<MultiLineEdit*>(control))
        multi->selectAll();
}

// By default no key is handled here, so keyPressed goes on with the common keys.
bool EntryDialog::previewKey(QObject*, QKeyEvent*) {
    return false;
}

// Installed on every child by finishBuilding, so the dialog decides before the control does.
bool EntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && selectsAllOnFocus(watched)) {
        // The control's own handling first: it places the caret, which comes after.
        watched->event(event);
        focusEntered(watched);
        // True keeps the focus event from reaching the control a second time.
        return true;
    }
    if (event->type() == QEvent::KeyPress && keyPressed(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool EntryDialog::keyPressed(QObject* control, QKeyEvent* key) {
    if (previewKey(control, key))
        return true;
    // The keypad flag is dropped, so the keypad's Enter and arrow keys count as the main ones.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
        if (modifiers != Qt::NoModifier)
            return false;
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (breaksLines(control))
            return false;
        // On a button Enter presses that button, so it never stores against the choice.
        if (auto* b = qobject_cast<QPushButton*>(control))
            b->click();
        else
            cmOK_Click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (breaksLines(control) || modifiers != Qt::NoModifier)
            return false;
        // Down moves to the next control in the focus order, Up to the previous one.
        focusNextPrevChild(key->key() == Qt::Key_Down);
        return true;
    case Qt::Key_N:
        if (modifiers != Qt::ControlModifier)
            return false;
        // The key is consumed even in edit mode, where cmAddNext_Click does nothing.
        cmAddNext_Click();
        return true;
    default:
        return false;
    }
}

// The flag is applied before the first show, when the window is not yet visible.
void EntryDialog::setVisible(bool visible) {
    // The stay-on-top flag is set before the window first shows: changed on a shown
    // window it hides the window, which ends a modal run. Only once, as the toolkit
    // activates the window again after every message box.
    if (visible && !onTopApplied_ && !isVisible()) {
        onTopApplied_ = true;
        AlwaysOnTop(this, true, s_.alwaysOnTop);
    }
    QDialog::setVisible(visible);
}

void EntryDialog::done(int result) {
    // The shared cursor sees the rows stored here; this dialog's own cursor goes.
    ErrorReporter::quietly([&] { s_.db.cursor(table_).requery(); });
    cursor_.reset();
    QDialog::done(result);
}

} // namespace mw
