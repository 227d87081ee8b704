/*
 * Shows a drawn picture for two seconds, then hands over to the main form through the given
 * callback and deletes itself. The picture is painted in code, and the about window also uses it,
 * scaled down.
 */
#include "SplashWindow.h"

#include "ProgramIcon.h"
#include "WindowPlacement.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

SplashWindow::SplashWindow(std::function<void()> showMain, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      showMain_(std::move(showMain)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Belegmax 4.1"));
    setAttribute(Qt::WA_DeleteOnClose);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(picture());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    setFixedSize(sizeHint());
    WindowPlacement::centre(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    // Single shot, so tick runs once.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::tick);
    Timer1->start();
}

void SplashWindow::tick() {
    // Out of sight first: the form's start may show a message, which must not stand
    // in front of the splash.
    hide();
    showMain_();
    // WA_DeleteOnClose makes this delete the splash after showMain_ has run.
    close();
}

QPixmap SplashWindow::picture() {
    // A fixed 222 by 280 canvas; the icon is centred at x 47, since (222 - 128) / 2 = 47.
    QPixmap pixmap(222, 280);
    pixmap.fill(QColor(250, 246, 230));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(47, 14, 128, 128), ProgramIcon().pixmap(128, 128));
    QFont title(QStringLiteral("Liberation Serif"), 22, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(60, 50, 30));
    p.drawText(QRect(0, 158, 222, 50), Qt::AlignCenter, QStringLiteral("Belegmax"));
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 11));
    p.drawText(QRect(0, 224, 222, 20), Qt::AlignCenter, QStringLiteral("Version 4.1"));
    p.drawText(QRect(0, 246, 222, 20), Qt::AlignCenter,
               QStringLiteral("Quittungen schnell gedruckt"));
    return pixmap;
}
