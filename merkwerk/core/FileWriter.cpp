/*
 * Turns the reason returned by common::WriteFileWhole into mw::Error 75 naming the reason and the
 * path; an empty reason means success.
 */
#include "FileWriter.h"

#include "Error.h"
#include "common/FileWriter.h"

namespace mw {

void WriteFileSafely(const QString& path, const QByteArray& content) {
    if (const QString reason = common::WriteFileWhole(path, content); !reason.isEmpty())
        throw Error(kErrFileAccess, QStringLiteral("Path/File access error: ") + reason +
                                        QStringLiteral(": ") + path);
}

} // namespace mw
