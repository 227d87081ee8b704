#pragma once

namespace common {

// Held while the application object is made. A toolkit that finds no window system
// ends the process with one line on standard error and status 1, instead of aborting
// with a core; what else the toolkit says meanwhile is passed on when the guard ends.
class WindowSystemGuard {
public:
    explicit WindowSystemGuard(const char* program);
    ~WindowSystemGuard();
    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;

    void release();

private:
    bool active_ = true;
};

} // namespace common
