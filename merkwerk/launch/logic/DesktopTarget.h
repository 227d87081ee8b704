#pragma once

#include <QString>

namespace mw {

// "mailto:" and the address, percent-encoded, so that '?', '&', ',' and blanks in
// an address cannot add headers or recipients. "mailto:" alone for an empty address.
QString MailtoUrl(const QString& address);

// What the desktop's default handler may receive for a typed or stored address: an
// http, https or ftp URL with a host, or a "mailto:" URL ("www.example.org" becomes
// "http://www.example.org"). A local path, "file:" or any other scheme gives the
// empty text: the handler would open or even run it.
QString DefaultHandlerUrl(const QString& address);

// Whether a stored address, trimmed, would reach a program as one of its options.
bool LooksLikeOption(const QString& address);

// The address with its control characters (C0, DEL, C1, line and paragraph separators)
// percent-encoded, so that it stays one clean argument and one line.
QString WithoutControlCharacters(const QString& address);

// The filter of a file dialog from a text of the form "description|pattern|...".
// Program files here have no extension, so patterns naming Windows programs or
// "*.*" become "*". Pair number preselected (from 1) comes first: the dialog
// preselects the first filter.
QString FileDialogFilter(const QString& filterText, int preselected = 1);

} // namespace mw
