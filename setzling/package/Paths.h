#pragma once
class Host;
struct stat;

bool PathExists(const char* path);
// Creates the folder and its missing parents (mode 0700); false with errno on failure.
bool MakeFolders(const char* path);
// Like MakeFolders, but a failure ends the process with the error number.
void ForceFolder(Host& host, const char* path);
// Tells of the error number and ends the process with it.
void RuntimeError(Host& host, int error);
// Opens the folder itself (never through a link); -1 unless it is a folder of this user (or of
// root, when rootMayOwn) that no one else may write to (errno EPERM), or when the name is too long.
int OpenPrivateFolder(const char* path, bool rootMayOwn = false);
// Whether the file or folder belongs to this user (or root, when rootMayOwn) and no one else may
// write to it.
bool OwnedSafely(const struct stat& st, bool rootMayOwn);
// Whether name is one file name of a folder: not empty, not "." or "..", no slash or backslash.
bool PlainFileName(const char* name);
// Joins folder and a file name from a cabinet into out. Refuses names that could leave the
// folder (absolute names, drive letters, ".." parts); backslashes become slashes.
bool MakeSafeOutputPath(const char* folder, const char* name, char* out, int outSize);
// Creates the file relative (as made by MakeSafeOutputPath) below the open folder, with its
// missing folders; no part is ever followed through a link. Returns the write handle or -1.
int CreateOutputFile(int folder, char* relative);
// Deletes that file and the folders it leaves empty, again without following links.
void RemoveOutputFile(int folder, char* relative);
