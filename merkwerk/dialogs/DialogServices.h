#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace mw {

class ErrorReporter;
class ProgramDatabase;
class Texts;

// What the entry and folder dialogs work with; owned by whoever opens them.
struct DialogServices {
    ProgramDatabase& db;
    Texts& texts;
    ErrorReporter& reporter;
    // The one password rule: stored password, entry name, style 1 to 6.
    std::function<bool(const QString& stored, const QString& name, int style)> password;
    // Writes the texts of the current language into a window's controls; may be empty.
    std::function<void(QWidget* window)> applyCaptions;
    // The setting that keeps the program's windows above all others.
    bool alwaysOnTop = false;
};

} // namespace mw
