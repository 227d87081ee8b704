#pragma once

#include <QLabel>
#include <QPixmap>

namespace mw {

// The flag beside a language's option button; a click on it chooses that language.
class LanguageFlag : public QLabel {
    Q_OBJECT

public:
    // language: 1 English, 2 German.
    explicit LanguageFlag(int language, QWidget* parent = nullptr);

    static QPixmap picture(int language);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace mw
