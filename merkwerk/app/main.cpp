#include "database/ProgramDatabase.h"
#include "explorer/frmMain.h"
#include "platform/InstanceGuard.h"
#include "platform/QtPrompter.h"
#include "platform/SystemServices.h"
#include "platform/TerminationSignal.h"
#include "shell/core/ProgramPaths.h"
#include "shell/startup/MerkwerkApp.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("merkwerk"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QString dataFolder = mw::ResolveDataFolder(QApplication::arguments());
    if (!QDir().mkpath(dataFolder)) {
        std::fprintf(stderr, "merkwerk: cannot create the data folder %s\n",
                     qPrintable(dataFolder));
        return 1;
    }

    mw::InstanceGuard instance(dataFolder);
    if (!instance.acquire()) {
        instance.raiseRunningInstance();
        return 0;
    }

    mw::QtPrompter prompter;
    mw::LinuxSystemInfo system;
    mw::ProcessTerminator terminator;
    mw::SystemDesktop desktop;
    mw::MerkwerkApp merkwerk({prompter, system, terminator, desktop}, dataFolder,
                             mw::DatabasePassword());
    QObject::connect(&merkwerk, &mw::MerkwerkApp::finished, &app, &QApplication::quit);
    merkwerk.Main();

    mw::frmMain* window = merkwerk.mainWindow();
    if (!window)
        return 1; // the start failed and was reported
    prompter.setParentWindow(window);
    QObject::connect(&instance, &mw::InstanceGuard::raiseRequested, window, [window] {
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
    // Ending from outside goes the ordinary way: settings saved, database closed.
    mw::TerminationSignal termination;
    QObject::connect(&termination, &mw::TerminationSignal::requested, window, &QWidget::close);
    return app.exec();
}
