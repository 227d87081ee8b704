#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace mw {

// An Internet shortcut ("Name.URL"): an INI file whose [InternetShortcut] section
// names the address.

// The whole file for url, Windows-1252 with CR LF.
QByteArray ShortcutContent(const QString& url);

// The URL key of the InternetShortcut section; sections and keys are compared without
// case, the value is the rest of the line after the first "=", trimmed and taken as
// it stands (no quoting, escapes or lists). Nothing when the section, the key or a
// value is missing. The first URL key counts.
std::optional<QString> ShortcutUrl(const QByteArray& file);

} // namespace mw
