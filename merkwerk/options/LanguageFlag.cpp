/*
 * Paints one of two small flag pictures by hand and shows it in a fixed-size label with a hand
 * cursor that reports a left click as clicked. picture draws into a pixmap of kWidth by kHeight,
 * and the constructor fixes the label to that same size. A click counts only when the left button
 * is both pressed and released over the label.
 */
#include "LanguageFlag.h"

#include <QMouseEvent>
#include <QPainter>

namespace mw {

namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 20;

void paintUnion(QPainter& p) {
    const QRectF all(0, 0, kWidth, kHeight);
    p.fillRect(all, QColor(0x01, 0x21, 0x69));
    p.setRenderHint(QPainter::Antialiasing);
    auto diagonals = [&](const QColor& color, qreal width) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(all.topLeft(), all.bottomRight());
        p.drawLine(all.bottomLeft(), all.topRight());
    };
    // The wide white diagonals go first, so the thin red ones lie on top of them.
    diagonals(Qt::white, 4.0);
    diagonals(QColor(0xC8, 0x10, 0x2E), 1.5);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor red(0xC8, 0x10, 0x2E);
    // With antialiasing off the bars get sharp edges: the white vertical bar, 6 wide and centred
    // on x 16, spans 13 to 19; the red one on top spans 14 to 18.
    p.fillRect(QRectF(kWidth / 2.0 - 3, 0, 6, kHeight), Qt::white);
    p.fillRect(QRectF(0, kHeight / 2.0 - 3, kWidth, 6), Qt::white);
    p.fillRect(QRectF(kWidth / 2.0 - 2, 0, 4, kHeight), red);
    p.fillRect(QRectF(0, kHeight / 2.0 - 2, kWidth, 4), red);
}

void paintStripes(QPainter& p) {
    const QColor stripes[] = {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)};
    for (int i = 0; i < 3; ++i) {
        // Integer division splits the 20 rows as 0–6, 6–13 and 13–20, so the bands meet without a
        // gap.
        const int top = kHeight * i / 3;
        const int bottom = kHeight * (i + 1) / 3;
        p.fillRect(QRect(0, top, kWidth, bottom - top), stripes[i]);
    }
}

} // namespace

LanguageFlag::LanguageFlag(int language, QWidget* parent) : QLabel(parent) {
    setPixmap(picture(language));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
}

QPixmap LanguageFlag::picture(int language) {
    QPixmap flag(kWidth, kHeight);
    flag.fill(Qt::transparent);
    QPainter painter(&flag);
    // Language 2 gets the stripes; 1 and any other number get the other picture.
    if (language == 2)
        paintStripes(painter);
    else
        paintUnion(painter);
    return flag;
}

void LanguageFlag::mousePressEvent(QMouseEvent* event) {
    // A press of any other button clears the flag, so the release that follows emits nothing.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LanguageFlag::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace mw
