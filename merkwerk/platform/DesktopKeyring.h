#pragma once

#include "database/Keyring.h"

namespace mw {

// The desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC), through QtKeychain.
// One item per data folder: service "merkwerk", key the folder's canonical path. Asked
// only when the session has a message bus, so that a run without a desktop neither
// waits nor starts a bus of its own; nothing is ever kept in a file instead.
class DesktopKeyring : public Keyring {
public:
    bool available() const override;
    std::optional<QString> read(const QString& folder) override;
    QString remember(const QString& folder, const QString& key) override;
    QString forget(const QString& folder) override;
};

} // namespace mw
