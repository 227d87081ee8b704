#pragma once
class Host;

bool PathExists(const char* path);
// Creates the folder and its missing parents (mode 0700); false with errno on failure.
bool MakeFolders(const char* path);
// Like MakeFolders, but a failure ends the process with the error number.
void ForceFolder(Host& host, const char* path);
// True when the folder is a real folder (not a link) owned by this user.
bool FolderIsPrivate(const char* path);
// Joins folder and a file name from a cabinet into out. Refuses names that could leave the
// folder (absolute names, drive letters, ".." parts); creates the name's own folders inside.
bool MakeSafeOutputPath(const char* folder, const char* name, char* out, int outSize);
// Removes the empty folders between the file's folder and stopFolder (excluded).
void RemoveEmptyParents(const char* path, const char* stopFolder);
