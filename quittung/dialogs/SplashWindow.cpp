#include "SplashWindow.h"

#include "WindowPlacement.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

SplashWindow::SplashWindow(std::function<void()> showMain, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_showMain(std::move(showMain)) {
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
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::tick);
    Timer1->start();
}

void SplashWindow::tick() {
    // Out of sight first: the form's start may show a message, which must not stand
    // in front of the splash.
    hide();
    m_showMain();
    close();
}

QPixmap SplashWindow::picture() {
    QPixmap pixmap(222, 280);
    pixmap.fill(QColor(250, 246, 230));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 100, 60), 2));
    p.drawRect(20, 20, 182, 200);
    p.setPen(QColor(200, 190, 160));
    for (int y = 90; y <= 200; y += 18)
        p.drawLine(36, y, 186, y);
    QFont title(QStringLiteral("Liberation Serif"), 22, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(60, 50, 30));
    p.drawText(QRect(20, 30, 182, 50), Qt::AlignCenter, QStringLiteral("Belegmax"));
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 11));
    p.drawText(QRect(0, 232, 222, 20), Qt::AlignCenter, QStringLiteral("Version 4.1"));
    p.drawText(QRect(0, 252, 222, 20), Qt::AlignCenter,
               QStringLiteral("Quittungen schnell gedruckt"));
    return pixmap;
}
