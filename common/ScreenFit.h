#pragma once

#include <QObject>

class QWidget;

namespace common {

// Keeps every window inside the available area of its screen, at any scale: a window
// larger than the area is shrunk to it (a main window's content then scrolls), and one
// reaching over an edge is moved back. Installed on the application, it sees every
// window as it is shown.
class ScreenFit : public QObject {
public:
    using QObject::QObject;
    static void fit(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace common
