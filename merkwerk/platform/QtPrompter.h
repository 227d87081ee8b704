#pragma once

#include "Prompter.h"

#include <QPointer>

class QWidget;

namespace mw {

// Real message, input and file dialogs. Each is owned by the window the user works in
// (the modal window on top, else the active window), else by the window given.
class QtPrompter : public Prompter {
public:
    void setParentWindow(QWidget* parent) { parent_ = parent; }
    // The window that owns the next dialog, and gets the focus back when it closes.
    QWidget* owner() const;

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
