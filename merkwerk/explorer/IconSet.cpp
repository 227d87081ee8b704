#include "IconSet.h"

#include "ExplorerKeys.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mw {

namespace {

// Every picture is drawn on a 32 x 32 grid and scaled.
using Painter = void (*)(QPainter&);

void drawFolder(QPainter& p, bool open) {
    p.setPen(QPen(QColor(0x9a, 0x6b, 0x12), 1.4));
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(14, 11);
    back.lineTo(29, 11);
    back.lineTo(29, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(open ? QColor(0xfb, 0xdc, 0x8a) : QColor(0xf7, 0xcf, 0x6b));
    if (open) {
        QPolygonF front({QPointF(6, 15), QPointF(31, 15), QPointF(27, 26), QPointF(3, 26)});
        p.drawPolygon(front);
    } else {
        p.drawRect(QRectF(3, 14, 26, 12));
    }
}

void drawLock(QPainter& p) {
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(19, 15, 8, 9), 0, 180 * 16);
    p.setPen(QPen(QColor(0x6b, 0x4b, 0x00), 1.0));
    p.setBrush(QColor(0xd9, 0xa4, 0x1e));
    p.drawRoundedRect(QRectF(17, 20, 12, 10), 1.5, 1.5);
    p.setBrush(QColor(0x4a, 0x33, 0x00));
    p.drawEllipse(QRectF(22, 23, 2.4, 2.4));
}

void drawGlobe(QPainter& p) {
    QRadialGradient sea(QPointF(12, 11), 16);
    sea.setColorAt(0, QColor(0x7f, 0xc4, 0xff));
    sea.setColorAt(1, QColor(0x1c, 0x6c, 0xc8));
    p.setPen(QPen(QColor(0x10, 0x4a, 0x8a), 1.4));
    p.setBrush(sea);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe8, 0xf4, 0xff), 1.1));
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(QPointF(16, 3), QPointF(16, 29));
    p.drawLine(QPointF(3.5, 16), QPointF(28.5, 16));
    p.drawLine(QPointF(6, 9.5), QPointF(26, 9.5));
    p.drawLine(QPointF(6, 22.5), QPointF(26, 22.5));
}

void drawContact(QPainter& p) {
    p.setPen(QPen(QColor(0x55, 0x5f, 0x6b), 1.3));
    p.setBrush(QColor(0xfd, 0xfd, 0xf7));
    p.drawRect(QRectF(3, 8, 26, 18));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
    p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 1.2));
    p.setBrush(QColor(0xe7, 0x4c, 0x3c));
    p.drawRect(QRectF(22, 10, 5, 5));
}

void drawRecycleBin(QPainter& p) {
    p.setPen(QPen(QColor(0x3d, 0x4c, 0x5c), 1.4));
    p.setBrush(QColor(0xb8, 0xc6, 0xd4));
    p.drawPolygon(QPolygonF({QPointF(7, 9), QPointF(25, 9), QPointF(23, 29), QPointF(9, 29)}));
    p.setBrush(QColor(0x8a, 0x9b, 0xad));
    p.drawRoundedRect(QRectF(5, 5, 22, 4), 1, 1);
    p.drawRect(QRectF(13, 2.5, 6, 2.5));
    p.setPen(QPen(QColor(0x3d, 0x4c, 0x5c), 1.1));
    for (double x : {12.0, 16.0, 20.0})
        p.drawLine(QPointF(x, 12), QPointF(x + (x - 16) * 0.15, 26));
}

void drawRoot(QPainter& p) {
    // A card box: the whole collection.
    p.setPen(QPen(QColor(0x4b, 0x3a, 0x78), 1.4));
    p.setBrush(QColor(0x9b, 0x87, 0xd6));
    p.drawRect(QRectF(4, 12, 24, 16));
    p.setBrush(QColor(0xfd, 0xfd, 0xf7));
    p.drawRect(QRectF(8, 5, 16, 10));
    p.setBrush(QColor(0xc9, 0xbd, 0xef));
    p.drawRect(QRectF(6, 8, 20, 8));
    p.setBrush(QColor(0x6d, 0x58, 0xad));
    p.drawRect(QRectF(12, 18, 8, 3));
}

void paintImage(QPainter& p, int imageNo) {
    switch (imageNo) {
    case imgContact:
        drawContact(p);
        break;
    case imgFolder:
        drawFolder(p, false);
        break;
    case imgFolderOpen:
        drawFolder(p, true);
        break;
    case imgProtectedFolder:
        drawFolder(p, false);
        drawLock(p);
        break;
    case imgProtectedFolderOpen:
        drawFolder(p, true);
        drawLock(p);
        break;
    case imgProtectedSite:
        drawGlobe(p);
        drawLock(p);
        break;
    case imgRecycleBin:
        drawRecycleBin(p);
        break;
    case imgRoot:
        drawRoot(p);
        break;
    default:
        drawGlobe(p);
    }
}

template <class Draw> QPixmap render(int size, Draw draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    return pixmap;
}

QIcon renderIcon(int imageNo) {
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(render(size, [&](QPainter& p) { paintImage(p, imageNo); }));
    return icon;
}

} // namespace

const IconSet& IconSet::instance() {
    static const IconSet set;
    return set;
}

IconSet::IconSet() {
    for (int i = 1; i <= 9; ++i)
        icons_[i] = renderIcon(i);
    for (int i = 1; i <= 9; ++i) {
        treeIcons_[i] = icons_[i];
        if (i == imgFolder || i == imgProtectedFolder) {
            QIcon tree;
            for (int size : {16, 24, 32}) {
                tree.addPixmap(render(size, [&](QPainter& p) { paintImage(p, i); }), QIcon::Normal);
                tree.addPixmap(render(size, [&](QPainter& p) { paintImage(p, i + 1); }),
                               QIcon::Selected);
            }
            treeIcons_[i] = tree;
        }
    }
}

QIcon IconSet::icon(int imageNo) const {
    return icons_[imageNo >= 1 && imageNo <= 9 ? imageNo : imgSite];
}

QIcon IconSet::treeIcon(int imageNo) const {
    return treeIcons_[imageNo >= 1 && imageNo <= 9 ? imageNo : imgSite];
}

QIcon IconSet::headerIcon(int headerImage) const {
    return QIcon(render(12, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x55, 0x55, 0x55));
        if (headerImage == 1)
            p.drawPolygon(QPolygonF({QPointF(16, 8), QPointF(27, 24), QPointF(5, 24)}));
        else if (headerImage == 2)
            p.drawPolygon(QPolygonF({QPointF(5, 8), QPointF(27, 8), QPointF(16, 24)}));
        else if (headerImage == 3)
            p.drawEllipse(QRectF(11, 11, 10, 10));
        // 4: no mark, keeps the header texts aligned
    }));
}

} // namespace mw
