// Menus, toolbar, keys and the command state of the explorer.
#include "ExplorerKeys.h"
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "commands/CommandSurface.h"
#include "commands/InfoBar.h"
#include "commands/KeyFilter.h"
#include "core/ErrorReporter.h"
#include "explorer/commands/logic/ControlTower.h"
#include "explorer/commands/logic/KeyContext.h"
#include "frmMain.h"
#include "operations/EntryClipboard.h"
#include "operations/EntryPaste.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "settings/CIni.h"
#include "shell/window/WindowHelpers.h"
#include "shell/window/frmInfo.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QTreeWidget>

namespace mw {

void frmMain::buildCommands() {
    auto lookup = [this](int id) { return s_.texts.lookup(id); };
    surface_ = new CommandSurface(this, lookup);
    surface_->setIcons([](const QString& name) { return IconSet::instance().toolIcon(name); });
    surface_->toolBar()->setIconSize(QSize(24, 24));
    surface_->toolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bindCommands();

    keys_ = new KeyFilter(this, *surface_,
                          [this](QWidget* control) { return selectedIsEntry(control); });
    connect(keys_, &KeyFilter::command, this, &frmMain::onKeyCommand);

    info_ = new InfoBar(this, lookup);
    info_->watchActions(surface_->allActions());
    info_->watchMenus(surface_->allMenus());
    info_->watchNamedControls();

    for (int part : {1, 2}) {
        QTreeWidget* tv = tree(part);
        connect(tv, &QWidget::customContextMenuRequested, this,
                [this, part, tv](const QPoint& pos) {
                    QTreeWidgetItem* node = tv->itemAt(pos);
                    if (!node)
                        return;
                    tv->setCurrentItem(node); // a right click first acts as a click
                    showContextMenu(part, tv, tv->viewport()->mapToGlobal(pos), -1);
                });
        connect(list(part), &ItemList::contextMenuWanted, this,
                [this, part](const QPoint& pos, int row) {
                    showContextMenu(part, list(part), pos, row);
                });
    }
    connectCommandMarks();
}

// Each command straight to its handler. Commands whose windows are not built yet have
// none and stay disabled (CommandSurface::finishBinding).
void frmMain::bindCommands() {
    CommandSurface& c = *surface_;
    c.bind(QStringLiteral("mnuHide"), this, &frmMain::HideToTray);
    c.bind(QStringLiteral("mnuQuit"), this, &QWidget::close);
    c.bind(QStringLiteral("mnuTRAY_Quit"), this, &QWidget::close);
    c.bind(QStringLiteral("mnuTRAY_Show"), this, &frmMain::ShowFromTray);
    c.bind(QStringLiteral("mnuHelp_Info"), this, [this] { showAbout(true); });
    c.bind(QStringLiteral("mnuTRAY_Info"), this, [this] { showAbout(false); });

    for (const QString& prefix : {QStringLiteral("mnuView_"), QStringLiteral("mnuLAYOUT_View_")})
        for (int view = 0; view <= 3; ++view)
            c.bind(prefix + QString::number(view), this, [this, view] { s_.ini.setView(view); });
    for (const QString& prefix : {QStringLiteral("mnu"), QStringLiteral("mnuLAYOUT_")}) {
        for (int key = 0; key < 2; ++key)
            c.bind(prefix + QStringLiteral("SortKey_Sites_") + QString::number(key), this,
                   [this, key] { sortBy(1, key); });
        for (int key = 0; key < 6; ++key)
            c.bind(prefix + QStringLiteral("SortKey_Mails_") + QString::number(key), this,
                   [this, key] { sortBy(2, key); });
        for (const char* arrange : {"ArrangeSitesAuto", "ArrangeMailsAuto"})
            c.bind(prefix + QLatin1String(arrange), this,
                   [this] { s_.ini.setArrange(!s_.ini.Arrange()); });
    }
    c.bind(QStringLiteral("tbButton_21"), this, [this] { s_.ini.setSortOrder(0); });
    c.bind(QStringLiteral("tbButton_22"), this, [this] { s_.ini.setSortOrder(1); });
    c.bind(QStringLiteral("mnuRefresh"), this, &frmMain::Refresh);
    c.bind(QStringLiteral("mnuRename"), this, &frmMain::startRename);
    c.bind(QStringLiteral("mnuFILE_Rename"), this, &frmMain::startRename);

    c.bind(QStringLiteral("mnuHelp_Contents"), this,
           [this] { showHelp(int(HelpRequest::Contents), 0); });
    c.bind(QStringLiteral("mnuHelp_Search"), this,
           [this] { showHelp(int(HelpRequest::Index), 0); });
    c.bind(QStringLiteral("mnuHelp_Help"), this,
           [this] { showHelp(int(HelpRequest::Topic), 101); });
    c.bind(QStringLiteral("mnuHelp_HowToUse"), this,
           [this] { showHelp(int(HelpRequest::HelpOnHelp), 0); });
    c.bind(QStringLiteral("mnuHELP_Homepage"), this,
           [this] { s_.desktop.openWithSystem(frmInfo::homepage()); });
    c.bind(QStringLiteral("mnuHELP_MailAuthor"), this, [this] {
        s_.desktop.openWithSystem(QStringLiteral("mailto:") + frmInfo::contactAddress());
    });
    c.action(QStringLiteral("mnuHELP_Homepage"))->setVisible(!frmInfo::homepage().isEmpty());
    c.action(QStringLiteral("mnuHELP_MailAuthor"))
        ->setVisible(!frmInfo::contactAddress().isEmpty());
    bindRequest(QStringLiteral("mnuWebBrowser"), &frmMain::webBrowsersRequested);
    bindRequest(QStringLiteral("mnuEmailPrograms"), &frmMain::emailProgramsRequested);
    bindRequest(QStringLiteral("mnuGotoURL"), &frmMain::gotoUrlRequested);
    bindRequest(QStringLiteral("mnuSendMail"), &frmMain::sendMailRequested);
    bindRequest(QStringLiteral("mnuBirthDays"), &frmMain::birthDaysRequested);
    bindRequest(QStringLiteral("mnuOptions"), &frmMain::optionsRequested);

    // New and Properties: the part's own kinds.
    c.bind(QStringLiteral("mnuFILENEW_Folder"), this,
           [this] { EDIT_New(activePart() == 1 ? 1 : 3); });
    c.bind(QStringLiteral("mnuNEW_Folder"), this, [this] { EDIT_New(activePart() == 1 ? 1 : 3); });
    c.bind(QStringLiteral("mnuFILENEW_File"), this,
           [this] { EDIT_New(activePart() == 1 ? 2 : 4); });
    c.bind(QStringLiteral("mnuNEW_Site"), this, [this] { EDIT_New(2); });
    c.bind(QStringLiteral("mnuNEW_eMail"), this, [this] { EDIT_New(4); });
    c.bind(QStringLiteral("mnuLAYOUT_New_Topic"), this, [this] { EDIT_New(1); });
    c.bind(QStringLiteral("mnuLAYOUT_New_Site"), this, [this] { EDIT_New(2); });
    c.bind(QStringLiteral("mnuLAYOUT_New_Group"), this, [this] { EDIT_New(3); });
    c.bind(QStringLiteral("mnuLAYOUT_New_eMail"), this, [this] { EDIT_New(4); });
    for (const char* properties : {"mnuProperties", "mnuFILE_Properties", "mnuLAYOUT_Properties"})
        c.bind(QLatin1String(properties), this, &frmMain::EDIT_Properties);

    // Delete, cut, copy, paste; the toolbar buttons share the Edit menu's actions.
    c.bind(QStringLiteral("mnuEdit_1"), this, [this] { EDIT_Copy_Cut(EntryClipboard::Cut); });
    c.bind(QStringLiteral("mnuEdit_2"), this, [this] { EDIT_Copy_Cut(EntryClipboard::Copy); });
    c.bind(QStringLiteral("mnuEdit_3"), this, [this] { pasteCommand(false); });
    c.bind(QStringLiteral("mnuEdit_4"), this, [this] { EDIT_Delete(true); });
    c.bind(QStringLiteral("mnuFILE_Cut"), this, [this] { EDIT_Copy_Cut(EntryClipboard::Cut); });
    c.bind(QStringLiteral("mnuFILE_Copy"), this, [this] { EDIT_Copy_Cut(EntryClipboard::Copy); });
    c.bind(QStringLiteral("mnuFILE_Paste"), this, [this] { pasteCommand(true); });
    c.bind(QStringLiteral("mnuLAYOUT_Paste"), this, [this] { pasteCommand(true); });
    c.bind(QStringLiteral("mnuFILE_Delete"), this, [this] { EDIT_Delete(true); });
    // The drop reads the choice when the menu closes.
    c.bind(QStringLiteral("mnuDragDrop_1"), this, [this] { dragMenuChoice_ = EntryPaste::Move; });
    c.bind(QStringLiteral("mnuDragDrop_2"), this, [this] { dragMenuChoice_ = EntryPaste::Copy; });

    for (const char* name : {"mnuImport", "mnuFILE_Import", "mnuLAYOUT_Import"})
        c.bind(QLatin1String(name), this, &frmMain::Import);
    for (const char* name : {"mnuExport", "mnuFILE_Export"})
        c.bind(QLatin1String(name), this, &frmMain::Export);
    c.bind(QStringLiteral("mnuFind"), this, &frmMain::Find);
    c.bind(QStringLiteral("mnuFILE_Find"), this, &frmMain::Find);

    c.bind(QStringLiteral("tbButton_11"), this, &frmMain::Go);
    c.bind(QStringLiteral("tbButton_12"), this, &frmMain::MailTo);
    c.bind(QStringLiteral("mnuFILE_OPEN"), this, &frmMain::openSelected);
    c.finishBinding();
}

void frmMain::bindRequest(const QString& actionName, void (frmMain::*request)()) {
    surface_->bind(actionName, this, [this, request] {
        AlwaysOnTop(this, false, s_.ini.AlwaysOnTop()); // a dialog may open
        emit(this->*request)();
    });
    requests_.append({surface_->action(actionName), request});
}

void frmMain::disableUnansweredRequests() {
    for (const auto& [action, request] : requests_)
        action->setEnabled(isSignalConnected(QMetaMethod::fromSignal(request)));
}

// Keys that stand for a menu command go through its action, so a disabled command
// stays disabled for the key too.
void frmMain::onKeyCommand(KeyCommand command) {
    const int part = activePart();
    switch (command) {
    case KeyCommand::None:
        break;
    case KeyCommand::Go:
        triggerIfEnabled("tbButton_11");
        break;
    case KeyCommand::MailTo:
        triggerIfEnabled("tbButton_12");
        break;
    case KeyCommand::ListOpen:
        onListActivated(part, list(part)->currentRow());
        break;
    case KeyCommand::Find:
        triggerIfEnabled("mnuFind");
        break;
    case KeyCommand::NewTopic:
    case KeyCommand::NewGroup:
        triggerIfEnabled("mnuFILENEW_Folder");
        break;
    case KeyCommand::NewSite:
    case KeyCommand::NewMail:
        triggerIfEnabled("mnuFILENEW_File");
        break;
    case KeyCommand::Delete:
        triggerIfEnabled("mnuEdit_4");
        break;
    case KeyCommand::DeleteNoConfirm:
        if (surface_->action(QStringLiteral("mnuEdit_4"))->isEnabled())
            EDIT_Delete(false);
        break;
    case KeyCommand::GoUp:
        GoUp(part);
        break;
    }
}

void frmMain::triggerIfEnabled(const char* actionName) {
    QAction* action = surface_->action(QLatin1String(actionName));
    if (action && action->isEnabled() && surface_->isBound(action))
        action->trigger();
}

void frmMain::connectCommandMarks() {
    surface_->setActivePart(s_.ini.ActivePart());
    surface_->setView(s_.ini.View());
    surface_->setArrange(s_.ini.Arrange());
    surface_->setSortKey(1, s_.ini.SortKey(1));
    surface_->setSortKey(2, s_.ini.SortKey(2));
    surface_->setSortOrder(s_.ini.SortOrder());
    connect(&s_.ini, &CIni::activePartChanged, surface_, &CommandSurface::setActivePart);
    connect(&s_.ini, &CIni::viewChanged, surface_, &CommandSurface::setView);
    connect(&s_.ini, &CIni::arrangeChanged, surface_, &CommandSurface::setArrange);
    connect(&s_.ini, &CIni::sortKeyChanged, surface_, &CommandSurface::setSortKey);
    connect(&s_.ini, &CIni::sortOrderChanged, surface_, &CommandSurface::setSortOrder);
    connect(&s_.ini, &CIni::languageChanged, this, [this] {
        surface_->retranslate();
        info_->retranslate();
    });
}

QAction* frmMain::toolbarButton(int index) {
    return surface_ ? surface_->toolbarButton(index) : nullptr;
}

NodeKind frmMain::nodeKind(const QTreeWidgetItem* node) const {
    if (!node)
        return NodeKind::None;
    switch (node->data(0, ImageRole).toInt()) {
    case imgRoot:
        return NodeKind::Root;
    case imgRecycleBin:
        return NodeKind::RecycleBin;
    case imgFolder:
    case imgFolderOpen:
    case imgProtectedFolder:
    case imgProtectedFolderOpen:
        return NodeKind::Folder;
    default:
        return NodeKind::Entry;
    }
}

NodeKind frmMain::rowKind(int part, int row) const {
    const QString key = list(part)->rowKey(row);
    if (key.isEmpty())
        return NodeKind::None;
    return IsFolderKey(key) ? NodeKind::Folder : NodeKind::Entry;
}

bool frmMain::selectedIsEntry(QWidget* control) const {
    for (int part : {1, 2}) {
        if (control == tree(part))
            return nodeKind(tree(part)->currentItem()) == NodeKind::Entry;
        if (control == list(part))
            return rowKind(part, list(part)->currentRow()) == NodeKind::Entry;
    }
    return false;
}

void frmMain::Control_Tower() {
    if (!surface_)
        return;
    s_.reporter.guard(QStringLiteral("frmMain.Control_Tower"), [&] {
        const int part = activePart();
        TowerInput in;
        QWidget* focus = focusWidget();
        if (!started_)
            in.focus = TowerFocus::NoActiveControl;
        else if (focus && focus == tree(part))
            in.focus = TowerFocus::Tree;
        else if (focus && list(part)->isAncestorOf(focus))
            in.focus = TowerFocus::List;
        else
            in.focus = TowerFocus::Elsewhere;
        in.treeNode = nodeKind(tree(part)->currentItem());
        in.listRows = list(part)->rowCount();
        in.listRow = rowKind(part, list(part)->currentRow());
        const NodeKind current = nodeKind(currentFolder(part));
        in.currentFolder = current == NodeKind::None ? NodeKind::Root : current;
        in.clipboardFilled = clipboard_->hasEntries(part);
        surface_->apply(ControlTower::compute(in));
        disableUnansweredRequests();
        // Opening entries needs a launcher listening.
        for (int p : {1, 2}) {
            QAction* go = surface_->action(p == 1 ? QStringLiteral("tbButton_11")
                                                  : QStringLiteral("tbButton_12"));
            if (!launcherConnected(p))
                go->setEnabled(false);
        }
    });
    emit commandStateChanged();
}

bool frmMain::launcherConnected(int part) const {
    return part == 1 ? isSignalConnected(QMetaMethod::fromSignal(&frmMain::goRequested))
                     : isSignalConnected(QMetaMethod::fromSignal(&frmMain::mailToRequested));
}

void frmMain::showContextMenu(int part, QWidget* source, const QPoint& globalPos, int row) {
    if (source == tree(part)) {
        surface_->popupFileMenu(globalPos, nodeKind(tree(part)->currentItem()));
    } else if (row >= 0) {
        surface_->popupFileMenu(globalPos, rowKind(part, row));
    } else {
        const NodeKind current = nodeKind(currentFolder(part));
        surface_->popupLayoutMenu(globalPos, current == NodeKind::None ? NodeKind::Root : current);
    }
}

void frmMain::startRename() {
    QWidget* focus = focusWidget();
    for (int part : {1, 2}) {
        if (focus == tree(part) && tree(part)->currentItem())
            tree(part)->editItem(tree(part)->currentItem(), 0);
        else if (focus && list(part)->isAncestorOf(focus))
            list(part)->startRename();
    }
}

QString frmMain::selectedEntryKey() const {
    const int part = activePart();
    QWidget* focus = focusWidget();
    if (focus == tree(part)) {
        const QTreeWidgetItem* node = tree(part)->currentItem();
        return node && nodeKind(node) == NodeKind::Entry ? node->data(0, KeyRole).toString()
                                                         : QString();
    }
    const QString key = list(part)->rowKey(list(part)->currentRow());
    return IsEntryKey(key) ? key : QString();
}

// The default item of the file popup: a site opens, a contact gets mail, a folder
// opens in the tree (expanded) or through the list's double-click rule.
void frmMain::openSelected() {
    const int part = activePart();
    QWidget* focus = focusWidget();
    if (focus == tree(part)) {
        QTreeWidgetItem* node = tree(part)->currentItem();
        if (nodeKind(node) == NodeKind::Entry)
            onTreeActivated(part, node);
        else if (node)
            node->setExpanded(true);
    } else if (list(part)->currentRow() >= 0) {
        MouseDownItem = list(part)->currentRow();
        onListActivated(part, list(part)->currentRow());
    }
}

void frmMain::Go() {
    openEntry(selectedEntryKey());
}

void frmMain::MailTo() {
    openEntry(selectedEntryKey());
}

void frmMain::openEntry(const QString& key) {
    if (key.startsWith(SitePrefix))
        emit goRequested(key);
    else if (key.startsWith(EmailPrefix))
        emit mailToRequested(key);
}

// Choosing the key already in use changes nothing.
void frmMain::sortBy(int part, int key) {
    if (s_.ini.SortKey(part) != key)
        s_.ini.setSortKey(part, key);
}

void frmMain::showHelp(int request, int contextId) {
    if (s_.help)
        s_.help(request, contextId);
}

void frmMain::showAbout(bool modal) {
    if (s_.about)
        s_.about(modal);
}

} // namespace mw
