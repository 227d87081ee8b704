#pragma once

#include "database/Keyring.h"

#include <QHash>

namespace mw::test {

// The desktop keyring in memory: items by folder; refusal on demand.
class MemoryKeyring : public Keyring {
public:
    bool available() const override { return on; }
    std::optional<QString> read(const QString& folder) override {
        if (!on || !items.contains(folder))
            return std::nullopt;
        return items.value(folder);
    }
    QString remember(const QString& folder, const QString& key) override {
        if (!on)
            return QStringLiteral("no keyring");
        if (!refuseRemember.isEmpty())
            return refuseRemember;
        items.insert(folder, key);
        ++writes;
        return {};
    }
    QString forget(const QString& folder) override {
        if (on)
            items.remove(folder);
        return {};
    }

    bool on = true;
    QString refuseRemember; // the reason remember() gives when set
    QHash<QString, QString> items;
    int writes = 0;
};

} // namespace mw::test
