#pragma once

#include <QString>
#include <optional>

namespace mw {

// Where the desktop remembers a data folder's database key for its user. Every call
// waits for the answer; a keyring that is not there answers nothing and refuses.
class Keyring {
public:
    virtual ~Keyring() = default;

    // Whether there is a keyring to ask at all (a desktop session).
    virtual bool available() const = 0;
    // The key remembered for the folder (its canonical path), if any.
    virtual std::optional<QString> read(const QString& folder) = 0;
    // Empty when done, else the keyring's reason.
    virtual QString remember(const QString& folder, const QString& key) = 0;
    // Empty when done or when nothing was remembered, else the keyring's reason.
    virtual QString forget(const QString& folder) = 0;
};

// For runs without a desktop: nothing is remembered.
class NoKeyring : public Keyring {
public:
    bool available() const override { return false; }
    std::optional<QString> read(const QString&) override { return std::nullopt; }
    QString remember(const QString&, const QString&) override {
        return QStringLiteral("no keyring");
    }
    QString forget(const QString&) override { return {}; }
};

} // namespace mw
