#include "frmMain.h"

#include "ElidedLabel.h"
#include "ExplorerKeys.h"
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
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
    buildWindow();
    buildCommands();
    watchForDrags();
    connectSettings();
    CenterForm(this);
}

frmMain::~frmMain() {
    // Before the views go: they would delete their nodes by recursion.
    for (QTreeWidget* tv : {tvTopics, tvGroups})
        if (tv)
            ClearTree(tv);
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
    tsActivePart->setFocusPolicy(Qt::TabFocus);
    tsActivePart->installEventFilter(this); // passes the focus on to the tree
    layout->addWidget(tsActivePart);

    picParts = new QStackedWidget(central);
    for (int part : {1, 2})
        picParts->addWidget(buildPart(part));
    layout->addWidget(picParts, 1);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("sbInfo"));
    statusBar()->setSizeGripEnabled(true);

    connect(tsActivePart, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        s_.reporter.guard(QStringLiteral("frmMain.tsActivePart_Click"), [&] {
            s_.ini.setActivePart(index + 1);
            if (!started_)
                return;
            QTreeWidget* shown = tree(index + 1);
            NodeClick(index + 1, shown->currentItem());
            shown->setFocus();
            ShowFiles();
        });
    });
}

QWidget* frmMain::buildPart(int part) {
    const bool sites = part == 1;
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("picContainer_%1").arg(part));
    picContainer[part] = container;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* splitter = new QSplitter(Qt::Horizontal, container);
    splitter->setObjectName(QStringLiteral("picSplitter_%1").arg(part));
    splitter->setChildrenCollapsible(false);
    connect(splitter, &QSplitter::splitterMoved, this, [this, part] { onSplitterMoved(part); });
    splitter->installEventFilter(this); // its own size changes place the handle
    picSplitter[part] = splitter;
    layout->addWidget(splitter);

    // Left: label and tree.
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    auto* treeLabel = new QLabel(left);
    treeLabel->setObjectName(sites ? QStringLiteral("lblTopics") : QStringLiteral("lblGroups"));
    treeLabel->setText(s_.texts.ResString(sites ? 461 : 462));
    treeLabel->setMargin(3);
    auto* treeView = new QTreeWidget(left);
    treeView->setObjectName(sites ? QStringLiteral("tvTopics") : QStringLiteral("tvGroups"));
    treeView->setHeaderHidden(true);
    treeView->setColumnCount(1);
    treeView->setUniformRowHeights(true);
    treeView->setEditTriggers(QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
    treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    treeView->installEventFilter(this);
    treeView->setMinimumWidth(30);
    leftLayout->addWidget(treeLabel);
    leftLayout->addWidget(treeView, 1);

    // Right: go-up button, label and list.
    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    auto* head = new QHBoxLayout;
    auto* up = new QToolButton(right);
    up->setObjectName(QStringLiteral("picPrevious_%1").arg(part));
    up->setArrowType(Qt::UpArrow);
    up->setAutoRaise(true);
    up->setFocusPolicy(Qt::NoFocus);
    picPrevious[part] = up;
    auto* listLabel = new ElidedLabel(right);
    listLabel->setObjectName(sites ? QStringLiteral("lblSites") : QStringLiteral("lbleMails"));
    head->addWidget(up);
    head->addWidget(listLabel, 1);
    rightLayout->addLayout(head);

    QStringList headers =
        sites ? QStringList{QStringLiteral("Name"), QStringLiteral("URL"), s_.texts.ResString(1096)}
              : QStringList{QStringLiteral("Name"),   QStringLiteral("eMail"),
                            s_.texts.ResString(1093), QStringLiteral("Homepage"),
                            s_.texts.ResString(1094), s_.texts.ResString(1095)};
    auto* itemList =
        new ItemList(sites ? QStringLiteral("lvSites") : QStringLiteral("lvMails"), headers, right);
    rightLayout->addWidget(itemList, 1);
    right->setMinimumWidth(30);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);

    if (sites) {
        tvTopics = treeView;
        lvSites = itemList;
        lblTopics = treeLabel;
        lblSites = listLabel;
    } else {
        tvGroups = treeView;
        lvMails = itemList;
        lblGroups = treeLabel;
        lbleMails = listLabel;
    }

    connect(up, &QToolButton::clicked, this, [this, part] { GoUp(part); });
    connect(treeView, &QTreeWidget::currentItemChanged, this,
            [this, part](QTreeWidgetItem* node) { onTreeCurrentChanged(part, node); });
    connect(treeView, &QTreeWidget::itemCollapsed, this,
            [this, part](QTreeWidgetItem* node) { onNodeCollapsed(part, node); });
    connect(treeView, &QTreeWidget::itemDoubleClicked, this,
            [this, part](QTreeWidgetItem* node) { onTreeActivated(part, node); });
    // Before the password rule, which may close the node again without a signal.
    connect(treeView, &QTreeWidget::itemExpanded, this,
            [this, part](QTreeWidgetItem* node) { makeEntryNodes(part, node, true); });
    if (sites)
        connect(treeView, &QTreeWidget::itemExpanded, this, &frmMain::onTopicExpanded);

    connect(itemList, &ItemList::rowPressed, this,
            [this](int row, Qt::MouseButton) { MouseDownItem = row; });
    connect(itemList, &ItemList::rowActivated, this,
            [this, part](int row) { onListActivated(part, row); });
    connect(itemList, &ItemList::backspacePressed, this, [this, part] { GoUp(part); });
    connect(itemList, &ItemList::listFocused, this, [this] { Control_Tower(); });
    connect(itemList, &ItemList::headerClicked, this,
            [this, part](int column) { onHeaderClicked(part, column); });
    connect(itemList->model(), &ItemListModel::renameRequested, this,
            [this, part](int row, const QString& name) { onListRenamed(part, row, name); });
    connect(itemList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Control_Tower(); });
    return container;
}

void frmMain::connectSettings() {
    connect(&s_.ini, &CIni::activePartChanged, this, &frmMain::applyActivePart);
    connect(&s_.ini, &CIni::viewChanged, this, [this](int view) {
        lvSites->setViewMode(view);
        lvMails->setViewMode(view);
    });
    connect(&s_.ini, &CIni::arrangeChanged, this, [this](bool on) {
        lvSites->setArrange(on);
        lvMails->setArrange(on);
    });
    connect(&s_.ini, &CIni::sortKeyChanged, this, [this] {
        if (started_ && !batchingSort_)
            ShowFiles();
    });
    connect(&s_.ini, &CIni::sortOrderChanged, this, [this] {
        if (started_ && !batchingSort_)
            ShowFiles();
        applyHeaderImages();
    });
    connect(&s_.ini, &CIni::listStylesChanged, this, &frmMain::applyListStyles);
    connect(&s_.ini, &CIni::fullPathChanged, this, [this] { setWindowTitle(MainTitle()); });
    connect(&s_.ini, &CIni::languageChanged, this, [this] {
        if (s_.applyCaptions)
            s_.applyCaptions(this);
        setWindowTitle(MainTitle());
    });
}

void frmMain::Init() {
    s_.reporter.guard(QStringLiteral("Init"), [&] { ShowFolders(0); });
    s_.reporter.guard(QStringLiteral("Init"), [&] { applyListStyles(); });
    s_.reporter.guard(QStringLiteral("Init"), [&] {
        lvSites->setViewMode(s_.ini.View());
        lvMails->setViewMode(s_.ini.View());
        lvSites->setArrange(s_.ini.Arrange());
        lvMails->setArrange(s_.ini.Arrange());
        applyHeaderImages();
    });
    s_.reporter.guard(QStringLiteral("Init"), [&] { applyActivePart(s_.ini.ActivePart()); });
    applySplitFactor();
    started_ = true;
}

// The command state reads the focus, so the active tree takes it before the window is
// first shown; otherwise no row of the state tables would be in force and no key would
// work until something is clicked.
void frmMain::showEvent(QShowEvent* event) {
    if (!shownOnce_ && started_) {
        shownOnce_ = true;
        tree(activePart())->setFocus();
    }
    QMainWindow::showEvent(event);
}

void frmMain::applyActivePart(int part) {
    tsActivePart->setCurrentIndex(part - 1);
    picParts->setCurrentIndex(part - 1);
    if (s_.applyCaptions)
        s_.applyCaptions(this); // some captions depend on the part
    setWindowTitle(MainTitle());
}

void frmMain::relabelTreeNodes(const QString& recycleBin, const QString& mailRoot) {
    if (tvTopics->topLevelItemCount() > 1)
        tvTopics->topLevelItem(1)->setText(0, recycleBin);
    if (tvGroups->topLevelItemCount() > 1) {
        tvGroups->topLevelItem(0)->setText(0, mailRoot);
        tvGroups->topLevelItem(1)->setText(0, recycleBin);
    }
}

std::optional<QString> frmMain::currentFolderText(int part) {
    const QTreeWidgetItem* node = currentFolder(part);
    if (!node)
        return std::nullopt;
    return node->text(0);
}

void frmMain::relabelFolderRows(int part, const QString& folderText) {
    ItemListModel* model = list(part)->model();
    for (int r = 0; r < model->rowCount(); ++r)
        if (IsFolderKey(model->row(r).key))
            model->setText(r, 1, folderText);
}

void frmMain::applyListStyles() {
    for (ItemList* l : {lvMails, lvSites}) {
        SetListViewStyles(s_.ini, l->iconView());
        SetListViewStyles(s_.ini, l->detailsView());
        l->listStylesApplied();
    }
}

void frmMain::applyHeaderImages() {
    const int first = s_.ini.SortOrder() + 1;
    lvSites->model()->setHeaderImage(0, first);
    lvSites->model()->setHeaderImage(1, 4);
    lvMails->model()->setHeaderImage(0, first);
    lvMails->model()->setHeaderImage(1, 3);
    for (int c = 2; c <= 5; ++c)
        lvMails->model()->setHeaderImage(c, 4);
}

int frmMain::activePart() const {
    return s_.ini.ActivePart() == 1 ? 1 : 2;
}

QString frmMain::MainTitle() const {
    QString title = QStringLiteral("Merkwerk ") + VersionText() + QStringLiteral(" - ");
    const QTreeWidgetItem* node = currentFolder(activePart());
    if (!node)
        return title;
    if (!s_.ini.FullPath())
        return title + node->text(0);
    QStringList path;
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        path.prepend(n->text(0));
    return title + path.join(QLatin1Char('\\'));
}

void frmMain::Refresh() {
    QWidget* focus = focusWidget();
    if (focus == tvTopics)
        ShowFolders(1);
    else if (focus == tvGroups)
        ShowFolders(2);
    else if (focus && (lvSites->isAncestorOf(focus) || lvMails->isAncestorOf(focus)))
        ShowFiles();
    else
        s_.prompter.messageBox(QStringLiteral("Wrong control !"), s_.texts.ResString(60),
                               MsgIcon::Critical, MsgButtons::OK);
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (trayIcon_)
        trayIcon_->hide();
    emit closing();
    event->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    for (int part : {1, 2}) {
        if (!tree(part) || !list(part))
            continue; // still being built
        QWidget* control = nullptr;
        if (watched == tree(part)->viewport())
            control = tree(part);
        else if (watched == list(part)->iconView()->viewport() ||
                 watched == list(part)->detailsView()->viewport())
            control = list(part);
        if (control && dragEvent(part, control, watched, event))
            return true;
    }
    if (drag_.dragging && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        endDrag(); // Esc cancels the drag
        return true;
    }
    // A splitter places its handle when its size changes or its part is shown again.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
        (watched == picSplitter[1] || watched == picSplitter[2]) && !isMinimized())
        applySplitFactor();
    if (event->type() == QEvent::FocusIn && watched == tsActivePart && started_) {
        tree(activePart())->setFocus();
        return false;
    }
    if (event->type() == QEvent::FocusIn && (watched == tvTopics || watched == tvGroups)) {
        const int part = watched == tvTopics ? 1 : 2;
        // The focus coming back from the password dialog is not a click of its own.
        if (started_ && !askingPassword_)
            NodeClick(part, tree(part)->currentItem());
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace mw
