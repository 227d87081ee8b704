/*
 * Draws every explorer picture with QPainter on a 32 by 32 grid and packs the results into QIcons
 * of several sizes. An image number from ExplorerKeys.h picks a picture through paintImage. render
 * scales the grid to one pixel size, and renderIcon collects 16, 24, 32 and 48 pixel versions.
 * IconSet::instance builds one shared set on first use, holding plain icons and tree icons whose
 * closed folders switch to the open picture while selected. headerIcon and toolIcon draw their
 * pictures again on each call.
 */
#include "IconSet.h"

#include "ExplorerKeys.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace mw {

namespace {

// Every picture is drawn on a 32 x 32 grid and scaled.
using Painter = void (*)(QPainter&);

// The back panel with its tab is the same for both states. Only the front panel changes: a slanted
// polygon for open, a rectangle for closed.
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

// Drawn over a folder or globe in the lower right corner, so it has to come after the base
// picture.
void drawLock(QPainter& p) {
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 2.0));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half as the
    // shackle above the body.
    p.drawArc(QRectF(19, 15, 8, 9), 0, 180 * 16);
    p.setPen(QPen(QColor(0x6b, 0x4b, 0x00), 1.0));
    p.setBrush(QColor(0xd9, 0xa4, 0x1e));
    p.drawRoundedRect(QRectF(17, 20, 12, 10), 1.5, 1.5);
    p.setBrush(QColor(0x4a, 0x33, 0x00));
    p.drawEllipse(QRectF(22, 23, 2.4, 2.4));
}

// The gradient centre sits up and left of the disc's centre (16, 16) to light the top left.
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
    // Each line leans away from the centre by 0.15 of its distance from x = 16. The line at 12
    // ends at 11.4, the one at 16 stays straight, and the one at 20 ends at 20.6.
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
    // imgSite and any number outside the enum both draw the plain globe.
    default:
        drawGlobe(p);
    }
}

// The pixmap starts transparent, so parts outside the shapes show the background. Scaling by size
// / 32 maps the grid onto the pixmap; for 16 pixels the factor is 0.5.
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
    // The four sizes let QIcon choose the nearest pixmap for each view instead of scaling one
    // image.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(render(size, [&](QPainter& p) { paintImage(p, imageNo); }));
    return icon;
}

} // namespace

// The function-local static is built on the first call and shared by all later calls.
const IconSet& IconSet::instance() {
    static const IconSet set;
    return set;
}

IconSet::IconSet() {
    for (int i = 1; i <= 9; ++i)
        icons_[i] = renderIcon(i);
    // Runs after the first loop because it copies icons_ as the default tree icons.
    for (int i = 1; i <= 9; ++i) {
        treeIcons_[i] = icons_[i];
        // Only the two closed folder images get a special tree icon. It shows picture i while
        // normal and picture i + 1, the matching open folder, while selected. It relies on each
        // open image number being one above its closed one.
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
    // Numbers outside 1 to 9, including 0, fall back to the site globe instead of reading past the
    // table.
    return icons_[imageNo >= 1 && imageNo <= 9 ? imageNo : imgSite];
}

QIcon IconSet::treeIcon(int imageNo) const {
    return treeIcons_[imageNo >= 1 && imageNo <= 9 ? imageNo : imgSite];
}

// 1 draws an up triangle, 2 a down triangle and 3 a dot. Any other value gives a blank transparent
// 12 pixel icon of the same size.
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

namespace {

// Text lines start 5 units below the top and repeat every 4 while they stay more than 3 units
// above the bottom. For y = 3 and h = 20 they fall at 8, 12 and 16, since 20 is not below 20.
void drawPage(QPainter& p, double x, double y, double w, double h) {
    p.setPen(QPen(QColor(0x55, 0x5f, 0x6b), 1.3));
    p.setBrush(QColor(0xfd, 0xfd, 0xfd));
    p.drawRect(QRectF(x, y, w, h));
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 1.2));
    for (double ly = y + 5; ly < y + h - 3; ly += 4)
        p.drawLine(QPointF(x + 3, ly), QPointF(x + w - 3, ly));
}

// Up puts the arrowhead at the top; otherwise the same shaft and head are mirrored to point down.
void drawArrow(QPainter& p, bool up) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    if (up)
        p.drawPolygon(QPolygonF({QPointF(22, 4), QPointF(30, 14), QPointF(25, 14), QPointF(25, 28),
                                 QPointF(19, 28), QPointF(19, 14), QPointF(14, 14)}));
    else
        p.drawPolygon(QPolygonF({QPointF(22, 28), QPointF(30, 18), QPointF(25, 18), QPointF(25, 4),
                                 QPointF(19, 4), QPointF(19, 18), QPointF(14, 18)}));
}

// Reversed swaps the letters, giving Z above A.
void drawLetters(QPainter& p, bool reversed) {
    QFont f;
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(QRectF(1, 2, 13, 13), Qt::AlignCenter,
               reversed ? QStringLiteral("Z") : QStringLiteral("A"));
    p.drawText(QRectF(1, 17, 13, 13), Qt::AlignCenter,
               reversed ? QStringLiteral("A") : QStringLiteral("Z"));
}

// View 0 is a two by two grid of large boxes. View 1 is three rows of two small boxes with labels.
// View 2 is a list of four rows. Any other view is a header bar over three rows with two columns.
void drawViewGrid(QPainter& p, int view) {
    p.setPen(Qt::NoPen);
    const QColor box(0x3b, 0x6e, 0xa8), line(0x7a, 0x86, 0x92);
    switch (view) {
    case 0:
        for (int i = 0; i < 4; ++i) {
            p.setBrush(box);
            p.drawRect(QRectF(4 + (i % 2) * 14, 4 + (i / 2) * 14, 10, 10));
        }
        break;
    case 1:
        for (int i = 0; i < 6; ++i) {
            p.setBrush(box);
            p.drawRect(QRectF(3 + (i % 2) * 15, 5 + (i / 2) * 8, 5, 5));
            p.setBrush(line);
            p.drawRect(QRectF(10 + (i % 2) * 15, 7 + (i / 2) * 8, 5, 1.8));
        }
        break;
    case 2:
        for (int i = 0; i < 4; ++i) {
            p.setBrush(box);
            p.drawRect(QRectF(4, 4 + i * 7, 5, 5));
            p.setBrush(line);
            p.drawRect(QRectF(12, 5.5 + i * 7, 16, 2));
        }
        break;
    default:
        p.setBrush(QColor(0xc9, 0xd3, 0xdd));
        p.drawRect(QRectF(3, 4, 26, 5));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(box);
            p.drawRect(QRectF(3, 12 + i * 6, 4, 4));
            p.setBrush(line);
            p.drawRect(QRectF(9, 13 + i * 6, 8, 2));
            p.drawRect(QRectF(20, 13 + i * 6, 9, 2));
        }
    }
}

// A name that no branch matches leaves the pixmap transparent.
void drawToolPicture(QPainter& p, const QString& name) {
    if (name == QLatin1String("mnuWebBrowser")) {
        drawGlobe(p);
    } else if (name == QLatin1String("mnuEmailPrograms")) {
        drawContact(p);
    } else if (name == QLatin1String("mnuEdit_1")) { // cut
        p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2.0));
        p.drawLine(QPointF(10, 4), QPointF(21, 21));
        p.drawLine(QPointF(22, 4), QPointF(11, 21));
        p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 20, 8, 8));
        p.drawEllipse(QRectF(19, 20, 8, 8));
    } else if (name == QLatin1String("mnuEdit_2")) { // copy
        drawPage(p, 4, 3, 16, 20);
        drawPage(p, 12, 9, 16, 20);
    } else if (name == QLatin1String("mnuEdit_3")) { // paste
        p.setPen(QPen(QColor(0x6b, 0x4b, 0x00), 1.3));
        p.setBrush(QColor(0xc8, 0x9b, 0x5a));
        p.drawRoundedRect(QRectF(4, 5, 18, 24), 2, 2);
        p.setBrush(QColor(0x88, 0x88, 0x88));
        p.drawRect(QRectF(9, 3, 8, 4));
        drawPage(p, 13, 11, 15, 18);
    } else if (name == QLatin1String("mnuEdit_4")) { // delete
        p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
    } else if (name == QLatin1String("tbButton_9")) { // new
        drawPage(p, 5, 6, 18, 23);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf5, 0xb0, 0x0b));
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points alternate between radius 7 and 3 at 36 degree steps, starting straight up
            // from the centre (24, 8), which gives a five-pointed star.
            const double r = i % 2 ? 3.0 : 7.0, a = M_PI / 5 * i - M_PI / 2;
            star << QPointF(24 + r * std::cos(a), 8 + r * std::sin(a));
        }
        p.drawPolygon(star);
    } else if (name == QLatin1String("mnuProperties")) {
        drawPage(p, 6, 3, 20, 26);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3b, 0x6e, 0xa8));
        p.drawEllipse(QRectF(18, 18, 11, 11));
    } else if (name == QLatin1String("tbButton_11")) { // go
        drawGlobe(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x7d, 0x32));
        p.drawPolygon(QPolygonF({QPointF(16, 17), QPointF(24, 17), QPointF(24, 13), QPointF(31, 22),
                                 QPointF(24, 31), QPointF(24, 27), QPointF(16, 27)}));
    } else if (name == QLatin1String("tbButton_12")) { // mail to
        drawContact(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x7d, 0x32));
        p.drawPolygon(QPolygonF({QPointF(14, 20), QPointF(22, 20), QPointF(22, 16), QPointF(30, 24),
                                 QPointF(22, 32), QPointF(22, 28), QPointF(14, 28)}));
    } else if (name == QLatin1String("mnuFind")) {
        p.setPen(QPen(QColor(0x44, 0x44, 0x44), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2.2));
        p.setBrush(QColor(0xd6, 0xea, 0xfb));
        p.drawEllipse(QRectF(4, 4, 17, 17));
    } else if (name.startsWith(QLatin1String("mnuView_"))) {
        // The text after the eight characters "mnuView_" picks the grid; a non-numeric rest
        // converts to 0.
        drawViewGrid(p, name.mid(8).toInt());
    } else if (name == QLatin1String("tbButton_21") || name == QLatin1String("tbButton_22")) {
        // "tbButton_22" is the descending one, with Z above A; both use the downward arrow.
        const bool descending = name.endsWith(QLatin1String("22"));
        drawLetters(p, descending);
        drawArrow(p, false);
    } else if (name == QLatin1String("mnuHelp_Info")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x5f, 0xa8));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(14, 7, 4.5, 4.5));
        p.drawRect(QRectF(14, 14, 4.5, 11));
    }
}

} // namespace

QIcon IconSet::toolIcon(const QString& actionName) const {
    // This list has to match the branches of drawToolPicture. A name missing here returns a null
    // icon even if a picture exists, so "mnuView_4" gets nothing.
    static const QStringList known = {
        "mnuWebBrowser", "mnuEmailPrograms", "mnuEdit_1",     "mnuEdit_2",   "mnuEdit_3",
        "mnuEdit_4",     "tbButton_9",       "mnuProperties", "tbButton_11", "tbButton_12",
        "mnuFind",       "mnuView_0",        "mnuView_1",     "mnuView_2",   "mnuView_3",
        "tbButton_21",   "tbButton_22",      "mnuHelp_Info"};
    // Returning a null QIcon lets callers tell an action without a picture from one with an empty
    // picture.
    if (!known.contains(actionName))
        return {};
    QIcon icon;
    for (int size : {16, 24, 32})
        icon.addPixmap(render(size, [&](QPainter& p) { drawToolPicture(p, actionName); }));
    return icon;
}

} // namespace mw
