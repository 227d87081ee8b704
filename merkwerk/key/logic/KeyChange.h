#pragma once

#include <QString>

namespace mw {

class DatabaseKeys;
class ProgramDatabase;

// What the user asks of the database's key.
struct KeyRequest {
    bool builtIn = false; // back to the built-in key
    QString current;      // the current password, where it must be typed
    QString newPassword;  // both empty: the key stays, only the keyring may change
    QString repeated;
    bool remember = false; // the keyring keeps the (new) password
};

struct KeyChangeResult {
    enum class Outcome {
        Unchanged,      // nothing asked differs from what is
        Done,           // key and keyring as asked
        EmptyPassword,  // an own password was asked for but none typed
        Mismatch,       // the new password and its repetition differ
        PublicPassword, // the new password is the built-in key
        WrongCurrent,   // the current password typed is not the key
        RekeyFailed,    // the file keeps its old key (reason)
        NotReopened,    // the file has the new key, the keyring is settled, but the
                        // database did not open again (reason): the program must end
        KeyringFailed   // the key is as asked, the keyring refused (reason)
    };
    Outcome outcome = Outcome::Unchanged;
    QString reason;
    bool rekeyed = false;
};

// Gives the open database a new key (crash-safe, the cursors stay valid) and makes the
// keyring hold it or nothing: a password that is no longer the key never stays there.
// Nothing changes unless the request is whole and the current password fits.
class KeyChange {
public:
    explicit KeyChange(ProgramDatabase& db);

    bool usesBuiltInKey() const;
    // Built-in or from the keyring: whoever sits at the session could read it anyway.
    bool needsCurrent() const;
    bool keyringAvailable() const;
    // Whether the keyring holds the key the file is open with.
    bool remembered() const { return remembered_; }

    KeyChangeResult apply(const KeyRequest& request);

private:
    DatabaseKeys& keys() const;
    KeyChangeResult rekey(const QString& newKey, bool builtIn, bool remember);
    QString updateKeyring(const QString& key, bool remember);

    ProgramDatabase& db_;
    bool remembered_ = false;
};

} // namespace mw
