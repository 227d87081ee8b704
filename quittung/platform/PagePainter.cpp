/*
 * Turns drawing steps given in twips into lines and text on a painter, each text with its own
 * face, size and weight.
 */
#include "PagePainter.h"

#include <QFontMetricsF>
#include <QPainter>

void PagePainter::draw(QPainter& painter, const QList<DrawOp>& ops, double resolution) {
    // At 1200 dpi, 1440 twips (one inch) become 1200 device units.
    const auto device = [resolution](int twips) { return twips * resolution / 1440.0; };
    const QFont current = painter.font();
    // Width 0 gives cosmetic lines, one device pixel wide.
    painter.setPen(QPen(Qt::black, 0));
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Kind::Line) {
            painter.drawLine(QPointF(device(op.x), device(op.y)),
                             QPointF(device(op.x2), device(op.y2)));
            continue;
        }
        // Starts from the painter's font at entry each time, so one step's face never carries into
        // the next.
        QFont font = current;
        if (!op.font.isEmpty())
            font.setFamily(op.font);
        font.setPointSizeF(op.size);
        font.setBold(op.bold);
        painter.setFont(font);
        // The position names the text's top left corner; the painter wants the baseline.
        const QFontMetricsF metrics(font, painter.device());
        painter.drawText(QPointF(device(op.x), device(op.y) + metrics.ascent()), op.text);
    }
}
