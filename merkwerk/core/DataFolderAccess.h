#pragma once

#include <QString>

namespace mw {

// The data folder holds the database under a key that may be public (the build's
// default), so the folder and merkwerk's files in it are for their owner only.

// Creates the folder and any missing folder above it, each 0700. 0 when the folder
// exists afterwards, else the errno of the step that failed (ENOTDIR when the path
// names something that is no folder).
int CreateDataFolder(const QString& folder);

// Takes the rights of group and others from the folder and from merkwerk's files in
// it, where they belong to this user; other owners' entries and symbolic links are
// left alone. True when anything had to be changed.
bool RestrictDataFolder(const QString& folder);

} // namespace mw
