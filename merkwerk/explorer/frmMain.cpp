/*
 * Builds and runs the explorer's main window. A tab strip sits above a stacked widget holding one
 * PartView per Part, each with its own tree, list and splitter, and a status bar runs along the
 * bottom. The constructor builds the widgets, then the commands, the drag watching and the
 * settings connections. Init then fills the trees, applies the list settings, shows the active
 * part and sets started_, which many handlers check before they act. Settings changes arrive as
 * CIni signals and are applied to every part. eventFilter handles drag, resize and focus events of
 * the tab strip, splitters and trees, and the destructor cuts the views loose before they are
 * deleted.
 */
#include "frmMain.h"

#include "ElidedLabel.h"
#include "ExplorerKeys.h"
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "NameEditDelegate.h"
#include "PartView.h"
#include "TreeNodes.h"
#include "core/ErrorReporter.h"
#include "core/ProgramPaths.h"
#include "database/ProgramDatabase.h"
#include "operations/EntryClipboard.h"
#include "platform/Prompter.h"
#include "settings/CIni.h"
#include "shell/captions/ListViewStyles.h"
#include "shell/window/WindowHelpers.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mw {

frmMain::frmMain(ExplorerServices services, QWidget* parent)
    : QMainWindow(parent), s_(std::move(services)), clipboard_(std::make_unique<EntryClipboard>()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Merkwerk ") + VersionText());
    setMinimumSize(240, 240);
    // The design size, but never larger than the screen.
    QSize size(860, 560);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    // The widgets must exist before the later steps connect to them; centring comes last, once the
    // size is final.
    buildWindow();
    buildCommands();
    watchForDrags();
    connectSettings();
    CenterForm(this);
}

frmMain::~frmMain() {
    // The window hides on its way out, which commits an open rename editor; by then this
    // is no frmMain any more: nothing of the views may reach it, and no rename is saved.
    for (const auto& v : views_) {
        if (!v)
            continue;
        if (auto* names = dynamic_cast<NameEditDelegate*>(v->tree()->itemDelegate()))
            names->stopCommitting();
        const ItemList* l = v->list();
        // Cuts every connection from the tree, list, model and selection model to this window, so
        // no handler runs during destruction.
        for (const QObject* sender :
             std::initializer_list<const QObject*>{v->tree(), l, l->model(), l->selectionModel()})
            disconnect(sender, nullptr, this, nullptr);
    }
    // Before the views go: they would delete their nodes by recursion.
    for (const auto& v : views_)
        if (v)
            ClearTree(v->tree());
}

QTreeWidget* frmMain::tree(Part part) const {
    return view(part).tree();
}

ItemList* frmMain::list(Part part) const {
    return view(part).list();
}

QTreeWidgetItem* frmMain::currentFolder(Part part) const {
    return view(part).currentFolder();
}

void frmMain::buildWindow() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);

    tsActivePart = new QTabBar(central);
    tsActivePart->setObjectName(QStringLiteral("tsActivePart"));
    tsActivePart->addTab(QStringLiteral("Homepages"));
    tsActivePart->addTab(s_.texts.ResString(1001));
    tsActivePart->setDrawBase(false);
    tsActivePart->setExpanding(false);
    // The tab strip takes focus through Tab but not through clicks.
    tsActivePart->setFocusPolicy(Qt::TabFocus);
    tsActivePart->installEventFilter(this); // passes the focus on to the tree
    layout->addWidget(tsActivePart);

    picParts = new QStackedWidget(central);
    // The tab index, the stack index and the views_ slot all come from a part's position or value,
    // so AllParts must list the parts in enum order.
    for (Part part : AllParts) {
        auto v = std::make_unique<PartView>(part, s_.texts, this);
        picParts->addWidget(v->container());
        views_[size_t(part)] = std::move(v);
        connectPart(view(part));
    }
    layout->addWidget(picParts, 1);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("sbInfo"));
    statusBar()->setSizeGripEnabled(true);

    connect(tsActivePart, &QTabBar::tabBarClicked, this, [this](int index) {
        // Clicks that miss every tab report -1 and are ignored.
        if (index >= 0)
            showPart(AllParts.at(size_t(index)));
    });
    // The tab strip has no access keys: the usual keys for the next and the previous
    // tab reach it from every control of the window.
    const std::pair<QKeyCombination, int> steps[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                                                     {Qt::CTRL | Qt::Key_PageDown, 1},
                                                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                                                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                                                     {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& [keys, step] : steps) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        const int by = step;
        connect(shortcut, &QShortcut::activated, this, [this, by] {
            const int count = int(AllParts.size());
            // Adding count before the modulo keeps the index non-negative. With two parts at index
            // 0, a step of -1 gives (0 - 1 + 2) % 2 = 1.
            showPart(AllParts.at(size_t((tsActivePart->currentIndex() + by + count) % count)));
        });
    }
}

void frmMain::showPart(Part part) {
    s_.reporter.guard(QStringLiteral("frmMain.tsActivePart_Click"), [&] {
        // The setting is stored even before Init has run, but only later is the tree clicked,
        // focused and the list refilled.
        s_.ini.setActivePart(partNumber(part));
        if (!started_)
            return;
        QTreeWidget* shown = tree(part);
        NodeClick(part, shown->currentItem());
        shown->setFocus();
        ShowFiles();
    });
}

// The window's rules for the events of one part's controls.
void frmMain::connectPart(PartView& v) {
    QTreeWidget* treeView = v.tree();
    ItemList* itemList = v.list();
    PartView* pv = &v;
    const Part part = v.part();
    // The address of each PartView stays fixed while views_ owns it, so the lambdas may keep a raw
    // pointer to it.
    connect(v.splitter(), &QSplitter::splitterMoved, this, [this, pv] { onSplitterMoved(*pv); });
    v.splitter()->installEventFilter(this); // its own size changes place the handle
    treeView->installEventFilter(this);

    connect(v.previous(), &QToolButton::clicked, this, [this, part] { GoUp(part); });
    connect(treeView, &QTreeWidget::currentItemChanged, this,
            [this, pv](QTreeWidgetItem* node) { onTreeCurrentChanged(*pv, node); });
    // Once started, collapsing a node counts as clicking it.
    connect(treeView, &QTreeWidget::itemCollapsed, this, [this, part](QTreeWidgetItem* node) {
        if (started_)
            NodeClick(part, node);
    });
    connect(treeView, &QTreeWidget::itemDoubleClicked, this,
            [this, pv](QTreeWidgetItem* node) { onTreeActivated(*pv, node); });
    // Before the password rule, which may close the node again without a signal.
    connect(treeView, &QTreeWidget::itemExpanded, this,
            [this, pv](QTreeWidgetItem* node) { makeEntryNodes(*pv, node, true); });
    // Only parts with passwords get the extra expand handler.
    if (v.hasPasswords())
        connect(treeView, &QTreeWidget::itemExpanded, this, &frmMain::onTopicExpanded);

    // Remembers which row the mouse went down on.
    connect(itemList, &ItemList::rowPressed, this,
            [this](int row, Qt::MouseButton) { MouseDownItem = row; });
    connect(itemList, &ItemList::rowActivated, this,
            [this, pv](int row) { onListActivated(*pv, row); });
    connect(itemList, &ItemList::backspacePressed, this, [this, part] { GoUp(part); });
    // Both list focus and selection changes call Control_Tower.
    connect(itemList, &ItemList::listFocused, this, [this] { Control_Tower(); });
    connect(itemList, &ItemList::headerClicked, this,
            [this, part](int column) { onHeaderClicked(part, column); });
    connect(itemList->model(), &ItemListModel::renameRequested, this,
            [this, pv](int row, const QString& name) { onListRenamed(*pv, row, name); });
    connect(itemList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Control_Tower(); });
}

void frmMain::connectSettings() {
    // Settings report the part as a number; partFromNumber turns it back into a Part.
    connect(&s_.ini, &CIni::activePartChanged, this,
            [this](int number) { applyActivePart(partFromNumber(number)); });
    connect(&s_.ini, &CIni::viewChanged, this, [this](int mode) {
        for (Part part : AllParts)
            list(part)->setViewMode(mode);
    });
    connect(&s_.ini, &CIni::arrangeChanged, this, [this](bool on) {
        for (Part part : AllParts)
            list(part)->setArrange(on);
    });
    connect(&s_.ini, &CIni::sortKeyChanged, this, [this] {
        // The list is refilled only after start-up, and not while sort settings are being changed
        // as a batch.
        if (started_ && !batchingSort_)
            ShowFiles();
    });
    connect(&s_.ini, &CIni::sortOrderChanged, this, [this] {
        if (started_ && !batchingSort_)
            ShowFiles();
        // The header images follow the sort order even before start-up.
        applyHeaderImages();
    });
    connect(&s_.ini, &CIni::listStylesChanged, this, &frmMain::applyListStyles);
    connect(&s_.ini, &CIni::fullPathChanged, this, [this] { setWindowTitle(MainTitle()); });
    connect(&s_.ini, &CIni::languageChanged, this, [this] {
        // applyCaptions is optional and called only when set.
        if (s_.applyCaptions)
            s_.applyCaptions(this);
        setWindowTitle(MainTitle());
    });
}

void frmMain::Init() {
    // Each step runs in its own guard call. applySplitFactor is not guarded, and started_ becomes
    // true only at the end, so handlers that check it stay idle during set-up.
    s_.reporter.guard(QStringLiteral("Init"), [&] { ShowFolders(); });
    s_.reporter.guard(QStringLiteral("Init"), [&] { applyListStyles(); });
    s_.reporter.guard(QStringLiteral("Init"), [&] {
        for (Part part : AllParts)
            list(part)->setViewMode(s_.ini.View());
        for (Part part : AllParts)
            list(part)->setArrange(s_.ini.Arrange());
        applyHeaderImages();
    });
    s_.reporter.guard(QStringLiteral("Init"), [&] { applyActivePart(activePart()); });
    applySplitFactor();
    started_ = true;
}

// The command state reads the focus, so the active tree takes it before the window is
// first shown; otherwise no row of the state tables would be in force and no key would
// work until something is clicked.
void frmMain::showEvent(QShowEvent* event) {
    // Only on the first show, and only after Init has set started_.
    if (!shownOnce_ && started_) {
        shownOnce_ = true;
        tree(activePart())->setFocus();
    }
    QMainWindow::showEvent(event);
}

void frmMain::applyActivePart(Part part) {
    // The part's value is the index for both the tab strip and the stack.
    tsActivePart->setCurrentIndex(int(part));
    picParts->setCurrentIndex(int(part));
    if (s_.applyCaptions)
        s_.applyCaptions(this); // some captions depend on the part
    setWindowTitle(MainTitle());
}

// Relabels by position: the second top node of each tree gets the recycle-bin text, and the mail
// tree's first node gets the mail-root text. A tree with fewer than two top nodes is left as it
// is.
void frmMain::relabelTreeNodes(const QString& recycleBin, const QString& mailRoot) {
    QTreeWidget* topics = tree(Part::Sites);
    QTreeWidget* groups = tree(Part::Mails);
    if (topics->topLevelItemCount() > 1)
        topics->topLevelItem(1)->setText(0, recycleBin);
    if (groups->topLevelItemCount() > 1) {
        groups->topLevelItem(0)->setText(0, mailRoot);
        groups->topLevelItem(1)->setText(0, recycleBin);
    }
}

// Takes a part number, not a Part. Returns nullopt when the part has no current folder.
std::optional<QString> frmMain::currentFolderText(int part) {
    const QTreeWidgetItem* node = currentFolder(partFromNumber(part));
    if (!node)
        return std::nullopt;
    return node->text(0);
}

void frmMain::relabelFolderRows(int part, const QString& folderText) {
    view(partFromNumber(part)).relabelFolderRows(folderText);
}

void frmMain::applyListStyles() {
    for (ItemList* l : {list(Part::Mails), list(Part::Sites)}) {
        SetListViewStyles(s_.ini, l->iconView());
        SetListViewStyles(s_.ini, l->detailsView());
        l->listStylesApplied();
    }
}

void frmMain::applyHeaderImages() {
    // The first column's image is the sort order plus one, so order 0 gives image 1. The other
    // columns get fixed images: on sites column 1 gets 4, and on mails column 1 gets 3 and columns
    // 2 to 5 get 4.
    const int first = s_.ini.SortOrder() + 1;
    ItemListModel* sites = list(Part::Sites)->model();
    ItemListModel* mails = list(Part::Mails)->model();
    sites->setHeaderImage(0, first);
    sites->setHeaderImage(1, 4);
    mails->setHeaderImage(0, first);
    mails->setHeaderImage(1, 3);
    for (int c = 2; c <= 5; ++c)
        mails->setHeaderImage(c, 4);
}

Part frmMain::activePart() const {
    return partFromNumber(s_.ini.ActivePart());
}

QString frmMain::MainTitle() const {
    QString title = QStringLiteral("Merkwerk ") + VersionText() + QStringLiteral(" - ");
    const QTreeWidgetItem* node = currentFolder(activePart());
    // Without a current folder the title ends with the bare " - ".
    if (!node)
        return title;
    if (!s_.ini.FullPath())
        return title + node->text(0);
    QStringList path;
    // Walks up from the folder to its top node, prepending each name, so the path reads from the
    // top down. A top node "A" with child "B" gives "A\B".
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        path.prepend(n->text(0));
    return title + path.join(QLatin1Char('\\'));
}

void frmMain::Refresh() {
    // Acts on the focused control. A focused tree reloads its folders, and any widget inside a
    // list reloads the files; anything else gets an error message.
    QWidget* focus = focusWidget();
    for (Part part : AllParts) {
        if (focus && focus == tree(part)) {
            ShowFolders(part);
            return;
        }
    }
    for (Part part : AllParts) {
        if (focus && list(part)->isAncestorOf(focus)) {
            ShowFiles();
            return;
        }
    }

    s_.prompter.messageBox(QStringLiteral("Wrong control !"), s_.texts.ResString(60),
                           MsgIcon::Critical, MsgButtons::OK);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The tray icon is hidden and closing is emitted before the close is accepted, which always
    // happens.
    if (trayIcon_)
        trayIcon_->hide();
    emit closing();
    event->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    for (const auto& v : views_) {
        if (!v)
            continue; // still being built
        // controlOfViewport maps the watched object to one of this view's controls, or gives null
        // when it belongs to none. A handled drag event is consumed.
        QWidget* control = v->controlOfViewport(watched);
        if (control && dragEvent(*v, control, watched, event))
            return true;
    }
    if (drag_.dragging && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        endDrag(); // Esc cancels the drag
        return true;
    }
    // A splitter places its handle when its size changes or its part is shown again.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && !isMinimized()) {
        for (const auto& v : views_)
            if (v && watched == v->splitter())
                applySplitFactor();
    }
    // After start-up the tab strip's focus is handed on to the active tree. Returning false still
    // lets the tab strip process the event.
    if (event->type() == QEvent::FocusIn && watched == tsActivePart && started_) {
        tree(activePart())->setFocus();
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        for (const auto& v : views_) {
            // The focus coming back from the password dialog is not a click of its own.
            if (v && watched == v->tree() && started_ && !askingPassword_)
                NodeClick(v->part(), v->tree()->currentItem());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace mw
