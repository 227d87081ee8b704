/*
 * Shows one colour in a sunken frame and turns the right button, the context-menu key and
 * Shift+F10 into one menuRequested signal carrying a global screen point; it never opens a menu
 * itself. A right press asks at the cursor, while the keyboard routes anchor the request at the
 * swatch's bottom-left corner.
 */
#include "ColorSwatch.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace mw {

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Strong focus lets both Tab and a click reach the swatch, which the key handler and the focus
    // rectangle depend on.
    setFocusPolicy(Qt::StrongFocus);
}

void ColorSwatch::setColor(const QColor& color) {
    // An unchanged colour skips the repaint.
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent* event) {
    {
        // The painter is closed before the base class paints, so the frame is drawn over the fill
        // by a painter of its own.
        QPainter painter(this);
        painter.fillRect(contentsRect(), color_);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = contentsRect().adjusted(1, 1, -1, -1);
            focus.backgroundColor = color_;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    QFrame::paintEvent(event);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // Focus moves first, so the focus rectangle marks which swatch the menu belongs to.
    setFocus(Qt::MouseFocusReason);
    event->accept();
    emit menuRequested(event->globalPosition().toPoint());
}

void ColorSwatch::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse already opened the menu on the press.
    if (event->reason() != QContextMenuEvent::Mouse)
        emit menuRequested(mapToGlobal(QPoint(0, height())));
    event->accept();
}

void ColorSwatch::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    emit menuRequested(mapToGlobal(QPoint(0, height())));
}

} // namespace mw
