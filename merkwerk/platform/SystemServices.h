#pragma once

#include <sys/types.h>

#include "Clock.h"
#include "Desktop.h"
#include "SystemInfo.h"
#include "Terminator.h"

namespace mw {

// The desktop's handlers and process start.
class SystemDesktop : public Desktop {
public:
    // userMask: the file-creation mask the user started us with. We run with a
    // stricter one; programs we start get the user's own back.
    explicit SystemDesktop(mode_t userMask = 022) : userMask_(userMask) {}

    bool openWithSystem(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void beep() override;

private:
    mode_t userMask_;
};

// Platform facts of this Linux system: the NT family, the kernel's version, and
// the free space of a file system.
class LinuxSystemInfo : public SystemInfo {
public:
    PlatformVersion platformVersion() override;
    std::optional<DiskGeometry> diskGeometry(const QString& root) override;
};

// The system's local date.
class SystemClock : public Clock {
public:
    QDate today() override { return QDate::currentDate(); }
};

// Leaves the process at once: nothing is saved, nothing is closed.
class ProcessTerminator : public Terminator {
public:
    [[noreturn]] void endProgram(int code) override;
};

} // namespace mw
