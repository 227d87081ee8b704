#include "ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace common {

namespace {

// The window manager's frame is known only once the window has been shown; until then a
// title bar's height is reserved where there is a window manager.
QMargins frameOf(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const QString platform = QGuiApplication::platformName();
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint) ||
        (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")))
        return {};
    const int border = 4;
    return {border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border,
            border};
}

// The content moves into a scroll area, so the window may be smaller than its layout.
void letContentScroll(QMainWindow* window) {
    QWidget* content = window->centralWidget();
    if (!content || qobject_cast<QScrollArea*>(content))
        return;
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("screenFitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(window->takeCentralWidget());
    window->setCentralWidget(scroll);
}

} // namespace

void ScreenFit::fit(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    if (window->width() > room.width() || window->height() > room.height()) {
        if (auto* main = qobject_cast<QMainWindow*>(window))
            letContentScroll(main);
        window->setMinimumSize(window->minimumSize().boundedTo(room));
        window->resize(window->size().boundedTo(room));
    }
    const QSize outer = window->size().grownBy(frame);
    QPoint at = window->pos();
    at.setX(qBound(area.left(), at.x(), area.left() + area.width() - outer.width()));
    at.setY(qBound(area.top(), at.y(), area.top() + area.height() - outer.height()));
    // Before the first showing a move would place the frame and after it the client, so the
    // client's place is set, below the frame.
    if (at != window->pos())
        window->setGeometry(QRect(at + QPoint(frame.left(), frame.top()), window->size()));
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        if (window->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            fit(window);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace common
