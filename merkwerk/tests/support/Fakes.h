#pragma once

#include "platform/Desktop.h"
#include "platform/SystemInfo.h"
#include "platform/Terminator.h"

#include <QStringList>

namespace mw::test {

// Ending the program becomes an exception the test can catch.
class FakeTerminator : public Terminator {
public:
    [[noreturn]] void endProgram(int code) override {
        ++calls;
        throw ProgramExit{code};
    }
    int calls = 0;
};

class FakeDesktop : public Desktop {
public:
    bool openWithSystem(const QString& target) override {
        opened << target;
        return true;
    }
    bool startProcess(const QString& commandLine) override {
        started << commandLine;
        return true;
    }
    void beep() override { ++beeps; }

    QStringList opened;
    QStringList started;
    int beeps = 0;
};

class FakeSystemInfo : public SystemInfo {
public:
    PlatformVersion platformVersion() override { return version; }
    std::optional<DiskGeometry> diskGeometry(const QString& root) override {
        askedRoot = root;
        return disk;
    }

    PlatformVersion version{2, 6, 1};
    std::optional<DiskGeometry> disk = DiskGeometry{8, 512, 1000000};
    QString askedRoot;
};

} // namespace mw::test
