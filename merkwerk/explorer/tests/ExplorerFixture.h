/*
 * Builds a live main window over a throwaway database for explorer tests and gives them handles on
 * its trees, lists, tabs and commands. The constructor creates the schema, lets a test add rows
 * first, writes the fixed folders and entries, sets the sort order, hands the services to frmMain,
 * then initialises and shows the window and waits until it is active, so helpers can act at once.
 * Keys the window asks to launch or mail land in opened. Password questions go to askPassword when
 * a test has set it, otherwise to the real prompt. Clicks are real mouse events at the centre of a
 * row or node, so the window's selection handlers run as for a user.
 */
#pragma once

#include "core/ErrorReporter.h"
#include "database/Part.h"
#include "database/ProgramDatabase.h"
#include "explorer/ExplorerKeys.h"
#include "explorer/ItemList.h"
#include "explorer/ItemListModel.h"
#include "explorer/commands/CommandSurface.h"
#include "explorer/frmMain.h"
#include "password/PasswordPrompt.h"
#include "settings/CIni.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"
#include "texts/Texts.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace mw::test {

// An explorer on a small database: folders A (protected "pw"), B, C below B, and
// entries in the root and in B.
struct Explorer : ShellDoubles {
    using Password = std::function<bool(const QString& stored, const QString& name, int style)>;

    // Declared first because ini and db are built from its path; members are destroyed in reverse
    // order, so the folder is removed only after everything that uses it.
    QTemporaryDir dir;
    FakeDesktop desktop;
    CIni ini{dir.path(), texts, reporter};
    ProgramDatabase db{reporter, dir.path(), QStringLiteral("pw")};
    PasswordPrompt passwords{texts, reporter};
    Password askPassword; // instead of the prompt when set
    // Declared after db and dir, so the window is destroyed before its database and the folder
    // holding it.
    std::unique_ptr<frmMain> w;
    QStringList opened; // keys handed to the launcher

    // messages: a real prompter instead of the fake, when given.
    explicit Explorer(int sortOrder = 0, const std::function<void(Connection&)>& moreRows = {},
                      Prompter* messages = nullptr) {
        // A test's own rows go in after the schema exists and before the fixed rows, so they must
        // not reuse folder indexes 1 to 3, which are written explicitly below.
        db.CreateDB();
        Connection& c = db.connection();
        if (moreRows)
            moreRows(c);
        // Folder 1 is the one with a password; folder 3 has parent 2, which gives the single
        // nested level.
        c.execute("INSERT INTO Site_Folders (\"Index\", Parent, Name, Password) VALUES "
                  "(1,0,'alpha','pw'),(2,0,'Beta',NULL),(3,2,'Gamma',NULL)");
        // Sites take their Index from the table: two lie in the root, one in folder 2 and one in
        // the protected folder 1.
        c.execute("INSERT INTO Sites (Folder, Name, URL) VALUES (0,'zeta','http://z/'),"
                  "(0,'Äther','http://a/'),(2,'inside','http://i/'),(1,'secret','http://s/')");
        c.execute("INSERT INTO Email_Folders (\"Index\", Parent, Name) VALUES (1,0,'Friends')");
        c.execute("INSERT INTO Emails (Folder, Name, Birthday) VALUES (0,'Ann','24.12.1970'),"
                  "(0,'Bob','03.01.1999'),(0,'Cem','15.06.1980')");
        // Set before frmMain is built from these services.
        ini.setSortOrder(sortOrder);
        ExplorerServices services{db,
                                  ini,
                                  texts,
                                  reporter,
                                  messages ? *messages : prompter,
                                  desktop,
                                  [this](const QString& stored, const QString& name, int style) {
                                      // askPassword is read at each call, so a test can set or
                                      // clear it after construction.
                                      return askPassword ? askPassword(stored, name, style)
                                                         : passwords.Password(stored, name, style);
                                  },
                                  {},
                                  {},
                                  {}};
        w = std::make_unique<frmMain>(services);
        QObject::connect(w.get(), &frmMain::goRequested, [this](const QString& k) { opened << k; });
        QObject::connect(w.get(), &frmMain::mailToRequested,
                         [this](const QString& k) { opened << k; });
        w->Init();
        w->show();
        w->activateWindow();
        // On failure QVERIFY returns from the constructor and the test is marked failed here.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    QTreeWidget* tree(Part part) const {
        // Found by object name, so these strings must match the names frmMain gives its widgets.
        return w->findChild<QTreeWidget*>(part == Part::Sites ? "tvTopics" : "tvGroups");
    }
    ItemList* list(Part part) const {
        return w->findChild<ItemList*>(part == Part::Sites ? "lvSites" : "lvMails");
    }
    QTabBar* tabs() const { return w->findChild<QTabBar*>("tsActivePart"); }
    QAction* action(const char* name) const { return w->commands()->action(name); }
    // The commands of windows that are not built yet, bound to nothing, so that the
    // command state itself can be read off their actions.
    void bindStandIns() {
        for (QAction* a : w->commands()->allActions())
            if (!a->menu() && !w->commands()->isBound(a))
                w->commands()->bind(a, w.get(), [] {});
        w->Control_Tower();
    }
    // A real click (or double-click) on a row of the list as it is shown now.
    void clickRow(Part part, int row, bool twice = false) {
        QAbstractItemView* view = list(part)->currentView();
        // The point comes from the view shown now, so row must be an index of the model as it is
        // currently ordered.
        const QPoint at = view->visualRect(list(part)->model()->index(row, 0)).center();
        // As the window system sends it: press, release, then the double-click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    void clickNode(Part part, QTreeWidgetItem* node) {
        QTreeWidget* tv = tree(part);
        // Scrolled first: a node outside the visible area has a rectangle outside the viewport and
        // the click would miss it.
        tv->scrollToItem(node);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(node).center());
    }

    QStringList listNames(Part part) const {
        QStringList names;
        ItemListModel* model = list(part)->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->row(r).texts.first();
        return names;
    }
    QTreeWidgetItem* node(Part part, const QString& key) const { return w->findNode(part, key); }
    qint64 count(const QString& sql) { return db.connection().scalar(sql).toLongLong(); }
    QString currentKey(Part part = Part::Sites) const {
        // Empty when the part has no current folder, as while its tree is being rebuilt.
        return w->currentFolder(part) ? w->currentFolder(part)->data(0, KeyRole).toString()
                                      : QString();
    }
};

// Texts of the direct children only, folders and entries alike, in tree order.
inline QStringList childTexts(QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

} // namespace mw::test
