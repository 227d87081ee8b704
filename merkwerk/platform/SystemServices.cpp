#include "SystemServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace mw {

bool SystemDesktop::openWithSystem(const QString& target) {
    const QUrl url = QUrl::fromUserInput(target);
    return QDesktopServices::openUrl(url);
}

bool SystemDesktop::startProcess(const QString& commandLine) {
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

void SystemDesktop::beep() {
    QApplication::beep();
}

PlatformVersion LinuxSystemInfo::platformVersion() {
    PlatformVersion version;
    version.platformId = 2;
    utsname name{};
    if (uname(&name) == 0)
        std::sscanf(name.release, "%d.%d", &version.major, &version.minor);
    return version;
}

std::optional<DiskGeometry> LinuxSystemInfo::diskGeometry(const QString& root) {
    struct statvfs fs {};
    if (statvfs(root.toLocal8Bit().constData(), &fs) != 0)
        return std::nullopt;
    return DiskGeometry{1, fs.f_frsize, fs.f_bavail};
}

void ProcessTerminator::endProgram(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace mw
