#pragma once

#include <QWidget>

class QLabel;

namespace mw {

class Desktop;

// The about box, which doubles as the start-up splash. Borderless; dragged by its
// body. As splash it ignores every closing gesture.
class frmInfo : public QWidget {
    Q_OBJECT

public:
    frmInfo(Desktop& desktop, QWidget* parent = nullptr);

    void setSplashActive(bool active) { splashActive_ = active; }
    bool splashActive() const { return splashActive_; }
    // 1 English, 2 German: the box speaks the program's current language only.
    void setLanguage(int language);
    QString description() const;

    // Both come from the build; a build without them offers no contact and no home page.
    static QString contactAddress();
    static QString homepage();

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void closeUnlessSplash();

    Desktop& desktop_;
    bool splashActive_ = false;
    int language_ = 1;
    QPoint dragOffset_;
    QLabel* lblMailToMe = nullptr;
};

} // namespace mw
