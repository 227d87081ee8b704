#pragma once

#include <QLabel>

namespace mw {

// A one-line label that shortens its text with an ellipsis instead of growing, so a
// long folder name cannot push the label (and the list under it) out of the window.
// text() keeps the whole text; the tool tip shows it while it is shortened.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as drawn now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mw
