#pragma once

#include "Connection.h"

#include <QString>
#include <functional>
#include <optional>

namespace mw {

class Keyring;

// Takes $MERKWERK_DB_PASSWORD out of the environment at the first call (wiped where it
// stood, so that no program started later inherits it) and gives it at every call;
// empty when it was not set.
QString EnvironmentKey();
// The build's key (a build setting, public): every database made without an own
// password is locked with it.
QString BuiltInKey();

// Where the key that opened the database came from.
enum class KeySource { Environment, Keyring, BuiltIn, Typed };

// The keys a database may open with, in their order: the environment's, the one the
// keyring remembers for the data folder, the built-in one, and at last what the user
// types (three tries). A new database gets the environment's key or the built-in one,
// without a question.
class DatabaseKeys {
public:
    static constexpr int kTries = 3;
    enum class Mode { Write, ReadOnly };
    // Asks for the master password, try `attempt` of kTries; nullopt when the user
    // cancels or nobody can be asked.
    using Ask = std::function<std::optional<QString>(int attempt)>;

    struct Outcome {
        Connection::OpenResult result = Connection::OpenResult::Failed;
        bool cancelled = false; // the user cancelled the question
        bool asked = false;     // the question was put at least once
    };

    DatabaseKeys(Keyring& keyring, const QString& dataFolder, QString environmentKey,
                 QString builtInKey);

    // Opens the file at path (creating it when create) with the first key that fits.
    // Any result but WrongPassword ends the search: a locked or damaged file does not
    // get better with another key.
    Outcome open(Connection& db, const QString& path, bool create, Mode mode, const Ask& ask);

    // The key the database is open with, and where it came from.
    const QString& key() const { return key_; }
    KeySource source() const { return source_; }
    bool usesBuiltInKey() const { return key_ == builtIn_; }
    // After the database was given a new key.
    void adopt(const QString& key, KeySource source);

    const QString& builtInKey() const { return builtIn_; }
    Keyring& keyring() { return keyring_; }
    // The data folder's canonical path: the keyring's name for it.
    const QString& folder() const { return folder_; }

private:
    Connection::OpenResult tryKey(Connection& db, const QString& path, bool create, Mode mode,
                                  const QString& key);

    Keyring& keyring_;
    QString folder_;
    QString environment_;
    QString builtIn_;
    QString key_;
    KeySource source_ = KeySource::BuiltIn;
};

} // namespace mw
