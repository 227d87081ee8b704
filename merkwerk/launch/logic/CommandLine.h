#pragma once

#include <QString>
#include <QStringList>

namespace mw {

// A program start built from a command-line template and an address. The address is
// always one argument of its own: no shell sees it and it is never split again.
struct ProgramStart {
    enum class Status {
        Ready,
        NoPlaceholder,        // the template has no "%1"
        PlaceholderIsProgram, // the address would be the program itself
        NoProgram             // the template names no program
    };
    Status status = Status::NoPlaceholder;
    QString program;
    QStringList arguments;
};

// The words of a command line: blanks separate them, double quotes group and are
// dropped. Nothing else is special: backslashes, '$', ';', '|' and '~' stay as typed.
QStringList SplitCommandLine(const QString& line);

// The template's words with the first "%1" replaced by target inside its word.
ProgramStart BuildProgramStart(const QString& commandTemplate, const QString& target);

// The command line as one text, for messages: the template before the first "%1",
// a blank, target, a blank, the rest. The template itself when it has no "%1".
QString CommandLineText(const QString& commandTemplate, const QString& target);

// The first word of a template: its program, or the empty text.
QString TemplateProgram(const QString& commandTemplate);

// The template for a chosen program file: its path, quoted when it holds blanks,
// followed by " %1".
QString TemplateFor(const QString& programFile);

// The program file to store with a row: the chosen file, else the template's program,
// else the template itself, so a typed template never leaves it empty.
QString ProgramFileOf(const QString& chosenFile, const QString& commandTemplate);

} // namespace mw
