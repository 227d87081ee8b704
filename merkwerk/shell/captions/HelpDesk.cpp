#include "HelpDesk.h"

#include "HelpWindow.h"
#include "settings/CIni.h"

#include <QApplication>
#include <QUrl>
#include <QWindow>

namespace mw {

HelpDesk::HelpDesk(const CIni& ini) : ini_(ini) {}

HelpDesk::~HelpDesk() {
    delete window_;
}

HelpWindow* HelpDesk::ShowHelp(HelpRequest request, int contextId) {
    if (!window_) {
        window_ = new HelpWindow;
        window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    window_->showPage(QUrl(HelpBook::pageUrl(ini_.Language(), request, contextId)));
    keepAbove(QApplication::activeModalWidget());
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

// A window whose transient parent is the modal dialog is neither blocked by the dialog
// nor kept behind it; unlike a child it stays open when the dialog goes.
void HelpDesk::keepAbove(QWidget* dialog) {
    window_->winId(); // the window handle is made with it
    QWindow* owner = dialog && dialog != window_ ? dialog->window()->windowHandle() : nullptr;
    QWindow* handle = window_->windowHandle();
    if (handle->transientParent() == owner)
        return;
    // The window system learns the owner when the window is shown.
    if (window_->isVisible())
        window_->hide();
    handle->setTransientParent(owner);
}

} // namespace mw
