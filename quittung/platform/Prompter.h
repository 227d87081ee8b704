#pragma once

#include <QString>
#include <optional>

// Everything that waits for the person at the screen.
class Prompter {
public:
    enum class Icon { None, Information, Question, Warning, Stop };
    enum class Buttons { Ok, OkCancel };
    // Interrupted: the dialog ended without an answer, as when the program is ended
    // from outside while it is open; the caller then changes nothing.
    enum class Answer { Ok, Cancel, Interrupted };
    struct Reply {
        Answer answer = Answer::Cancel;
        QString text; // what was typed, on Ok
    };

    virtual ~Prompter() = default;
    virtual Answer message(const QString& text, const QString& title, Icon icon = Icon::None,
                           Buttons buttons = Buttons::Ok) = 0;
    // One-line input, showing `answer` to start with.
    virtual Reply input(const QString& prompt, const QString& title, const QString& answer) = 0;
    // A file to write; empty when the person cancels.
    virtual QString saveFileName(const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
};
