/*
 * A QLabel that paints its text as one plain line cut with a trailing ellipsis to the present
 * width. sizeHint is left to QLabel, so it asks for the whole text when there is room. Its minimum
 * is about a dozen average characters, or the whole text if that is shorter.
 */
#include "NoticeLabel.h"

#include <QPainter>
#include <QStyle>

namespace mw {

namespace {
// Enough to see what the notice is about before the ellipsis.
constexpr int kShortestChars = 12;
} // namespace

NoticeLabel::NoticeLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

QSize NoticeLabel::minimumSizeHint() const {
    const int shortest = fontMetrics().averageCharWidth() * kShortestChars;
    // With an average width of 7 px the shortest is 84 px; a text only 60 px wide reports 60.
    return {std::min(shortest, sizeHint().width()), QLabel::minimumSizeHint().height()};
}

QString NoticeLabel::shownText() const {
    const int width = contentsRect().width() - 2 * margin();
    // A width below zero is clamped to zero before eliding.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(width, 0));
}

void NoticeLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // shownText is what gets painted, so callers reading it see the drawn string.
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace mw
