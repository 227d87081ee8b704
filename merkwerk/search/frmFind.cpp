/*
 * A search window over one part, sites or emails. The user checks fields and options, each saved
 * to the ini as clicked, and then either searches for a word on this thread or enters an SQL
 * condition, which runs on a worker thread while a nested event loop keeps the window alive. Found
 * rows fill lvSummary; each carries its explorer key, parent folder and number in item data roles,
 * which open, edit, delete, cut and copy read. While a condition runs, running_ points at its
 * stop, which Esc and closing use, and new searches are refused.
 */
#include "frmFind.h"

#include "core/ErrorReporter.h"
#include "core/TextIds.h"
#include "database/EntryQueries.h"
#include "database/ProgramDatabase.h"
#include "database/TableDefinition.h"
#include "operations/EntryClipboard.h"
#include "platform/Prompter.h"
#include "search/logic/EntrySearch.h"
#include "settings/CIni.h"
#include "shell/captions/ListViewStyles.h"
#include "shell/window/WaitCursor.h"
#include "shell/window/WindowHelpers.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mw {

namespace {

// Item data of column 0: the explorer key such as "Site12", the parent folder's number, and the
// row's own number.
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int ParentRole = Qt::UserRole + 3;
constexpr int NumberRole = Qt::UserRole + 4;

constexpr int kHelpTopic = 201;

// Image numbers handed to the explorer's rowIcon.
constexpr int imgContact = 1;
constexpr int imgFolder = 2;
constexpr int imgSite = 9;

} // namespace

frmFind::frmFind(FindServices services, Layout layout, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), layout_(std::move(layout)) {
    setObjectName(QLatin1String(layout_.windowName));
    setWindowTitle(QStringLiteral("Suchen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(400, 260);
    buildWindow();
    // The popup is built after the window, and the settings are loaded before the check boxes are
    // bound, so loading saved states does not write them straight back through the toggled
    // handlers.
    buildPopup();
    loadSettings();
    bindCheckBoxes();
    if (s_.window.applyCaptions)
        s_.window.applyCaptions(this);
    // Read after the captions are applied, so showNote appends its notes to the caption in the
    // current language.
    resultCaption_ = lblResult->text();
    // Wide enough for the captions of either language.
    resize(sizeHint().expandedTo(QSize(560, 440)));
    // Typing starts in the word; Tab goes down the form, then to the buttons.
    QList<QWidget*> order{tbWord, tbSearchIn};
    for (const auto& field : std::as_const(fieldBoxes_))
        order << field.first;
    order << chkInclude_SubOrdinatedFolders << chkFindWholeWordOnly << chkMatchCase << lvSummary
          << cmFind << cmSQL << cmHelp << cmCancel;
    // Chains each widget to the next; the last one has no successor.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    tbWord->setFocus();
    // Centred after the resize, so the final size is what gets centred.
    CenterForm(this);
}

// ---- building -------------------------------------------------------------------------

void frmFind::buildWindow() {
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    // The left column takes all extra width; the buttons keep their size at the top.
    outer->addLayout(left, 1);
    outer->addWidget(buildButtons(), 0, Qt::AlignTop);

    auto* words = new QGridLayout;
    lblWord = new QLabel(QStringLiteral("&Suchbegriff:"), this);
    lblWord->setObjectName(QStringLiteral("lblWord"));
    tbWord = new QLineEdit(this);
    tbWord->setObjectName(QStringLiteral("tbWord"));
    lblWord->setBuddy(tbWord);
    lblSearchIn = new QLabel(QStringLiteral("&Suchen in:"), this);
    lblSearchIn->setObjectName(QStringLiteral("lblSearchIn"));
    tbSearchIn = new QLineEdit(this);
    tbSearchIn->setObjectName(QStringLiteral("tbSearchIn"));
    lblSearchIn->setBuddy(tbSearchIn);
    words->addWidget(lblWord, 0, 0);
    words->addWidget(tbWord, 0, 1);
    words->addWidget(lblSearchIn, 1, 0);
    words->addWidget(tbSearchIn, 1, 1);
    left->addLayout(words);
    left->addWidget(buildOptions());

    lblResult = new QLabel(QLatin1String(layout_.resultText), this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    left->addWidget(lblResult);
    buildResultList();
    // The list exists only after buildResultList, so the label's mnemonic can move the focus to
    // it.
    lblResult->setBuddy(lvSummary);
    left->addWidget(lvSummary, 1);

    // The filter lets Enter start a search and selects the whole text when either field gets the
    // focus.
    for (QLineEdit* edit : {tbWord, tbSearchIn})
        edit->installEventFilter(this);
}

QWidget* frmFind::buildOptions() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    fraSearchIn = new QGroupBox(QStringLiteral("&Felder"), box);
    fraSearchIn->setObjectName(QStringLiteral("fraSearchIn"));
    auto* fields = new QGridLayout(fraSearchIn);
    int at = 0;
    // With more than four fields, columns hold five boxes, otherwise four: seven fields give rows
    // 0–4 in column 0 and rows 0–1 in column 1.
    const int perColumn = layout_.fields.size() > 4 ? 5 : 4;
    for (const Field& field : layout_.fields) {
        auto* check = new QCheckBox(QString::fromUtf8(field.text), fraSearchIn);
        check->setObjectName(QLatin1String(field.name));
        fields->addWidget(check, at % perColumn, at / perColumn);
        // Each box paired with its field id; settings, bindings, the query and the tab order all
        // walk this list.
        fieldBoxes_.append({check, field.fieldId});
        ++at;
    }
    fraOptions = new QGroupBox(QStringLiteral("&Options"), box);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    auto* options = new QVBoxLayout(fraOptions);
    chkInclude_SubOrdinatedFolders =
        new QCheckBox(QStringLiteral("Untergeordnete &Ordner einbeziehen"), fraOptions);
    chkInclude_SubOrdinatedFolders->setObjectName(QStringLiteral("chkInclude_SubOrdinatedFolders"));
    chkFindWholeWordOnly = new QCheckBox(QStringLiteral("&Nur ganzes Wort suchen"), fraOptions);
    chkFindWholeWordOnly->setObjectName(QStringLiteral("chkFindWholeWordOnly"));
    chkMatchCase = new QCheckBox(QStringLiteral("Groß-/Kleinschreibung beachten"), fraOptions);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    for (QCheckBox* check : {chkInclude_SubOrdinatedFolders, chkFindWholeWordOnly, chkMatchCase})
        options->addWidget(check);
    options->addStretch(1);
    row->addWidget(fraSearchIn);
    row->addWidget(fraOptions, 1);
    return box;
}

QWidget* frmFind::buildButtons() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, box);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false); // Enter belongs to the field that has the focus
        column->addWidget(b);
    };
    button(cmFind, "cmFind", QStringLiteral("&Suchen"));
    button(cmSQL, "cmSQL", QStringLiteral("&SQL"));
    button(cmHelp, "cmHelp", QStringLiteral("&Hilfe"));
    button(cmCancel, "cmCancel", QStringLiteral("&Abbrechen"));
    connect(cmFind, &QPushButton::clicked, this, &frmFind::cmFind_Click);
    connect(cmSQL, &QPushButton::clicked, this, &frmFind::cmSQL_Click);
    connect(cmHelp, &QPushButton::clicked, this, [this] {
        if (s_.window.help)
            s_.window.help(int(HelpRequest::Topic), kHelpTopic);
    });
    // Cancel goes through reject, which also stops a running condition.
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);
    return box;
}

void frmFind::buildResultList() {
    lvSummary = new QTreeWidget(this);
    lvSummary->setObjectName(QStringLiteral("lvSummary"));
    lvSummary->setRootIsDecorated(false);
    lvSummary->setUniformRowHeights(true);
    lvSummary->setAllColumnsShowFocus(true);
    // Several rows at once, for delete, cut and copy.
    lvSummary->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSummary->setColumnCount(int(layout_.columns.size()));
    lvSummary->setHeaderLabels(layout_.columns);
    lvSummary->header()->setSectionsClickable(true);
    lvSummary->header()->setDefaultSectionSize(130);
    lvSummary->setContextMenuPolicy(Qt::CustomContextMenu);
    lvSummary->installEventFilter(this);
    // Header clicks sort through sortByColumn, which decides whether the order reverses.
    connect(lvSummary->header(), &QHeaderView::sectionClicked, this, &frmFind::sortByColumn);
    connect(lvSummary, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { openRow(row); });
    connect(lvSummary, &QWidget::customContextMenuRequested, this, &frmFind::showPopup);
}

void frmFind::buildPopup() {
    pMnu_Explorer = new QMenu(QStringLiteral("Popup"), this);
    pMnu_Explorer->setObjectName(QStringLiteral("pMnu_Explorer"));
    // Object names let showPopup find the open action again by layout_.openName.
    auto add = [this](const char* name, const QString& text, auto handler) {
        QAction* a = pMnu_Explorer->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    add("mnuCopyCut_1", QStringLiteral("&Ausschneiden"),
        [this] { mnuCopyCut_Click(EntryClipboard::Cut); });
    add("mnuCopyCut_2", QStringLiteral("&Kopieren"),
        [this] { mnuCopyCut_Click(EntryClipboard::Copy); });
    pMnu_Explorer->addSeparator();
    add("mnuEdit", QStringLiteral("&Bearbeiten"), [this] { mnuEdit_Click(); });
    add("mnuDelete", QStringLiteral("&Löschen"), [this] { mnuDelete_Click(); });
    pMnu_Explorer->addSeparator();
    // Name and caption of the open action come from the layout, so each part gets its own.
    add(layout_.openName, QString::fromUtf8(layout_.openText), [this] { mnuGo_Click(); });
}

void frmFind::loadSettings() {
    const CIni& ini = s_.window.ini;
    for (const auto& [check, fieldId] : std::as_const(fieldBoxes_))
        check->setChecked(ini.SearchIn(partNumber(layout_.part), fieldId));
    chkMatchCase->setChecked(ini.MatchCase());
    chkFindWholeWordOnly->setChecked(ini.FindWholeWordOnly());
    chkInclude_SubOrdinatedFolders->setChecked(ini.Include_SubOrdinatedFolders());
    SetListViewStyles(ini, lvSummary);
    editEntries_.clear();
    editFolders_.clear();
}

// Each click is kept at once.
void frmFind::bindCheckBoxes() {
    CIni& ini = s_.window.ini;
    // Part and id are captured by value for each box; with this as context, the connections end
    // with the window.
    for (const auto& [check, fieldId] : std::as_const(fieldBoxes_))
        connect(check, &QCheckBox::toggled, this,
                [&ini, part = partNumber(layout_.part), id = fieldId](bool on) {
                    ini.setSearchIn(part, id, on);
                });
    connect(chkMatchCase, &QCheckBox::toggled, this, [&ini](bool on) { ini.setMatchCase(on); });
    connect(chkFindWholeWordOnly, &QCheckBox::toggled, this,
            [&ini](bool on) { ini.setFindWholeWordOnly(on); });
    connect(chkInclude_SubOrdinatedFolders, &QCheckBox::toggled, this,
            [&ini](bool on) { ini.setInclude_SubOrdinatedFolders(on); });
}

void frmFind::setSearchIn(const QString& path) {
    tbSearchIn->setText(path);
}

void frmFind::setVisible(bool visible) {
    // Set before the window first shows: changed on a shown window the flag hides it,
    // which would end the modal run.
    if (visible && !onTopApplied_ && !isVisible()) {
        // Set before the call, so that it is applied only on the first show.
        onTopApplied_ = true;
        AlwaysOnTop(this, true, s_.window.ini.AlwaysOnTop());
    }
    QDialog::setVisible(visible);
}

// Closing the window stops a running condition; the window closes once it has ended.
void frmFind::reject() {
    if (running_)
        running_->stop();
    QDialog::reject();
}

// ---- searching ------------------------------------------------------------------------

void frmFind::cmFind_Click() {
    // No word search while a condition runs in the nested loop.
    if (running_)
        return;
    const QString procedure = objectName() + QStringLiteral(".cmFind_Click");
    WordQuery query;
    for (const auto& [check, fieldId] : std::as_const(fieldBoxes_))
        if (check->isChecked())
            query.fields << fieldId;
    // With no field checked, a message is shown and nothing is searched.
    if (query.fields.isEmpty()) {
        s_.window.prompter.messageBox(s_.window.texts.ResString(kTextNoField),
                                      s_.window.texts.ResString(kTextCannotSearch),
                                      MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    query.matchCase = chkMatchCase->isChecked();
    query.wholeWord = chkFindWholeWordOnly->isChecked();
    query.subfolders = chkInclude_SubOrdinatedFolders->isChecked();
    query.searchIn = tbSearchIn->text();
    // Without Match case the word is upper-cased before the search; with it, the word is passed as
    // typed.
    query.word = query.matchCase ? tbWord->text() : tbWord->text().toUpper();
    WordResult result;
    {
        // The wait cursor lives only for this block, so it is gone before any message box appears.
        WaitCursor wait;
        lvSummary->clear();
        showNote({});
        // Errors are reported under procedure, and result then keeps its default value.
        s_.window.reporter.guard(procedure, [&] {
            result =
                EntrySearch(s_.window.db.connection(), partNumber(layout_.part)).findWords(query);
        });
    }
    // The list stays empty when the named folder does not exist.
    if (result.outcome == WordResult::NoSuchFolder) {
        s_.window.prompter.messageBox(s_.window.texts.ResString(kTextNoSuchFolder),
                                      s_.window.texts.ResString(kTextError), MsgIcon::Critical,
                                      MsgButtons::OK);
        return;
    }
    // The field is replaced by the search's own folder text only when the user typed something; an
    // empty field stays empty.
    if (!tbSearchIn->text().trimmed().isEmpty())
        tbSearchIn->setText(result.searchIn);
    showRows(result.rows);
}

void frmFind::cmSQL_Click() {
    // A second condition cannot start while one runs.
    if (running_)
        return;
    const std::optional<QString> condition =
        s_.window.prompter.inputBox(s_.window.texts.ResString(kTextSqlPrompt),
                                    s_.window.texts.ResString(kTextSqlTitle), QString(), false);
    // A cancelled or blank condition runs nothing.
    if (!condition || condition->trimmed().isEmpty())
        return;
    // The window may be gone once the nested loop returns; after that nothing of it is touched.
    const QPointer<frmFind> self(this);
    ConditionResult result;
    {
        WaitCursor wait;
        lvSummary->clear();
        showNote({});
        // The condition's own errors are answers, not failures; only the program's
        // failures are reported.
        ErrorReporter& reporter = s_.window.reporter;
        Connection& db = s_.window.db.connection();
        const int part = partNumber(layout_.part);
        reporter.guard(objectName() + QStringLiteral(".cmSQL_Click"), [&] {
            // findWhere gets a runner that hands its work and stop object to runBeside.
            result = EntrySearch(db, part).findWhere(
                *condition, [&](const std::function<void()>& work, ConditionStop& stop) {
                    runBeside(work, stop);
                });
        });
    }
    if (!self)
        return;
    showRows(result.rows);
    // This kind of rejection is shown beside the result caption instead of in a box.
    if (result.rejectedByBoth())
        showNote(s_.window.texts.ResString(kTextNotRun,
                                           rejectionText(result.rejection(), result.message())));
}

// The condition runs on a thread of its own while this window goes on taking events,
// so that Esc can stop it. It touches nothing but its copy of the visible rows.
void frmFind::runBeside(const std::function<void()>& work, ConditionStop& stop) {
    const QPointer<frmFind> self(this);
    QEventLoop loop;
    // The thread runs the work; the unique_ptr deletes it after the wait below.
    const std::unique_ptr<QThread> worker(QThread::create(work));
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // From here Esc, closing and a second search see the run through running_.
    running_ = &stop;
    worker->start();
    // Runs events until the worker's finished signal quits the loop.
    loop.exec();
    // The loop also ends when the program quits: the condition then stops at its next
    // step.
    if (!worker->isFinished())
        stop.stop();
    // The thread must have ended before the unique_ptr destroys it, so this waits even after a
    // stop.
    worker->wait();
    // Cleared only while the window still exists, since running_ is its member.
    if (self)
        running_ = nullptr;
}

QString frmFind::rejectionText(int rejection, const QString& engineMessage) const {
    const Texts& texts = s_.window.texts;
    // Each kind of rejection has its own text; any other value gets a text that carries the
    // engine's message.
    switch (rejection) {
    case ConditionResult::SeveralStatements:
        return texts.ResString(2402);
    case ConditionResult::NotReadOnly:
        return texts.ResString(2403);
    case ConditionResult::NotAllowed:
        return texts.ResString(2404);
    case ConditionResult::TooLong:
        return texts.ResString(2405);
    case ConditionResult::Stopped:
        return texts.ResString(kTextStopped);
    default:
        return texts.ResString(2406, engineMessage);
    }
}

void frmFind::showNote(const QString& note) {
    // An empty note restores the bare caption; otherwise two spaces separate caption and note.
    lblResult->setText(note.isEmpty() ? resultCaption_
                                      : resultCaption_ + QStringLiteral("  ") + note);
}

void frmFind::showRows(const std::vector<FoundRow>& rows) {
    const QString folderText = s_.window.texts.ResString(kTextFolder);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const FoundRow& row : rows) {
        // Columns are name, the folder word or the first extra column, path, then the remaining
        // extras: an entry with columns {"a","b"} shows name, "a", path, "b".
        QStringList texts{row.name, row.folder ? folderText : row.columns.value(0), row.path};
        for (qsizetype i = 1; i < row.columns.size(); ++i)
            texts << row.columns.at(i);
        auto* item = new QTreeWidgetItem(texts);
        const bool sites = layout_.part == Part::Sites;
        // Folders become "Topic" for sites and "Group" for emails, entries "Site" or "Email";
        // isFolderRow depends on these prefixes.
        const QString prefix = row.folder
                                   ? (sites ? QStringLiteral("Topic") : QStringLiteral("Group"))
                                   : (sites ? QStringLiteral("Site") : QStringLiteral("Email"));
        item->setData(0, KeyRole, prefix + QString::number(row.index));
        item->setData(0, ParentRole, row.parent);
        item->setData(0, NumberRole, row.index);
        const int image = row.folder ? imgFolder : sites ? imgSite : imgContact;
        item->setIcon(0, s_.explorer.rowIcon(image));
        items << item;
    }
    lvSummary->addTopLevelItems(items);
    // New rows are unsorted, so the sort state is reset and the next header click sorts ascending.
    sortColumn_ = -1;
    lvSummary->header()->setSortIndicatorShown(false);
    // The first row gets the focus, so Enter opens it at once.
    if (!items.isEmpty()) {
        lvSummary->setFocus();
        lvSummary->setCurrentItem(items.first());
    }
}

// ---- the found rows -------------------------------------------------------------------

QString frmFind::rowKey(const QTreeWidgetItem* row) const {
    // A null row gives an empty key, and rowNumber gives 0.
    return row ? row->data(0, KeyRole).toString() : QString();
}

qint64 frmFind::rowNumber(const QTreeWidgetItem* row) const {
    return row ? row->data(0, NumberRole).toLongLong() : 0;
}

bool frmFind::isFolderRow(const QTreeWidgetItem* row) const {
    const QString key = rowKey(row);
    return key.startsWith(QLatin1String("Topic")) || key.startsWith(QLatin1String("Group"));
}

// Without full-row select a click selects one cell; the row counts as selected all
// the same.
bool frmFind::isRowSelected(const QTreeWidgetItem* row) const {
    // Any selected cell in any column counts.
    for (int column = 0; row && column < lvSummary->columnCount(); ++column)
        if (lvSummary->selectionModel()->isSelected(lvSummary->indexFromItem(row, column)))
            return true;
    return false;
}

// In the order the list shows them.
QList<QTreeWidgetItem*> frmFind::selectedRows() const {
    QList<QTreeWidgetItem*> rows;
    // Walks the rows top to bottom, so the result follows the current sort.
    for (int i = 0; i < lvSummary->topLevelItemCount(); ++i)
        if (isRowSelected(lvSummary->topLevelItem(i)))
            rows << lvSummary->topLevelItem(i);
    return rows;
}

void frmFind::openRow(QTreeWidgetItem* row) {
    // Folder rows are not opened.
    if (row && !isFolderRow(row))
        s_.explorer.openEntry(rowKey(row));
}

void frmFind::mnuGo_Click() {
    QTreeWidgetItem* row = lvSummary->currentItem();
    // The current row is opened only while it is also selected.
    if (isRowSelected(row))
        openRow(row);
}

// Edit takes the rows of the focused row's kind that lie in its folder; the
// explorer opens that folder first, and the dialogs open once this window is closed.
void frmFind::mnuEdit_Click() {
    QTreeWidgetItem* focused = lvSummary->currentItem();
    if (!focused)
        return;
    const bool folders = isFolderRow(focused);
    const qint64 folder = focused->data(0, ParentRole).toLongLong();
    // If the explorer cannot open the parent folder, the window stays and nothing is stored.
    if (!s_.explorer.showFoundFolder(layout_.part, folder))
        return;
    // Only the list of the focused row's kind is refilled; the other one is left as it is.
    QList<qint64>& list = folders ? editFolders_ : editEntries_;
    list.clear();
    // Keeps selected rows of the same kind in the same folder only.
    for (QTreeWidgetItem* row : selectedRows())
        if (isFolderRow(row) == folders && row->data(0, ParentRole).toLongLong() == folder)
            list << rowNumber(row);
    // The focused row is always included, first when it was not selected: focused entry 5 with
    // entries 3 and 8 selected gives {5, 3, 8}.
    if (!list.contains(rowNumber(focused)))
        list.prepend(rowNumber(focused));
    accept();
}

void frmFind::mnuDelete_Click() {
    const QList<QTreeWidgetItem*> rows = selectedRows();
    if (rows.isEmpty())
        return;
    if (s_.window.prompter.messageBox(s_.window.texts.ResString(kTextAskDelete),
                                      s_.window.texts.ResString(kTextConfirmDelete),
                                      MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QStringList keys;
    for (QTreeWidgetItem* row : rows)
        keys << rowKey(row);
    s_.explorer.deleteFoundRows(layout_.part, objectName() + QStringLiteral(".mnuDelete_Click"),
                                keys);
    // After the explorer has deleted, the list is checked against the database.
    dropGoneRows();
}

// The list shows what the database holds: rows deleted, also those inside a deleted
// folder, leave it.
void frmFind::dropGoneRows() {
    // Reported under the delete's own procedure name.
    s_.window.reporter.guard(objectName() + QStringLiteral(".mnuDelete_Click"), [&] {
        QList<qint64> folders;
        QList<qint64> entries;
        for (int i = 0; i < lvSummary->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = lvSummary->topLevelItem(i);
            (isFolderRow(row) ? folders : entries) << rowNumber(row);
        }
        EntryQueries queries(s_.window.db.connection());
        const bool sites = layout_.part == Part::Sites;
        QSet<qint64> liveFolders;
        QSet<qint64> liveEntries;
        // Collects the numbers that the folder and entry tables still return.
        for (const SelectedRow& row :
             queries.selection(sites ? tblSiteFolders : tblEmailFolders, folders))
            liveFolders.insert(row.index);
        for (const SelectedRow& row : queries.selection(sites ? tblSites : tblEmails, entries))
            liveEntries.insert(row.index);
        // Backwards, so deleting an item does not shift the ones still to be checked.
        for (int i = lvSummary->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* row = lvSummary->topLevelItem(i);
            if (!(isFolderRow(row) ? liveFolders : liveEntries).contains(rowNumber(row)))
                delete row;
        }
    });
}

void frmFind::mnuCopyCut_Click(int mode) {
    QList<qint64> folders;
    QList<qint64> entries;
    for (QTreeWidgetItem* row : selectedRows())
        (isFolderRow(row) ? folders : entries) << rowNumber(row);
    // Nothing selected leaves the clipboard as it was.
    if (folders.isEmpty() && entries.isEmpty())
        return;
    s_.clipboard.set(partNumber(layout_.part), folders, entries, mode);
}

void frmFind::showPopup(const QPoint& pos) {
    QTreeWidgetItem* row = lvSummary->itemAt(pos);
    // A right click on empty space or on an unselected row shows no menu.
    if (!isRowSelected(row))
        return;
    QAction* open = pMnu_Explorer->findChild<QAction*>(QLatin1String(layout_.openName));
    QTreeWidgetItem* current = lvSummary->currentItem();
    // Open is enabled only for a selected, non-folder current row.
    open->setEnabled(isRowSelected(current) && !isFolderRow(current));
    pMnu_Explorer->popup(lvSummary->viewport()->mapToGlobal(pos));
}

// Each click on a column sorts by it; a second click reverses the order.
void frmFind::sortByColumn(int column) {
    // Clicking column 2 twice sorts it ascending, then descending; a click on column 1 then sorts
    // that column ascending.
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    const Qt::SortOrder order = sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
    lvSummary->sortItems(column, order);
    lvSummary->header()->setSortIndicatorShown(true);
    lvSummary->header()->setSortIndicator(column, order);
}

// ---- keys -----------------------------------------------------------------------------

bool frmFind::stopsSearch(const QKeyEvent* key) {
    // Esc stops a running condition and is consumed, so it does not also close the window.
    if (!running_ || key->key() != Qt::Key_Escape)
        return false;
    running_->stop();
    return true;
}

bool frmFind::eventFilter(QObject* watched, QEvent* event) {
    // Checked first for every watched widget, so Esc stops a condition from any of them.
    if (event->type() == QEvent::KeyPress && stopsSearch(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::FocusIn && (watched == tbWord || watched == tbSearchIn)) {
        SelectAllText(static_cast<QLineEdit*>(watched));
        // Returns false so the field still receives the focus.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in either field searches and is consumed, so no button acts on it.
    if ((watched == tbWord || watched == tbSearchIn) && enter) {
        cmFind_Click();
        return true;
    }
    if (watched == lvSummary) {
        if (enter) {
            mnuGo_Click();
            return true;
        }
        // Plain Delete only; keys with modifiers pass on.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            mnuDelete_Click();
            return true;
        }
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_X || key->key() == Qt::Key_C)) {
            // Ctrl+X cuts and Ctrl+C copies the selected rows.
            mnuCopyCut_Click(key->key() == Qt::Key_X ? EntryClipboard::Cut : EntryClipboard::Copy);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFind::keyPressEvent(QKeyEvent* event) {
    // Esc stops a running condition instead of closing the window.
    if (stopsSearch(event))
        return;
    // Plain F3 runs the word search again.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        cmFind_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace mw
