#include "FileWriter.h"

#include <QSaveFile>

namespace common {

QString WriteFileWhole(const QString& path, const QByteArray& content) {
    // No direct-write fallback: it truncates the old file before the new one is complete.
    QSaveFile file(path);
    // The temporary file starts with the old file's mode; it is made private before any
    // byte. write() only fills a buffer, and commit() renames the file even when its own
    // flush ran out of space: the flush is checked here.
    if (file.open(QIODevice::WriteOnly) &&
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
        file.write(content) == content.size() && file.flush() && file.commit())
        return {};
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
}

} // namespace common
