/*
 * Finds the key a database opens with and records it. EnvironmentKey takes the key variable once
 * and removes it from the process. DatabaseKeys tries, in this order, the environment's key, the
 * keyring's key for the data folder, the built-in key and then typed keys, each through
 * Connection's open or openReadOnly, and stops at the first result that is not WrongPassword.
 * adopt records the successful key and its source.
 */
#include "DatabaseKeys.h"

#include "Keyring.h"
#include "merkwerk_config.h"

#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace mw {

namespace {
constexpr const char* kKeyVariable = "MERKWERK_DB_PASSWORD";
} // namespace

QString EnvironmentKey() {
    static QString taken;
    // Only a non-empty value is taken; the variable is gone after that, so later calls return the
    // kept copy.
    if (char* value = std::getenv(kKeyVariable); value && *value) {
        taken = QString::fromUtf8(value);
        // Wiped where it stands (the start's block is what /proc shows) and removed.
        explicit_bzero(value, std::strlen(value));
        ::unsetenv(kKeyVariable);
    }
    return taken;
}

QString BuiltInKey() {
    return QStringLiteral(MERKWERK_DB_PASSWORD_DEFAULT);
}

DatabaseKeys::DatabaseKeys(Keyring& keyring, const QString& dataFolder, QString environmentKey,
                           QString builtInKey)
    : keyring_(keyring), environment_(std::move(environmentKey)), builtIn_(std::move(builtInKey)) {
    const QFileInfo info(dataFolder);
    // canonicalFilePath is empty for a folder that does not exist, and the absolute path is used
    // then, so the keyring's name for the folder is never empty.
    folder_ =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
}

Connection::OpenResult DatabaseKeys::tryKey(Connection& db, const QString& path, bool create,
                                            Mode mode, const QString& key) {
    return mode == Mode::ReadOnly ? db.openReadOnly(path, key) : db.open(path, key, create);
}

DatabaseKeys::Outcome DatabaseKeys::open(Connection& db, const QString& path, bool create,
                                         Mode mode, const Ask& ask) {
    Outcome outcome;
    auto attempt = [&](const QString& key, KeySource source) {
        outcome.result = tryKey(db, path, create, mode, key);
        if (outcome.result == Connection::OpenResult::Ok)
            adopt(key, source);
        // True ends the search: Ok, Locked, Damaged, Unencrypted and Failed all stop it.
        return outcome.result != Connection::OpenResult::WrongPassword;
    };
    // A new database is made as it always was: no question, no keyring.
    if (create)
        return attempt(environment_.isEmpty() ? builtIn_ : environment_,
                       environment_.isEmpty() ? KeySource::BuiltIn : KeySource::Environment),
               outcome;

    // Reached only when opening an existing file.
    if (!environment_.isEmpty() && attempt(environment_, KeySource::Environment))
        return outcome;
    if (keyring_.available()) {
        // A remembered key equal to the environment's was already tried and refused, so it is
        // skipped.
        const std::optional<QString> remembered = keyring_.read(folder_);
        if (remembered && !remembered->isEmpty() && *remembered != environment_ &&
            attempt(*remembered, KeySource::Keyring))
            return outcome;
    }
    // Likewise, a built-in key equal to the environment's is not tried twice.
    if (builtIn_ != environment_ && attempt(builtIn_, KeySource::BuiltIn))
        return outcome;
    // Runs only when ask is set, for at most kTries questions; an empty answer uses up a try
    // without opening, and a cancel ends the questions.
    for (int i = 1; i <= kTries && ask; ++i) {
        outcome.asked = true;
        const std::optional<QString> typed = ask(i);
        if (!typed) {
            outcome.cancelled = true;
            break;
        }
        if (!typed->isEmpty() && attempt(*typed, KeySource::Typed))
            return outcome;
    }
    // result holds the last try's WrongPassword, or the default Failed when no key was tried at
    // all.
    return outcome;
}

void DatabaseKeys::adopt(const QString& key, KeySource source) {
    key_ = key;
    source_ = source;
}

} // namespace mw
