#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// Writes a whole file or nothing. The new content replaces the old file only after every
// byte has reached the disk; on any failure the old file stays as it was and the reason is
// returned (empty on success). The file is its owner's only (0600), whatever the old
// file's mode or the umask.
QString WriteFileWhole(const QString& path, const QByteArray& content);

} // namespace common
