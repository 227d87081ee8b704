#pragma once

#include <QStringList>

namespace mw {

// A row as a dialog has just stored it, with what the explorer shows of it.
struct StoredEntry {
    qint64 index = 0;
    bool isProtected = false;
    // The item list's columns, the name first: sites Name, URL, Owner; contacts Name,
    // Email, Company, Homepage, Telephone, Birthday; folders Name.
    QStringList texts;

    QString name() const { return texts.value(0); }
};

} // namespace mw
