// The launcher's real Qt window, driven while a held fake installer runs.
#include "Fixture.h"
#include "install/Flow.h"
#include "package/PackageInfo.h"
#include "platform/QtHost.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Returns the first visible dialog among the top-level widgets, or null once none is shown.
QDialog* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Matches the exact text, & mnemonic marker included, and skips disabled buttons so a button
// counts only once it can be clicked.
QPushButton* Button(QDialog* window, const QString& text) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text && b->isEnabled())
            return b;
    return nullptr;
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Close requests while the installer runs are ignored: the window stays and the user still
    // sees the request to click OK.
    void closeRequestsWaitForTheInstaller_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape key") << true;
        QTest::newRow("close box") << false;
    }
    void closeRequestsWaitForTheInstaller() {
        QFETCH(bool, escape);
        Fixture fx;
        Fixture::PackagePlan plan;
        plan.interactive = true;
        const QString setup = fx.Build(plan).value(0);
        fx.HoldInstaller();
        fx.Activate();
        QtHost host;

        // Stages move forward at most one per timer tick, so each step sees the window as the step
        // before left it.
        enum { Ready, Installing, CloseSent, Released, Closed } stage = Ready;
        bool stayedVisible = false;
        QElapsedTimer clock;
        clock.start();
        QTimer timer;
        // The flow runs inside the window's handlers; a timer plays the user meanwhile.
        connect(&timer, &QTimer::timeout, [&] {
            QDialog* window = MainWindow();
            // After 30 seconds the installer is released and the window ended with code 9, so a
            // stuck run fails the comparison with 0 instead of hanging.
            if (clock.elapsed() > 30000 && window) {
                fx.ReleaseInstaller();
                host.EndMainWindow(9);
                return;
            }
            if (stage == Ready && window) {
                if (QPushButton* install = Button(window, QStringLiteral("&Installieren"))) {
                    // A queued click runs after this handler returns, so the flow started by the
                    // click does not run nested inside the timer slot.
                    QMetaObject::invokeMethod(install, "click", Qt::QueuedConnection);
                    stage = Installing;
                }
            } else if (stage == Installing && fx.InstallerLog().size() == 1 && window) {
                if (escape)
                    QTest::keyClick(window, Qt::Key_Escape);
                else
                    window->close();
                stage = CloseSent;
            } else if (stage == CloseSent) {
                // The window is looked for one tick after the close request, giving the event loop
                // time to act on it.
                stayedVisible = window != nullptr;
                fx.ReleaseInstaller();
                stage = Released;
            } else if (stage == Released && window) {
                if (QPushButton* ok = Button(window, QStringLiteral("&Ok"))) {
                    QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
                    stage = Closed;
                }
            }
        });
        timer.start(20);
        // RunLauncher keeps the event loop running until the flow ends, which lets the timer fire
        // meanwhile.
        QCOMPARE(RunLauncher(host, setup.toUtf8().constData()), 0);
        timer.stop();
        ResetPackageInfo();

        QVERIFY(stayedVisible);
        QCOMPARE(int(stage), int(Closed));
        QCOMPARE(fx.InstallerLog().size(), 1);
        QVERIFY2(!QFileInfo::exists(fx.TempFolder()), "temporary folder left behind");
    }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
