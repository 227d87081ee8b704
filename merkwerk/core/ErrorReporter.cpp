/*
 * Builds the error report text and asks the user through the Prompter whether to go on, ending the
 * program through the Terminator otherwise.
 */
#include "ErrorReporter.h"

#include "core/TextIds.h"
#include "platform/Prompter.h"
#include "platform/Terminator.h"

namespace mw {

ErrorReporter::ErrorReporter(Prompter& prompter, Terminator& terminator, TextLookup text)
    : prompter_(prompter), terminator_(terminator), text_(std::move(text)) {}

void ErrorReporter::report(const QString& procedure, int number, const QString& description) {
    const QString crlf = QStringLiteral("\r\n");
    // CR LF separates the lines of the report.
    const QString message = QStringLiteral("Caused in: ") + procedure + crlf +
                            QStringLiteral("Err-No: ") + QString::number(number) + crlf +
                            QStringLiteral("Description:") + crlf + description + crlf + crlf +
                            QStringLiteral("Do you want to continue ?");
    const MsgAnswer answer =
        prompter_.messageBox(message, text_(kTextError), MsgIcon::Question, MsgButtons::YesNo);
    // Any answer other than Yes, including a dialog closed without choosing, ends the program with
    // status 1.
    if (answer != MsgAnswer::Yes)
        terminator_.endProgram(1);
}

} // namespace mw
