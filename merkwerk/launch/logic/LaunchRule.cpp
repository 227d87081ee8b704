/*
 * Decides how an address is opened. An address that starts like an option is refused, and control
 * characters are percent-encoded. Then either the row's command template is started as a program
 * with separate arguments, or a mail or web URL goes to the desktop's default handler. Template
 * errors and unusable addresses are shown in a message box, while failed starts are reported under
 * the caller's report name.
 */
#include "LaunchRule.h"

#include "CommandLine.h"
#include "DesktopTarget.h"
#include "ProgramTable.h"
#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "core/TextIds.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "texts/Texts.h"

namespace mw {

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
} // namespace

LaunchRule::LaunchRule(ProgramDatabase& db, Texts& texts, ErrorReporter& reporter, Desktop& desktop)
    : db_(db), texts_(texts), reporter_(reporter), desktop_(desktop) {}

bool LaunchRule::Launch(const ProgramSide& side, const QString& address, qint64 program,
                        const QString& reportName) {
    // Refused without any message here.
    if (LooksLikeOption(address))
        return false; // the caller names the entry
    const QString target = WithoutControlCharacters(address);
    // 0 means the entry names no program, which goes straight to the default handler.
    if (program != 0) {
        // A deleted program leaves its number in the entries: never fall through to
        // whatever row the cursor stands on.
        if (const auto row = ProgramTable(db_, side).find(program))
            return startTemplate(side, row->name, row->command, target, reportName);
    }
    return OpenWithDefault(target, side.mail, reportName);
}

bool LaunchRule::startTemplate(const ProgramSide& side, const QString& name, const QString& command,
                               const QString& target, const QString& reportName) {
    const ProgramStart start = BuildProgramStart(command, target);
    if (start.status != ProgramStart::Status::Ready) {
        // The template error text receives the program's name, and the example text follows on its
        // own line.
        reporter_.prompter().messageBox(texts_.ResString(side.templateError, name) + kLineBreak +
                                            texts_.ResString(side.templateExample),
                                        texts_.ResString(kTextError), MsgIcon::Critical,
                                        MsgButtons::OK);
        return false;
    }
    // The program and its arguments are passed separately, so the target is never parsed by a
    // shell.
    if (desktop_.startProgram(start.program, start.arguments))
        return true;
    fail(reportName, kTextCannotStart, start.program);
    return false;
}

bool LaunchRule::OpenWithDefault(const QString& address, bool mail, const QString& reportName) {
    // The mail side always gets a "mailto:" URL; only the web side can come back empty here.
    const QString url = mail ? MailtoUrl(address) : DefaultHandlerUrl(address);
    if (url.isEmpty()) {
        reporter_.prompter().messageBox(texts_.ResString(kTextNoInternetAddress, address),
                                        texts_.ResString(kTextError), MsgIcon::Critical,
                                        MsgButtons::OK);
        return false;
    }
    if (desktop_.openWithSystem(url))
        return true;
    fail(reportName, kTextNoDefaultProgram, url);
    return false;
}

void LaunchRule::fail(const QString& reportName, int textId, const QString& subject) {
    // Every failed start is reported as file-not-found, with the program or URL filled into the
    // text.
    reporter_.report(reportName, kErrFileNotFound, texts_.ResString(textId, subject));
}

} // namespace mw
