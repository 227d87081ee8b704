#pragma once

#include "platform/Clock.h"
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

// Records what would have been opened or started; canOpen and canStart make the
// desktop fail.
class FakeDesktop : public Desktop {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    bool openWithSystem(const QString& target) override {
        opened << target;
        return canOpen;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override {
        started.append({program, arguments});
        return canStart;
    }
    void beep() override { ++beeps; }

    QStringList opened;
    QList<Start> started;
    bool canOpen = true;
    bool canStart = true;
    int beeps = 0;
};

// A clock standing on one day.
class FakeClock : public Clock {
public:
    QDate today() override { return date; }
    QDate date{2026, 12, 24};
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
