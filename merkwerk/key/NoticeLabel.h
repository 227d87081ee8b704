#pragma once

#include <QLabel>

namespace mw {

// One line that asks for its whole text but, where the status bar is narrow, ends in an
// ellipsis instead of being cut mid-word under the buttons beside it.
class NoticeLabel : public QLabel {
    Q_OBJECT

public:
    explicit NoticeLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as drawn now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mw
