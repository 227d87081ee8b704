// Menus, toolbar, keys and the command state of the explorer.
#include "ExplorerKeys.h"
#include "IconSet.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "PartView.h"
#include "TreeNodes.h"
#include "commands/CommandNames.h"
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

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QTreeWidget>

namespace mw {

// Creates the command surface and binds every handler before anything else reads its actions. The
// key filter, the info bar and the per-part context menus all need those actions to exist.
// connectCommandMarks comes last, when all actions are bound.
void frmMain::buildCommands() {
    // The surface and the info bar share this lookup, so both take their texts by id from the same
    // text service.
    auto lookup = [this](int id) { return s_.texts.lookup(id); };
    surface_ = new CommandSurface(this, lookup);
    surface_->setIcons([](const QString& name) { return IconSet::instance().toolIcon(name); });
    surface_->toolBar()->setIconSize(QSize(24, 24));
    surface_->toolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bindCommands();

    // The key filter asks selectedIsEntry whether the control it watches has an entry selected.
    // That check knows only the trees and lists of the two part views.
    keys_ = new KeyFilter(this, *surface_,
                          [this](QWidget* control) { return selectedIsEntry(control); });
    // Key commands arrive in onKeyCommand, which sends most of them through the surface's actions.
    connect(keys_, &KeyFilter::command, this, &frmMain::onKeyCommand);

    info_ = new InfoBar(this, lookup);
    info_->watchActions(surface_->allActions());
    info_->watchMenus(surface_->allMenus());
    info_->watchNamedControls();

    // The lambdas keep raw pointers to each PartView and its tree. views_ owns these for the whole
    // life of the window, so the pointers stay valid as long as the connections do.
    for (const auto& view : views_) {
        PartView* v = view.get();
        QTreeWidget* tv = v->tree();
        connect(tv, &QWidget::customContextMenuRequested, this, [this, v, tv](const QPoint& pos) {
            // A right click on empty tree space shows no menu at all.
            QTreeWidgetItem* node = tv->itemAt(pos);
            if (!node)
                return;
            tv->setCurrentItem(node); // a right click first acts as a click
            // Row -1 marks the source as not being a list row; the tree branch of showContextMenu
            // ignores the row anyway.
            showContextMenu(*v, tv, tv->viewport()->mapToGlobal(pos), -1);
        });
        // The list reports the row under the pointer. A negative row (empty space) makes
        // showContextMenu pop up the layout menu of the current folder instead of the file menu.
        connect(
            v->list(), &ItemList::contextMenuWanted, this,
            [this, v](const QPoint& pos, int row) { showContextMenu(*v, v->list(), pos, row); });
    }
    connectCommandMarks();
}

// Each command straight to its handler. Commands whose windows are not built yet have
// none and stay disabled (CommandSurface::finishBinding).
void frmMain::bindCommands() {
    // The menu bar and the popup menus have separate command names. Each name is bound on its own,
    // often to the same handler.
    CommandSurface& c = *surface_;
    c.bind(cmd::mnuHide, this, &frmMain::HideToTray);
    // Quit from the menu and from the tray both go through QWidget::close, so closeEvent sees each
    // of them.
    c.bind(cmd::mnuQuit, this, &QWidget::close);
    c.bind(cmd::mnuTRAY_Quit, this, &QWidget::close);
    c.bind(cmd::mnuTRAY_Show, this, &frmMain::ShowFromTray);
    // About opens modal from the Help menu and non-modal from the tray menu.
    c.bind(cmd::mnuHelp_Info, this, [this] { showAbout(true); });
    c.bind(cmd::mnuTRAY_Info, this, [this] { showAbout(false); });

    // The position of a name in the list becomes the view number. For example, the third name of
    // mnuView calls setView(2). The menu-bar list and the layout-popup list set the same setting.
    for (const auto& names : {cmd::mnuView, cmd::mnuLAYOUT_View})
        for (int view = 0; view < int(names.size()); ++view)
            c.bind(names.at(size_t(view)), this, [this, view] { s_.ini.setView(view); });
    // Sort keys are numbered by list position in the same way. sortBy drops a choice equal to the
    // key already stored.
    for (const auto& names : {cmd::mnuSortKey_Sites, cmd::mnuLAYOUT_SortKey_Sites})
        for (int key = 0; key < int(names.size()); ++key)
            c.bind(names.at(size_t(key)), this, [this, key] { sortBy(Part::Sites, key); });
    for (const auto& names : {cmd::mnuSortKey_Mails, cmd::mnuLAYOUT_SortKey_Mails})
        for (int key = 0; key < int(names.size()); ++key)
            c.bind(names.at(size_t(key)), this, [this, key] { sortBy(Part::Mails, key); });
    // All four arrange commands flip one shared Arrange flag, whichever part they name.
    for (const CommandName& arrange :
         {cmd::mnuArrangeSitesAuto, cmd::mnuArrangeMailsAuto, cmd::mnuLAYOUT_ArrangeSitesAuto,
          cmd::mnuLAYOUT_ArrangeMailsAuto})
        c.bind(arrange, this, [this] { s_.ini.setArrange(!s_.ini.Arrange()); });
    // The two toolbar buttons each set a fixed sort order, 0 or 1, rather than toggling it.
    c.bind(cmd::tbButton_21, this, [this] { s_.ini.setSortOrder(0); });
    c.bind(cmd::tbButton_22, this, [this] { s_.ini.setSortOrder(1); });
    c.bind(cmd::mnuRefresh, this, &frmMain::Refresh);
    c.bind(cmd::mnuRename, this, &frmMain::startRename);
    c.bind(cmd::mnuFILE_Rename, this, &frmMain::startRename);

    // Only the Help topic passes a context id (101); the other help requests pass 0.
    c.bind(cmd::mnuHelp_Contents, this, [this] { showHelp(int(HelpRequest::Contents), 0); });
    c.bind(cmd::mnuHelp_Search, this, [this] { showHelp(int(HelpRequest::Index), 0); });
    c.bind(cmd::mnuHelp_Help, this, [this] { showHelp(int(HelpRequest::Topic), 101); });
    c.bind(cmd::mnuHelp_HowToUse, this, [this] { showHelp(int(HelpRequest::HelpOnHelp), 0); });
    // bind returns the action, which is hidden when frmInfo::homepage() is empty. Visibility is
    // decided once, here, at binding time.
    c.bind(cmd::mnuHELP_Homepage, this, [this] {
         s_.desktop.openWithSystem(frmInfo::homepage());
     })->setVisible(!frmInfo::homepage().isEmpty());
    c.bind(cmd::mnuHELP_MailAuthor, this, [this] {
         s_.desktop.openWithSystem(QStringLiteral("mailto:") + frmInfo::contactAddress());
     })->setVisible(!frmInfo::contactAddress().isEmpty());
    // These commands only emit a signal for another window. The pair is recorded so
    // disableUnansweredRequests can disable any signal that has no receiver.
    bindRequest(c.action(cmd::mnuWebBrowser), &frmMain::webBrowsersRequested);
    bindRequest(c.action(cmd::mnuEmailPrograms), &frmMain::emailProgramsRequested);
    bindRequest(c.action(cmd::mnuGotoURL), &frmMain::gotoUrlRequested);
    bindRequest(c.action(cmd::mnuSendMail), &frmMain::sendMailRequested);
    bindRequest(c.action(cmd::mnuBirthDays), &frmMain::birthDaysRequested);
    bindRequest(c.action(cmd::mnuOptions), &frmMain::optionsRequested);
    bindRequest(c.action(cmd::mnuDatabasePassword), &frmMain::databasePasswordRequested);

    // New and Properties: the part's own kinds.
    for (const CommandName& name : {cmd::mnuFILENEW_Folder, cmd::mnuNEW_Folder})
        c.bind(name, this, [this] { EDIT_New(activeView().typ(true)); });
    c.bind(cmd::mnuFILENEW_File, this, [this] { EDIT_New(activeView().typ(false)); });
    c.bind(cmd::mnuNEW_Site, this, [this] { EDIT_New(typOf(Part::Sites, false)); });
    c.bind(cmd::mnuNEW_eMail, this, [this] { EDIT_New(typOf(Part::Mails, false)); });
    c.bind(cmd::mnuLAYOUT_New_Topic, this, [this] { EDIT_New(typOf(Part::Sites, true)); });
    c.bind(cmd::mnuLAYOUT_New_Site, this, [this] { EDIT_New(typOf(Part::Sites, false)); });
    c.bind(cmd::mnuLAYOUT_New_Group, this, [this] { EDIT_New(typOf(Part::Mails, true)); });
    c.bind(cmd::mnuLAYOUT_New_eMail, this, [this] { EDIT_New(typOf(Part::Mails, false)); });
    for (const CommandName& properties :
         {cmd::mnuProperties, cmd::mnuFILE_Properties, cmd::mnuLAYOUT_Properties})
        c.bind(properties, this, &frmMain::EDIT_Properties);

    // Delete, cut, copy, paste; the toolbar buttons share the Edit menu's actions.
    c.bind(cmd::mnuEdit_1, this, [this] { EDIT_Copy_Cut(EntryClipboard::Cut); });
    c.bind(cmd::mnuEdit_2, this, [this] { EDIT_Copy_Cut(EntryClipboard::Copy); });
    c.bind(cmd::mnuEdit_3, this, [this] { pasteCommand(false); });
    // This delete asks first. The only path without a question is DeleteNoConfirm in onKeyCommand.
    c.bind(cmd::mnuEdit_4, this, [this] { EDIT_Delete(true); });
    c.bind(cmd::mnuFILE_Cut, this, [this] { EDIT_Copy_Cut(EntryClipboard::Cut); });
    c.bind(cmd::mnuFILE_Copy, this, [this] { EDIT_Copy_Cut(EntryClipboard::Copy); });
    c.bind(cmd::mnuFILE_Paste, this, [this] { pasteCommand(true); });
    c.bind(cmd::mnuLAYOUT_Paste, this, [this] { pasteCommand(true); });
    c.bind(cmd::mnuFILE_Delete, this, [this] { EDIT_Delete(true); });
    // The drop reads the choice when the menu closes.
    c.bind(cmd::mnuDragDrop_1, this, [this] { dragMenuChoice_ = EntryPaste::Move; });
    c.bind(cmd::mnuDragDrop_2, this, [this] { dragMenuChoice_ = EntryPaste::Copy; });

    for (const CommandName& name : {cmd::mnuImport, cmd::mnuFILE_Import, cmd::mnuLAYOUT_Import})
        c.bind(name, this, &frmMain::Import);
    for (const CommandName& name : {cmd::mnuExport, cmd::mnuFILE_Export})
        c.bind(name, this, &frmMain::Export);
    c.bind(cmd::mnuFind, this, &frmMain::Find);
    c.bind(cmd::mnuFILE_Find, this, &frmMain::Find);

    // Go and MailTo both end in openFocusedEntry. openEntry then decides from the entry key what
    // happens.
    c.bind(cmd::tbButton_11, this, &frmMain::Go);
    c.bind(cmd::tbButton_12, this, &frmMain::MailTo);
    c.bind(cmd::mnuFILE_OPEN, this, &frmMain::openSelected);
    c.finishBinding();
}

// The lambda emits the signal through the member-function pointer. Recording the same pointer lets
// QMetaMethod::fromSignal look up whether anyone listens.
void frmMain::bindRequest(QAction* action, void (frmMain::*request)()) {
    surface_->bind(action, this, [this, request] {
        AlwaysOnTop(this, false, s_.ini.AlwaysOnTop()); // a dialog may open
        emit(this->*request)();
    });
    requests_.append({action, request});
}

// Runs after the computed command state has been applied. It sets each request action enabled
// exactly when its signal is connected, overriding whatever was computed for it, in either
// direction.
void frmMain::disableUnansweredRequests() {
    for (const auto& [action, request] : requests_)
        action->setEnabled(isSignalConnected(QMetaMethod::fromSignal(request)));
}

// Keys that stand for a menu command go through its action, so a disabled command
// stays disabled for the key too.
void frmMain::onKeyCommand(KeyCommand command) {
    // Any rename still pending in the list is cancelled before a key command acts on the list or
    // on the selection.
    PartView& v = activeView();
    v.list()->cancelPendingRename();
    switch (command) {
    case KeyCommand::None:
        break;
    case KeyCommand::Go:
        triggerIfEnabled(surface_->action(cmd::tbButton_11));
        break;
    case KeyCommand::MailTo:
        triggerIfEnabled(surface_->action(cmd::tbButton_12));
        break;
    // ListOpen calls onListActivated directly, not through an action, so no command state gates
    // it.
    case KeyCommand::ListOpen:
        onListActivated(v, v.list()->currentRow());
        break;
    case KeyCommand::Find:
        triggerIfEnabled(surface_->action(cmd::mnuFind));
        break;
    case KeyCommand::NewTopic:
    case KeyCommand::NewGroup:
        triggerIfEnabled(surface_->action(cmd::mnuFILENEW_Folder));
        break;
    case KeyCommand::NewSite:
    case KeyCommand::NewMail:
        triggerIfEnabled(surface_->action(cmd::mnuFILENEW_File));
        break;
    case KeyCommand::Delete:
        triggerIfEnabled(surface_->action(cmd::mnuEdit_4));
        break;
    // Reads the same action's enabled state as Delete, so both keys stay disabled together. It
    // then calls EDIT_Delete(false) itself, skipping the question that the action's handler would
    // ask.
    case KeyCommand::DeleteNoConfirm:
        if (surface_->action(cmd::mnuEdit_4)->isEnabled())
            EDIT_Delete(false);
        break;
    case KeyCommand::GoUp:
        v.goUp();
        break;
    case KeyCommand::ContextMenu:
        showKeyboardContextMenu(v);
        break;
    }
}

// Does nothing for a null action, a disabled one, or one the surface never bound.
void frmMain::triggerIfEnabled(QAction* action) {
    if (action && action->isEnabled() && surface_->isBound(action))
        action->trigger();
}

// First copies the current settings into the surface's marks, then follows each change signal.
// Without the first half, the marks would show defaults until the first change.
void frmMain::connectCommandMarks() {
    surface_->setActivePart(s_.ini.ActivePart());
    surface_->setView(s_.ini.View());
    surface_->setArrange(s_.ini.Arrange());
    for (Part part : AllParts)
        surface_->setSortKey(partNumber(part), s_.ini.SortKey(partNumber(part)));
    surface_->setSortOrder(s_.ini.SortOrder());
    connect(&s_.ini, &CIni::activePartChanged, surface_, &CommandSurface::setActivePart);
    connect(&s_.ini, &CIni::viewChanged, surface_, &CommandSurface::setView);
    connect(&s_.ini, &CIni::arrangeChanged, surface_, &CommandSurface::setArrange);
    connect(&s_.ini, &CIni::sortKeyChanged, surface_, &CommandSurface::setSortKey);
    connect(&s_.ini, &CIni::sortOrderChanged, surface_, &CommandSurface::setSortOrder);
    // A language change retranslates both the surface and the info bar, since both took their
    // texts through the same lookup.
    connect(&s_.ini, &CIni::languageChanged, this, [this] {
        surface_->retranslate();
        info_->retranslate();
    });
}

// Returns null until buildCommands has created the surface.
QAction* frmMain::toolbarButton(int index) {
    return surface_ ? surface_->toolbarButton(index) : nullptr;
}

// The first part view whose tree or list is the control decides. The tree is judged by its current
// item, the list by its current row. Any other control counts as no entry.
bool frmMain::selectedIsEntry(QWidget* control) const {
    for (const auto& v : views_) {
        if (control == v->tree())
            return PartView::nodeKind(v->tree()->currentItem()) == NodeKind::Entry;
        if (control == v->list())
            return v->rowKind(v->list()->currentRow()) == NodeKind::Entry;
    }
    return false;
}

// Builds a TowerInput from the active view only, lets ControlTower::compute turn it into a command
// state and applies that. It then makes the adjustments that compute cannot see. Before
// buildCommands there is no surface, and nothing happens.
void frmMain::Control_Tower() {
    if (!surface_)
        return;
    s_.reporter.guard(QStringLiteral("frmMain.Control_Tower"), [&] {
        const PartView& v = activeView();
        TowerInput in;
        QWidget* control = v.controlWith(focusWidget());
        // Until started_ is set, the focus counts as no active control, whatever widget actually
        // holds it.
        if (!started_)
            in.focus = TowerFocus::NoActiveControl;
        else if (control == v.tree())
            in.focus = TowerFocus::Tree;
        else if (control == v.list())
            in.focus = TowerFocus::List;
        else
            in.focus = TowerFocus::Elsewhere;
        in.treeNode = PartView::nodeKind(v.tree()->currentItem());
        in.listRows = v.list()->rowCount();
        in.listRow = v.rowKind(v.list()->currentRow());
        const NodeKind current = PartView::nodeKind(v.currentFolder());
        // No current folder counts as the root; showContextMenu maps it the same way.
        in.currentFolder = current == NodeKind::None ? NodeKind::Root : current;
        // Only entries cut or copied from the active part count: a clipboard filled in the other
        // part leaves paste off here.
        in.clipboardFilled = clipboard_->hasEntries(partNumber(v.part()));
        surface_->apply(ControlTower::compute(in));
        disableUnansweredRequests();
        // Opening entries needs a launcher listening.
        if (!launcherConnected(Part::Sites))
            surface_->action(cmd::tbButton_11)->setEnabled(false);
        if (!launcherConnected(Part::Mails))
            surface_->action(cmd::tbButton_12)->setEnabled(false);
        // The new key reopens the database under every window: not while another one
        // works on it.
        if (QApplication::activeModalWidget())
            surface_->action(cmd::mnuDatabasePassword)->setEnabled(false);
    });
    emit commandStateChanged();
}

// Sites ask for a goRequested receiver; any other part asks for mailToRequested.
bool frmMain::launcherConnected(Part part) const {
    return part == Part::Sites
               ? isSignalConnected(QMetaMethod::fromSignal(&frmMain::goRequested))
               : isSignalConnected(QMetaMethod::fromSignal(&frmMain::mailToRequested));
}

// For the tree, the menu follows the current node's kind. For a list row, it follows the row's
// kind. For list space with no row, the layout menu follows the current folder's kind.
void frmMain::showContextMenu(PartView& v, QWidget* source, const QPoint& globalPos, int row) {
    if (source == v.tree()) {
        surface_->popupFileMenu(globalPos, PartView::nodeKind(v.tree()->currentItem()));
    } else if (row >= 0) {
        surface_->popupFileMenu(globalPos, v.rowKind(row));
    } else {
        const NodeKind current = PartView::nodeKind(v.currentFolder());
        surface_->popupLayoutMenu(globalPos, current == NodeKind::None ? NodeKind::Root : current);
    }
}

// At the selected node or row, as the menu key shows it; one scrolled away gets the
// menu at the corner of the view.
void frmMain::showKeyboardContextMenu(PartView& v) {
    // Works only when the focus is in the tree or the list. The menu opens at the centre of the
    // visible part of the item. For example, a node at x 0..200, y 40..60 inside the viewport
    // gives the point (100, 50). An item scrolled out of view gives an empty intersection and the
    // point (0, 0).
    QWidget* control = v.controlWith(focusWidget());
    if (control == v.tree()) {
        QTreeWidget* tv = v.tree();
        QTreeWidgetItem* node = tv->currentItem();
        if (!node)
            return;
        const QRect shown = tv->visualItemRect(node).intersected(tv->viewport()->rect());
        const QPoint at = shown.isEmpty() ? QPoint(0, 0) : shown.center();
        showContextMenu(v, tv, tv->viewport()->mapToGlobal(at), -1);
    } else if (control == v.list()) {
        // The list shows its rows in whichever view is current, so the rectangle and the mapping
        // to screen come from that view. Row -1 gives an empty rectangle, so the menu opens at the
        // corner with the layout menu.
        QAbstractItemView* view = v.list()->currentView();
        const int row = v.list()->currentRow();
        const QRect shown = row >= 0 ? view->visualRect(v.list()->model()->index(row, 0))
                                           .intersected(view->viewport()->rect())
                                     : QRect();
        const QPoint at = shown.isEmpty() ? QPoint(0, 0) : shown.center();
        showContextMenu(v, v.list(), view->viewport()->mapToGlobal(at), row);
    }
}

// Checks every part view, but only the one whose tree or list holds the focus starts an editor.
// The tree edits column 0 of its current node.
void frmMain::startRename() {
    QWidget* focus = focusWidget();
    for (const auto& v : views_) {
        QWidget* control = v->controlWith(focus);
        if (control == v->tree() && v->tree()->currentItem())
            v->tree()->editItem(v->tree()->currentItem(), 0);
        else if (control == v->list())
            v->list()->startRename();
    }
}

// The tree is used only when it holds the focus itself. In every other case the list's current row
// is read. The result is empty when that row or node is not an entry.
QString frmMain::selectedEntryKey() const {
    const PartView& v = activeView();
    if (focusWidget() == v.tree()) {
        const QTreeWidgetItem* node = v.tree()->currentItem();
        return node && PartView::nodeKind(node) == NodeKind::Entry
                   ? node->data(0, KeyRole).toString()
                   : QString();
    }
    const QString key = v.list()->rowKey(v.list()->currentRow());
    return IsEntryKey(key) ? key : QString();
}

// The default item of the file popup: a site opens, a contact gets mail, a folder
// opens in the tree (expanded) or through the list's double-click rule.
void frmMain::openSelected() {
    // The row is stored in MouseDownItem before activation, the same window-level field the list's
    // mouse events use.
    PartView& v = activeView();
    if (focusWidget() == v.tree()) {
        QTreeWidgetItem* node = v.tree()->currentItem();
        if (PartView::nodeKind(node) == NodeKind::Entry)
            onTreeActivated(v, node);
        else if (node)
            node->setExpanded(true);
    } else if (v.list()->currentRow() >= 0) {
        MouseDownItem = v.list()->currentRow();
        onListActivated(v, v.list()->currentRow());
    }
}

void frmMain::Go() {
    openFocusedEntry();
}

void frmMain::MailTo() {
    openFocusedEntry();
}

// Go and MailTo read the tree or list that has the focus itself; with the focus in a
// rename editor or anywhere else there is no selection they could rightly take.
void frmMain::openFocusedEntry() {
    // The focus must be the tree itself or the list's current view. Anything else, including a
    // rename editor inside them, gets the error box and no action.
    const PartView& v = activeView();
    QWidget* focus = focusWidget();
    if (!focus || (focus != v.tree() && focus != v.list()->currentView())) {
        s_.prompter.messageBox(QStringLiteral("Wrong Control !"), s_.texts.ResString(60),
                               MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    openEntry(selectedEntryKey());
}

// Choosing the key already in use changes nothing.
void frmMain::sortBy(Part part, int key) {
    // Skipping an unchanged key avoids a sortKeyChanged round that would set the same marks and
    // order again.
    if (s_.ini.SortKey(partNumber(part)) != key)
        s_.ini.setSortKey(partNumber(part), key);
}

// Help and About are optional callbacks of the services. When one is not set, its command does
// nothing.
void frmMain::showHelp(int request, int contextId) {
    if (s_.help)
        s_.help(request, contextId);
}

void frmMain::showAbout(bool modal) {
    if (s_.about)
        s_.about(modal);
}

} // namespace mw
