// The window frame: splitter position, hiding to the notification area.
#include "ExplorerKeys.h"
#include "PartView.h"
#include "commands/CommandNames.h"
#include "commands/CommandSurface.h"
#include "commands/InfoBar.h"
#include "core/ProgramPaths.h"
#include "frmMain.h"
#include "platform/ProgramIcon.h"
#include "settings/CIni.h"
#include "shell/window/WindowHelpers.h"
#include "texts/Texts.h"

#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTreeWidget>

namespace mw {

// Every view gets the same stored factor from the settings, so the sites and e-mail parts always
// show one split position.
void frmMain::applySplitFactor() {
    for (const auto& v : views_)
        v->applySplitFactor(s_.ini.SplitFactor());
}

void frmMain::onSplitterMoved(const PartView& v) {
    // The factor stays 0 and nothing is stored when the view cannot report one; only a reported
    // factor is saved and then pushed to every view.
    double factor = 0;
    if (!v.splitFactor(factor))
        return;
    s_.ini.setSplitFactor(factor);
    applySplitFactor(); // one position for both parts
}

void frmMain::buildTrayIcon() {
    // The icon is made once and parented to this window; later calls reuse it, so hiding again
    // adds no second icon or menu.
    if (trayIcon_)
        return;
    trayIcon_ = new QSystemTrayIcon(ProgramIcon(), this);
    trayIcon_->setObjectName(QStringLiteral("picTrayIcon"));
    trayIcon_->setToolTip(QStringLiteral("Merkwerk ") + VersionText());
    QMenu* menu = surface_->menu(cmd::pmnu_TrayIcon);
    trayIcon_->setContextMenu(menu);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A single click or a double click brings the window back; other activation
                // reasons leave the context menu to show itself.
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
                    ShowFromTray();
            });
}

void frmMain::HideToTray() {
    // Without a notification area a hidden window could not be brought back, so it is only
    // minimized and the info bar says why.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Nowhere to hide to: keep the program reachable from the task bar.
        info_->InfoBarText(s_.ini.Language() == 2
                               ? QStringLiteral("Der Desktop hat keinen Infobereich: das "
                                                "Fenster wird nur minimiert.")
                               : QStringLiteral("The desktop has no notification area: the "
                                                "window is only minimized."));
        showMinimized();
        return;
    }
    buildTrayIcon();
    trayIcon_->show();
    AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
    hide();
}

void frmMain::ShowFromTray() {
    if (trayIcon_)
        trayIcon_->hide();
    // Always-on-top is lifted while the window is shown, raised and activated, then set again from
    // the settings.
    AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
    showNormal();
    raise();
    activateWindow();
    AlwaysOnTop(this, true, s_.ini.AlwaysOnTop());
}

} // namespace mw
