#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace mw {

class CIni;
class Desktop;
class ErrorReporter;
class ProgramDatabase;
class Prompter;
class Texts;

// What the program's windows work with: the explorer, the launcher and its program
// lists. All owned by the start sequence.
struct WindowServices {
    ProgramDatabase& db;
    CIni& ini;
    Texts& texts;
    ErrorReporter& reporter;
    Prompter& prompter;
    Desktop& desktop;
    // The one password rule: stored password, entry name, style 1 to 6.
    std::function<bool(const QString& stored, const QString& name, int style)> password;
    // Writes the texts of the current language into a window's controls.
    std::function<void(QWidget* window)> applyCaptions;
    // Help of the current language: request (contents, index, help on help, topic).
    std::function<void(int request, int contextId)> help;
    // The about box, modal or not; may be empty.
    std::function<void(bool modal)> about;
};

} // namespace mw
