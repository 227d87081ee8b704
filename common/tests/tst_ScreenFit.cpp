/*
 * Shows real windows with ScreenFit installed as an application-wide event filter. Each test
 * checks that a window ends up inside the primary screen's available area. A window may move or
 * shrink only when it has to, and its button must still take clicks. An oversized main window must
 * get its central widget wrapped in a scroll area, and only once.
 */
#include "common/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using common::ScreenFit;

class tst_ScreenFit : public QObject {
    Q_OBJECT

private slots:
    // fit_ lives as long as the test object, so every window shown in any test passes through it.
    void initTestCase() { qApp->installEventFilter(&fit_); }
    void windowsEndUpInside_data();
    void windowsEndUpInside();
    void largeMainWindowScrolls();

private:
    // The available geometry leaves out the areas that panels and taskbars reserve.
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    ScreenFit fit_;
};

void tst_ScreenFit::windowsEndUpInside_data() {
    QTest::addColumn<QSize>("size"); // in screen areas, per mille
    QTest::addColumn<QPoint>("at");  // likewise
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<bool>("moves");
    QTest::newRow("inside stays put") << QSize(300, 300) << QPoint(100, 100) << false << false;
    QTest::newRow("over the bottom right") << QSize(400, 400) << QPoint(800, 900) << false << true;
    QTest::newRow("above and left") << QSize(400, 400) << QPoint(-100, -200) << false << true;
    QTest::newRow("fixed, larger than the screen")
        << QSize(1500, 1300) << QPoint(0, 0) << true << true;
    QTest::newRow("taller than the screen") << QSize(500, 1600) << QPoint(200, 0) << false << true;
}

void tst_ScreenFit::windowsEndUpInside() {
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(bool, fixed);
    QFETCH(bool, moves);
    const QRect screen = area();
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    // Sizes and places are per mille of the area. On a 1920x1040 area, the row "over the bottom
    // right" asks for 768x416 at offset 1536,936, which reaches past both edges.
    const QSize pixels(screen.width() * size.width() / 1000,
                       screen.height() * size.height() / 1000);
    if (fixed)
        window.setFixedSize(pixels);
    else
        window.resize(pixels);
    const QPoint place(screen.x() + screen.width() * at.x() / 1000,
                       screen.y() + screen.height() * at.y() / 1000);
    window.move(place);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The frame geometry includes the decorations, so the title bar must be inside the area too.
    QVERIFY2(screen.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(window.x())
                                                                     .arg(window.y())
                                                                     .arg(window.width())
                                                                     .arg(window.height())));
    // A window that is already inside must keep its requested place and size; any other window
    // must change one of them.
    QCOMPARE(window.pos() != place || window.size() != pixels, moves);
    // What is left of the window still takes clicks.
    bool clicked = false;
    auto* ok = window.findChild<QPushButton*>();
    connect(ok, &QPushButton::clicked, this, [&] { clicked = true; });
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(clicked);
}

void tst_ScreenFit::largeMainWindowScrolls() {
    QMainWindow window;
    auto* content = new QWidget;
    // The content is twice the area in both directions, so the window can't fit without scrolling,
    // and it also starts 30,40 pixels above and to the left of the area.
    content->setMinimumSize(area().size() * 2);
    window.setCentralWidget(content);
    window.move(area().topLeft() - QPoint(30, 40));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(area().contains(window.frameGeometry()));
    auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
    QVERIFY(scroll);
    QCOMPARE(scroll->widget(), content);
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    // Shown again, it is not wrapped twice.
    window.hide();
    window.show();
    QCOMPARE(window.centralWidget(), scroll);
}

QTEST_MAIN(tst_ScreenFit)
#include "tst_ScreenFit.moc"
