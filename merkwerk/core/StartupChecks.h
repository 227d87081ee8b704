#pragma once

#include <QString>
#include <cstdint>

namespace mw {

class Prompter;
class SystemInfo;
class Terminator;

// The environment checks made before anything is read or opened.
class StartupChecks {
public:
    StartupChecks(Prompter& prompter, SystemInfo& system, Terminator& terminator,
                  QString programFolder);

    // The platform and the free space; the single-instance test comes before
    // these and lives with the instance guard.
    void run();

    void CHECK_WinVer(int flags);
    void CHECK_DiskSpace(std::uint64_t minimumBytes, bool askToContinue, const QString& errorTitle);

    // The disk check's message for the file system whose root is given.
    static QString DiskShortageText(const QString& root);

private:
    Prompter& prompter_;
    SystemInfo& system_;
    Terminator& terminator_;
    QString folder_;
};

} // namespace mw
