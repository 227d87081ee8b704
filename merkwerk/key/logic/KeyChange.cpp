/*
 * Checks a key request and, when it asks for something new, gives the open database the new key
 * through ChangeKey and then brings the desktop keyring in line with it. apply tests the request
 * in a fixed order and returns at the first failing check; rekey and updateKeyring are the only
 * steps that change anything. remembered_ is first set by the constructor, from whether the
 * keyring's item equals the open key, and apply compares the request with it to tell whether the
 * keyring alone must change.
 */
#include "KeyChange.h"

#include "core/Error.h"
#include "database/DatabaseKeys.h"
#include "database/Keyring.h"
#include "database/ProgramDatabase.h"

#include <optional>

namespace mw {

namespace {

using Outcome = KeyChangeResult::Outcome;

KeyChangeResult result(Outcome outcome, QString reason = QString(), bool rekeyed = false) {
    return {outcome, std::move(reason), rekeyed};
}

} // namespace

// remembered_ stays false with the built-in key or without a keyring, so a request to remember
// then always counts as a keyring change.
KeyChange::KeyChange(ProgramDatabase& db) : db_(db) {
    Keyring& keyring = keys().keyring();
    if (keyring.available() && !keys().usesBuiltInKey()) {
        const std::optional<QString> held = keyring.read(keys().folder());
        remembered_ = held && *held == keys().key();
    }
}

DatabaseKeys& KeyChange::keys() const {
    return db_.keys();
}

bool KeyChange::usesBuiltInKey() const {
    return keys().usesBuiltInKey();
}

bool KeyChange::needsCurrent() const {
    return !usesBuiltInKey() && keys().source() != KeySource::Keyring;
}

bool KeyChange::keyringAvailable() const {
    return keys().keyring().available();
}

// The shape of the request is checked before the current password, so differing passwords give
// Mismatch even when the current one is also wrong. An empty new password on an own key, or one
// equal to the key, asks for no new key.
KeyChangeResult KeyChange::apply(const KeyRequest& request) {
    const QString& key = keys().key();
    std::optional<QString> newKey;
    bool remember = false;
    if (request.builtIn) {
        if (!usesBuiltInKey())
            newKey = keys().builtInKey();
    } else {
        if (request.newPassword != request.repeated)
            return result(Outcome::Mismatch);
        if (request.newPassword.isEmpty() && usesBuiltInKey())
            return result(Outcome::EmptyPassword);
        if (request.newPassword == keys().builtInKey())
            return result(Outcome::PublicPassword);
        if (!request.newPassword.isEmpty() && request.newPassword != key)
            newKey = request.newPassword;
        remember = request.remember && keyringAvailable();
    }
    // Example: typed key, nothing held, remember asked with no new password: newKey stays empty,
    // but true differs from false, so only the keyring is written.
    const bool keyringChanges = remember != remembered_;
    if (!newKey && !keyringChanges)
        return result(Outcome::Unchanged);
    if (needsCurrent() && request.current != key)
        return result(Outcome::WrongCurrent);
    if (newKey)
        return rekey(*newKey, request.builtIn, remember);
    // The key stays, and so does where it came from.
    const QString refused = updateKeyring(key, remember);
    return refused.isEmpty() ? result(Outcome::Done) : result(Outcome::KeyringFailed, refused);
}

KeyChangeResult KeyChange::rekey(const QString& newKey, bool builtIn, bool remember) {
    const KeySource source =
        builtIn ? KeySource::BuiltIn : (remember ? KeySource::Keyring : KeySource::Typed);
    try {
        const RekeyResult done = db_.ChangeKey(newKey, source);
        if (done.outcome != RekeyResult::Outcome::Done)
            return result(Outcome::RekeyFailed, done.reason);
    } catch (const Error& e) {
        // The key already equals newKey when ChangeKey threw after the file took it; the keyring
        // is settled anyway and the result says rekeyed.
        if (keys().key() != newKey)
            return result(Outcome::RekeyFailed, e.description());
        updateKeyring(newKey, remember);
        return result(Outcome::NotReopened, e.description(), true);
    }
    remembered_ = false; // whatever the keyring holds is the old key now
    // Forgotten also when it was not remembered: an item left from an older password
    // must not stay beside the new key.
    const QString refused = updateKeyring(newKey, remember);
    if (refused.isEmpty())
        return result(Outcome::Done, QString(), true);
    // The new key was meant for the keyring but refused, so its source falls back to Typed and the
    // keyring is told to forget.
    if (remember) {
        keys().adopt(newKey, KeySource::Typed);
        updateKeyring(newKey, false);
    }
    return result(Outcome::KeyringFailed, refused, true);
}

// remembered_ moves only when the keyring accepts, so a refusal leaves the value rekey reset to
// false.
QString KeyChange::updateKeyring(const QString& key, bool remember) {
    Keyring& keyring = keys().keyring();
    const QString refused =
        remember ? keyring.remember(keys().folder(), key) : keyring.forget(keys().folder());
    if (refused.isEmpty())
        remembered_ = remember;
    return refused;
}

} // namespace mw
