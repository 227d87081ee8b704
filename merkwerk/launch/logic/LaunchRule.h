#pragma once

#include "ProgramSide.h"

#include <QString>

namespace mw {

class Desktop;
class ErrorReporter;
class ProgramDatabase;
class Texts;

// Hands an address to a program of a list, or to the desktop's default handler when
// the entry names no program or one that no longer exists. Messages and error
// reports go through the reporter's prompter.
class LaunchRule {
public:
    LaunchRule(ProgramDatabase& db, Texts& texts, ErrorReporter& reporter, Desktop& desktop);

    // address: trimmed; one that would be an option is refused, control characters
    // are percent-encoded. program: 0 or the Index of a row of the side's table. True
    // when a program or the handler was started.
    bool Launch(const ProgramSide& side, const QString& address, qint64 program,
                const QString& reportName);

    // The default handler on an address (sites) or "mailto:" + address (contacts).
    bool OpenWithDefault(const QString& address, bool mail, const QString& reportName);

private:
    bool startTemplate(const ProgramSide& side, const QString& name, const QString& command,
                       const QString& target, const QString& reportName);
    void fail(const QString& reportName, int textId, const QString& subject);

    ProgramDatabase& db_;
    Texts& texts_;
    ErrorReporter& reporter_;
    Desktop& desktop_;
};

} // namespace mw
