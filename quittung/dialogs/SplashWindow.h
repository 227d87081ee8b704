#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

// Form1: shown for two seconds at start; then it makes way for the form.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(std::function<void()> showMain, QWidget* parent = nullptr);

    static QPixmap picture();

    QLabel* Image1;
    QTimer* Timer1;

private:
    void tick();
    std::function<void()> showMain_;
};
