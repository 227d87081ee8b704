#pragma once
// Folders of the platform mapping.

// $SETZLING_SYSTEM_DIR, else $XDG_DATA_HOME/setzling, else ~/.local/share/setzling (no '/' at the
// end).
bool GetSystemFolder(char* out, int size);
// $TMPDIR, else /tmp/; always ends with '/'.
bool GetTempFilesFolder(char* out, int size);
bool GetSelfPath(char* out, int size);

// Whether snprintf's result says that the whole text fit into size bytes.
inline bool Fits(int written, int size) {
    return unsigned(written) < unsigned(size);
}
