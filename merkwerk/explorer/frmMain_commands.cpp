// Menus, toolbar, keys and the command state of the explorer.
#include "ExplorerKeys.h"
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "commands/CommandNames.h"
#include "commands/CommandSurface.h"
#include "commands/ControlTower.h"
#include "commands/InfoBar.h"
#include "commands/KeyFilter.h"
#include "frmMain.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "shell/core/ErrorReporter.h"
#include "shell/settings/CIni.h"
#include "shell/window/WindowHelpers.h"
#include "shell/window/frmInfo.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QMenu>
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
    connect(surface_, &CommandSurface::command, this, &frmMain::runCommand);

    keys_ = new KeyFilter(this, *surface_,
                          [this](QWidget* control) { return selectedIsEntry(control); });
    connect(keys_, &KeyFilter::command, this, &frmMain::runCommand);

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
        QWidget* focus = QApplication::focusWidget();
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
        in.clipboardFilled = clipboardFilled ? clipboardFilled(part) : false;
        surface_->apply(ControlTower::compute(in));
    });
    if (onControlTower)
        onControlTower();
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
    QWidget* focus = QApplication::focusWidget();
    for (int part : {1, 2}) {
        if (focus == tree(part) && tree(part)->currentItem())
            tree(part)->editItem(tree(part)->currentItem(), 0);
        else if (focus && list(part)->isAncestorOf(focus))
            list(part)->startRename();
    }
}

QString frmMain::selectedEntryKey() const {
    const int part = activePart();
    QWidget* focus = QApplication::focusWidget();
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
void frmMain::openSelected(bool viaMenu) {
    const int part = activePart();
    QWidget* focus = QApplication::focusWidget();
    if (focus == tree(part)) {
        QTreeWidgetItem* node = tree(part)->currentItem();
        if (nodeKind(node) == NodeKind::Entry)
            onTreeActivated(part, node);
        else if (node)
            node->setExpanded(true);
    } else if (list(part)->currentRow() >= 0) {
        if (viaMenu)
            MouseDownItem = list(part)->currentRow();
        onListActivated(part, list(part)->currentRow());
    }
}

void frmMain::runCommand(const QString& name) {
    if (const auto handler = commandHandlers.value(name)) {
        AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
        handler();
        return;
    }
    const int part = activePart();
    if (name == cmd::Hide) {
        HideToTray();
    } else if (name == cmd::Quit) {
        close();
    } else if (name.startsWith(cmd::ViewPrefix)) {
        s_.ini.setView(name.mid(cmd::ViewPrefix.size()).toInt());
    } else if (name.startsWith(cmd::SortKeyPrefix)) {
        const QStringList parts = name.mid(cmd::SortKeyPrefix.size()).split(QLatin1Char('_'));
        s_.ini.setSortKey(parts.value(0).toInt(), parts.value(1).toInt());
    } else if (name.startsWith(cmd::SortOrderPrefix)) {
        s_.ini.setSortOrder(name.mid(cmd::SortOrderPrefix.size()).toInt());
    } else if (name == cmd::Arrange) {
        s_.ini.setArrange(!s_.ini.Arrange());
    } else if (name == cmd::Refresh) {
        Refresh();
    } else if (name == cmd::Rename) {
        startRename();
    } else if (name == cmd::HelpContents || name == cmd::HelpSearch || name == cmd::HelpHelp ||
               name == cmd::HelpHowToUse) {
        if (s_.help) {
            const HelpRequest request = name == cmd::HelpContents ? HelpRequest::Contents
                                        : name == cmd::HelpSearch ? HelpRequest::Index
                                        : name == cmd::HelpHelp   ? HelpRequest::Topic
                                                                  : HelpRequest::HelpOnHelp;
            s_.help(int(request), name == cmd::HelpHelp ? 101 : 0);
        }
    } else if (name == cmd::Info || name == cmd::TrayInfo) {
        if (s_.about)
            s_.about(name == cmd::Info);
    } else if (name == cmd::TrayShow) {
        ShowFromTray();
    } else if (name == cmd::SendMail) {
        s_.desktop.openWithSystem(QStringLiteral("mailto:"));
    } else if (name == cmd::GotoURL) {
        AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
        const auto url = s_.prompter.inputBox(s_.texts.ResString(25), QStringLiteral("Go to URL"),
                                              QStringLiteral("http://www."), false);
        if (url && !url->trimmed().isEmpty())
            s_.desktop.openWithSystem(url->trimmed());
    } else if (name == cmd::Homepage) {
        s_.desktop.openWithSystem(frmInfo::homepage());
    } else if (name == cmd::MailAuthor) {
        s_.desktop.openWithSystem(QStringLiteral("mailto:") + frmInfo::contactAddress());
    } else if (name == cmd::Go || name == cmd::MailTo) {
        const QString key = selectedEntryKey();
        if (!key.isEmpty() && name == cmd::Go && onGo)
            onGo(key);
        else if (!key.isEmpty() && name == cmd::MailTo && onMailTo)
            onMailTo(key);
    } else if (name == cmd::FileOpen) {
        openSelected(true);
    } else if (name == cmd::ListOpen) {
        onListActivated(part, list(part)->currentRow());
    } else if (name == cmd::GoUp) {
        GoUp(part);
    }
    // Commands of windows that are not built yet do nothing.
}

} // namespace mw
