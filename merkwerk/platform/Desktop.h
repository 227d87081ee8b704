#pragma once

#include <QString>
#include <QStringList>

namespace mw {

// The desktop's handlers and process start, behind one seam.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A URL, a "mailto:" address or a file, opened by the system's handler.
    virtual bool openWithSystem(const QString& target) = 0;
    // Starts the program detached with exactly these arguments; no shell sees them.
    // False when it cannot be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    virtual void beep() = 0;
};

} // namespace mw
