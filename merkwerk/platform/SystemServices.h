#pragma once

#include "Desktop.h"
#include "SystemInfo.h"
#include "Terminator.h"

namespace mw {

// The desktop's handlers and process start.
class SystemDesktop : public Desktop {
public:
    bool openWithSystem(const QString& target) override;
    bool startProcess(const QString& commandLine) override;
    void beep() override;
};

// Platform facts of this Linux system: the NT family, the kernel's version, and
// the free space of a file system.
class LinuxSystemInfo : public SystemInfo {
public:
    PlatformVersion platformVersion() override;
    std::optional<DiskGeometry> diskGeometry(const QString& root) override;
};

// Leaves the process at once: nothing is saved, nothing is closed.
class ProcessTerminator : public Terminator {
public:
    [[noreturn]] void endProgram(int code) override;
};

} // namespace mw
