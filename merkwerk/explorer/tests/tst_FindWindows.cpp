// The search windows opened from the explorer, driven by keys and mouse.
#include "ExplorerFixture.h"
#include "dialogs/EntryDialog.h"
#include "dialogs/tests/ModalScript.h"
#include "platform/QtPrompter.h"
#include "search/frmFind.h"
#include "search/logic/ConditionStatement.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace mw;
using namespace mw::test;

namespace {

// The fixture's sites: alpha (protected, holds "secret"), Beta holding Gamma and
// "inside", zeta and Äther at the top.
struct Finder : Explorer {
    explicit Finder(const std::function<void(Connection&)>& moreRows = {},
                    Prompter* messages = nullptr)
        : Explorer(0, moreRows, messages) {
        for (int field = 1; field <= 4; ++field)
            ini.setSearchIn(1, field, field <= 2); // Name and URL
        ini.setInclude_SubOrdinatedFolders(true);
        ini.setFindWholeWordOnly(false);
        ini.setMatchCase(false);
    }

    // Opens the search window the way the user does and runs step on it; the step must
    // close it (or leave that to Edit).
    void find(QWidget* from, const std::function<void(frmFind*)>& step,
              const std::function<void(ModalScript&)>& more = {}) {
        ModalScript script;
        script.then<frmFind>([&](frmFind* window) { step(window); });
        if (more)
            more(script);
        script.start();
        from->setFocus();
        QTest::keyClick(from, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(script.finished());
    }
};

template <class T> T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QTreeWidget* results(frmFind* w) {
    return child<QTreeWidget>(w, "lvSummary");
}

QStringList rowTexts(frmFind* w, int column = 0) {
    QStringList texts;
    for (int i = 0; i < results(w)->topLevelItemCount(); ++i)
        texts << results(w)->topLevelItem(i)->text(column);
    return texts;
}

void search(frmFind* w, const QString& word) {
    QLineEdit* edit = child<QLineEdit>(w, "tbWord");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, word);
    QTest::keyClick(edit, Qt::Key_Return);
}

QTreeWidgetItem* rowNamed(frmFind* w, const QString& name) {
    const auto found = results(w)->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void clickRow(frmFind* w, QTreeWidgetItem* row, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(results(w)->viewport(), Qt::LeftButton, mods,
                      results(w)->visualItemRect(row).center());
}

void close(frmFind* w) {
    QTest::keyClick(w, Qt::Key_Escape);
}

} // namespace

class tst_FindWindows : public QObject {
    Q_OBJECT

private slots:
    void prefilledPath_data();
    void prefilledPath();
    void wordSearchShowsRowsAndKeepsTheFields();
    void noFieldAndMissingFolderAreSaid();
    void noFieldWithARealMessageBox();
    void conditionRejectedByBothTablesIsSaid();
    void exponentialPatternEndsInTheWindow();
    void escapeStopsARunningCondition();
    void doubleClickOpensSitesOnly();
    void deleteFromTheResultsFollowsInTheTree();
    void editTakesTheFocusedRowsFolder();
    void editOfATopLevelSiteOpensTheRoot();
    void cutInTheResultsPastesInTheExplorer();
    void columnClicksSortAndReverse();
};

void tst_FindWindows::prefilledPath_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("row"); // a list row to pick, or none
    QTest::addColumn<QString>("path");
    QTest::newRow("tree folder") << "Topic3"
                                 << ""
                                 << "Beta\\Gamma";
    QTest::newRow("tree site: its folder") << "Site3"
                                           << ""
                                           << "Beta";
    QTest::newRow("root, folder row in the list") << RootKey << "Topic2"
                                                  << "Beta";
    QTest::newRow("folder, folder row below it") << "Topic2"
                                                 << "Topic3"
                                                 << "Beta\\Gamma";
    QTest::newRow("folder, site row") << "Topic2"
                                      << "Site3"
                                      << "Beta";
    QTest::newRow("recycle bin: the whole part") << RecycleKey << ""
                                                 << "";
}

void tst_FindWindows::prefilledPath() {
    QFETCH(QString, node);
    QFETCH(QString, row);
    QFETCH(QString, path);
    Finder e;
    e.clickNode(Part::Sites, e.node(Part::Sites, node));
    QWidget* from = e.tree(Part::Sites);
    if (!row.isEmpty()) {
        e.clickRow(Part::Sites, e.list(Part::Sites)->model()->findKey(row));
        from = e.list(Part::Sites)->currentView();
    }
    e.find(from, [&](frmFind* w) {
        QCOMPARE(child<QLineEdit>(w, "tbSearchIn")->text(), path);
        close(w);
    });
}

void tst_FindWindows::wordSearchShowsRowsAndKeepsTheFields() {
    Finder e;
    e.find(e.tree(Part::Sites), [&](frmFind* w) {
        QCOMPARE(w->objectName(), QStringLiteral("frmFind_Sites"));
        search(w, QStringLiteral("i"));
        QCOMPARE(rowTexts(w), QStringList{"inside"}); // "secret" lies in a protected folder
        QCOMPARE(rowTexts(w, 1), QStringList{"http://i/"});
        QCOMPARE(rowTexts(w, 2), QStringList{"Beta\\inside"});
        QVERIFY(results(w)->hasFocus());

        child<QLineEdit>(w, "tbSearchIn")->setText(QStringLiteral("beta"));
        search(w, QStringLiteral("a"));
        QCOMPARE(child<QLineEdit>(w, "tbSearchIn")->text(), QStringLiteral("beta\\"));
        QCOMPARE(rowTexts(w), QStringList{"Gamma"});
        QCOMPARE(rowTexts(w, 1), QStringList{e.texts.ResString(1073)});

        QCheckBox* url = child<QCheckBox>(w, "chkURL");
        QTest::mouseClick(url, Qt::LeftButton, {}, QPoint(5, url->height() / 2));
        QCOMPARE(e.ini.SearchIn(1, 2), false);
        close(w);
    });
}

void tst_FindWindows::noFieldAndMissingFolderAreSaid() {
    Finder e;
    e.find(e.tree(Part::Sites), [&](frmFind* w) {
        child<QLineEdit>(w, "tbSearchIn")->setText(QStringLiteral("Nowhere"));
        e.prompter.answerMessage(MsgAnswer::OK);
        search(w, QStringLiteral("x"));
        QCOMPARE(e.prompter.last().text, e.texts.ResString(41));
        QCOMPARE(e.prompter.last().title, e.texts.ResString(60));
        for (const char* name : {"chkName", "chkURL"})
            child<QCheckBox>(w, name)->setChecked(false);
        e.prompter.answerMessage(MsgAnswer::OK);
        QTest::keyClick(w, Qt::Key_F3);
        QCOMPARE(e.prompter.last().text, e.texts.ResString(39));
        QCOMPARE(e.prompter.last().title, e.texts.ResString(40));
        QVERIFY(w->isVisible()); // the messages leave the window open
        close(w);
    });
    QVERIFY(e.prompter.allAnswersUsed());
}

void tst_FindWindows::noFieldWithARealMessageBox() {
    QtPrompter real;
    Finder e({}, &real);
    e.ini.setSearchIn(1, 1, false);
    e.ini.setSearchIn(1, 2, false);
    e.find(
        e.tree(Part::Sites),
        [&](frmFind* w) {
            search(w, QStringLiteral("x"));
            QVERIFY(w->isVisible());
            close(w);
        },
        [&](ModalScript& script) {
            script.then<QMessageBox>([&](QMessageBox* box) {
                QCOMPARE(box->text(), e.texts.ResString(39));
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
        });
    QVERIFY(e.w->isVisible());
}

void tst_FindWindows::conditionRejectedByBothTablesIsSaid() {
    Finder e;
    e.find(e.tree(Part::Sites), [&](frmFind* w) {
        QLabel* label = child<QLabel>(w, "lblResult");
        const QString caption = label->text();
        e.prompter.answerInput(QStringLiteral("1); DELETE FROM Sites; SELECT (1"));
        QTest::mouseClick(child<QPushButton>(w, "cmSQL"), Qt::LeftButton);
        QCOMPARE(e.prompter.last().text, e.texts.ResString(42));
        QVERIFY2(label->text().contains(e.texts.ResString(2402)), qPrintable(label->text()));
        QCOMPARE(results(w)->topLevelItemCount(), 0);

        e.prompter.answerInput(QStringLiteral("URL LIKE '%i%'"));
        QTest::mouseClick(child<QPushButton>(w, "cmSQL"), Qt::LeftButton);
        QCOMPARE(rowTexts(w), QStringList{"inside"}); // the folder table has no URL
        QCOMPARE(label->text(), caption);
        close(w);
    });
    QCOMPARE(e.count("SELECT COUNT(*) FROM Sites"), 4);
}

// The engine's own LIKE kept the window busy for a minute here, deaf to every key.
void tst_FindWindows::exponentialPatternEndsInTheWindow() {
    const auto limit = ConditionTimeLimit();
    SetConditionTimeLimit(std::chrono::seconds(5));
    Finder e;
    e.find(e.tree(Part::Sites), [&](frmFind* w) {
        QLabel* label = child<QLabel>(w, "lblResult");
        const QString caption = label->text();
        e.prompter.answerInput(QStringLiteral(
            "printf('%.*c', 60, 'a') LIKE '%a%a%a%a%a%a%a%a%a%a%b' OR URL LIKE '%i%'"));
        QTest::mouseClick(child<QPushButton>(w, "cmSQL"), Qt::LeftButton);
        QCOMPARE(rowTexts(w), QStringList{"inside"});
        QCOMPARE(label->text(), caption);
        close(w);
    });
    SetConditionTimeLimit(limit);
}

void tst_FindWindows::escapeStopsARunningCondition() {
    const auto limit = ConditionTimeLimit();
    SetConditionTimeLimit(std::chrono::minutes(10));
    Finder e;
    e.find(e.tree(Part::Sites), [&](frmFind* w) {
        QLabel* label = child<QLabel>(w, "lblResult");
        // Esc once the search shows its wait cursor, to whatever has the focus.
        bool pressed = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, &watcher, [&] {
            if (pressed || !QApplication::overrideCursor())
                return;
            pressed = true;
            const QPointer<QWidget> focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus.data() : w, Qt::Key_Escape);
        });
        watcher.start(20);
        e.prompter.answerInput(
            QStringLiteral("EXISTS (SELECT 1 FROM Sites a, Sites b, Sites c, Sites d, Sites e, "
                           "Sites f, Sites g, Sites h, Sites i, Sites j, Sites k, Sites l, "
                           "Sites m, Sites n WHERE a.Name || n.Name = 'none')"));
        QTest::mouseClick(child<QPushButton>(w, "cmSQL"), Qt::LeftButton);
        watcher.stop();
        QVERIFY(pressed);
        QVERIFY2(label->text().contains(e.texts.ResString(2407)), qPrintable(label->text()));
        QCOMPARE(results(w)->topLevelItemCount(), 0);
        QVERIFY(w->isVisible()); // Esc stopped the search, not the window
        close(w);
    });
    SetConditionTimeLimit(limit);
}

void tst_FindWindows::doubleClickOpensSitesOnly() {
    Finder e;
    e.find(e.tree(Part::Sites), [&](frmFind* w) {
        search(w, QStringLiteral("t"));
        QTreeWidget* list = results(w);
        // As the window system sends it: press, release, then the double-click.
        auto doubleClick = [&](const char* name) {
            const QPoint at = list->visualItemRect(rowNamed(w, name)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        };
        doubleClick("Beta");
        QVERIFY(e.opened.isEmpty());
        doubleClick("zeta");
        QCOMPARE(e.opened, QStringList{"Site1"});
        close(w);
    });
}

void tst_FindWindows::deleteFromTheResultsFollowsInTheTree() {
    Finder e;
    e.find(e.tree(Part::Sites), [&](frmFind* w) {
        search(w, QStringLiteral("e"));
        QVERIFY(rowNamed(w, "Beta") && rowNamed(w, "inside"));
        clickRow(w, rowNamed(w, "Beta"));
        e.prompter.answerMessage(MsgAnswer::Yes);
        QTest::keyClick(results(w), Qt::Key_Delete);
        QCOMPARE(e.prompter.last().text, e.texts.ResString(7));
        // Beta went with all inside it, so "inside" leaves the list too.
        QVERIFY(!rowNamed(w, "Beta") && !rowNamed(w, "inside"));
        QVERIFY(rowNamed(w, "zeta"));
        QVERIFY(!e.node(Part::Sites, "Topic2") && !e.node(Part::Sites, "Site3"));
        close(w);
    });
    QCOMPARE(e.count("SELECT COUNT(*) FROM Site_Folders"), 1);
}

// Sites of two folders are picked; the focused one's folder decides what is edited.
void tst_FindWindows::editTakesTheFocusedRowsFolder() {
    Finder e([](Connection& c) {
        c.execute("INSERT INTO Sites (Folder, Name, URL) VALUES (2,'second','http://x/')");
    });
    QStringList tabs;
    e.find(
        e.tree(Part::Sites),
        [&](frmFind* w) {
            search(w, QStringLiteral("http"));
            clickRow(w, rowNamed(w, "zeta"));
            clickRow(w, rowNamed(w, "second"), Qt::ControlModifier);
            clickRow(w, rowNamed(w, "inside"), Qt::ControlModifier);
            w->findChild<QAction*>("mnuEdit")->trigger();
        },
        [&](ModalScript& script) {
            script.then<EntryDialog>([&](EntryDialog* dialog) {
                auto* strip = dialog->findChild<QTabBar*>();
                for (int i = 0; strip && i < strip->count(); ++i)
                    tabs << strip->tabText(i);
                dialog->reject();
            });
        });
    QCOMPARE(tabs, (QStringList{"inside", "second"}));
    QCOMPARE(e.currentKey(), QStringLiteral("Topic2"));
}

void tst_FindWindows::editOfATopLevelSiteOpensTheRoot() {
    Finder e;
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic3"));
    bool edited = false;
    e.find(
        e.tree(Part::Sites),
        [&](frmFind* w) {
            child<QLineEdit>(w, "tbSearchIn")->clear();
            search(w, QStringLiteral("zeta"));
            clickRow(w, rowNamed(w, "zeta"));
            w->findChild<QAction*>("mnuEdit")->trigger();
        },
        [&](ModalScript& script) {
            script.then<EntryDialog>([&](EntryDialog* dialog) {
                edited = true;
                dialog->reject();
            });
        });
    QVERIFY(edited);
    QCOMPARE(e.currentKey(), RootKey);
}

void tst_FindWindows::cutInTheResultsPastesInTheExplorer() {
    Finder e;
    e.find(e.tree(Part::Sites), [&](frmFind* w) {
        search(w, QStringLiteral("zeta"));
        clickRow(w, rowNamed(w, "zeta"));
        QTest::keyClick(results(w), Qt::Key_X, Qt::ControlModifier);
        close(w);
    });
    QVERIFY(e.action("mnuEdit_3")->isEnabled());
    e.w->activateWindow(); // as the window system does when the dialog has gone
    QVERIFY(QTest::qWaitForWindowActive(e.w.get()));
    e.clickNode(Part::Sites, e.node(Part::Sites, "Topic2"));
    QTest::keyClick(e.tree(Part::Sites), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.count("SELECT Folder FROM Sites WHERE Name = 'zeta'"), 2);
}

void tst_FindWindows::columnClicksSortAndReverse() {
    Finder e;
    e.find(e.tree(Part::Sites), [&](frmFind* w) {
        search(w, QStringLiteral("http"));
        QCOMPARE(rowTexts(w), (QStringList{"Äther", "inside", "zeta"}));
        QHeaderView* header = results(w)->header();
        auto clickColumn = [&](int column) {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        clickColumn(1); // URL
        QCOMPARE(rowTexts(w, 1), (QStringList{"http://a/", "http://i/", "http://z/"}));
        clickColumn(1);
        QCOMPARE(rowTexts(w, 1), (QStringList{"http://z/", "http://i/", "http://a/"}));
        close(w);
    });
}

QTEST_MAIN(tst_FindWindows)
#include "tst_FindWindows.moc"
