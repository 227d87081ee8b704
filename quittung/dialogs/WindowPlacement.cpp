/*
 * Centres a window on its screen using the window's current size; with no screen, the window stays
 * where it is.
 */
#include "WindowPlacement.h"

#include <QScreen>
#include <QWidget>

void WindowPlacement::centre(QWidget* window) {
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->geometry();
        window->move((area.width() - window->width()) / 2, (area.height() - window->height()) / 2);
    }
}
