#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace mw {

// Everything that waits for a person goes through this interface, so logic can be
// tested with a scripted fake and no test ever blocks on a modal window.
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry };

struct FileDialogRequest {
    QString title;
    QString filter; // "Text (*.txt);;All (*)"
    QString defaultSuffix;
    QString startPath;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    virtual MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // nullopt when cancelled. A masked box hides what is typed.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText, bool masked) = 0;
    // Empty text when cancelled.
    virtual QString openFile(const FileDialogRequest& request) = 0;
    // Several existing files at once; empty when cancelled.
    virtual QStringList openFiles(const FileDialogRequest& request) = 0;
    virtual QString saveFile(const FileDialogRequest& request) = 0;
    virtual QString chooseFolder(const QString& title) = 0;
};

} // namespace mw
