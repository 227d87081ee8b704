/*
 * Tests the explorer's edit commands, Properties and New, against the dialog fixture's database.
 * Each test builds a fresh Explorer, selects tree nodes or list rows with real clicks, and uses a
 * ModalScript to check which entry dialog opens and to operate it. Afterwards the test checks the
 * stored rows, the tree and the list. The script is started before each command because its steps
 * run from timers while the command's modal dialog is open. Password questions are answered
 * through answers queued on the fake prompter beforehand.
 */
#include "DialogFixture.h"
#include "ModalScript.h"
#include "dialogs/frmEDIT_Groups.h"
#include "dialogs/frmEDIT_Mails.h"
#include "dialogs/frmEDIT_Sites.h"
#include "dialogs/frmEDIT_Topics.h"
#include "explorer/ExplorerKeys.h"
#include "explorer/ItemList.h"
#include "explorer/ItemListModel.h"
#include "explorer/commands/CommandSurface.h"
#include "explorer/frmMain.h"
#include "tests/support/Fakes.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QTreeWidget>

using namespace mw;
using namespace mw::test;

namespace {

// The explorer over the dialogs' database, shown and active.
struct Explorer : DialogFixture {
    // Passed to the explorer in place of the desktop services.
    FakeDesktop desktop;
    std::unique_ptr<frmMain> w;

    // The password callback always uses the real prompt here, and askPassword is not consulted;
    // the last two services are left empty.
    Explorer() {
        ExplorerServices services{db,
                                  ini,
                                  texts,
                                  reporter,
                                  prompter,
                                  desktop,
                                  [this](const QString& stored, const QString& name, int style) {
                                      return passwords.Password(stored, name, style);
                                  },
                                  [this](QWidget* window) { captions.ApplyCaptions(window); },
                                  {},
                                  {}};
        w = std::make_unique<frmMain>(services);
        w->Init();
        w->show();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w.get());
        // Model testers on both lists, parented to the window, turn any inconsistent model signal
        // during the later edits into a QtTest failure.
        for (int part : {1, 2})
            new QAbstractItemModelTester(list(part)->model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest,
                                         w.get());
    }

    // Part 1 is the sites side and part 2 the e-mail side; the same numbering picks the list
    // below.
    QTreeWidget* tree(int part) const {
        return w->findChild<QTreeWidget*>(part == 1 ? "tvTopics" : "tvGroups");
    }
    ItemList* list(int part) const {
        return w->findChild<ItemList*>(part == 1 ? "lvSites" : "lvMails");
    }
    QTreeWidgetItem* node(int part, const QString& key) const {
        return w->findNode(partFromNumber(part), key);
    }
    // Returns null when the key is not in the list's model.
    const ItemListModel::Row* row(int part, const QString& key) const {
        const int r = list(part)->model()->findKey(key);
        return r < 0 ? nullptr : &list(part)->model()->row(r);
    }
    // Part numbers start at 1 while tab indexes start at 0.
    void showPart(int part) {
        auto* bar = w->findChild<QTabBar*>("tsActivePart");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(part - 1).center());
    }
    // Making the node current makes it the explorer's current folder, whose contents the list then
    // shows.
    void openFolder(int part, const QString& key) {
        tree(part)->setFocus();
        tree(part)->setCurrentItem(node(part, key));
    }
    // Clicks the rows, the focused one last; more than one with Ctrl held.
    void selectRows(int part, const QStringList& keys, const QString& focused) {
        QAbstractItemView* view = list(part)->currentView();
        list(part)->focusList();
        // Moving the focused key to the end makes its click the last one. For example, keys Site2
        // and Site3 with Site2 focused click Site3 plain and then Site2 with Ctrl, leaving both
        // selected and Site2 current.
        QStringList order = keys;
        order.removeAll(focused);
        order << focused;
        Qt::KeyboardModifiers modifiers;
        for (const QString& key : order) {
            const QModelIndex index =
                list(part)->model()->index(list(part)->model()->findKey(key), 0);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                              view->visualRect(index).center());
            // Only the first click is unmodified, so it replaces any earlier selection; every
            // later click adds to it.
            modifiers = Qt::ControlModifier;
        }
    }
};

QStringList childTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

QStringList tabTexts(QWidget* dialog) {
    QStringList texts;
    for (int i = 0; i < tabs(dialog)->count(); ++i)
        texts << tabs(dialog)->tabText(i);
    return texts;
}

// A missing node gives -1, so the comparison with an image fails instead of crashing.
int imageOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, ImageRole).toInt() : -1;
}

} // namespace

class tst_EditCommands : public QObject {
    Q_OBJECT

private slots:
    void propertiesOpensTheFittingDialog_data();
    void propertiesOpensTheFittingDialog();
    void protectedSitesAskedBeforeOpening_data();
    void protectedSitesAskedBeforeOpening();
    void nextStoresAndShowsAtOnce();
    void storedChangesShowAtOnce();
    void folderPasswordKeptByNextAndImageFollows();
    void protectedFolderTabAsksAgain();
    void renamingTheCurrentFolderRelabelsTheList();
    void newContactShowsInItsFolder();
    void nothingIsCreatedInTheRecycleBin_data();
    void nothingIsCreatedInTheRecycleBin();
};

void tst_EditCommands::propertiesOpensTheFittingDialog_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("current"); // the folder shown in the list
    QTest::addColumn<bool>("fromTree");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("dialog"); // empty: nothing opens
    QTest::addColumn<QStringList>("tabs");
    // Rows name nodes and list rows by key, for example Site3 for the site with Index 3 and Topic1
    // for folder 1. "focused" is the node opened from the tree or the row that ends up current in
    // the list.
    const QString root = RootKey;
    QTest::newRow("site node") << 1 << root << true << QStringList{} << "Site3"
                               << "frmEDIT_Sites" << QStringList{"Charlie"};
    QTest::newRow("site folder node") << 1 << root << true << QStringList{} << "Topic1"
                                      << "frmEDIT_Topics" << QStringList{"Archiv"};
    // The root node has no entry to edit, so Properties opens no dialog.
    QTest::newRow("root node: nothing")
        << 1 << root << true << QStringList{} << root << "" << QStringList{};
    // The tabs follow name order, not click order: Alpha comes before Charlie although Site3 was
    // clicked first.
    QTest::newRow("sites from the list, by name")
        << 1 << root << false << QStringList{"Site3", "Site1"} << "Site3"
        << "frmEDIT_Sites" << QStringList{"Alpha", "Charlie"};
    // With a folder focused, only the selected folders get tabs and the site is left out.
    QTest::newRow("folders from the list, entries left out")
        << 1 << root << false << QStringList{"Topic3", "Topic1", "Site1"} << "Topic3"
        << "frmEDIT_Topics" << QStringList{"Archiv", "Zoo"};
    // With no selection and focus on the list, Properties edits the folder the list shows.
    QTest::newRow("empty list: the current folder") << 1 << "Topic1" << false << QStringList{} << ""
                                                    << "frmEDIT_Topics" << QStringList{"Archiv"};
    QTest::newRow("contact node") << 2 << root << true << QStringList{} << "Email1"
                                  << "frmEDIT_Mails" << QStringList{"Ann"};
    QTest::newRow("e-mail folder node") << 2 << root << true << QStringList{} << "Group2"
                                        << "frmEDIT_Groups" << QStringList{"Arbeit"};
    // The e-mail side follows the same rule: with a folder focused, the contact is left out and
    // the folders appear by name.
    QTest::newRow("e-mail folders from the list only")
        << 2 << root << false << QStringList{"Group1", "Group2", "Email2"} << "Group1"
        << "frmEDIT_Groups" << QStringList{"Arbeit", "Freunde"};
    QTest::newRow("contacts from the list only")
        << 2 << root << false << QStringList{"Email2", "Email1", "Group1"} << "Email2"
        << "frmEDIT_Mails" << QStringList{"Ann", "Bob"};
}

void tst_EditCommands::propertiesOpensTheFittingDialog() {
    QFETCH(int, part);
    QFETCH(QString, current);
    QFETCH(bool, fromTree);
    QFETCH(QStringList, selected);
    QFETCH(QString, focused);
    QFETCH(QString, dialog);
    QFETCH(QStringList, tabs);
    // The first openFolder makes "current" the folder the list shows; a tree case then moves to
    // the focused node.
    Explorer e;
    if (part == 2)
        e.showPart(2);
    e.openFolder(part, current);
    if (fromTree)
        e.openFolder(part, focused);
    else if (!selected.isEmpty())
        e.selectRows(part, selected, focused);
    else
        e.list(part)->focusList();

    ModalScript script;
    if (dialog.isEmpty())
        script.never<EntryDialog>();
    else
        script.then<EntryDialog>([&](EntryDialog* d) {
            // The object name is the first descriptor string the dialog passes to EntryDialog, for
            // example frmEDIT_Sites.
            QCOMPARE(d->objectName(), dialog);
            QVERIFY(!d->AddMode());
            QCOMPARE(tabTexts(d), tabs);
            QTest::mouseClick(button(d, "cmCancel"), Qt::LeftButton);
        });
    script.start();
    e.w->EDIT_Properties();
    QCOMPARE(script.ran(), dialog.isEmpty() ? 0 : 1);
    // None of these rows is protected, so no prompt of any kind may appear.
    QVERIFY(e.prompter.prompts().isEmpty());
}

// Selected sites are tried in name order; each protected one asks once; the first one
// granted is the tab the dialog opens on. None granted: nothing opens.
void tst_EditCommands::protectedSitesAskedBeforeOpening_data() {
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("answers"); // "<cancel>" cancels the question
    QTest::addColumn<int>("startTab");        // 0: nothing opens
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("first granted")
        << QStringList{"Site2", "Site3"} << QStringList{"pw2"} << 1 << QStringList{"Bravo"};
    QTest::newRow("first refused, next unprotected")
        << QStringList{"Site2", "Site3"} << QStringList{"<cancel>"} << 2 << QStringList{"Bravo"};
    // Bravo sorts before Delta and is asked first. The empty answer refuses it, and Delta, granted
    // with pw4, opens as the second tab.
    QTest::newRow("first refused, second granted")
        << QStringList{"Site4", "Site2"} << QStringList{"", "pw4"} << 2
        << QStringList{"Bravo", "Delta"};
    // A wrong password also needs its message confirmed, which the test queues as OK right after
    // that answer.
    QTest::newRow("all refused: nothing opens")
        << QStringList{"Site2", "Site4"} << QStringList{"<cancel>", "wrong"} << 0
        << QStringList{"Bravo", "Delta"};
}

void tst_EditCommands::protectedSitesAskedBeforeOpening() {
    QFETCH(QStringList, selected);
    QFETCH(QStringList, answers);
    QFETCH(int, startTab);
    QFETCH(QStringList, asked);
    Explorer e;
    // The first selected key is the focused row; the order in which the sites are asked still
    // follows their names.
    e.selectRows(1, selected, selected.first());
    for (const QString& answer : answers) {
        e.prompter.answerInput(answer == QLatin1String("<cancel>") ? std::nullopt
                                                                   : std::optional(answer));
        if (answer == QLatin1String("wrong"))
            e.prompter.answerMessage(MsgAnswer::OK);
    }
    ModalScript script;
    if (startTab == 0)
        script.never<EntryDialog>();
    else
        script.then<frmEDIT_Sites>([&](frmEDIT_Sites* d) {
            // The dialog opens on the first granted tab, and that entry's fields are loaded, so
            // the name field matches the tab text.
            QCOMPARE(tabs(d)->currentIndex(), startTab - 1);
            QCOMPARE(edit(d, "tbName")->text(), tabs(d)->tabText(startTab - 1));
            QTest::keyClick(edit(d, "tbName"), Qt::Key_Escape);
        });
    script.start();
    QAction* properties = e.w->commands()->action("mnuProperties");
    // The command goes through the menu action, which must be enabled for a site selection.
    QVERIFY(properties->isEnabled());
    properties->trigger();
    QCOMPARE(script.ran(), startTab == 0 ? 0 : 1);
    QStringList prompted;
    for (const auto& prompt : e.prompter.prompts())
        if (prompt.kind == FakePrompter::Prompt::Input)
            prompted << prompt.text;
    QStringList expected;
    for (const QString& name : asked)
        expected << e.texts.ResString(53, name);
    QCOMPARE(prompted, expected);
    // Every queued answer must have been consumed, so no question may be skipped.
    QVERIFY(e.prompter.allAnswersUsed());
}

// Next stores the site, shows it in the tree (in name order) and the list at once and
// clears the fields; Cancel after two of them keeps both.
void tst_EditCommands::nextStoresAndShowsAtOnce() {
    Explorer e;
    QTreeWidgetItem* root = e.tree(1)->topLevelItem(0);
    ModalScript script;
    script.then<frmEDIT_Sites>([&](frmEDIT_Sites* d) {
        QVERIFY(d->AddMode());
        auto* browser = control<QComboBox>(d, "cbBrowser");
        QLineEdit* name = edit(d, "tbName");
        // The spaces around " Echo " are trimmed away before storing, so the database holds Echo.
        typeInto(name, QStringLiteral(" Echo "));
        QLineEdit* url = edit(d, "tbURL");
        url->setFocus();
        url->selectAll();
        QTest::keyClicks(url, QStringLiteral("echo.example"));
        QTest::keyClick(url, Qt::Key_F2);
        browser->setCurrentIndex(browser->findText(QStringLiteral("firefox")));
        QTest::mouseClick(button(d, "cmAddNext"), Qt::LeftButton);

        const qint64 echo = e.value("SELECT \"Index\" FROM Sites WHERE Name='Echo'").toLongLong();
        // The new site gets an Index above the four fixture sites.
        QVERIFY(echo > 4);
        QCOMPARE(e.value("SELECT URL FROM Sites WHERE Name='Echo'").toString(),
                 "http://www.echo.example");
        QCOMPARE(e.value("SELECT Browser FROM Sites WHERE Name='Echo'").toInt(), 9);
        // The tree lists folders first and then sites, each group by name, and Echo is already
        // there before the dialog closes.
        QCOMPARE(childTexts(root), (QStringList{"Archiv", "Privat", "Zoo", "Alpha", "Bravo",
                                                "Charlie", "Delta", "Echo"}));
        const auto* row = e.row(1, SitePrefix + QString::number(echo));
        QVERIFY(row);
        QCOMPARE(row->texts, (QStringList{"Echo", "http://www.echo.example", ""}));
        QCOMPARE(row->image, int(imgSite));
        // Cleared for the next one.
        QCOMPARE(name->text(), QString());
        QCOMPARE(url->text(), QStringLiteral("http://www."));
        QCOMPARE(browser->currentText(), QStringLiteral("<Standard>"));
        // With the form cleared, OK is disabled and focus returns to the name field for the next
        // entry.
        QVERIFY(!button(d, "cmOK")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), name);

        QTest::keyClicks(name, QStringLiteral("Able"));
        typeInto(edit(d, "tbPassword"), QStringLiteral("geheim"));
        // Ctrl+N acts as Next. Able sorts to child 3, directly after the three folders, and shows
        // protected because a password was typed.
        QTest::keyClick(name, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(root->child(3)->text(0), QStringLiteral("Able"));
        QCOMPARE(imageOf(root->child(3)), int(imgProtectedSite));
        QTest::mouseClick(button(d, "cmCancel"), Qt::LeftButton);
    });
    script.start();
    e.w->commands()->action("mnuFILENEW_File")->trigger();
    QVERIFY(script.finished());
    QCOMPARE(e.value("SELECT COUNT(*) FROM Sites WHERE Name IN ('Echo','Able')").toInt(), 2);
    // 3 folders, 4 fixture sites, Echo and Able give 9 rows; Cancel after Next keeps what was
    // already stored.
    QCOMPARE(e.list(1)->rowCount(), 9);
    QVERIFY(childTexts(root).contains("Able") && childTexts(root).contains("Echo"));
}

// A stored tab shows its new name, address and protection at once on its tab, in the
// list and in the tree.
void tst_EditCommands::storedChangesShowAtOnce() {
    Explorer e;
    // The dialog opens with tabs Alpha and Charlie, on Alpha.
    e.selectRows(1, {"Site1", "Site3"}, "Site1");
    ModalScript script;
    script.then<frmEDIT_Sites>([&](frmEDIT_Sites* d) {
        QLineEdit* name = edit(d, "tbName");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Aleph"));
        // Moving to Charlie's tab stores Alpha's change, so the tab, list row and tree node all
        // read Aleph before the dialog closes.
        clickTab(d, 1);
        QCOMPARE(tabs(d)->tabText(0), QStringLiteral("Aleph"));
        QCOMPARE(e.row(1, "Site1")->texts.first(), QStringLiteral("Aleph"));
        QCOMPARE(e.node(1, "Site1")->text(0), QStringLiteral("Aleph"));

        typeInto(edit(d, "tbPassword"), QStringLiteral("neu"));
        QLineEdit* url = edit(d, "tbURL");
        url->setText(QStringLiteral("http://www.charlie.example"));
        // Return in the name field stores Charlie's password and URL and closes the dialog.
        QTest::keyClick(name, Qt::Key_Return);
    });
    script.start();
    e.w->EDIT_Properties();
    QVERIFY(script.finished());
    const auto* charlie = e.row(1, "Site3");
    QCOMPARE(charlie->texts.at(1), QStringLiteral("http://www.charlie.example"));
    QCOMPARE(charlie->image, int(imgProtectedSite));
    QCOMPARE(imageOf(e.node(1, "Site3")), int(imgProtectedSite));
    // The selection survived the new image.
    QCOMPARE(e.list(1)->selectedRows().size(), 2);
    QCOMPARE(e.list(1)->currentRow(), e.list(1)->model()->findKey("Site1"));
}

void tst_EditCommands::folderPasswordKeptByNextAndImageFollows() {
    Explorer e;
    QTreeWidgetItem* root = e.tree(1)->topLevelItem(0);
    qint64 first = 0;
    ModalScript script;
    // New folders go through mnuFILENEW_Folder into this dialog. Next stores the first folder with
    // its password and shows it protected in tree and list at once.
    script.then<frmEDIT_Topics>([&](frmEDIT_Topics* d) {
        typeInto(edit(d, "tbName"), QStringLiteral("Neu eins"));
        typeInto(edit(d, "tbPassword"), QStringLiteral("pw"));
        QTest::mouseClick(button(d, "cmAddNext"), Qt::LeftButton);
        first = e.value("SELECT \"Index\" FROM Site_Folders WHERE Name='Neu eins'").toLongLong();
        const QString key = TopicPrefix + QString::number(first);
        QCOMPARE(imageOf(e.node(1, key)), int(imgProtectedFolder));
        QCOMPARE(e.row(1, key)->image, int(imgProtectedFolder));
        // The second text of a folder row comes from text 1073.
        QCOMPARE(e.row(1, key)->texts, (QStringList{"Neu eins", e.texts.ResString(1073)}));
        QCOMPARE(edit(d, "tbPassword")->text(), QStringLiteral("pw"));
        QCOMPARE(edit(d, "tbName")->text(), QString());
        typeInto(edit(d, "tbName"), QStringLiteral("Neu zwei"));
        // Neu zwei is stored with the kept password pw, which the count of 2 below confirms.
        QTest::mouseClick(button(d, "cmOK"), Qt::LeftButton);
    });
    script.start();
    e.w->commands()->action("mnuFILENEW_Folder")->trigger();
    QVERIFY(script.finished());
    QCOMPARE(e.value("SELECT COUNT(*) FROM Site_Folders WHERE Password='pw'").toInt(), 2);
    // The new folders sort by name among the fixture folders.
    QCOMPARE(childTexts(root).mid(0, 5),
             (QStringList{"Archiv", "Neu eins", "Neu zwei", "Privat", "Zoo"}));

    // Removing the password shows the plain folder at once.
    const QString key = TopicPrefix + QString::number(first);
    e.selectRows(1, {key}, key);
    // Opening the protected folder asks for its password first with text 52, so the answer is
    // queued before the command.
    e.prompter.answerInput(QStringLiteral("pw"));
    ModalScript change;
    change.then<frmEDIT_Topics>([&](frmEDIT_Topics* d) {
        edit(d, "tbPassword")->clear();
        QTest::mouseClick(button(d, "cmOK"), Qt::LeftButton);
    });
    change.start();
    e.w->EDIT_Properties();
    QVERIFY(change.finished());
    QCOMPARE(e.prompter.last().text, e.texts.ResString(52, QStringLiteral("Neu eins")));
    QCOMPARE(imageOf(e.node(1, key)), int(imgFolder));
    QCOMPARE(e.row(1, key)->image, int(imgFolder));
    // Clearing the field stores NULL rather than an empty string, and both the tree and the list
    // go back to the plain folder image.
    QVERIFY(e.value("SELECT Password FROM Site_Folders WHERE \"Index\"=?", {first}).isNull());
}

// Three folders from the list: Privat is protected and asks on every move to its tab.
void tst_EditCommands::protectedFolderTabAsksAgain() {
    Explorer e;
    e.selectRows(1, {"Topic1", "Topic2", "Topic3"}, "Topic3");
    ModalScript script;
    script.then<frmEDIT_Topics>([&](frmEDIT_Topics* d) {
        // Archiv is unprotected, so the dialog opens on it without asking.
        QCOMPARE(tabTexts(d), (QStringList{"Archiv", "Privat", "Zoo"}));
        QCOMPARE(tabs(d)->currentIndex(), 0);
        QVERIFY(e.prompter.prompts().isEmpty());
        e.prompter.answerInput(QStringLiteral("geheim"));
        clickTab(d, 1);
        // Moving to Privat asks, and the granted answer loads its fields.
        QCOMPARE(e.prompter.last().text, e.texts.ResString(52, QStringLiteral("Privat")));
        QCOMPARE(edit(d, "tbName")->text(), QStringLiteral("Privat"));
        clickTab(d, 2);
        e.prompter.answerInput(std::nullopt);
        // Coming back asks again despite the earlier grant; the cancelled answer keeps the dialog
        // on Zoo, giving two prompts in all.
        clickTab(d, 1);
        QCOMPARE(e.prompter.prompts().size(), 2);
        QCOMPARE(tabs(d)->currentIndex(), 2);
        QCOMPARE(edit(d, "tbName")->text(), QStringLiteral("Zoo"));
        QTest::mouseClick(button(d, "cmCancel"), Qt::LeftButton);
    });
    script.start();
    e.w->EDIT_Properties();
    QVERIFY(script.finished());
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_EditCommands::renamingTheCurrentFolderRelabelsTheList() {
    Explorer e;
    e.openFolder(1, "Topic1");
    ModalScript script;
    script.then<frmEDIT_Topics>([&](frmEDIT_Topics* d) {
        // The surrounding spaces are trimmed on storing, so the stored name is "Archiv alt".
        edit(d, "tbName")->setText(QStringLiteral("  Archiv alt "));
        QTest::mouseClick(button(d, "cmOK"), Qt::LeftButton);
    });
    script.start();
    e.w->EDIT_Properties();
    QVERIFY(script.finished());
    QCOMPARE(e.node(1, "Topic1")->text(0), QStringLiteral("Archiv alt"));
    // Because the renamed folder is the current one, the list's label (text 24) and the window
    // title follow the new name.
    QCOMPARE(e.w->findChild<QLabel*>("lblSites")->text(),
             e.texts.ResString(24, QStringLiteral("Archiv alt")));
    QVERIFY(e.w->windowTitle().endsWith(QStringLiteral("Archiv alt")));
}

void tst_EditCommands::newContactShowsInItsFolder() {
    Explorer e;
    e.showPart(2);
    e.openFolder(2, "Group1");
    ModalScript script;
    script.then<frmEDIT_Mails>([&](frmEDIT_Mails* d) {
        typeInto(edit(d, "tbName"), QStringLiteral("Cleo"));
        // The trailing space in the address is trimmed, as the list row's text shows, and Return
        // stores the contact and closes the dialog.
        typeInto(edit(d, "tbMail"), QStringLiteral("cleo@example.org "));
        QTest::keyClick(edit(d, "tbMail"), Qt::Key_Return);
    });
    script.start();
    e.w->commands()->action("mnuFILENEW_File")->trigger();
    QVERIFY(script.finished());
    const qint64 cleo = e.value("SELECT \"Index\" FROM Emails WHERE Name='Cleo'").toLongLong();
    // A new contact is stored in the current folder, here Group1 with Index 1, and its node hangs
    // under that folder's node.
    QCOMPARE(e.value("SELECT Folder FROM Emails WHERE Name='Cleo'").toInt(), 1);
    const QString key = EmailPrefix + QString::number(cleo);
    QTreeWidgetItem* node = e.node(2, key);
    QVERIFY(node);
    QCOMPARE(node->parent(), e.node(2, "Group1"));
    QCOMPARE(imageOf(node), int(imgContact));
    QCOMPARE(e.row(2, key)->texts, (QStringList{"Cleo", "cleo@example.org", "", "", "", ""}));
}

// The recycle bin's key reads as the root's number; a new entry there would be stored
// at the root while its node hangs in the bin.
void tst_EditCommands::nothingIsCreatedInTheRecycleBin_data() {
    QTest::addColumn<int>("typ");
    // Types 1 and 2 are on the sites side and types 3 and 4 on the e-mail side, as part is derived
    // below.
    QTest::newRow("site folder") << 1;
    QTest::newRow("site") << 2;
    QTest::newRow("e-mail folder") << 3;
    QTest::newRow("contact") << 4;
}

void tst_EditCommands::nothingIsCreatedInTheRecycleBin() {
    QFETCH(int, typ);
    Explorer e;
    const int part = typ <= 2 ? 1 : 2;
    if (part == 2)
        e.showPart(2);
    e.openFolder(part, RecycleKey);
    // The bin must really be the current folder, or the check below would prove nothing.
    QCOMPARE(e.w->currentFolder(partFromNumber(part)), e.node(part, RecycleKey));
    ModalScript script;
    script.never<EntryDialog>();
    script.start();
    e.w->EDIT_New(typ);
    QCOMPARE(script.ran(), 0);
    QCOMPARE(e.node(part, RecycleKey)->childCount(), 0);
    // The fixture's 4 sites, 2 contacts, 3 site folders and 2 e-mail folders, 11 rows in all, must
    // stay unchanged.
    QCOMPARE(e.value("SELECT (SELECT COUNT(*) FROM Sites) + (SELECT COUNT(*) FROM Emails) + "
                     "(SELECT COUNT(*) FROM Site_Folders) + (SELECT COUNT(*) FROM Email_Folders)")
                 .toInt(),
             4 + 2 + 3 + 2);
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot; the moc
// include is required because the test class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(tst_EditCommands)
#include "tst_EditCommands.moc"
