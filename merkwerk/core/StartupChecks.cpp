/*
 * Keeps the program from starting on an unsupported platform, or when the file system holding the
 * program folder has too little free space. run makes the platform check first and the disk check
 * second. Each failure shows a critical message through the prompter and ends the program through
 * the terminator, although the disk check can let the user go on instead. Platform and disk data
 * come from the injected SystemInfo.
 */
#include "StartupChecks.h"

#include "ProgramPaths.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"
#include "platform/Terminator.h"

namespace mw {

namespace {
// A bit in CHECK_WinVer's flags; run passes 3, which has this bit set, so the NT version is
// checked there.
constexpr int kFlagCheckNtVersion = 2;
constexpr int kPlatform95 = 1;
constexpr int kPlatformNt = 2;
// Exactly this many bytes still passes, since the check compares with >=.
constexpr std::uint64_t kMinimumFreeBytes = 1000000;
const QString kNoExecution = QStringLiteral("No execution");
} // namespace

StartupChecks::StartupChecks(Prompter& prompter, SystemInfo& system, Terminator& terminator,
                             QString programFolder)
    : prompter_(prompter), system_(system), terminator_(terminator),
      folder_(std::move(programFolder)) {}

void StartupChecks::run() {
    CHECK_WinVer(3);
    // Text 60 is not needed: with ask-to-continue the title is "Problem".
    CHECK_DiskSpace(kMinimumFreeBytes, true, QString());
}

void StartupChecks::CHECK_WinVer(int flags) {
    const PlatformVersion v = system_.platformVersion();
    if ((flags & kFlagCheckNtVersion) && v.platformId == kPlatformNt &&
        v.major * 100 + v.minor <= 350) {
        prompter_.messageBox(QStringLiteral("You need Windows NT 3.51 at least !"), kNoExecution,
                             MsgIcon::Critical, MsgButtons::OK);
        terminator_.endProgram(1);
    }
    if (v.platformId != kPlatform95 && v.platformId != kPlatformNt) {
        prompter_.messageBox(QStringLiteral("You have to use a 32-Bit-Version of Windows. !"),
                             kNoExecution, MsgIcon::Critical, MsgButtons::OK);
        terminator_.endProgram(1);
    }
}

void StartupChecks::CHECK_DiskSpace(std::uint64_t minimumBytes, bool askToContinue,
                                    const QString& errorTitle) {
    // The tests show the folder reduced to its root: "C:\Programme\Merkwerk" is asked as "C:\",
    // and "/" stays "/".
    const QString root = DriveRoot(folder_);
    const auto disk = system_.diskGeometry(root);
    if (!disk)
        return; // a file system that cannot be asked is not known to be full
    // 128 bits: the product of three 64-bit factors must not wrap.
    const unsigned __int128 freeBytes = static_cast<unsigned __int128>(disk->sectorsPerCluster) *
                                        disk->bytesPerSector * disk->freeClusters;
    if (freeBytes >= minimumBytes)
        return;
    const QString shortage = DiskShortageText(root);
    // Here only a Yes goes on. Without askToContinue the box has only OK, takes the caller's title
    // and always ends the program.
    if (askToContinue) {
        const MsgAnswer answer =
            prompter_.messageBox(shortage + QStringLiteral("\r\n\r\nDo want to continue ?"),
                                 QStringLiteral("Problem"), MsgIcon::Critical, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes)
            terminator_.endProgram(1);
        return;
    }
    prompter_.messageBox(shortage, errorTitle, MsgIcon::Critical, MsgButtons::OK);
    terminator_.endProgram(1);
}

QString StartupChecks::DiskShortageText(const QString& root) {
    return QStringLiteral("There is not enough drivespace available at '") + root +
           QLatin1Char('\'');
}

} // namespace mw
