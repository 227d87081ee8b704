#include "database/ProgramDatabase.h"
#include "explorer/ExplorerKeys.h"
#include "explorer/ItemList.h"
#include "explorer/ItemListModel.h"
#include "explorer/commands/CommandSurface.h"
#include "explorer/frmMain.h"
#include "shell/core/ErrorReporter.h"
#include "shell/password/PasswordPrompt.h"
#include "shell/settings/CIni.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"
#include "texts/Texts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace mw;
using namespace mw::test;

namespace {

// An explorer on a small database: folders A (protected "pw"), B, C below B, and
// entries in the root and in B.
struct Explorer : ShellDoubles {
    QTemporaryDir dir;
    FakeDesktop desktop;
    CIni ini{dir.path(), texts, reporter};
    ProgramDatabase db{reporter, dir.path(), QStringLiteral("pw")};
    PasswordPrompt passwords{texts, reporter};
    std::unique_ptr<frmMain> w;

    explicit Explorer(int sortOrder = 0) {
        db.CreateDB();
        Connection& c = db.connection();
        c.execute("INSERT INTO Site_Folders (\"Index\", Parent, Name, Password) VALUES "
                  "(1,0,'alpha','pw'),(2,0,'Beta',NULL),(3,2,'Gamma',NULL)");
        c.execute("INSERT INTO Sites (Folder, Name, URL) VALUES (0,'zeta','http://z/'),"
                  "(0,'Äther','http://a/'),(2,'inside','http://i/'),(1,'secret','http://s/')");
        c.execute("INSERT INTO Email_Folders (\"Index\", Parent, Name) VALUES (1,0,'Friends')");
        c.execute("INSERT INTO Emails (Folder, Name, Birthday) VALUES (0,'Ann','24.12.1970'),"
                  "(0,'Bob','03.01.1999'),(0,'Cem','15.06.1980')");
        ini.setSortOrder(sortOrder);
        ExplorerServices services{db,
                                  ini,
                                  texts,
                                  reporter,
                                  prompter,
                                  desktop,
                                  [this](const QString& stored, const QString& name, int style) {
                                      return passwords.Password(stored, name, style);
                                  },
                                  {},
                                  {},
                                  {}};
        w = std::make_unique<frmMain>(services);
        w->Init();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    QStringList listNames(int part) const {
        QStringList names;
        ItemListModel* model = w->list(part)->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->row(r).texts.first();
        return names;
    }
    QTreeWidgetItem* node(int part, const QString& key) const { return w->findNode(part, key); }
};

QStringList childTexts(QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

} // namespace

class tst_Explorer : public QObject {
    Q_OBJECT

private slots:
    void treeHoldsFoldersThenEntriesByName();
    void listOrder_data();
    void listOrder();
    void birthdaySortsAsText();
    void protectedFolderAsksOnceAndKeepsSelectionOnRefusal();
    void rootAndRecycleBinCannotBeRenamed();
    void renameInListWritesTheName();
    void goingUp();
    void refreshByFocus();
    void protectedFolderRowAsksThroughTheTree();
    void tabStripPassesFocusToTree();
    void headerClickSortsAndReverses();
    void commandStateFollowsTreeSelection_data();
    void commandStateFollowsTreeSelection();
    void frame();
    void recycleBinShowsEmptyList();
};

void tst_Explorer::treeHoldsFoldersThenEntriesByName() {
    Explorer e;
    QTreeWidget* tv = e.w->tvTopics;
    QCOMPARE(tv->topLevelItemCount(), 2);
    QTreeWidgetItem* root = tv->topLevelItem(0);
    QCOMPARE(root->data(0, KeyRole).toString(), RootKey);
    QCOMPARE(KeyNumber(RootKey), 0);
    QCOMPARE(childTexts(root), (QStringList{"alpha", "Beta", "Äther", "zeta"}));
    QCOMPARE(childTexts(root->child(1)), (QStringList{"Gamma", "inside"}));
    QCOMPARE(root->child(0)->data(0, ImageRole).toInt(), int(imgProtectedFolder));
    QCOMPARE(tv->topLevelItem(1)->data(0, KeyRole).toString(), RecycleKey);
    QCOMPARE(tv->topLevelItem(1)->childCount(), 0);
    QCOMPARE(e.w->windowTitle(), QStringLiteral("Merkwerk 4.0 - Internet Sites"));
}

void tst_Explorer::listOrder_data() {
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ascending: folders, then entries")
        << 0 << QStringList{"alpha", "Beta", "Äther", "zeta"};
    QTest::newRow("descending: entries reversed, then folders reversed")
        << 1 << QStringList{"zeta", "Äther", "Beta", "alpha"};
}

void tst_Explorer::listOrder() {
    QFETCH(int, sortOrder);
    QFETCH(QStringList, expected);
    Explorer e(sortOrder);
    QCOMPARE(e.listNames(1), expected);
    // The first row is selected; folder rows say they are folders.
    QCOMPARE(e.w->lvSites->currentRow(), 0);
    const int folderRow = e.w->lvSites->model()->findKey("Topic2");
    QCOMPARE(e.w->lvSites->model()->row(folderRow).texts.at(1), e.texts.ResString(1073));
}

void tst_Explorer::birthdaySortsAsText() {
    Explorer e;
    e.ini.setActivePart(2);
    e.ini.setSortKey(2, 5);
    e.w->ShowFiles();
    QCOMPARE(e.listNames(2), (QStringList{"Friends", "Bob", "Cem", "Ann"}));
}

void tst_Explorer::protectedFolderAsksOnceAndKeepsSelectionOnRefusal() {
    Explorer e;
    QTreeWidget* tv = e.w->tvTopics;
    QTreeWidgetItem* root = tv->topLevelItem(0);
    QTreeWidgetItem* locked = e.node(1, "Topic1");

    e.prompter.answerInput(QStringLiteral("PW")); // case matters
    e.prompter.answerMessage(MsgAnswer::OK);      // "Wrong password"
    tv->setCurrentItem(locked);
    QCOMPARE(tv->currentItem(), root);
    QCOMPARE(e.w->CurrentSiteFolder, root);
    QVERIFY(e.prompter.prompts().first().masked);

    e.prompter.answerInput(QStringLiteral("pw"));
    tv->setCurrentItem(locked);
    QCOMPARE(e.w->CurrentSiteFolder, locked);
    QCOMPARE(e.listNames(1), QStringList{"secret"});
    const int asked = int(e.prompter.prompts().size());
    locked->setExpanded(true); // the node is selected: no second question
    QVERIFY(locked->isExpanded());
    QCOMPARE(int(e.prompter.prompts().size()), asked);
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_Explorer::rootAndRecycleBinCannotBeRenamed() {
    Explorer e;
    for (int part : {1, 2}) {
        QTreeWidget* tv = e.w->tree(part);
        QVERIFY(!(tv->topLevelItem(0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(tv->topLevelItem(1)->flags() & Qt::ItemIsEditable));
    }
    QVERIFY(e.node(1, "Topic2")->flags() & Qt::ItemIsEditable);
}

void tst_Explorer::renameInListWritesTheName() {
    Explorer e;
    ItemListModel* model = e.w->lvSites->model();
    const int row = model->findKey("Topic2");
    QVERIFY(model->setData(model->index(row, 0), QStringLiteral("Bravo "), Qt::EditRole));
    QCOMPARE(model->row(row).texts.first(), QStringLiteral("Bravo "));
    QCOMPARE(e.node(1, "Topic2")->text(0), QStringLiteral("Bravo "));
    QCOMPARE(e.db.connection().scalar("SELECT Name FROM Site_Folders WHERE \"Index\"=2").toString(),
             QStringLiteral("Bravo ")); // as typed
    // An empty name keeps the old one.
    model->setData(model->index(row, 0), QString(), Qt::EditRole);
    QCOMPARE(model->row(row).texts.first(), QStringLiteral("Bravo "));
}

void tst_Explorer::goingUp() {
    Explorer e;
    QTreeWidget* tv = e.w->tvTopics;
    e.w->GoUp(1); // at the root: nothing
    QCOMPARE(e.w->CurrentSiteFolder, tv->topLevelItem(0));

    tv->setCurrentItem(e.node(1, "Topic3"));
    QCOMPARE(e.w->CurrentSiteFolder, e.node(1, "Topic3"));
    e.w->lvSites->focusList();
    QTest::keyClick(e.w->lvSites->currentView(), Qt::Key_Backspace);
    QCOMPARE(e.w->CurrentSiteFolder, e.node(1, "Topic2"));
    QCOMPARE(e.listNames(1), (QStringList{"Gamma", "inside"}));
}

void tst_Explorer::refreshByFocus() {
    Explorer e;
    QTreeWidget* tv = e.w->tvTopics;
    tv->setCurrentItem(e.node(1, "Topic2"));
    e.db.connection().execute("INSERT INTO Site_Folders (Parent, Name) VALUES (0,'Delta')");

    e.w->lvSites->focusList();
    e.w->Refresh(); // the list only
    QCOMPARE(e.w->CurrentSiteFolder, e.node(1, "Topic2"));

    tv->setFocus();
    e.w->Refresh(); // the tree returns to its root
    QCOMPARE(e.w->CurrentSiteFolder, tv->topLevelItem(0));
    QVERIFY(childTexts(tv->topLevelItem(0)).contains("Delta"));

    e.w->lblSites->setFocus(); // neither a tree nor a list
    e.prompter.answerMessage(MsgAnswer::OK);
    e.w->Refresh();
    QCOMPARE(e.prompter.last().text, QStringLiteral("Wrong control !"));
}

void tst_Explorer::recycleBinShowsEmptyList() {
    Explorer e;
    e.w->tvTopics->setCurrentItem(e.w->tvTopics->topLevelItem(1));
    QCOMPARE(e.w->lvSites->rowCount(), 0);
    QVERIFY(e.w->windowTitle().endsWith("Recycle Bin"));
}

void tst_Explorer::protectedFolderRowAsksThroughTheTree() {
    Explorer e;
    ItemList* list = e.w->lvSites;
    const int row = list->model()->findKey("Topic1");
    list->selectOnly(row);
    e.w->MouseDownItem = row;
    e.prompter.answerInput(std::nullopt); // cancelled: silently refused
    emit list->rowActivated(row);
    QCOMPARE(e.w->CurrentSiteFolder, e.w->tvTopics->topLevelItem(0));
    QCOMPARE(e.prompter.last().title, e.texts.ResString(1103));

    list->selectOnly(list->model()->findKey("Topic1"));
    e.w->MouseDownItem = list->currentRow();
    e.prompter.answerInput(QStringLiteral("pw"));
    emit list->rowActivated(list->currentRow());
    QCOMPARE(e.w->CurrentSiteFolder, e.node(1, "Topic1"));
    QVERIFY(e.node(1, "Topic1")->isExpanded());
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_Explorer::tabStripPassesFocusToTree() {
    Explorer e;
    e.w->tsActivePart->setFocus();
    QCOMPARE(QApplication::focusWidget(), e.w->tvTopics);
    // Switching to the e-mail part shows its tree with its root current.
    QTest::mouseClick(e.w->tsActivePart, Qt::LeftButton, {},
                      e.w->tsActivePart->tabRect(1).center());
    QCOMPARE(e.ini.ActivePart(), 2);
    QCOMPARE(QApplication::focusWidget(), e.w->tvGroups);
    QCOMPARE(e.listNames(2), (QStringList{"Friends", "Ann", "Bob", "Cem"}));
    QVERIFY(e.w->windowTitle().endsWith(e.texts.ResString(1001)));
}

void tst_Explorer::headerClickSortsAndReverses() {
    Explorer e;
    emit e.w->lvSites->headerClicked(1); // URL
    QCOMPARE(e.ini.SortKey(1), 1);
    QCOMPARE(e.ini.SortOrder(), 1);
    // Descending by URL: http://z/ before http://a/, then the folders in reverse.
    QCOMPARE(e.listNames(1), (QStringList{"zeta", "Äther", "Beta", "alpha"}));
    emit e.w->lvSites->headerClicked(5); // out of the part's range: back to Name
    QCOMPARE(e.ini.SortKey(1), 0);
    QCOMPARE(e.ini.SortOrder(), 0);
}

void tst_Explorer::commandStateFollowsTreeSelection_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("properties");
    QTest::addColumn<bool>("newEntry");
    QTest::addColumn<bool>("go");
    QTest::newRow("site") << "Site1" << true << true << true;
    QTest::newRow("folder") << "Topic2" << true << true << false;
    QTest::newRow("root") << RootKey << false << true << false;
    QTest::newRow("recycle bin") << RecycleKey << false << false << false;
}

void tst_Explorer::commandStateFollowsTreeSelection() {
    QFETCH(QString, key);
    QFETCH(bool, properties);
    QFETCH(bool, newEntry);
    QFETCH(bool, go);
    Explorer e;
    QTreeWidget* tv = e.w->tvTopics;
    tv->setFocus();
    tv->setCurrentItem(e.node(1, key));
    QCOMPARE(QApplication::focusWidget(), tv);
    auto action = [&](const char* name) { return e.w->commands()->action(name); };
    QCOMPARE(action("mnuProperties")->isEnabled(), properties);
    QCOMPARE(action("mnuFILE_New")->isEnabled(), newEntry);
    QCOMPARE(action("tbButton_11")->isEnabled(), go);
}

void tst_Explorer::frame() {
    Explorer e;
    e.w->resize(100, 100);
    QVERIFY(e.w->width() >= 240 && e.w->height() >= 240);

    e.w->resize(800, 500);
    QApplication::processEvents();
    QSplitter* sites = e.w->picSplitter[1];
    sites->setSizes({200, sites->width() - 200});
    const int left = sites->sizes().value(0);
    emit sites->splitterMoved(left, 1);
    QVERIFY(qAbs(e.ini.SplitFactor() - double(left) / sites->width()) < 0.01);
    e.ini.setActivePart(2); // the e-mail part follows when it is shown
    QApplication::processEvents();
    QVERIFY(qAbs(e.w->picSplitter[2]->sizes().value(0) - left) <= 1);

    // Without a notification area, hiding only minimizes and says why.
    e.w->HideToTray();
    QVERIFY(e.w->isMinimized() || !QSystemTrayIcon::isSystemTrayAvailable());
}

QTEST_MAIN(tst_Explorer)
#include "tst_Explorer.moc"
