#pragma once

#include <QString>

namespace mw {

// The desktop's handlers and process start, behind one seam.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A URL, a "mailto:" address or a file, opened by the system's handler.
    virtual bool openWithSystem(const QString& target) = 0;
    // Splits the command line at blanks (quotes group) and starts it detached.
    virtual bool startProcess(const QString& commandLine) = 0;
    virtual void beep() = 0;
};

} // namespace mw
