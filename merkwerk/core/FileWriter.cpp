#include "FileWriter.h"

#include "Error.h"

#include <QSaveFile>

namespace mw {

namespace {
constexpr int kErrFileAccess = 75;
}

void WriteFileSafely(const QString& path, const QByteArray& content) {
    // No direct-write fallback: it truncates the old file before the new one is complete.
    QSaveFile file(path);
    auto fail = [&] {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Error(kErrFileAccess, QStringLiteral("Path/File access error: ") + reason +
                                        QStringLiteral(": ") + path);
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    // The temporary file starts with the old file's mode; make it private before any byte.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail();
    if (file.write(content) != content.size())
        fail();
    // write() only fills a buffer, and commit() renames the file even when its own
    // flush ran out of space: the flush must be checked here.
    if (!file.flush())
        fail();
    if (!file.commit())
        fail();
}

} // namespace mw
