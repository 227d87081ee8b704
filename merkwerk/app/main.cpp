#include "app/MerkwerkApp.h"
#include "app/StartGate.h"
#include "common/InstanceGuard.h"
#include "common/ScreenFit.h"
#include "common/TerminationSignal.h"
#include "common/WindowSystemGuard.h"
#include "core/CommandLine.h"
#include "core/CoreDumps.h"
#include "database/DatabaseKeys.h"
#include "explorer/frmMain.h"
#include "platform/DesktopKeyring.h"
#include "platform/ProgramIcon.h"
#include "platform/QtPrompter.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <sys/stat.h>

namespace {

int answer(const mw::CommandLineAnswer& a) {
    std::fputs(qPrintable(a.text), a.exitCode == 0 ? stdout : stderr);
    return a.exitCode;
}

} // namespace

int main(int argc, char* argv[]) {
    // Before anything can start a program or crash: the key leaves the environment and
    // nothing of this process's memory is written to a core file.
    mw::ForbidCoreDumps();
    const QString environmentKey = mw::EnvironmentKey();
    // The database key may be public (the build's default), so only file modes keep
    // other users out. The engine makes the database and its journal, the toolkit the
    // lock file and a save's temporary file, each with the umask's mode before our own
    // code could set one.
    const mode_t userMask = ::umask(077);
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    if (const mw::CommandLineAnswer info = mw::InformationRequest(rawArguments); info.finish)
        return answer(info);

    common::WindowSystemGuard windowSystem("merkwerk");
    QApplication app(argc, argv);
    windowSystem.release();
    QApplication::setApplicationName(QStringLiteral("merkwerk"));
    // Every window carries the icon; the desktop file name ties them to the menu entry.
    QApplication::setWindowIcon(mw::ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("merkwerk"));
    QApplication::setQuitOnLastWindowClosed(false);
    common::ScreenFit screenFit;
    app.installEventFilter(&screenFit);
    if (const mw::CommandLineAnswer usage = mw::UsageCheck(QApplication::arguments()); usage.finish)
        return answer(usage);

    mw::QtPrompter prompter;
    mw::StartGate gate(prompter);
    if (!gate.enter(QApplication::arguments())) {
        if (!gate.refusal().isEmpty())
            std::fprintf(stderr, "merkwerk: %s\n", qPrintable(gate.refusal()));
        return gate.exitCode();
    }
    const QString dataFolder = gate.folder();

    mw::LinuxSystemInfo system;
    mw::ProcessTerminator terminator;
    mw::SystemDesktop desktop(userMask);
    mw::SystemClock clock;
    mw::DesktopKeyring keyring;
    mw::MerkwerkApp merkwerk({prompter, system, terminator, desktop, clock}, dataFolder,
                             environmentKey, &keyring);
    QObject::connect(&merkwerk, &mw::MerkwerkApp::finished, &app, &QApplication::quit);
    // Ending from outside goes the ordinary way (settings saved, database closed), also
    // when the request comes while the start is still under way: the window shows before
    // the start is over.
    common::TerminationSignal termination;
    bool endRequested = false;
    QObject::connect(&termination, &common::TerminationSignal::requested, &merkwerk, [&] {
        if (mw::frmMain* window = merkwerk.mainWindow(); window && window->isVisible())
            window->close();
        else
            endRequested = true;
    });
    merkwerk.Main();

    mw::frmMain* window = merkwerk.mainWindow();
    if (!window)
        return 1; // the start failed and was reported
    if (endRequested)
        QTimer::singleShot(0, window, &QWidget::close);
    prompter.setParentWindow(window);
    QObject::connect(gate.instance(), &common::InstanceGuard::raiseRequested, window, [window] {
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
    return app.exec();
}
