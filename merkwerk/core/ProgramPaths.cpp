/*
 * Finds the version text, the data folder from arguments or environment, file paths in a folder
 * and the file system root a folder lives on.
 */
#include "ProgramPaths.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

namespace mw {

QString VersionText() {
    constexpr int major = 4, minor = 0, revision = 0;
    QString text = QString::number(major) + QLatin1Char('.') + QString::number(minor);
    if (revision != 0)
        text += QString::number(revision);
    return text;
}

QString ResolveDataFolder(const QStringList& arguments) {
    // Index 0 is the program itself and is skipped; the first --data-dir found wins.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // A --data-dir with no following argument is passed over here.
        if (a == QLatin1String("--data-dir") && i + 1 < arguments.size())
            return QDir::cleanPath(QDir(arguments.at(i + 1)).absolutePath());
        if (a.startsWith(QLatin1String("--data-dir=")))
            return QDir::cleanPath(QDir(a.mid(11)).absolutePath());
    }
    const QString home = qEnvironmentVariable("MERKWERK_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    // A relative base is not valid by the XDG rules; without HOME the toolkit would
    // answer "/" and the folder would land at the root of the file system.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME is used as the base.
    if (QDir::isRelativePath(base)) {
        const QString home = qEnvironmentVariable("HOME");
        if (QDir::isRelativePath(home))
            return QString();
        base = home + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(base + QStringLiteral("/merkwerk"));
}

QString ProgramFilePath(const QString& folder, const QString& name) {
    // A root already ends in its separator; do not double it.
    const qsizetype first = folder.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    // The folder counts as a root when its first separator is its last character: "/" and "C:\"
    // qualify, "/home" does not.
    const bool isRoot = first >= 0 && first == folder.size() - 1;
    // A backslash is used only for paths that have backslashes and no slash.
    const QChar sep = folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/'))
                          ? QLatin1Char('\\')
                          : QLatin1Char('/');
    return isRoot ? folder + name : folder + sep + name;
}

QString DriveRoot(const QString& folder) {
    // A drive-letter path such as "C:\Data" gives its first three characters, "C:\".
    if (folder.size() >= 3 && folder.at(1) == QLatin1Char(':'))
        return folder.left(3);
    const QStorageInfo storage(folder);
    // When the storage cannot be looked up, "/" is assumed.
    QString root = storage.isValid() ? storage.rootPath() : QStringLiteral("/");
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

} // namespace mw
