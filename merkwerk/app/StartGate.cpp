/*
 * Finds the data folder, creates it and claims it for this process through an instance guard, in
 * that order, stopping at the first failure. Every failure goes through refuse, which appends the
 * not-executed line, sets exit status 1 and shows a message box. A running instance that answers
 * ends the start with status 0 and no message. Texts come in the language stored in the folder's
 * settings file, read only when a message is first needed.
 */
#include "StartGate.h"

#include "common/InstanceGuard.h"
#include "core/DataFolderAccess.h"
#include "core/ProgramPaths.h"
#include "core/StartupChecks.h"
#include "core/TextIds.h"
#include "platform/Prompter.h"
#include "settings/ProfileFile.h"
#include "texts/Texts.h"

#include <cerrno>

namespace mw {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The language of the settings file, when there is one: refusals come before it is read.
int storedLanguage(const QString& folder) {
    const ProfileFile file =
        ProfileFile::load(ProgramFilePath(folder, QStringLiteral("Merkwerk.Ini")));
    const double language = ProfileFile::leadingNumber(
        file.value(QStringLiteral("Options"), QStringLiteral("Language")));
    // Any stored value other than German, including a missing file or key, gives English.
    return language == Texts::kGerman ? Texts::kGerman : Texts::kEnglish;
}

} // namespace

StartGate::StartGate(Prompter& prompter, std::chrono::milliseconds answerWait)
    : prompter_(prompter), answerWait_(answerWait), texts_(std::make_unique<Texts>()) {}

StartGate::~StartGate() = default;

bool StartGate::enter(const QStringList& arguments) {
    folder_ = ResolveDataFolder(arguments);
    if (folder_.isEmpty())
        return refuse(text(kTextNoBaseFolder));
    // A nonzero result is an error number, which failureText compares with ENOSPC.
    if (const int error = CreateDataFolder(folder_))
        return refuse(failureText(kTextCannotCreate, error));
    return claim();
}

bool StartGate::claim() {
    instance_ = std::make_unique<common::InstanceGuard>(QStringLiteral("merkwerk"), folder_);
    switch (instance_->claim(int(answerWait_.count()))) {
    case common::InstanceGuard::Claim::Acquired:
        return true;
    case common::InstanceGuard::Claim::Failed:
        return refuse(failureText(kTextCannotWrite, instance_->failure()));
    case common::InstanceGuard::Claim::Raised:
        // The running instance shows its window; refusal_ stays empty, so nothing is shown or
        // logged.
        exitCode_ = 0;
        return false;
    case common::InstanceGuard::Claim::NoAnswer:
        break;
    }
    // Reached only for NoAnswer, which leaves the switch with break.
    return refuse(text(kTextNoAnswer, folder_));
}

bool StartGate::refuse(const QString& message) {
    refusal_ = message + kLineEnd + kLineEnd +
               text(kTextNotExecuted, QStringLiteral("Merkwerk ") + VersionText());
    exitCode_ = 1;
    prompter_.messageBox(refusal_, text(kTextError), MsgIcon::Critical, MsgButtons::OK);
    return false;
}

// The folder's name, then why it failed: a full disk in the words of the disk check.
QString StartGate::failureText(int textId, int error) {
    const QString message = text(textId, folder_);
    if (error == ENOSPC)
        return message + kLineEnd + StartupChecks::DiskShortageText(DriveRoot(folder_));
    // An error of 0 adds no reason, only the folder's message.
    if (error != 0)
        return message + kLineEnd + qt_error_string(error);
    return message;
}

QString StartGate::text(int id, const QString& replacement) {
    // Only a refusal reads the settings file, and only for its language.
    if (!languageRead_ && !folder_.isEmpty()) {
        texts_->setLanguage(storedLanguage(folder_));
        languageRead_ = true;
    }
    QString t = texts_->lookup(id);
    // The default argument is null, but an empty non-null one still removes "###".
    if (!replacement.isNull())
        t.replace(QStringLiteral("###"), replacement);
    return t;
}

} // namespace mw
