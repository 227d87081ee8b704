#pragma once

#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"
#include "platform/Terminator.h"

#include <QString>
#include <cstdlib>

namespace mw::bench {

// Writes a Data.DB with the given number of folders and entries into folder
// (site folders up to six levels deep), unless one of that size is there already.
void MakeDatabase(const QString& folder, const QString& password, int siteFolders, int sites,
                  int mailFolders, int contacts, int sitesInFirstFolder = 0);

// A benchmark has nobody to answer: any question is a failure.
class NoPrompter : public Prompter {
public:
    MsgAnswer messageBox(const QString& text, const QString&, MsgIcon, MsgButtons) override {
        qFatal("unexpected message: %s", qPrintable(text));
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&, bool) override {
        return {};
    }
    QString openFile(const FileDialogRequest&) override { return {}; }
    QStringList openFiles(const FileDialogRequest&) override { return {}; }
    QString saveFile(const FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&) override { return {}; }
};

class ExitTerminator : public Terminator {
public:
    [[noreturn]] void endProgram(int code) override { std::exit(code); }
};

class PlentySystem : public SystemInfo {
public:
    PlatformVersion platformVersion() override { return {2, 6, 1}; }
    std::optional<DiskGeometry> diskGeometry(const QString&) override {
        return DiskGeometry{1, 4096, 1u << 30};
    }
};

class QuietDesktop : public Desktop {
public:
    bool openWithSystem(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&) override { return true; }
    void beep() override {}
};

} // namespace mw::bench
