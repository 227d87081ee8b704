#pragma once

class QWidget;

// Every window of the program centres itself on the screen when it loads.
class WindowPlacement {
public:
    static void centre(QWidget* window);
};
