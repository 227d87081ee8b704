#pragma once

#include <QString>

namespace mw::bench {

// Writes a Data.DB with the given number of folders and entries into folder
// (site folders up to six levels deep), unless one of that size is there already.
void MakeDatabase(const QString& folder, const QString& password, int siteFolders, int sites,
                  int mailFolders, int contacts, int sitesInFirstFolder = 0);

} // namespace mw::bench
