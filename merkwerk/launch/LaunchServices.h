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

// What the launcher and the program-list windows work with; all owned by the start
// sequence. The same objects the explorer gets.
struct LaunchServices {
    ProgramDatabase& db;
    CIni& ini;
    Texts& texts;
    ErrorReporter& reporter;
    Prompter& prompter;
    Desktop& desktop;
    // The one password rule: stored password, entry name, style 1 to 6.
    std::function<bool(const QString& stored, const QString& name, int style)> password;
    // Writes the texts of the current language into a window's controls; may be empty.
    std::function<void(QWidget* window)> applyCaptions;
    // Help of the current language: request (contents, index, help on help, topic);
    // may be empty.
    std::function<void(int request, int contextId)> help;
};

} // namespace mw
