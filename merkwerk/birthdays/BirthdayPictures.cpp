/*
 * Draws the three list pictures in code instead of loading image files. BirthdayPicture checks the
 * number, then calls render once for each of four sizes and gathers the pixmaps in one QIcon.
 * render fills a transparent square, turns on antialiasing and scales the painter so the 32-unit
 * drawing fills the square, then hands the painter to the draw function that the number picks. The
 * draw functions share no state, and each sets the pen and brush it draws with before its first
 * shape.
 */
#include "BirthdayPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mw {

namespace {

// Each picture is drawn on a 32 × 32 grid and scaled, so every size is sharp.
void drawCake(QPainter& p) {
    p.setPen(QPen(QColor(0x8a, 0x4b, 0x2a), 1.2));
    p.setBrush(QColor(0xf4, 0xc7, 0x8f));
    // The cake body comes first; the icing strip (y 15 to 20) is painted after it, so it lies over
    // the body's top edge at y 17.
    p.drawRoundedRect(QRectF(4, 17, 24, 11), 2, 2);
    p.setBrush(QColor(0xf7, 0x9a, 0xc0)); // icing
    p.drawRoundedRect(QRectF(4, 15, 24, 5), 2, 2);
    // From here on no outline, so the dots, candles and flames are plain filled shapes.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x3a, 0x6a));
    for (qreal x : {8.0, 14.0, 20.0, 25.0})
        p.drawEllipse(QPointF(x, 23.5), 1.2, 1.2);
    for (qreal x : {10.0, 16.0, 22.0}) {
        p.setBrush(QColor(0x4f, 0x8f, 0xe0));
        // Each candle is 2 wide and centred on x (9 to 11 for x = 10), running from y 8 down to
        // the icing top at 15.
        p.drawRect(QRectF(x - 1, 8, 2, 7));
        p.setBrush(QColor(0xff, 0xb3, 0x00));
        QPainterPath flame;
        // The flame runs from its tip at y 2.5, bulges 2.2 to each side and closes at its base at
        // 7.5, just above the candle top at 8.
        flame.moveTo(x, 2.5);
        flame.quadTo(x + 2.2, 5.5, x, 7.5);
        flame.quadTo(x - 2.2, 5.5, x, 2.5);
        p.drawPath(flame);
    }
}

void drawPresent(QPainter& p) {
    p.setPen(QPen(QColor(0x1f, 0x5a, 0x2e), 1.2));
    p.setBrush(QColor(0x3c, 0xa8, 0x5a));
    p.drawRect(QRectF(5, 14, 22, 15));
    p.setBrush(QColor(0x52, 0xc2, 0x70));
    // The lid is 25 wide from 3.5, so it stands 1.5 beyond the 22-wide box (5 to 27) on each side.
    p.drawRect(QRectF(3.5, 10, 25, 5)); // lid
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe0, 0x30, 0x3a));
    // The ribbon (14 to 18) is centred on x 16 and runs from the lid top at 10 to the box bottom
    // at 29.
    p.drawRect(QRectF(14, 10, 4, 19));
    p.setPen(QPen(QColor(0xe0, 0x30, 0x3a), 2.2));
    // With no brush the two ellipses stay rings: the bow loops, left 8.5 to 15.5 and right 16.5 to
    // 23.5, meeting near the ribbon's centre.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(8.5, 4, 7, 6));
    p.drawEllipse(QRectF(16.5, 4, 7, 6));
}

void drawBalloon(QPainter& p) {
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(Qt::NoBrush);
    QPainterPath string;
    // The string is drawn before the balloon, so the balloon, whose bottom is at 1.5 + 20.5 = 22,
    // covers its top end.
    string.moveTo(16, 22);
    string.cubicTo(12, 25, 20, 27, 15, 31);
    p.drawPath(string);
    // The gradient centre at (13, 8) lies up and left of the balloon's centre (16, 11.75), which
    // puts the light spot there.
    QRadialGradient shine(QPointF(13, 8), 14);
    shine.setColorAt(0, QColor(0xff, 0x9a, 0x8c));
    shine.setColorAt(1, QColor(0xd8, 0x1e, 0x2c));
    p.setPen(QPen(QColor(0x9a, 0x10, 0x1c), 1));
    p.setBrush(shine);
    p.drawEllipse(QRectF(7, 1.5, 18, 20.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9a, 0x10, 0x1c));
    QPainterPath knot;
    knot.moveTo(14.5, 24);
    knot.lineTo(17.5, 24);
    knot.lineTo(16, 21.5);
    p.drawPath(knot);
}

QPixmap render(int number, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 48 the factor is 1.5, so the 32 × 32 grid maps onto the full 48 pixels.
    p.scale(size / 32.0, size / 32.0);
    // Every number other than 1 and 2 draws the balloon; BirthdayPicture lets only 1 to 3 through.
    if (number == 1)
        drawCake(p);
    else if (number == 2)
        drawPresent(p);
    else
        drawBalloon(p);
    return pixmap;
}

} // namespace

QIcon BirthdayPicture(int number) {
    if (number < 1 || number > 3)
        return {};
    QIcon icon;
    // The list shows 24 × 24 icons; QIcon picks the stored pixmap that fits the asked size.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(render(number, size));
    return icon;
}

} // namespace mw
