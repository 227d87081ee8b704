#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace mw {

// The limit of a one-line box in characters, not UTF-16 units: what is typed or pasted
// beyond it is cut as a length limit cuts it (the inserted part, at a character's
// start), and tabs, line breaks and other control characters that come with it turn
// into blanks or go. Text set by the program is left as it is.
class LineLimit : public QObject {
    Q_OBJECT

public:
    // Attaches itself to edit; 0 means no limit on the length.
    static LineLimit* attach(QLineEdit* edit, int characters);
    // The limit in characters of an edit, with or without a LineLimit.
    static int of(const QLineEdit* edit);
    void setLimit(int characters) { limit_ = characters; }
    int limit() const { return limit_; }

private:
    LineLimit(QLineEdit* edit, int characters);
    void edited(const QString& text);

    QLineEdit* edit_; // the parent: lives as long as this
    int limit_;
    QString accepted_;
};

} // namespace mw
