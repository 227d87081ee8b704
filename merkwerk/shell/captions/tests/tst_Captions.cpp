/*
 * Tests CaptionWriter, SetListViewStyles and HelpDesk against real Qt widgets, using the CIni and
 * Texts of the shell doubles. makeMainWindow builds a partial frmMain, and the data-driven test
 * relabels it first in the other language and then in the chosen one, so every expected text must
 * really have been rewritten. RecordingHooks implements the explorer hooks and records what the
 * writer passes to them; it leaves toolbarButton at its default so the property lookup is
 * exercised. Further cases cover a dialog, model-based columns, an unknown window, the list
 * styles, and the help window's pages, reuse and navigation.
 */
#include "shell/captions/CaptionWriter.h"
#include "shell/captions/HelpDesk.h"
#include "shell/captions/HelpWindow.h"
#include "shell/captions/ListViewStyles.h"
#include "shell/captions/MainCaptionHooks.h"

#include "core/ErrorReporter.h"
#include "settings/CIni.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"
#include "texts/Texts.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace mw;
using mw::test::FakePrompter;
using mw::test::FakeTerminator;

namespace {

// Members are built in declaration order after the ShellDoubles base. So the temporary directory
// exists before CIni uses its path, and CIni exists before the writer takes it.
struct Fixture : mw::test::ShellDoubles {
    QTemporaryDir dir;
    CIni ini{dir.path(), texts, reporter};
    CaptionWriter writer{texts, prompter, ini};
};

// currentFolderText returns Privat for part 1 and Freunde for any other part, which the list-label
// rows expect.
struct RecordingHooks : MainCaptionHooks {
    void relabelTreeNodes(const QString& bin, const QString& root) override {
        recycleBin = bin;
        mailRoot = root;
    }
    std::optional<QString> currentFolderText(int part) override {
        return part == 1 ? QStringLiteral("Privat") : QStringLiteral("Freunde");
    }
    void relabelFolderRows(int part, const QString& text) override {
        folderRowsPart = part;
        folderText = text;
    }
    QString recycleBin, mailRoot, folderText;
    int folderRowsPart = 0;
};

// The parent takes ownership, so the widget is found by name and is deleted with its parent.
template <class T> T* add(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QAction* action(QMenu* menu, const char* name) {
    QAction* a = menu->addAction(QStringLiteral("design"));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// With a bar, the menu is added to it. Without one, it is a popup parented to owner, so the
// writer's recursive search still reaches it.
QMenu* menu(QWidget* owner, QMenuBar* bar, const char* name) {
    QMenu* m = bar ? bar->addMenu(QStringLiteral("design")) : new QMenu(owner);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// A part of the explorer window with the names the explorer uses; most controls are
// left out on purpose, as an unfinished window would.
std::unique_ptr<QMainWindow> makeMainWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName(QStringLiteral("frmMain"));
    auto* central = new QWidget(window.get());
    window->setCentralWidget(central);
    auto* tabs = add<QTabWidget>(central, "tsActivePart");
    tabs->addTab(new QWidget, QStringLiteral("Homepages"));
    // The second tab starts as "design" so a test can see it replaced, while tab 0 keeps
    // "Homepages".
    tabs->addTab(new QWidget, QStringLiteral("design"));
    for (const char* name : {"lblTopics", "lblGroups", "lblSites", "lbleMails"})
        add<QLabel>(central, name);
    auto* sites = add<QTreeWidget>(central, "lvSites");
    // Column 2 of lvSites starts empty and column 1 is the only header set in lvMails, so the
    // tests can tell rewritten headers from untouched ones.
    sites->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("URL"), QString()});
    auto* mails = add<QTreeWidget>(central, "lvMails");
    mails->setColumnCount(6);
    mails->headerItem()->setText(1, QStringLiteral("eMail"));

    QMenuBar* bar = window->menuBar();
    QMenu* file = menu(window.get(), bar, "hmnuFile");
    action(file, "mnuEmailPrograms");
    action(file, "mnuImport");
    QMenu* edit = menu(window.get(), bar, "hmnuEdit");
    for (const char* name : {"mnuEdit_1", "mnuEdit_2", "mnuEdit_3", "mnuEdit_4"})
        action(edit, name);
    QMenu* newMenu = edit->addMenu(QStringLiteral("design"));
    newMenu->setObjectName(QStringLiteral("mnuFILE_New"));
    action(newMenu, "mnuFILENEW_Folder");
    action(newMenu, "mnuFILENEW_File");
    QMenu* view = menu(window.get(), bar, "hmnuView");
    for (const char* name : {"mnuView_0", "mnuView_1", "mnuView_2", "mnuView_3"})
        action(view, name);
    QMenu* popup = menu(window.get(), nullptr, "pMnu_File");
    action(popup, "mnuFILE_Copy");
    action(popup, "mnuFILE_Paste");
    QMenu* layout = menu(window.get(), nullptr, "pMnu_Layout");
    action(layout, "mnuLAYOUT_Paste");

    auto* toolBar = window->addToolBar(QStringLiteral("ToolBar"));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    // mnuEdit_2 is tagged as toolbar button 5 and also put on the toolbar, so it carries a menu
    // text, a status tip and a tool tip.
    QAction* copy = window->findChild<QAction*>(QStringLiteral("mnuEdit_2"));
    copy->setProperty("toolbarButton", 5);
    toolBar->addAction(copy);
    // This action is created by the toolbar itself, which becomes its parent, and only its
    // toolbarButton value 21 identifies it.
    QAction* ascending = toolBar->addAction(QStringLiteral("design"));
    ascending->setProperty("toolbarButton", 21);
    return window;
}

// Reads the aspect "status", "tip" or the plain text of a menu, action or label. Other objects
// answer through the Qt property named by aspect. A missing control gives "<missing>", so the
// comparison fails with a readable value.
QString textOf(QWidget* window, const QString& name, const QString& aspect) {
    QObject* o = window->findChild<QObject*>(name);
    if (!o)
        return QStringLiteral("<missing>");
    if (auto* m = qobject_cast<QMenu*>(o))
        return aspect == QLatin1String("status") ? m->menuAction()->statusTip() : m->title();
    if (auto* a = qobject_cast<QAction*>(o)) {
        if (aspect == QLatin1String("status"))
            return a->statusTip();
        return aspect == QLatin1String("tip") ? a->toolTip() : a->text();
    }
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    return o->property(qPrintable(aspect)).toString();
}

} // namespace

class CaptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row names a language (1 English, 2 German), an active part, a control, the aspect read
    // by textOf, and the expected text.
    void relabelsTheExplorer_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, int language, int part, const char* control,
                      const char* aspect, const QString& expected) {
            QTest::newRow(name) << language << part << QString::fromLatin1(control)
                                << QString::fromLatin1(aspect) << expected;
        };
        row("de menu title", 2, 1, "hmnuFile", "text", QStringLiteral("&Datei"));
        row("en menu title", 1, 1, "hmnuFile", "text", QStringLiteral("&File"));
        row("de submenu", 2, 1, "mnuFILE_New", "text", QStringLiteral("&Neu"));
        row("de copy item", 2, 1, "mnuEdit_2", "text", QStringLiteral("&Kopieren"));
        row("en paste item", 1, 1, "mnuEdit_3", "text", QStringLiteral("&Paste"));
        row("de popup copy", 2, 1, "mnuFILE_Copy", "text", QStringLiteral("&Kopieren"));
        row("en popup paste", 1, 1, "mnuFILE_Paste", "text", QStringLiteral("&Paste"));
        row("de layout paste", 2, 1, "mnuLAYOUT_Paste", "text", QString::fromUtf8("&Einfügen"));
        row("en copy info text", 1, 1, "mnuEdit_2", "status",
            QStringLiteral("Copies the selected items to the clipboard. Use Paste to put them "
                           "in the new location."));
        row("de copy tool tip", 2, 1, "mnuEdit_2", "tip", QStringLiteral("&Kopieren - Strg+C"));
        row("en copy tool tip", 1, 1, "mnuEdit_2", "tip", QStringLiteral("&Copy - Strg+C"));
        row("en new site, sites part", 1, 1, "mnuFILENEW_File", "text",
            QStringLiteral("&Internet-Address"));
        row("en new contact, mail part", 1, 2, "mnuFILENEW_File", "text",
            QStringLiteral("&Email-Address"));
        row("de new contact info", 2, 2, "mnuFILENEW_File", "status",
            QStringLiteral("Erstellt ein neues Email-Adress-Objekt."));
        row("de tree label", 2, 1, "lblTopics", "text",
            QStringLiteral(" Alle Ordner und Internet-Adressen"));
        row("de list label", 2, 1, "lblSites", "text",
            QStringLiteral("       Inhalt von 'Privat'"));
        row("en list label", 1, 1, "lblSites", "text",
            QStringLiteral("       Contents of 'Privat'"));
        row("en mail list label", 1, 2, "lbleMails", "text",
            QStringLiteral("       Contents of 'Freunde'"));
        // In part 2 only lbleMails is written, so lblSites keeps its empty initial text.
        row("list label of the hidden part untouched", 1, 2, "lblSites", "text", QString());
    }
    void relabelsTheExplorer() {
        QFETCH(int, language);
        QFETCH(int, part);
        QFETCH(QString, control);
        QFETCH(QString, aspect);
        QFETCH(QString, expected);
        // Each row gets a fresh fixture and window, so no row sees texts written by another.
        Fixture f;
        RecordingHooks hooks;
        f.writer.setMainHooks(&hooks);
        auto window = makeMainWindow();
        // The part is set before the first ApplyCaptions so that both the part filter and the list
        // label use it.
        f.ini.setActivePart(part);
        // Relabelling from the other language shows that every text is rewritten.
        f.ini.setLanguage(language == 1 ? 2 : 1);
        f.writer.ApplyCaptions(window.get());
        f.ini.setLanguage(language);
        f.writer.ApplyCaptions(window.get());
        QCOMPARE(textOf(window.get(), control, aspect), expected);
        // frmMain is in the map, so no message box may have appeared.
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    void explorerTabsColumnsAndHooks() {
        Fixture f;
        RecordingHooks hooks;
        f.writer.setMainHooks(&hooks);
        auto window = makeMainWindow();
        f.ini.setLanguage(2);
        f.writer.ApplyCaptions(window.get());

        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tsActivePart"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Homepages"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Email-Adressen"));
        auto* sites = window->findChild<QTreeWidget*>(QStringLiteral("lvSites"));
        QCOMPARE(sites->headerItem()->text(2), QStringLiteral("Homepage von..."));
        // Column 0 of lvSites and column 1 of lvMails must keep their designed texts.
        QCOMPARE(sites->headerItem()->text(0), QStringLiteral("Name"));
        auto* mails = window->findChild<QTreeWidget*>(QStringLiteral("lvMails"));
        QCOMPARE(mails->headerItem()->text(1), QStringLiteral("eMail"));
        QCOMPARE(mails->headerItem()->text(2), QStringLiteral("Firma"));
        QCOMPARE(mails->headerItem()->text(4), QStringLiteral("Telefonnumber"));
        QCOMPARE(mails->headerItem()->text(5), QStringLiteral("Geburtstag"));
        // Action 1 is the one the toolbar created with tag 21. RecordingHooks has no
        // toolbarButton, so this tip comes from the property search.
        QList<QAction*> buttons = window->findChild<QToolBar*>()->actions();
        QCOMPARE(buttons.at(1)->toolTip(), QStringLiteral("Aufsteigend"));

        QCOMPARE(hooks.recycleBin, QStringLiteral("Papierkorb"));
        QCOMPARE(hooks.mailRoot, QStringLiteral("Email-Adressen"));
        // The active part was never set here, so this checks that the writer passes part 1 from
        // the default settings.
        QCOMPARE(hooks.folderRowsPart, 1);
        QCOMPARE(hooks.folderText, QStringLiteral("Ordner"));
    }

    void worksWithoutHooks() {
        Fixture f;
        auto window = makeMainWindow();
        // No language is set, so the English texts are expected. Without hooks, setListLabel
        // returns early and the label stays empty.
        f.writer.ApplyCaptions(window.get());
        QCOMPARE(window->findChild<QMenu*>(QStringLiteral("hmnuEdit"))->title(),
                 QStringLiteral("&Edit"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblSites"))->text(), QString());
    }

    void relabelsADialog() {
        Fixture f;
        QWidget dialog;
        dialog.setObjectName(QStringLiteral("frmOptions"));
        auto* frame = add<QGroupBox>(&dialog, "fraList");
        // The check box sits inside the group box, so it is found only through the recursive
        // search.
        add<QCheckBox>(frame, "chkGridLines");
        auto* html = add<QTabWidget>(&dialog, "tsHTML");
        // Both tabs start with empty text, so the compared texts can only come from the map.
        html->addTab(new QWidget, QString());
        html->addTab(new QWidget, QString());
        auto* colors = new QMenu(&dialog);
        colors->setObjectName(QStringLiteral("pMnu_Colors"));
        action(colors, "mnuStandard");
        add<QPushButton>(&dialog, "cmHelp");

        f.ini.setLanguage(2);
        f.writer.ApplyCaptions(&dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Optionen"));
        QCOMPARE(frame->title(), QStringLiteral("&ListView"));
        QCOMPARE(dialog.findChild<QCheckBox*>()->text(), QStringLiteral("&Gitternetz"));
        QCOMPARE(html->tabText(0), QStringLiteral("Ordner"));
        QCOMPARE(html->tabText(1), QStringLiteral("Internet-Adressen"));
        QCOMPARE(colors->title(), QStringLiteral("Hintergrund-&Farbe"));
        QCOMPARE(textOf(&dialog, QStringLiteral("mnuStandard"), QStringLiteral("text")),
                 QStringLiteral("&Standard"));
        QCOMPARE(dialog.findChild<QPushButton*>()->text(), QStringLiteral("&Hilfe"));
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    void relabelsModelColumns() {
        Fixture f;
        QWidget dialog;
        dialog.setObjectName(QStringLiteral("frmFind_Sites"));
        // A QTableView is not a QTableWidget, so its headers go through the model's setHeaderData.
        // The four model columns make 0-based columns 2 and 3 exist.
        auto* list = add<QTableView>(&dialog, "lvSummary");
        QStandardItemModel model(0, 4);
        list->setModel(&model);
        f.writer.ApplyCaptions(&dialog);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Folder"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Homepage of..."));
    }

    void unknownWindowIsRefused() {
        Fixture f;
        f.ini.setLanguage(2);
        QWidget about;
        about.setObjectName(QStringLiteral("frmInfo"));
        about.setWindowTitle(QStringLiteral("Info"));
        // Sets the answer the fake prompter gives to the error message.
        f.prompter.answerMessage(MsgAnswer::OK);
        f.writer.ApplyCaptions(&about);
        QCOMPARE(f.prompter.last().text, QStringLiteral("This form does not exist !"));
        // The title is the error text of language 2, and the window's own title stays untouched.
        QCOMPARE(f.prompter.last().title, QStringLiteral("Fehler"));
        QCOMPARE(f.prompter.last().icon, MsgIcon::Critical);
        QCOMPARE(about.windowTitle(), QStringLiteral("Info"));
    }

    void listStylesReachTheViews() {
        Fixture f;
        QTreeView tree;
        QTableView table;
        QStandardItemModel model(1, 3);
        tree.setModel(&model);
        table.setModel(&model);
        f.ini.setFullRowSelect(true);
        f.ini.setGridLines(true);
        f.ini.setHeaderDragDrop(true);
        f.ini.setOneClickActivate(true);
        f.ini.setTrackSelect(true);
        for (QAbstractItemView* view :
             {static_cast<QAbstractItemView*>(&tree), static_cast<QAbstractItemView*>(&table)}) {
            SetListViewStyles(f.ini, view);
            QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
            QVERIFY(view->property(kOneClickActivateProperty).toBool());
            QVERIFY(!view->property(kTwoClickActivateProperty).toBool());
            QVERIFY(view->property(kTrackSelectProperty).toBool());
            QVERIFY(view->hasMouseTracking());
        }
        // The tree has no grid, so it is checked for alternating row colours instead.
        QVERIFY(tree.alternatingRowColors());
        QVERIFY(tree.header()->sectionsMovable());
        QVERIFY(table.showGrid());
        QVERIFY(table.horizontalHeader()->sectionsMovable());

        // Switching the flags off must undo them. Mouse tracking is not checked again, because the
        // function never switches it off.
        f.ini.setFullRowSelect(false);
        f.ini.setGridLines(false);
        f.ini.setHeaderDragDrop(false);
        f.ini.setTwoClickActivate(true);
        SetListViewStyles(f.ini, &table);
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectItems);
        QVERIFY(!table.showGrid());
        QVERIFY(!table.horizontalHeader()->sectionsMovable());
        QVERIFY(!table.property(kOneClickActivateProperty).toBool());
        QVERIFY(table.property(kTwoClickActivateProperty).toBool());
        // A null view must return without effect.
        SetListViewStyles(f.ini, nullptr);
    }

    void helpOpensThePageOfTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("heading");
        // Page paths end in the language's book folder: Merkwerk-Deutsch for 2 and
        // Merkwerk-English for 1.
        QTest::newRow("de options")
            << 2 << int(HelpRequest::Topic) << 205 << "Merkwerk-Deutsch/topic205.html"
            << "Optionen";
        QTest::newRow("en find") << 1 << int(HelpRequest::Topic) << 201
                                 << "Merkwerk-English/topic201.html"
                                 << "Finding sites and e-mail addresses";
        QTest::newRow("en explorer")
            << 1 << int(HelpRequest::Topic) << 101 << "Merkwerk-English/topic101.html"
            << "The Merkwerk window";
        QTest::newRow("de index") << 2 << int(HelpRequest::Index) << 0
                                  << "Merkwerk-Deutsch/index.html"
                                  << "Index";
        QTest::newRow("en help on help")
            << 1 << int(HelpRequest::HelpOnHelp) << 0 << "Merkwerk-English/howto.html"
            << "How to use this help";
    }
    void helpOpensThePageOfTheLanguage() {
        QFETCH(int, language);
        QFETCH(int, request);
        QFETCH(int, topic);
        QFETCH(QString, page);
        QFETCH(QString, heading);
        Fixture f;
        f.ini.setLanguage(language);
        HelpDesk desk(f.ini);
        HelpWindow* window = desk.ShowHelp(HelpRequest(request), topic);
        QVERIFY(window->browser()->source().toString().endsWith(page));
        QCOMPARE(window->windowTitle(), heading);
        // A page of more than 200 characters shows that the file was really loaded, not just its
        // address set.
        QVERIFY(window->browser()->toPlainText().size() > 200);
    }

    void helpKeepsOneWindowAndFindsItsContents() {
        Fixture f;
        HelpDesk desk(f.ini);
        HelpWindow* first = desk.ShowHelp(HelpRequest::Topic, 204);
        // Waits until the window is shown, so its frame geometry reflects the real window.
        QVERIFY(QTest::qWaitForWindowExposed(first));
        // This is the distance from the screen centre to the frame centre, where CenterForm placed
        // the window.
        const QPoint offset =
            first->frameGeometry().center() - first->screen()->geometry().center();
        QVERIFY(offset.manhattanLength() <= 8); // centred, give or take the frame
        // A second request reuses the same window instead of opening another.
        QCOMPARE(desk.ShowHelp(HelpRequest::Topic, 203), first);
        // The contents page is resolved next to topic203.html, in the English book of the default
        // language.
        QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("cmContents")),
                          Qt::LeftButton);
        QVERIFY(first->browser()->source().toString().endsWith(
            QStringLiteral("Merkwerk-English/contents.html")));
        // The history holds topic204, topic203 and contents, so one step back returns to topic203.
        QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("cmBack")), Qt::LeftButton);
        QVERIFY(first->browser()->source().toString().endsWith(QStringLiteral("topic203.html")));
    }
};

QTEST_MAIN(CaptionsTest)
#include "tst_Captions.moc"
