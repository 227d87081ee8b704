#pragma once

#include <QLineEdit>

// The direct help line: a locked line whose text may be longer than the line is wide.
// It keeps the whole text, shows as many whole words as fit followed by "…", and
// offers the whole text as its tool tip then.
class HelpLine : public QLineEdit {
    Q_OBJECT
public:
    explicit HelpLine(const QString& text, QWidget* parent = nullptr);

    // What the line shows for its text at its present width.
    QString shownText() const;
    static QString fitWords(const QString& text, const QFontMetrics& metrics, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect textRect() const;
    void updateToolTip();
};
