#pragma once

#include "DrawOp.h"

#include <QList>

class QPainter;

// Draws drawing steps on a paint device whose origin is the printable area:
// twips become device units (twips x resolution / 1440); the painter is never scaled.
class PagePainter {
public:
    static void draw(QPainter& painter, const QList<DrawOp>& ops, double resolution);
};
