#include "HelpDesk.h"

#include "HelpWindow.h"
#include "settings/CIni.h"

#include <QUrl>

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
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

} // namespace mw
