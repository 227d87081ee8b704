#include "MultiLineEdit.h"

#include "core/PlainText.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace mw {

MultiLineEdit::MultiLineEdit(const QString& objectName, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(objectName);
    setTabChangesFocus(true);
}

void MultiLineEdit::setMaxLength(int length) {
    maxLength_ = qMax(0, length);
    if (maxLength_ > 0 && CharacterCount(toPlainText()) > maxLength_)
        setPlainText(CutToCharacters(toPlainText(), maxLength_));
}

void MultiLineEdit::setText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(maxLength_ > 0 ? CutToCharacters(plain, maxLength_) : plain);
}

// Characters (not UTF-16 units) that may still be added in place of the selection.
int MultiLineEdit::room() const {
    if (maxLength_ == 0)
        return INT_MAX;
    return maxLength_ - int(CharacterCount(toPlainText())) +
           int(CharacterCount(textCursor().selectedText()));
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool inserts =
        !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == QLatin1Char('\r'));
    if (inserts && !(event->modifiers() & Qt::ControlModifier) && room() < CharacterCount(typed))
        return; // full: the key is dropped, as in a single-line box
    QPlainTextEdit::keyPressEvent(event);
}

// Pasted or dropped text keeps its lines and tabs, loses other control characters and
// is cut where the box is full.
void MultiLineEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = WithoutControls(source->text());
    insertPlainText(maxLength_ > 0 ? CutToCharacters(text, qMax(0, room())) : text);
}

} // namespace mw
