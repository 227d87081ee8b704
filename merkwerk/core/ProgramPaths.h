#pragma once

#include <QString>
#include <QStringList>

namespace mw {

QString VersionText();

// The folder where the database, the settings file and the help live:
// --data-dir DIR, else $MERKWERK_HOME, else $XDG_DATA_HOME/merkwerk, else
// $HOME/.local/share/merkwerk; empty when none of them is given.
QString ResolveDataFolder(const QStringList& arguments);

// folder + separator + name, with no separator when the folder is a root ("/" or "C:\").
QString ProgramFilePath(const QString& folder, const QString& name);

// The file system root the folder lives on, as the disk check names it.
QString DriveRoot(const QString& folder);

} // namespace mw
