/*
 * Builds the main window's menu bar, toolbar and popup menus, and records each action and submenu
 * in an Entry under its object name. The constructor builds everything first, then sets the
 * default marks, then fills in the texts, because the setters look up by name items that must
 * already exist. Captions and status tips come from text ids through lookup_ or from fixed text,
 * and retranslate applies them all again. The settings setters keep the checkmarks of the menu bar
 * and popup copies in step. apply and enable switch commands on and off, and once finishBinding
 * has run, plain actions for which isBound is false stay off.
 */
#include "CommandSurface.h"

#include "CommandNames.h"
#include "core/TextIds.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace mw {

namespace {

// Captions that are the same in both languages, shared by the File popup's Open item and the
// toolbar's Go and Mail to buttons.
const QString kGoCaption = QStringLiteral("&Go...");
const QString kMailToCaption = QStringLiteral("&Mail to...");

// For example, "hsmnuSortKey" with 2 gives "hsmnuSortKey_2".
QString indexed(const QString& name, int index) {
    return name + QLatin1Char('_') + QString::number(index);
}

} // namespace

// One record per action or submenu. order_ owns the records, and the destructor deletes them.
struct CommandSurface::Entry {
    QAction* action = nullptr;
    QMenu* menu = nullptr; // for submenus: the menu whose title is the caption
    // A captionId of 0 means the fixed text is used as the caption.
    int captionId = 0;
    QString fixed; // caption that is the same in both languages
    // An infoId of 0 leaves the status tip empty.
    int infoId = 0;
};

CommandSurface::CommandSurface(QMainWindow* window, Lookup lookup)
    : QObject(window), window_(window), lookup_(std::move(lookup)) {
    // An empty lookup is replaced by one that returns an empty string, so lookup_ can be called
    // without a check.
    if (!lookup_)
        lookup_ = [](int) { return QString(); };
    buildMenuBar();
    buildToolBar();
    buildFilePopup();
    buildLayoutPopup();
    buildNewPopup();
    buildDragDropPopup();
    buildTrayPopup();
    // The starting marks: the sites part, view 0, sort key 0 for both parts, order 0 and arrange
    // off.
    setActivePart(1);
    setView(0);
    setSortKey(1, 0);
    setSortKey(2, 0);
    setSortOrder(0);
    setArrange(false);
    // Runs last, so every caption and tool tip is set once all the items exist.
    retranslate();
}

CommandSurface::~CommandSurface() {
    // Only the Entry records are deleted here; the actions and menus are children of window_ or of
    // this object.
    qDeleteAll(order_);
}

// ---- lookup --------------------------------------------------------------------------

QAction* CommandSurface::action(const QString& objectName) const {
    // An unknown name, including the empty one, gives null.
    const Entry* entry = entries_.value(objectName);
    return entry ? entry->action : nullptr;
}

QMenu* CommandSurface::menu(const QString& objectName) const {
    return menus_.value(objectName);
}

QAction* CommandSurface::toolbarButton(int index) const {
    return buttons_.value(index);
}

QList<QAction*> CommandSurface::allActions() const {
    QList<QAction*> list;
    // In order of registration; a submenu contributes its menuAction.
    for (const Entry* entry : order_)
        list << entry->action;
    return list;
}

QList<QMenu*> CommandSurface::allMenus() const {
    // Follows the hash's order, not the order of building.
    return menus_.values();
}

// ---- building ------------------------------------------------------------------------

QAction* CommandSurface::registerAction(QAction* action, const QString& name, int captionId,
                                        const QString& fixed, int infoId) {
    auto* entry = new Entry{action, nullptr, captionId, fixed, infoId};
    entries_.insert(name, entry);
    order_ << entry;
    return action;
}

QAction* CommandSurface::add(QMenu* menu, const CommandName& name, int captionId, int infoId) {
    // The action's parent is window_; with a null menu it appears nowhere until the toolbar adds
    // it.
    auto* action = new QAction(window_);
    action->setObjectName(name);
    if (menu)
        menu->addAction(action);
    return registerAction(action, name, captionId, QString(), infoId);
}

QAction* CommandSurface::addFixed(QMenu* menu, const CommandName& name, const QString& caption,
                                  int infoId) {
    QAction* action = add(menu, name, 0, infoId);
    // add has already registered the action with caption id 0, so retranslateOne takes this fixed
    // caption.
    entries_.value(name)->fixed = caption;
    return action;
}

QMenu* CommandSurface::addMenu(QMenu* parent, const QString& name, int captionId,
                               const QString& fixed) {
    // The menu's parent is window_, not the parent menu, which only shows it through addMenu.
    auto* menu = new QMenu(window_);
    menu->setObjectName(name);
    menus_.insert(name, menu);
    if (parent)
        parent->addMenu(menu);
    // Records the menu's own action so that a submenu can be hidden or disabled like an item,
    // while its caption goes to the menu title.
    auto* entry = new Entry{menu->menuAction(), menu, captionId, fixed, 0};
    entries_.insert(name, entry);
    order_ << entry;
    return menu;
}

void CommandSurface::setKey(const QString& name, const QString& key) {
    // The key sequence is parsed from portable text such as "Ctrl+W".
    action(name)->setShortcut(QKeySequence(key));
}

void CommandSurface::setToolTip(int button, int textId, const QString& suffix) {
    // Keyed by toolbar place; retranslate appends the suffix to the looked-up text.
    toolTips_.insert(button, {textId, suffix});
}

void CommandSurface::buildMenuBar() {
    QMenuBar* bar = window_->menuBar();
    QMenu* file = addMenu(nullptr, QStringLiteral("hmnuFile"), 101);
    QMenu* edit = addMenu(nullptr, QStringLiteral("hmnuEdit"), 105);
    QMenu* view = addMenu(nullptr, QStringLiteral("hmnuView"), 114);
    // Menus appear on the bar in the order they are added: File, Edit, View, then Extras and the
    // help menu.
    bar->addMenu(file);
    bar->addMenu(edit);
    bar->addMenu(view);
    buildFileMenu(file);
    buildEditMenu(edit);
    buildViewMenu(view);
    buildExtrasAndHelp();
}

void CommandSurface::buildFileMenu(QMenu* m) {
    addFixed(m, cmd::mnuWebBrowser, QStringLiteral("&Web-Browser"), 401);
    add(m, cmd::mnuEmailPrograms, 151, 402);
    m->addSeparator();
    add(m, cmd::mnuImport, 102, 403);
    add(m, cmd::mnuExport, 103, 404);
    m->addSeparator();
    add(m, cmd::mnuHide, 152, 468);
    add(m, cmd::mnuQuit, 104, 405);
    // The shortcuts are set after the items exist, because setKey finds each one by name.
    setKey(cmd::mnuWebBrowser, QStringLiteral("Ctrl+W"));
    setKey(cmd::mnuEmailPrograms, QStringLiteral("Ctrl+M"));
    setKey(cmd::mnuImport, QStringLiteral("Ctrl+I"));
    setKey(cmd::mnuExport, QStringLiteral("Ctrl+E"));
    setKey(cmd::mnuHide, QStringLiteral("Ctrl+H"));
    setKey(cmd::mnuQuit, QStringLiteral("Ctrl+Q"));
}

void CommandSurface::buildEditMenu(QMenu* m) {
    add(m, cmd::mnuEdit_1, 106, 406);
    add(m, cmd::mnuEdit_2, 108, 407);
    add(m, cmd::mnuEdit_3, 107, 408);
    add(m, cmd::mnuEdit_4, 109, 409);
    m->addSeparator();
    QMenu* fileNew = addMenu(m, QStringLiteral("mnuFILE_New"), kTextNew);
    // Both new items depend on the part; their handler picks the kind.
    add(fileNew, cmd::mnuFILENEW_Folder, kTextFolderWord, kTextInfoNewFolder);
    add(fileNew, cmd::mnuFILENEW_File, kTextSite, kTextInfoNewSite);
    // Rename has no info id, so its status tip stays empty.
    add(m, cmd::mnuRename, 111);
    add(m, cmd::mnuProperties, 112, 412);
    m->addSeparator();
    add(m, cmd::mnuFind, 113, 413);
    setKey(cmd::mnuEdit_1, QStringLiteral("Ctrl+X"));
    setKey(cmd::mnuEdit_2, QStringLiteral("Ctrl+C"));
    setKey(cmd::mnuEdit_3, QStringLiteral("Ctrl+V"));
    setKey(cmd::mnuEdit_4, QStringLiteral("Del"));
    setKey(cmd::mnuRename, QStringLiteral("F2"));
    setKey(cmd::mnuProperties, QStringLiteral("F4"));
    setKey(cmd::mnuFind, QStringLiteral("Ctrl+F"));
}

void CommandSurface::buildViewMenu(QMenu* m) {
    // A QActionGroup is exclusive by default, so at most one view is checked at a time.
    auto* views = new QActionGroup(this);
    for (int i = 0; i <= 3; ++i) {
        // The ids follow i: view 2 gets caption 117 and info 416.
        QAction* a = add(m, cmd::mnuView.at(size_t(i)), 115 + i, 414 + i);
        a->setCheckable(true);
        views->addAction(a);
    }
    m->addSeparator();
    buildSortMenus(m, false);
    m->addSeparator();
    add(m, cmd::mnuRefresh, 129, 428);
    add(m, cmd::mnuOptions, 130, 429);
    setKey(cmd::mnuRefresh, QStringLiteral("F5"));
    setKey(cmd::mnuOptions, QStringLiteral("Ctrl+O"));
}

// The sort submenus of both parts, for the View menu or the list's popup (layout).
// Only the active part's submenu is visible.
void CommandSurface::buildSortMenus(QMenu* m, bool layout) {
    const QString sub =
        layout ? QStringLiteral("hsmnuLAYOUT_SortKey") : QStringLiteral("hsmnuSortKey");
    struct PartSort {
        int part; // as the submenus' names count them
        const CommandName* items;
        int count;
        CommandName arrange;
        int firstCaption;
        int firstInfo;
        int arrangeInfo;
    };
    // Sites: keys get captions 120 and 121, info 418 and 419, and arrange info 420. Mails: keys
    // get captions 123 to 128, info 421 to 426, and arrange info 427. Both use arrange caption
    // 122.
    const PartSort parts[] = {
        {1, layout ? cmd::mnuLAYOUT_SortKey_Sites.data() : cmd::mnuSortKey_Sites.data(),
         int(cmd::mnuSortKey_Sites.size()),
         layout ? cmd::mnuLAYOUT_ArrangeSitesAuto : cmd::mnuArrangeSitesAuto, 120, 418, 420},
        {2, layout ? cmd::mnuLAYOUT_SortKey_Mails.data() : cmd::mnuSortKey_Mails.data(),
         int(cmd::mnuSortKey_Mails.size()),
         layout ? cmd::mnuLAYOUT_ArrangeMailsAuto : cmd::mnuArrangeMailsAuto, 123, 421, 427}};
    for (const PartSort& p : parts) {
        // Named with suffix _1 or _2 and sharing caption 119; setActivePart hides one of them by
        // that name.
        QMenu* menu = addMenu(m, indexed(sub, p.part), 119);
        auto* group = new QActionGroup(this);
        for (int i = 0; i < p.count; ++i) {
            QAction* a = add(menu, p.items[i], p.firstCaption + i, p.firstInfo + i);
            a->setCheckable(true);
            // Each item carries its part and key as dynamic properties, so one handler can read
            // which sort was chosen.
            a->setProperty("sortPart", p.part);
            a->setProperty("sortKey", i);
            group->addAction(a);
        }
        menu->addSeparator();
        // The arrange item stays outside the group, so it is checked on its own.
        add(menu, p.arrange, 122, p.arrangeInfo)->setCheckable(true);
    }
}

void CommandSurface::buildExtrasAndHelp() {
    QMenuBar* bar = window_->menuBar();
    QMenu* extras = addMenu(nullptr, QStringLiteral("hmnuExtras"), 131);
    bar->addMenu(extras);
    add(extras, cmd::mnuBirthDays, 132, 430);
    extras->addSeparator();
    add(extras, cmd::mnuSendMail, 133, 431);
    add(extras, cmd::mnuGotoURL, 134, 432);
    extras->addSeparator();
    add(extras, cmd::mnuDatabasePassword, kTextDatabasePasswordMenu, kTextInfoDatabasePassword);
    setKey(cmd::mnuBirthDays, QStringLiteral("Ctrl+B"));
    setKey(cmd::mnuSendMail, QStringLiteral("Ctrl+S"));
    setKey(cmd::mnuGotoURL, QStringLiteral("Ctrl+U"));

    // A caption id of 0 with the fixed title "&?".
    QMenu* help = addMenu(nullptr, QStringLiteral("hmnuHELP"), 0, QStringLiteral("&?"));
    bar->addMenu(help);
    add(help, cmd::mnuHelp_Contents, 135, 433);
    add(help, cmd::mnuHelp_Search, 136, 434);
    add(help, cmd::mnuHelp_Help, 137, 435);
    add(help, cmd::mnuHelp_HowToUse, 138, 436);
    help->addSeparator();
    add(help, cmd::mnuHELP_Homepage, 140, 438);
    add(help, cmd::mnuHELP_MailAuthor, 141, 467);
    help->addSeparator();
    addFixed(help, cmd::mnuHelp_Info, QStringLiteral("&Info..."), 441);
    setKey(cmd::mnuHelp_Help, QStringLiteral("F1"));
}

void CommandSurface::buildToolBar() {
    toolBar_ = new QToolBar(window_);
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    window_->addToolBar(Qt::TopToolBarArea, toolBar_);

    addFixed(nullptr, cmd::tbButton_9, QString(), 466);
    // Registered with an empty fixed text, then given kTextNew so that retranslate looks its
    // caption up.
    entries_.value(cmd::tbButton_9)->captionId = kTextNew;
    addFixed(nullptr, cmd::tbButton_11, kGoCaption, 459);
    addFixed(nullptr, cmd::tbButton_12, kMailToCaption, 460);
    add(nullptr, cmd::tbButton_21, 58, 457);
    add(nullptr, cmd::tbButton_22, 59, 458);
    // Exclusive, so checking one order button unchecks the other.
    auto* order = new QActionGroup(this);
    for (const CommandName& name : {cmd::tbButton_21, cmd::tbButton_22}) {
        action(name)->setCheckable(true);
        order->addAction(action(name));
    }

    const QHash<int, QString> names = {
        {1, cmd::mnuWebBrowser}, {2, cmd::mnuEmailPrograms}, {4, cmd::mnuEdit_1},
        {5, cmd::mnuEdit_2},     {6, cmd::mnuEdit_3},        {7, cmd::mnuEdit_4},
        {9, cmd::tbButton_9},    {10, cmd::mnuProperties},   {11, cmd::tbButton_11},
        {12, cmd::tbButton_12},  {14, cmd::mnuFind},         {16, cmd::mnuView_0},
        {17, cmd::mnuView_1},    {18, cmd::mnuView_2},       {19, cmd::mnuView_3},
        {21, cmd::tbButton_21},  {22, cmd::tbButton_22},     {24, cmd::mnuHelp_Info}};
    for (int i = 1; i <= 24; ++i) {
        // Numbers missing from names look up the empty name and get null, which becomes a
        // separator: places 3, 8, 13, 15, 20 and 23.
        QAction* a = action(names.value(i));
        if (!a) {
            // Go (11) and Mail to (12) share one place: no separator between them.
            if (i != 12)
                toolBar_->addSeparator();
            continue;
        }
        toolBar_->addAction(a);
        // Records the toolbar place on the action itself.
        a->setProperty("toolbarButton", i);
        buttons_.insert(i, a);
        if (QWidget* w = toolBar_->widgetForAction(a))
            w->setObjectName(indexed(QStringLiteral("tbButton"), i));
    }

    // The New button opens pMnuNew below itself through popupNewMenuAtButton.
    bind(cmd::tbButton_9, this, &CommandSurface::popupNewMenuAtButton);

    // Tool tips keep the caption's "&"; the key names stay German in both languages.
    setToolTip(2, 1105, QStringLiteral(" - Strg+M"));
    setToolTip(4, 106, QStringLiteral(" - Strg+X"));
    setToolTip(5, 108, QStringLiteral(" - Strg+C"));
    setToolTip(6, 107, QStringLiteral(" - Strg+P"));
    setToolTip(7, 109, QStringLiteral(" - Entf"));
    setToolTip(9, kTextNew, QStringLiteral(" - Strg+N"));
    setToolTip(10, 112, QStringLiteral(" - F4"));
    setToolTip(14, 113, QStringLiteral(" - Strg+F"));
    // Buttons 16 to 19 show the view captions 115 to 118 without a key suffix.
    for (int i = 0; i <= 3; ++i)
        setToolTip(16 + i, 115 + i);
    setToolTip(21, 58);
    setToolTip(22, 59);
}

void CommandSurface::buildFilePopup() {
    QMenu* m = addMenu(nullptr, cmd::pMnu_File, 0);
    QAction* open = add(m, cmd::mnuFILE_OPEN, kTextOpen);
    // Makes Open the menu's default item, which Qt shows in bold.
    m->setDefaultAction(open);
    m->addSeparator();
    // Popup copies show the information text of their menu bar original.
    add(m, cmd::mnuFILE_Cut, 106, 406);
    add(m, cmd::mnuFILE_Copy, 108, 407);
    add(m, cmd::mnuFILE_Paste, 107, 408);
    m->addSeparator();
    add(m, cmd::mnuFILE_Delete, 109, 409);
    add(m, cmd::mnuFILE_Rename, 111);
    m->addSeparator();
    add(m, cmd::mnuFILE_Import, 102, 403);
    add(m, cmd::mnuFILE_Export, 103, 404);
    m->addSeparator();
    add(m, cmd::mnuFILE_Find, 113, 413);
    m->addSeparator();
    add(m, cmd::mnuFILE_Properties, 112, 412);
    // Hiding the menu undoes the disabling that prepareFileMenu applies for the recycle bin.
    connect(m, &QMenu::aboutToHide, this, &CommandSurface::restoreFileMenu);
    // Starts prepared for a folder: Paste shown and the caption Open.
    prepareFileMenu(NodeKind::Folder);
}

void CommandSurface::buildLayoutPopup() {
    QMenu* m = addMenu(nullptr, cmd::pMnu_Layout, 0);
    QMenu* view = addMenu(m, QStringLiteral("hmnuLAYOUT_View"), 114);
    auto* views = new QActionGroup(this);
    for (int i = 0; i <= 3; ++i) {
        QAction* a = add(view, cmd::mnuLAYOUT_View.at(size_t(i)), 115 + i, 414 + i);
        a->setCheckable(true);
        views->addAction(a);
    }
    m->addSeparator();
    buildSortMenus(m, true);
    m->addSeparator();
    add(m, cmd::mnuLAYOUT_Paste, 107, 408);
    add(m, cmd::mnuLAYOUT_Import, 102, 403);
    m->addSeparator();
    // One New submenu per part, named _1 and _2; setActivePart shows one at a time.
    QMenu* sites = addMenu(m, QStringLiteral("hsmnuLAYOUT_New_1"), kTextNew);
    add(sites, cmd::mnuLAYOUT_New_Topic, kTextFolderWord, kTextInfoNewFolder);
    add(sites, cmd::mnuLAYOUT_New_Site, kTextSite, kTextInfoNewSite);
    QMenu* mails = addMenu(m, QStringLiteral("hsmnuLAYOUT_New_2"), kTextNew);
    add(mails, cmd::mnuLAYOUT_New_Group, kTextFolderWord, kTextInfoNewFolder);
    add(mails, cmd::mnuLAYOUT_New_eMail, kTextContact, kTextInfoNewContact);
    m->addSeparator();
    add(m, cmd::mnuLAYOUT_Properties, 112, 412);
}

void CommandSurface::buildNewPopup() {
    QMenu* m = addMenu(nullptr, cmd::pMnuNew, 0);
    add(m, cmd::mnuNEW_Folder, kTextFolderWord, kTextInfoNewFolder);
    add(m, cmd::mnuNEW_Site, kTextSite, kTextInfoNewSite);
    add(m, cmd::mnuNEW_eMail, kTextContact, kTextInfoNewContact);
    m->addSeparator();
    add(m, cmd::mnuNEW_Cancel, 1008);
    // Choosing Cancel only closes the menu.
    bind(cmd::mnuNEW_Cancel, this, [] {});
}

void CommandSurface::buildDragDropPopup() {
    // "&&" shows a literal ampersand in the title.
    QMenu* m = addMenu(nullptr, cmd::pMnu_DragDrop, 0, QStringLiteral("&Drag && Drop"));
    add(m, cmd::mnuDragDrop_1, 148);
    add(m, cmd::mnuDragDrop_2, 149);
    m->addSeparator();
    add(m, cmd::mnuDRAGDROP_Cancel, 150);
    // Once finishBinding has run, enable keeps an item on only when isBound holds for it; the
    // empty handler gives this item a binding.
    bind(cmd::mnuDRAGDROP_Cancel, this, [] {});
}

void CommandSurface::buildTrayPopup() {
    QMenu* m = addMenu(nullptr, cmd::pmnu_TrayIcon, 0);
    addFixed(m, cmd::mnuTRAY_Info, QStringLiteral("&Info"));
    add(m, cmd::mnuTRAY_Quit, 104, 405);
    m->addSeparator();
    add(m, cmd::mnuTRAY_Show, 153);
}

// ---- texts ---------------------------------------------------------------------------

void CommandSurface::retranslateOne(const Entry& e) {
    // Submenus take the caption as their title, other entries as their text.
    const QString caption = e.captionId ? lookup_(e.captionId) : e.fixed;
    if (e.menu)
        e.menu->setTitle(caption);
    else
        e.action->setText(caption);
    e.action->setStatusTip(e.infoId ? lookup_(e.infoId) : QString());
}

void CommandSurface::retranslate() {
    for (const Entry* entry : order_)
        retranslateOne(*entry);
    for (auto it = toolTips_.cbegin(); it != toolTips_.cend(); ++it)
        if (QAction* a = buttons_.value(it.key()))
            a->setToolTip(lookup_(it.value().first) + it.value().second);
    // Runs after the loop, because retranslateOne gave Open the looked-up caption, which an entry
    // target must replace with Go or Mail to.
    setFileOpenCaption();
}

void CommandSurface::setIcons(const IconProvider& provider) {
    if (!provider)
        return;
    // Icons are looked up by object name; a null icon keeps the action's current one.
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        const QIcon icon = provider(it.key());
        if (!icon.isNull())
            it.value()->action->setIcon(icon);
    }
}

// ---- settings marks ------------------------------------------------------------------

void CommandSurface::setActivePart(int part) {
    // Any value other than 2, such as 0, counts as part 1.
    part_ = part == 2 ? 2 : 1;
    const bool sites = part_ == 1;
    action(cmd::tbButton_11)->setVisible(sites);
    action(cmd::tbButton_12)->setVisible(!sites);
    for (const QString& name :
         {QStringLiteral("hsmnuSortKey"), QStringLiteral("hsmnuLAYOUT_SortKey"),
          QStringLiteral("hsmnuLAYOUT_New")}) {
        // Hides or shows whole submenus through their menu actions, for example hsmnuLAYOUT_New_1
        // for sites.
        action(indexed(name, 1))->setVisible(sites);
        action(indexed(name, 2))->setVisible(!sites);
    }
    action(cmd::mnuNEW_Site)->setVisible(sites);
    action(cmd::mnuNEW_eMail)->setVisible(!sites);
    Entry* file = entries_.value(cmd::mnuFILENEW_File);
    file->captionId = sites ? kTextSite : kTextContact;
    file->infoId = sites ? kTextInfoNewSite : kTextInfoNewContact;
    // Only this entry gets new texts at once; the others stay as they are.
    retranslateOne(*file);
}

void CommandSurface::setView(int view) {
    // A view outside 0..3 checks nothing.
    for (int i = 0; i <= 3; ++i) {
        // Keeps the View menu and the list popup in step.
        action(cmd::mnuView.at(size_t(i)))->setChecked(i == view);
        action(cmd::mnuLAYOUT_View.at(size_t(i)))->setChecked(i == view);
    }
}

void CommandSurface::setArrange(bool on) {
    for (const CommandName& name :
         {cmd::mnuArrangeSitesAuto, cmd::mnuArrangeMailsAuto, cmd::mnuLAYOUT_ArrangeSitesAuto,
          cmd::mnuLAYOUT_ArrangeMailsAuto})
        action(name)->setChecked(on);
}

void CommandSurface::setSortKey(int part, int key) {
    if (part != 1 && part != 2)
        return;
    const QString items =
        part == 1 ? QStringLiteral("SortKey_Sites") : QStringLiteral("SortKey_Mails");
    // These counts must match the sizes of the sort arrays in CommandNames; a key outside the
    // range unchecks every item.
    const int count = part == 1 ? 2 : 6;
    for (int i = 0; i < count; ++i) {
        action(indexed(QStringLiteral("mnu") + items, i))->setChecked(i == key);
        action(indexed(QStringLiteral("mnuLAYOUT_") + items, i))->setChecked(i == key);
    }
}

void CommandSurface::setSortOrder(int order) {
    action(cmd::tbButton_21)->setChecked(order == 0);
    action(cmd::tbButton_22)->setChecked(order == 1);
}

// ---- command state -------------------------------------------------------------------

void CommandSurface::apply(const CommandState& state) {
    for (int g = 0; g < kCommandGroupCount; ++g) {
        const auto group = static_cast<CommandGroup>(g);
        // A group with no value in state keeps its current enabled state.
        const std::optional<bool> on = state.get(group);
        if (!on)
            continue;
        for (const QString& name : CommandState::members(group))
            if (QAction* a = action(name))
                enable(a, *on);
    }
}

void CommandSurface::finishBinding() {
    bindingFinished_ = true;
    // Runs enable again on every plain action, so actions for which isBound is false turn off now.
    for (const Entry* entry : order_)
        if (!entry->menu && !entry->action->isSeparator())
            enable(entry->action, entry->action->isEnabled());
}

// A submenu has no handler of its own; its items have.
void CommandSurface::enable(QAction* a, bool on) {
    // Before finishBinding, on alone decides. After it, on is kept only for submenus and for
    // actions where isBound holds; an unbound action stays off even when enabled.
    a->setEnabled(on && (!bindingFinished_ || a->menu() || isBound(a)));
}

void CommandSurface::enable(const CommandName& name, bool on) {
    enable(action(name), on);
}

// ---- popups --------------------------------------------------------------------------

void CommandSurface::prepareFileMenu(NodeKind target) {
    // Stored so that setFileOpenCaption and later retranslations know the kind of target.
    fileTarget_ = target;
    setFileOpenCaption();
    // Paste is shown only for a folder or the root; entries and the recycle bin hide it.
    const bool folder = target == NodeKind::Folder || target == NodeKind::Root;
    action(cmd::mnuFILE_Paste)->setVisible(folder);
    const bool bin = target == NodeKind::RecycleBin;
    for (const CommandName& name :
         {cmd::mnuFILE_OPEN, cmd::mnuFILE_Import, cmd::mnuFILE_Export, cmd::mnuFILE_Find})
        enable(name, !bin);
}

void CommandSurface::restoreFileMenu() {
    for (const CommandName& name :
         {cmd::mnuFILE_OPEN, cmd::mnuFILE_Import, cmd::mnuFILE_Export, cmd::mnuFILE_Find})
        enable(name, true);
}

void CommandSurface::setFileOpenCaption() {
    QAction* open = action(cmd::mnuFILE_OPEN);
    // An entry opens as Go for sites and as Mail to for contacts; any other target shows the
    // looked-up Open.
    if (fileTarget_ == NodeKind::Entry) {
        open->setText(part_ == 1 ? kGoCaption : kMailToCaption);
    } else {
        open->setText(lookup_(kTextOpen));
    }
}

void CommandSurface::popupFileMenu(const QPoint& globalPos, NodeKind target) {
    prepareFileMenu(target);
    menu(cmd::pMnu_File)->popup(globalPos);
}

void CommandSurface::popupLayoutMenu(const QPoint& globalPos, NodeKind currentFolder) {
    if (currentFolder == NodeKind::Root)
        enable(cmd::mnuLAYOUT_Properties, false);
    menu(cmd::pMnu_Layout)->popup(globalPos);
}

void CommandSurface::popupNewMenu(const QPoint& globalPos) {
    menu(cmd::pMnuNew)->popup(globalPos);
}

// ---- triggering ----------------------------------------------------------------------

void CommandSurface::popupNewMenuAtButton() {
    QAction* newButton = action(cmd::tbButton_9);
    QWidget* button = toolBar_->widgetForAction(newButton);
    // Opens at the button's bottom-left corner; without a button widget it opens at QPoint(0, 0).
    popupNewMenu(button ? button->mapToGlobal(QPoint(0, button->height())) : QPoint());
}

} // namespace mw
