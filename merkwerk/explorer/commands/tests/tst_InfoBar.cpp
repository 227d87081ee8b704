/*
 * Tests InfoBar, the line that shows a text for whatever the pointer is over: menu items, toolbar
 * buttons and named controls, plus notices added in code. For each test, init builds a fresh
 * TestWindow with a CommandSurface and an InfoBar that share one lookup into texts_, set to
 * German. It hooks the bar to the surface's actions, its menus and the named controls, then waits
 * until the window is exposed. Each test moves the pointer or hovers an action and compares
 * info_->text() with a looked-up text. The QTRY_ forms keep running the event loop until the bar
 * has caught up, and cleanup destroys the window with everything parented to it.
 */
#include "TestWindow.h"
#include "explorer/commands/CommandSurface.h"
#include "explorer/commands/InfoBar.h"
#include "texts/Texts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace mw;

class InfoBarTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsWithDefaultText();
    void highlightedMenuItem();
    void toolbarButtonAndGap();
    void controls_data();
    void controls();
    void followsLanguage();
    void closingMenuClears();
    void noticesJoinEachOther();

private:
    void enter(QWidget* widget);

    // Declared before window_, so it is destroyed after the window; the lookup lambdas held by the
    // surface and the bar read it through this.
    Texts texts_;
    std::unique_ptr<TestWindow> window_;
    // Both objects are children of window_, which owns them. These pointers are only valid between
    // init and cleanup.
    CommandSurface* surface_ = nullptr;
    InfoBar* info_ = nullptr;
};

void InfoBarTest::init() {
    texts_.setLanguage(Texts::kGerman);
    window_ = std::make_unique<TestWindow>();
    auto lookup = [this](int id) { return texts_.lookup(id); };
    // The surface and the bar take the window as parent, so window_.reset() deletes them too.
    surface_ = new CommandSurface(window_.get(), lookup);
    // Every icon is the same filled 16x16 pixmap, so the toolbar builds without any icon files.
    surface_->setIcons([](const QString&) {
        QPixmap picture(16, 16);
        picture.fill(Qt::darkCyan);
        return QIcon(picture);
    });
    info_ = new InfoBar(window_.get(), lookup);
    info_->watchActions(surface_->allActions());
    info_->watchMenus(surface_->allMenus());
    info_->watchNamedControls();
    window_->resize(1200, 480); // room for every toolbar button
    window_->show();
    // Pointer moves only produce enter and hover events on a window that is actually on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void InfoBarTest::cleanup() {
    // Deletes the window together with surface_ and info_. The next init replaces both pointers.
    window_.reset();
}

// Moves the pointer onto the widget the way the platform does.
void InfoBarTest::enter(QWidget* widget) {
    QTest::mouseMove(widget, widget->rect().center());
    // Delivers the enter and hover events that the move queued before the caller checks the bar.
    QCoreApplication::processEvents();
}

void InfoBarTest::startsWithDefaultText() {
    QCOMPARE(info_->text(), texts_.lookup(456));
    // The panel must be visible from the start, showing the default text.
    QVERIFY(info_->panel()->isVisible());
}

void InfoBarTest::highlightedMenuItem() {
    QMenu* edit = surface_->menu("hmnuEdit");
    edit->popup(QPoint(0, 0));
    QTRY_VERIFY(edit->isVisible());
    // Moves onto the mnuEdit_2 item's rectangle inside the open menu, which highlights it.
    QAction* copy = surface_->action("mnuEdit_2");
    QTest::mouseMove(edit, edit->actionGeometry(copy).center());
    QTRY_COMPARE(info_->text(), texts_.lookup(407));
    // Qt's own status message stays off the bar, so the panel is not hidden.
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());

    // A popup copy shows its menu bar original's text.
    QMenu* file = surface_->menu("pMnu_File");
    // Closes the Edit menu first so that only one popup is open.
    edit->hide();
    file->popup(QPoint(0, 0));
    QTRY_VERIFY(file->isVisible());
    // pMnu_File shares the action mnuFILE_Delete, so its text is the one expected.
    QTest::mouseMove(file, file->actionGeometry(surface_->action("mnuFILE_Delete")).center());
    QTRY_COMPARE(info_->text(), texts_.lookup(409));
    file->hide();
}

void InfoBarTest::toolbarButtonAndGap() {
    auto* newButton = window_->findChild<QToolButton*>(QStringLiteral("tbButton_9"));
    QVERIFY(newButton);
    enter(newButton);
    QTRY_COMPARE(info_->text(), texts_.lookup(466));

    // Between the buttons the line is empty.
    QToolBar* bar = surface_->toolBar();
    const QRect last = window_->findChild<QToolButton*>(QStringLiteral("tbButton_24"))->geometry();
    // A point 20 pixels right of tbButton_24 lies on the bar itself, outside every button.
    QTest::mouseMove(bar, QPoint(last.right() + 20, last.center().y()));
    QTRY_COMPARE(info_->text(), QString());

    // A separator between two buttons.
    enter(newButton);
    QTRY_COMPARE(info_->text(), texts_.lookup(466));
    const QRect copy = window_->findChild<QToolButton*>(QStringLiteral("tbButton_2"))->geometry();
    const QRect cut = window_->findChild<QToolButton*>(QStringLiteral("tbButton_4"))->geometry();
    // The midpoint between tbButton_2's right edge and tbButton_4's left edge, at tbButton_4's
    // height.
    QTest::mouseMove(bar, QPoint((copy.right() + cut.left()) / 2, cut.center().y()));
    QTRY_COMPARE(info_->text(), QString());

    enter(window_->findChild<QToolButton*>(QStringLiteral("tbButton_22")));
    QTRY_COMPARE(info_->text(), texts_.lookup(458));
}

void InfoBarTest::controls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("textId"); // 0: the empty text

    QTest::newRow("tab strip") << "tsActivePart" << 449;
    QTest::newRow("site tree") << "tvTopics" << 451;
    QTest::newRow("site list") << "lvSites" << 454;
    // A label is expected to clear the bar rather than show a text.
    QTest::newRow("list label") << "lblSites" << 0;
    QTest::newRow("status bar") << "sbInfoBar" << 456;
}

void InfoBarTest::controls() {
    QFETCH(QString, control);
    QFETCH(int, textId);

    auto* widget = window_->findChild<QWidget*>(control);
    QVERIFY(widget);
    // Puts a different text on the bar first, so a bar that never changed cannot pass. The tab
    // strip expects text 449 itself, so it gets 451 instead.
    info_->showText(449); // something else first
    if (control == QLatin1String("tsActivePart"))
        info_->showText(451);
    enter(widget);
    // A textId of 0 means the bar must end up empty.
    QTRY_COMPARE(info_->text(), textId ? texts_.lookup(textId) : QString());
}

void InfoBarTest::followsLanguage() {
    enter(window_->tvTopics);
    QTRY_COMPARE(info_->text(), texts_.lookup(451));
    // retranslate redraws the text already shown in the new language, with no new pointer move.
    texts_.setLanguage(Texts::kEnglish);
    info_->retranslate();
    QCOMPARE(info_->text(),
             QStringLiteral("Select a folder and all contained subfolders and files will be shown "
                            "at the right side."));

    // Hovering takes the action's own status text. The surface has not been retranslated yet, so
    // that text is still German.
    surface_->action("mnuEdit_4")->hover();
    QCOMPARE(info_->text(), QStringLiteral("Löscht die gewählten Objekte."));
    // The surface must be retranslated before the bar, or the bar would pick up the old action
    // text again.
    surface_->retranslate();
    info_->retranslate();
    QCOMPARE(info_->text(), QStringLiteral("Deletes the selected items."));
}

void InfoBarTest::closingMenuClears() {
    QMenu* view = surface_->menu("hmnuView");
    view->popup(QPoint(0, 0));
    QTRY_VERIFY(view->isVisible());
    surface_->action("mnuView_1")->hover();
    QCOMPARE(info_->text(), texts_.lookup(415));
    // Closing the menu leaves the bar empty rather than bringing back the default text.
    view->hide();
    QCOMPARE(info_->text(), QString());
}

void InfoBarTest::noticesJoinEachOther() {
    info_->addNotice(QStringLiteral("first")); // replaces the default text
    QCOMPARE(info_->text(), QStringLiteral("first"));
    info_->addNotice(QStringLiteral("second"));
    // A second notice is appended after two spaces.
    QCOMPARE(info_->text(), QStringLiteral("first  second"));
    // Going back to the default text ends the joined line, so the next notice starts a new one.
    info_->showDefault();
    info_->addNotice(QStringLiteral("third"));
    QCOMPARE(info_->text(), QStringLiteral("third"));
}

// QTEST_MAIN, because the widgets need a QApplication.
QTEST_MAIN(InfoBarTest)
#include "tst_InfoBar.moc"
