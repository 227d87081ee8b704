// At twice the scale the offscreen screen is 400 x 300: the form does not fit at its size.
#include "FakeServices.h"
#include "FolderFiles.h"
#include "Quitt.h"
#include "QuittControls.h"
#include "common/ScreenFit.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void formFitsAndItsButtonsTakeClicks();
};

void TestScreenFit::formFitsAndItsButtonsTakeClicks() {
    common::ScreenFit fit;
    qApp->installEventFilter(&fit);
    QTemporaryDir dir;
    QVERIFY(PutFile(QDir(dir.path()).filePath("erst.dat"), ""));
    FakeServices fake;
    Quitt quitt(fake.services(), SettingsDir(dir.path()));
    quitt.setAttribute(Qt::WA_DeleteOnClose, false);
    quitt.startUp();
    quitt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&quitt));
    const QRect area = quitt.screen()->availableGeometry();
    QVERIFY(area.contains(quitt.frameGeometry()));

    // The form scrolls to a button at the bottom, which then takes a real click.
    auto* scroll = qobject_cast<QScrollArea*>(quitt.centralWidget());
    QVERIFY(scroll);
    auto* text6 = control<QLineEdit>(quitt, "Text6");
    text6->setText(QStringLiteral("5"));
    auto* fresh = control<QPushButton>(quitt, "Command2");
    scroll->ensureWidgetVisible(fresh);
    QVERIFY(scroll->viewport()->rect().contains(
        fresh->mapTo(scroll->viewport(), fresh->rect().center())));
    QTest::mouseClick(fresh, Qt::LeftButton);
    QCOMPARE(text6->text(), QString());
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
