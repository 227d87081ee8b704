#include "MultiLineEdit.h"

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
    if (maxLength_ > 0 && toPlainText().size() > maxLength_)
        setPlainText(toPlainText().left(maxLength_));
}

void MultiLineEdit::setText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(maxLength_ > 0 ? plain.left(maxLength_) : plain);
}

int MultiLineEdit::room() const {
    if (maxLength_ == 0)
        return INT_MAX;
    return maxLength_ - int(toPlainText().size()) + int(textCursor().selectedText().size());
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool inserts =
        !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == QLatin1Char('\r'));
    if (inserts && !(event->modifiers() & Qt::ControlModifier) && room() < typed.size())
        return; // full: the key is dropped, as in a single-line box
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText() || maxLength_ == 0) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    insertPlainText(text.left(qMax(0, room())));
}

} // namespace mw
