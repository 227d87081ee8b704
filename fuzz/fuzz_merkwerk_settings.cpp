// The settings file as the program reads it at start: the input becomes Merkwerk.Ini in a data
// folder and CIni::Read takes every value from it, reporting what it refuses.
#include "core/ErrorReporter.h"
#include "platform/Prompter.h"
#include "platform/Terminator.h"
#include "settings/CIni.h"
#include "settings/ProfileFile.h"
#include "texts/TextTable.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <stdint.h>
#include <stdlib.h>

namespace {

using namespace mw;

// The user answers every error report with "continue", as the reader's steps expect.
class ContinuePrompter : public Prompter {
public:
    MsgAnswer messageBox(const QString&, const QString&, MsgIcon, MsgButtons) override {
        return MsgAnswer::Yes;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&, bool) override {
        abort(); // reading settings never asks
    }
    QString openFile(const FileDialogRequest&) override { abort(); }
    QStringList openFiles(const FileDialogRequest&) override { abort(); }
    QString saveFile(const FileDialogRequest&) override { abort(); }
    QString chooseFolder(const QString&) override { abort(); }
};

class NoEnd : public Terminator {
public:
    [[noreturn]] void endProgram(int) override { abort(); }
};

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool Within(int value, int low, int high) {
    return value >= low && value <= high;
}

// A folder in memory when there is one: every input is written there once.
QString DataFolder() {
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_merkwerk_XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_merkwerk_XXXXXX"));
    if (!dir.isValid())
        abort();
    return dir.path();
}

// Whatever the file holds, the values the explorer indexes with stay in their ranges.
void CheckRanges(const CIni& ini) {
    Check(ini.Language() == Texts::kEnglish || ini.Language() == Texts::kGerman);
    Check(ini.ActivePart() == CIni::kSitesPart || ini.ActivePart() == CIni::kMailsPart);
    Check(Within(ini.ExportAs(), 0, 4));
    Check(ini.SplitFactor() >= 0.05 && ini.SplitFactor() <= 0.95);
    Check(Within(ini.SortKey(CIni::kSitesPart), 0, 1));
    Check(Within(ini.SortKey(CIni::kMailsPart), 0, 5));
    Check(Within(ini.SortOrder(), 0, 1));
    Check(Within(ini.View(), 0, 3));
    Check(!(ini.OneClickActivate() && ini.TwoClickActivate()));
    for (int i = 1; i <= 2; ++i) {
        Check(ini.Font(i).size() <= ProfileFile::kValueLimit);
        (void)ini.FontSize(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    static const TextTable table;
    static Texts texts(table);
    static ContinuePrompter prompter;
    static NoEnd terminator;
    static ErrorReporter reporter(prompter, terminator, [](int id) { return texts.lookup(id); });

    {
        QFile file(QDir(DataFolder()).filePath(QStringLiteral("Merkwerk.Ini")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            abort();
    }
    // The locale only decides how SplitFactor is read; both separators occur in real files.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        CIni ini(DataFolder(), texts, reporter, locale);
        ini.Read();
        CheckRanges(ini);
    }
    return 0;
}
