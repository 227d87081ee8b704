/*
 * Paints a read-only line edit's text itself, cut to whole words plus an ellipsis when it is wider
 * than the text area. The tool tip stays empty while everything fits and holds the whole trimmed
 * text once something is cut. Text changes and resizes both refresh the tool tip, since either can
 * change what fits.
 */
#include "HelpLine.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
const QString Ellipsis = QStringLiteral("…");
}

HelpLine::HelpLine(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    // The text is drawn by paintEvent, so a change needs an explicit repaint as well as a new tool
    // tip.
    connect(this, &QLineEdit::textChanged, this, [this] {
        updateToolTip();
        update();
    });
}

QString HelpLine::fitWords(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Whole words first; a single word too long for the line is cut where it must be.
    for (qsizetype cut = text.lastIndexOf(u' '); cut > 0; cut = text.lastIndexOf(u' ', cut - 1)) {
        const QString candidate = text.left(cut).trimmed() + Ellipsis;
        if (!text.left(cut).trimmed().isEmpty() && metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QRect HelpLine::textRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const QMargins margins = textMargins();
    // Two pixels off each side keep the drawn text clear of the frame.
    return contents.marginsRemoved(margins).adjusted(2, 0, -2, 0);
}

QString HelpLine::shownText() const {
    return fitWords(text(), fontMetrics(), textRect().width());
}

void HelpLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     shownText());
}

void HelpLine::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    updateToolTip();
}

void HelpLine::updateToolTip() {
    setToolTip(shownText() == text() ? QString() : text().trimmed());
}
