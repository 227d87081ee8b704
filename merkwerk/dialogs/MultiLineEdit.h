#pragma once

#include <QPlainTextEdit>

namespace mw {

// A multi-line text box with the limit a single-line one has: typing and pasting
// stop at maxLength characters (0: no limit). Tab moves the focus on.
class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineEdit(const QString& objectName, QWidget* parent = nullptr);

    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    QString text() const { return toPlainText(); }
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const; // characters that may still be added in place of the selection

    int maxLength_ = 0;
};

} // namespace mw
