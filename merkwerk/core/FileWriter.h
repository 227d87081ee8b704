#pragma once

#include <QByteArray>
#include <QString>

namespace mw {

// Writes a whole file or nothing. The new content replaces the old file only after
// every byte has reached the disk; on any failure the old file stays as it was and
// mw::Error (75, "Path/File access error: <reason>: <path>") is thrown. The file is
// readable by its owner only (0600), whatever the old file's mode or the umask.
void WriteFileSafely(const QString& path, const QByteArray& content);

} // namespace mw
