/*
 * Tests CommandSurface against a fresh TestWindow in every test: each named action and menu exists
 * exactly once, menu bar, menu and toolbar order, captions and status tips in two languages,
 * shortcuts and toolbar tooltips, handler binding, group switching from ControlTower results, part
 * swapping, check marks and the file popup. init builds the window and surface before each test
 * and cleanup destroys the window, so no state carries from one test to the next. Captions come
 * through a lookup lambda that reads Texts in its current language at call time, which is why
 * tests switch language and then call retranslate.
 */
#include "TestWindow.h"
#include "explorer/commands/CommandSurface.h"
#include "explorer/commands/logic/ControlTower.h"
#include "texts/Texts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace mw;

class CommandSurfaceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyCommandExistsOnce();
    void menuBarAndToolbarOrder();
    void captions_data();
    void captions();
    void toolbarSharesMenuActions();
    void boundActionsRunTheirHandler();
    void cancelItemsOnlyCloseTheMenu();
    void activePartSwapsItems();
    void settingMarks();
    void applySwitchesWholeGroups();
    void fileMenuForRecycleBin();
    void fileMenuOpenCaption();
    void newButtonOpensNewMenu();

private:
    // Turns a list of actions into comparable names.
    QStringList names(const QList<QAction*>& actions) const;

    // Outlives every window, because the surface's lookup lambda reads it on each retranslate.
    Texts texts_;
    std::unique_ptr<TestWindow> window_;
    CommandSurface* surface_ = nullptr;
};

// English is set before each build, because tests such as captions leave Texts in German; the next
// test must start from English captions.
void CommandSurfaceTest::init() {
    texts_.setLanguage(Texts::kEnglish);
    window_ = std::make_unique<TestWindow>();
    // The lambda captures this rather than a copy of the texts, so a later setLanguage reaches
    // every following lookup.
    surface_ = new CommandSurface(window_.get(), [this](int id) { return texts_.lookup(id); });
}

void CommandSurfaceTest::cleanup() {
    window_.reset();
}

// Separators become "|" and submenus are named by their menu's object name, so a menu's layout can
// be compared with a plain list of strings.
QStringList CommandSurfaceTest::names(const QList<QAction*>& actions) const {
    QStringList out;
    for (QAction* a : actions) {
        if (a->isSeparator())
            out << QStringLiteral("|");
        else if (a->menu())
            out << a->menu()->objectName();
        else
            out << a->objectName();
    }
    return out;
}

// For each name the surface must find the action, and the window must hold exactly one QAction
// with that name; a toolbar button that repeats a menu command has to reuse the menu's action, not
// a copy with the same name.
void CommandSurfaceTest::everyCommandExistsOnce() {
    QStringList all = {"mnuWebBrowser",
                       "mnuEmailPrograms",
                       "mnuImport",
                       "mnuExport",
                       "mnuHide",
                       "mnuQuit",
                       "mnuEdit_1",
                       "mnuEdit_2",
                       "mnuEdit_3",
                       "mnuEdit_4",
                       "mnuFILENEW_Folder",
                       "mnuFILENEW_File",
                       "mnuRename",
                       "mnuProperties",
                       "mnuFind",
                       "mnuView_0",
                       "mnuView_3",
                       "mnuSortKey_Sites_0",
                       "mnuSortKey_Sites_1",
                       "mnuArrangeSitesAuto",
                       "mnuSortKey_Mails_0",
                       "mnuSortKey_Mails_5",
                       "mnuArrangeMailsAuto",
                       "mnuRefresh",
                       "mnuOptions",
                       "mnuBirthDays",
                       "mnuSendMail",
                       "mnuGotoURL",
                       "mnuDatabasePassword",
                       "mnuHelp_Contents",
                       "mnuHelp_Search",
                       "mnuHelp_Help",
                       "mnuHelp_HowToUse",
                       "mnuHELP_Homepage",
                       "mnuHELP_MailAuthor",
                       "mnuHelp_Info",
                       "tbButton_9",
                       "tbButton_11",
                       "tbButton_12",
                       "tbButton_21",
                       "tbButton_22",
                       "mnuFILE_OPEN",
                       "mnuFILE_Cut",
                       "mnuFILE_Copy",
                       "mnuFILE_Paste",
                       "mnuFILE_Delete",
                       "mnuFILE_Rename",
                       "mnuFILE_Import",
                       "mnuFILE_Export",
                       "mnuFILE_Find",
                       "mnuFILE_Properties",
                       "mnuLAYOUT_View_0",
                       "mnuLAYOUT_View_3",
                       "mnuLAYOUT_SortKey_Sites_1",
                       "mnuLAYOUT_ArrangeSitesAuto",
                       "mnuLAYOUT_SortKey_Mails_5",
                       "mnuLAYOUT_ArrangeMailsAuto",
                       "mnuLAYOUT_Paste",
                       "mnuLAYOUT_Import",
                       "mnuLAYOUT_New_Topic",
                       "mnuLAYOUT_New_Site",
                       "mnuLAYOUT_New_Group",
                       "mnuLAYOUT_New_eMail",
                       "mnuLAYOUT_Properties",
                       "mnuNEW_Folder",
                       "mnuNEW_Site",
                       "mnuNEW_eMail",
                       "mnuNEW_Cancel",
                       "mnuDragDrop_1",
                       "mnuDragDrop_2",
                       "mnuDRAGDROP_Cancel",
                       "mnuTRAY_Info",
                       "mnuTRAY_Quit",
                       "mnuTRAY_Show"};
    for (const QString& name : all) {
        QVERIFY2(surface_->action(name), qPrintable(name));
        QVERIFY2(window_->findChildren<QAction*>(name).size() == 1, qPrintable(name));
    }
    const QStringList menus = {"hmnuFile",
                               "hmnuEdit",
                               "hmnuView",
                               "hmnuExtras",
                               "hmnuHELP",
                               "mnuFILE_New",
                               "hsmnuSortKey_1",
                               "hsmnuSortKey_2",
                               "hmnuLAYOUT_View",
                               "hsmnuLAYOUT_SortKey_1",
                               "hsmnuLAYOUT_SortKey_2",
                               "hsmnuLAYOUT_New_1",
                               "hsmnuLAYOUT_New_2",
                               "pMnu_File",
                               "pMnu_Layout",
                               "pMnuNew",
                               "pMnu_DragDrop",
                               "pmnu_TrayIcon"};
    // For menus, findChild and the surface must return the same QMenu, and action(name) must give
    // that menu's menuAction, so one name lookup serves both items and submenus.
    for (const QString& name : menus) {
        QVERIFY2(surface_->menu(name), qPrintable(name));
        QCOMPARE(window_->findChild<QMenu*>(name), surface_->menu(name));
        QCOMPARE(surface_->action(name), surface_->menu(name)->menuAction());
    }
    // Unknown names yield null, not a fresh or placeholder object.
    QVERIFY(!surface_->action(QStringLiteral("nonsense")));
    QVERIFY(!surface_->menu(QStringLiteral("nonsense")));
}

void CommandSurfaceTest::menuBarAndToolbarOrder() {
    QCOMPARE(names(window_->menuBar()->actions()),
             QStringList({"hmnuFile", "hmnuEdit", "hmnuView", "hmnuExtras", "hmnuHELP"}));
    QCOMPARE(names(surface_->menu("hmnuEdit")->actions()),
             QStringList({"mnuEdit_1", "mnuEdit_2", "mnuEdit_3", "mnuEdit_4", "|", "mnuFILE_New",
                          "mnuRename", "mnuProperties", "|", "mnuFind"}));
    QCOMPARE(names(surface_->menu("pMnu_File")->actions()),
             QStringList({"mnuFILE_OPEN", "|", "mnuFILE_Cut", "mnuFILE_Copy", "mnuFILE_Paste", "|",
                          "mnuFILE_Delete", "mnuFILE_Rename", "|", "mnuFILE_Import",
                          "mnuFILE_Export", "|", "mnuFILE_Find", "|", "mnuFILE_Properties"}));
    // The file popup's default item is its Open item.
    QCOMPARE(surface_->menu("pMnu_File")->defaultAction(), surface_->action("mnuFILE_OPEN"));
    QCOMPARE(names(surface_->menu("pmnu_TrayIcon")->actions()),
             QStringList({"mnuTRAY_Info", "mnuTRAY_Quit", "|", "mnuTRAY_Show"}));
    // Separators stand where button numbers are missing; Go and Mail to share a place.
    QCOMPARE(names(surface_->toolBar()->actions()),
             QStringList(
                 {"mnuWebBrowser", "mnuEmailPrograms", "|",         "mnuEdit_1",   "mnuEdit_2",
                  "mnuEdit_3",     "mnuEdit_4",        "|",         "tbButton_9",  "mnuProperties",
                  "tbButton_11",   "tbButton_12",      "|",         "mnuFind",     "|",
                  "mnuView_0",     "mnuView_1",        "mnuView_2", "mnuView_3",   "|",
                  "tbButton_21",   "tbButton_22",      "|",         "mnuHelp_Info"}));
    // Button numbers have gaps where separators stand: number 3 has no button, while number 4 is
    // the mnuEdit_1 action itself.
    QCOMPARE(surface_->toolBar()->objectName(), QStringLiteral("ToolBar"));
    QVERIFY(!surface_->toolbarButton(3));
    QCOMPARE(surface_->toolbarButton(4), surface_->action("mnuEdit_1"));
}

// Each row gives a language, an action name, the expected text with its & mnemonic and the
// expected status tip; an empty tip means the action has none.
void CommandSurfaceTest::captions_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("info");

    const int en = Texts::kEnglish;
    const int de = Texts::kGerman;
    QTest::newRow("copy, German") << de << "mnuEdit_2"
                                  << "&Kopieren"
                                  << "Kopiert die gewählten Objekte in die Zwischenablage, die "
                                     "Sie mit dem Befehl 'Einfügen' an der gewünschten Stelle "
                                     "eingefügen können.";
    QTest::newRow("copy, English") << en << "mnuEdit_2"
                                   << "&Copy"
                                   << "Copies the selected items to the clipboard. Use Paste to "
                                      "put them in the new location.";
    QTest::newRow("web browser same in both") << de << "mnuWebBrowser"
                                              << "&Web-Browser"
                                              << "Zeigt die editierbare Liste verfügbarer "
                                                 "Web-Browser an.";
    QTest::newRow("info item same in both") << de << "mnuHelp_Info"
                                            << "&Info..."
                                            << "Zeigt Programminformationen an.";
    QTest::newRow("help menu") << en << "hmnuHELP"
                               << "&?"
                               << "";
    QTest::newRow("rename has no info text") << en << "mnuRename"
                                             << "Re&name"
                                             << "";
    // A popup item can carry the status tip of its Edit menu counterpart even though it has no
    // shortcut of its own.
    QTest::newRow("popup copy takes menu info") << en << "mnuFILE_Delete"
                                                << "&Delete"
                                                << "Deletes the selected items.";
    QTest::newRow("new button") << de << "tbButton_9"
                                << "&Neu"
                                << "Läßt Sie neue Objekte erstellen.";
    QTest::newRow("descending button") << en << "tbButton_22"
                                       << "Descending"
                                       << "Sorts the items from the buttom to the top.";
    QTest::newRow("sort submenu") << de << "hsmnuSortKey_2"
                                  << "&Symbole anordnen"
                                  << "";
    QTest::newRow("tray show") << de << "mnuTRAY_Show"
                               << "&Anzeigen"
                               << "";
    QTest::newRow("new cancel") << en << "mnuNEW_Cancel"
                                << "&Cancel"
                                << "";
}

// Setting the language alone changes no caption; retranslate must run before the action's text and
// tip show the row's language.
void CommandSurfaceTest::captions() {
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, info);

    texts_.setLanguage(language);
    surface_->retranslate();
    QAction* a = surface_->action(name);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->statusTip(), info);
}

// Shortcuts are checked after switching to German to show they stay the same in either language.
void CommandSurfaceTest::toolbarSharesMenuActions() {
    texts_.setLanguage(Texts::kGerman);
    surface_->retranslate();
    QCOMPARE(surface_->action("mnuEdit_4")->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(surface_->action("mnuEdit_3")->shortcut(), QKeySequence("Ctrl+V"));
    QCOMPARE(surface_->action("mnuHelp_Help")->shortcut(), QKeySequence(Qt::Key_F1));
    // Popup copies carry no key: two actions on one key would block each other.
    QVERIFY(surface_->action("mnuFILE_Delete")->shortcut().isEmpty());

    auto* button = window_->findChild<QToolButton*>(QStringLiteral("tbButton_7"));
    QVERIFY(button);
    QCOMPARE(button->defaultAction(), surface_->action("mnuEdit_4"));
    // The tooltip is the caption, & included, followed by " - " and the shortcut written in the
    // current language.
    QCOMPARE(button->toolTip(), QStringLiteral("&Löschen - Entf"));
    QCOMPARE(surface_->toolbarButton(6)->toolTip(), QStringLiteral("&Einfügen - Strg+P"));
    QCOMPARE(surface_->toolbarButton(21)->toolTip(), QStringLiteral("Aufsteigend"));
    // Button 17 toggles.
    QVERIFY(surface_->toolbarButton(17)->isCheckable());
    // The action stores its toolbar number in the dynamic property "toolbarButton": 7 for
    // mnuEdit_4, the same button as tbButton_7.
    QCOMPARE(surface_->action("mnuEdit_4")->property("toolbarButton").toInt(), 7);
}

// Binds one handler, closes binding with finishBinding, then applies a state with every group on,
// so only bound actions end up enabled.
void CommandSurfaceTest::boundActionsRunTheirHandler() {
    int cuts = 0;
    surface_->bind(cmd::mnuEdit_1, this, [&cuts] { ++cuts; });
    surface_->finishBinding();
    CommandState all;
    for (int g = 0; g < kCommandGroupCount; ++g)
        all.set(static_cast<CommandGroup>(g), true);
    surface_->apply(all);
    QVERIFY(surface_->action("mnuEdit_1")->isEnabled());
    // Copy shares the group but has no handler: it stays off.
    QVERIFY(!surface_->action("mnuEdit_2")->isEnabled());
    QVERIFY(!surface_->isBound(surface_->action("mnuEdit_2")));
    surface_->action("mnuEdit_1")->trigger();
    QCOMPARE(cuts, 1);
    // The file popup's own switching keeps an unbound item off too.
    surface_->prepareFileMenu(NodeKind::Folder);
    surface_->restoreFileMenu();
    QVERIFY(!surface_->action("mnuFILE_Import")->isEnabled());
}

// These count as bound, so unlike an unbound item they can be switched on; tbButton_9 belongs to
// the New group.
void CommandSurfaceTest::cancelItemsOnlyCloseTheMenu() {
    for (const char* name : {"mnuNEW_Cancel", "mnuDRAGDROP_Cancel", "tbButton_9"})
        QVERIFY2(surface_->isBound(surface_->action(name)), name);
}

// Part 2 shows the e-mail items and hides the sites items in toolbar, sort and new menus, and
// retitles mnuFILENEW_File with both text and tip.
void CommandSurfaceTest::activePartSwapsItems() {
    surface_->setActivePart(2);
    QVERIFY(!surface_->action("tbButton_11")->isVisible());
    QVERIFY(surface_->action("tbButton_12")->isVisible());
    QVERIFY(!surface_->action("hsmnuSortKey_1")->isVisible());
    QVERIFY(surface_->action("hsmnuSortKey_2")->isVisible());
    QVERIFY(!surface_->action("hsmnuLAYOUT_SortKey_1")->isVisible());
    QVERIFY(surface_->action("hsmnuLAYOUT_New_2")->isVisible());
    QVERIFY(!surface_->action("mnuNEW_Site")->isVisible());
    QVERIFY(surface_->action("mnuNEW_eMail")->isVisible());
    QCOMPARE(surface_->action("mnuFILENEW_File")->text(), QStringLiteral("&Email-Address"));
    QCOMPARE(surface_->action("mnuFILENEW_File")->statusTip(),
             QStringLiteral("Creates a new Email-Address-Object."));

    // Any value other than 2 selects the sites part again and undoes the swap.
    surface_->setActivePart(7); // anything else is the sites part
    QVERIFY(surface_->action("tbButton_11")->isVisible());
    QVERIFY(!surface_->action("hsmnuLAYOUT_New_2")->isVisible());
    QCOMPARE(surface_->action("mnuFILENEW_File")->text(), QStringLiteral("&Internet-Address"));
}

void CommandSurfaceTest::settingMarks() {
    // A view mark sets the same index in the main and layout menus and clears the rest; an index
    // such as 9 that matches no item clears them all.
    surface_->setView(2);
    for (int i = 0; i <= 3; ++i) {
        QCOMPARE(surface_->action(QStringLiteral("mnuView_%1").arg(i))->isChecked(), i == 2);
        QCOMPARE(surface_->action(QStringLiteral("mnuLAYOUT_View_%1").arg(i))->isChecked(), i == 2);
    }
    surface_->setView(9);
    for (int i = 0; i <= 3; ++i)
        QVERIFY(!surface_->action(QStringLiteral("mnuView_%1").arg(i))->isChecked());

    // Sort order 1 checks button 22 and unchecks 21.
    surface_->setSortOrder(1);
    QVERIFY(!surface_->toolbarButton(21)->isChecked());
    QVERIFY(surface_->toolbarButton(22)->isChecked());

    surface_->setArrange(true);
    for (const char* name : {"mnuArrangeSitesAuto", "mnuArrangeMailsAuto",
                             "mnuLAYOUT_ArrangeSitesAuto", "mnuLAYOUT_ArrangeMailsAuto"})
        QVERIFY2(surface_->action(name)->isChecked(), name);

    // A sort key applies only to its own part: part 2 with key 5 marks the mail items, and the
    // sites key keeps its earlier mark.
    surface_->setSortKey(2, 5);
    QVERIFY(surface_->action("mnuSortKey_Mails_5")->isChecked());
    QVERIFY(surface_->action("mnuLAYOUT_SortKey_Mails_5")->isChecked());
    QVERIFY(!surface_->action("mnuSortKey_Mails_0")->isChecked());
    QVERIFY(surface_->action("mnuSortKey_Sites_0")->isChecked()); // the other part keeps its key
}

void CommandSurfaceTest::applySwitchesWholeGroups() {
    window_->show();
    // Recycle bin in the tree: byTreeNode turns all seven groups off and Paste follows the default
    // clipboardFilled false, so every listed member, including mnuEdit_3, must end up disabled.
    TowerInput bin;
    bin.focus = TowerFocus::Tree;
    bin.treeNode = NodeKind::RecycleBin;
    surface_->apply(ControlTower::compute(bin));
    for (const char* name :
         {"mnuRename", "mnuFILE_Rename", "mnuProperties", "mnuFILE_Properties",
          "mnuLAYOUT_Properties", "mnuEdit_1", "mnuEdit_2", "mnuEdit_4", "mnuFILE_Cut",
          "mnuFILE_Copy", "mnuFILE_Delete", "mnuExport", "mnuImport", "mnuLAYOUT_Import",
          "mnuFILE_New", "hsmnuLAYOUT_New_1", "tbButton_9", "tbButton_11", "mnuEdit_3"})
        QVERIFY2(!surface_->action(name)->isEnabled(), name);
    // Commands outside the groups stay.
    QVERIFY(surface_->action("mnuFind")->isEnabled());
    QVERIFY(surface_->action("mnuFILENEW_Folder")->isEnabled());
    // The button shares mnuProperties' action, so it turns off along with it.
    QVERIFY(!window_->findChild<QToolButton*>(QStringLiteral("tbButton_10"))->isEnabled());

    // An empty list of an ordinary folder leaves New and Open as they were.
    TowerInput empty;
    empty.focus = TowerFocus::List;
    empty.currentFolder = NodeKind::Folder;
    empty.clipboardFilled = true;
    surface_->apply(ControlTower::compute(empty));
    QVERIFY(surface_->action("mnuProperties")->isEnabled());
    QVERIFY(surface_->action("mnuImport")->isEnabled());
    QVERIFY(surface_->action("mnuLAYOUT_Paste")->isEnabled());
    QVERIFY(!surface_->action("mnuFILE_New")->isEnabled());
    QVERIFY(!surface_->action("tbButton_11")->isEnabled());

    // A contact in the e-mail tree enables Mail to.
    surface_->setActivePart(2);
    TowerInput contact;
    contact.focus = TowerFocus::Tree;
    contact.treeNode = NodeKind::Entry;
    surface_->apply(ControlTower::compute(contact));
    QVERIFY(surface_->action("tbButton_12")->isEnabled());
    QVERIFY(!surface_->action("mnuEdit_3")->isEnabled());
}

// While the popup is open for the recycle bin, four items are disabled and Paste is hidden; hiding
// the menu restores the four enabled states.
void CommandSurfaceTest::fileMenuForRecycleBin() {
    QMenu* menu = surface_->menu("pMnu_File");
    surface_->popupFileMenu(QPoint(10, 10), NodeKind::RecycleBin);
    QVERIFY(menu->isVisible());
    for (const char* name : {"mnuFILE_OPEN", "mnuFILE_Import", "mnuFILE_Export", "mnuFILE_Find"})
        QVERIFY2(!surface_->action(name)->isEnabled(), name);
    QVERIFY(!surface_->action("mnuFILE_Paste")->isVisible());
    menu->hide();
    for (const char* name : {"mnuFILE_OPEN", "mnuFILE_Import", "mnuFILE_Export", "mnuFILE_Find"})
        QVERIFY2(surface_->action(name)->isEnabled(), name);
}

// The Open item's caption depends on node and part: an entry gives Go in part 1 and Mail to in
// part 2, a folder gives the plain open caption. The caption is read from Texts at prepare time,
// so German shows up without retranslate. Paste is hidden for an entry and shown for a folder.
void CommandSurfaceTest::fileMenuOpenCaption() {
    surface_->prepareFileMenu(NodeKind::Entry);
    QCOMPARE(surface_->action("mnuFILE_OPEN")->text(), QStringLiteral("&Go..."));
    QVERIFY(!surface_->action("mnuFILE_Paste")->isVisible());

    surface_->setActivePart(2);
    surface_->prepareFileMenu(NodeKind::Entry);
    QCOMPARE(surface_->action("mnuFILE_OPEN")->text(), QStringLiteral("&Mail to..."));

    texts_.setLanguage(Texts::kGerman);
    surface_->prepareFileMenu(NodeKind::Folder);
    QCOMPARE(surface_->action("mnuFILE_OPEN")->text(), QStringLiteral("&Öffnen"));
    QVERIFY(surface_->action("mnuFILE_Paste")->isVisible());
}

// The window must be exposed before the mouse click can reach the button. The menu opens
// asynchronously, so QTRY_VERIFY polls, and part 2 must show only the e-mail item.
void CommandSurfaceTest::newButtonOpensNewMenu() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    surface_->setActivePart(2);
    auto* button = window_->findChild<QToolButton*>(QStringLiteral("tbButton_9"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu* menu = surface_->menu("pMnuNew");
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!surface_->action("mnuNEW_Site")->isVisible());
    QVERIFY(surface_->action("mnuNEW_eMail")->isVisible());
    menu->hide();
}

// Q_OBJECT sits in this .cpp, so the generated moc file is included below.
QTEST_MAIN(CommandSurfaceTest)
#include "tst_CommandSurface.moc"
