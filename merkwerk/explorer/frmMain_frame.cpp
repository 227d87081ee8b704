// The window frame: splitter position, hiding to the notification area.
#include "ExplorerKeys.h"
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

namespace {
// Neither side of a splitter gets narrower than this.
constexpr int kMinimumPane = 30;
} // namespace

void frmMain::applySplitFactor() {
    for (int part : {1, 2}) {
        QSplitter* splitter = picSplitter[part];
        const int total = splitter->width() - splitter->handleWidth();
        if (total <= 2 * kMinimumPane)
            continue;
        // The factor is the handle's place in the whole width, as it is stored.
        const int left = std::clamp(qRound(splitter->width() * s_.ini.SplitFactor()), kMinimumPane,
                                    total - kMinimumPane);
        const QSignalBlocker block(splitter);
        splitter->setSizes({left, total - left});
    }
}

void frmMain::onSplitterMoved(int part) {
    QSplitter* splitter = picSplitter[part];
    const int width = splitter->width();
    if (width <= 0)
        return;
    s_.ini.setSplitFactor(double(splitter->sizes().value(0)) / width);
    applySplitFactor(); // one position for both parts
}

void frmMain::buildTrayIcon() {
    if (trayIcon_)
        return;
    trayIcon_ = new QSystemTrayIcon(ProgramIcon(), this);
    trayIcon_->setObjectName(QStringLiteral("picTrayIcon"));
    trayIcon_->setToolTip(QStringLiteral("Merkwerk ") + VersionText());
    QMenu* menu = surface_->menu(QStringLiteral("pmnu_TrayIcon"));
    trayIcon_->setContextMenu(menu);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
                    ShowFromTray();
            });
}

void frmMain::HideToTray() {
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
    AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
    showNormal();
    raise();
    activateWindow();
    AlwaysOnTop(this, true, s_.ini.AlwaysOnTop());
}

} // namespace mw
