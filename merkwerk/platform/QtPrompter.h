#pragma once

#include "Prompter.h"

#include <QPointer>

class QWidget;

namespace mw {

// Real message, input and file dialogs, owned by the window given (may be null).
class QtPrompter : public Prompter {
public:
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                         MsgButtons buttons) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText, bool masked) override;
    QString openFile(const FileDialogRequest& request) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace mw
