#pragma once

#include <QString>

// One step of a printed page, in twips from the top left corner of the
// printable area. A text is placed by its top left corner.
struct DrawOp {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    int x = 0;
    int y = 0;
    int x2 = 0; // lines only
    int y2 = 0;
    QString text;
    QString font; // empty: the printer's current font
    double size = 10;
    bool bold = false;

    static DrawOp line(int x1, int y1, int x2, int y2) {
        return {Kind::Line, x1, y1, x2, y2, {}, {}, 0, false};
    }
    bool operator==(const DrawOp&) const = default;
};
