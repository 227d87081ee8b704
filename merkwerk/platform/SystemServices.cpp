/*
 * Linux versions of the platform seams. Desktop handlers and detached starts run under the user's
 * own file mask. The version comes from uname and the free space from statvfs, and ending the
 * process skips all cleanup.
 */
#include "SystemServices.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace mw {

namespace {

// A started program inherits the mask at fork; ours would make its files private.
class ChildMask {
public:
    // umask returns the mask it replaces; the destructor puts ours back when the call that made
    // this object returns.
    explicit ChildMask(mode_t mask) : ours_(::umask(mask)) {}
    ~ChildMask() { ::umask(ours_); }
    ChildMask(const ChildMask&) = delete;
    ChildMask& operator=(const ChildMask&) = delete;

private:
    mode_t ours_;
};

} // namespace

bool SystemDesktop::openWithSystem(const QString& target) {
    const QUrl url = QUrl::fromUserInput(target);
    const ChildMask mask(userMask_);
    return QDesktopServices::openUrl(url);
}

bool SystemDesktop::startProgram(const QString& program, const QStringList& arguments) {
    if (program.isEmpty())
        return false;
    const ChildMask mask(userMask_);
    return QProcess::startDetached(program, arguments);
}

void SystemDesktop::beep() {
    QApplication::beep();
}

PlatformVersion LinuxSystemInfo::platformVersion() {
    PlatformVersion version;
    // Always the NT family; a release of "6.8.0" gives major 6 and minor 8, and both stay 0 when
    // uname or the parse fails.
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
    // One "sector" per cluster of fragment size, so the free bytes open to an ordinary user come
    // out as f_frsize × f_bavail, e.g. 4096 × 1000 = 4,096,000.
    return DiskGeometry{1, fs.f_frsize, fs.f_bavail};
}

void ProcessTerminator::endProgram(int code) {
    std::fflush(nullptr);
    // _Exit skips atexit handlers and destructors, so the C streams are flushed by hand first.
    std::_Exit(code);
}

} // namespace mw
