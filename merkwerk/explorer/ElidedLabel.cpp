/*
 * Draws the label's text on one line, cut with a trailing ellipsis to the width it has, and sets
 * the tool tip to the full text only while the text is cut.
 */
#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace mw {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // With an Ignored horizontal policy, layouts may make the label narrower than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const {
    // A zero minimum width keeps the label's own text from setting how narrow it may get.
    return {0, QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::shownText() const {
    const int width = contentsRect().width() - 2 * margin();
    // The clamp keeps the elide width from going negative when the margins are wider than the
    // contents.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(width, 0));
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    const QString shown = shownText();
    // Runs on every paint, because the text is only shortened after a resize or a text change.
    setToolTip(shown == text() ? QString() : text());
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace mw
