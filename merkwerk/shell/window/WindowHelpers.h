#pragma once

#include <QString>

class QWidget;
class QLineEdit;

namespace mw {

class ErrorReporter;
class Prompter;

// Topmost when the setting asks for it and the caller wants it, else normal.
void AlwaysOnTop(QWidget* window, bool onTop, bool settingAlwaysOnTop);
void CenterForm(QWidget* window);
void SelectAllText(QLineEdit* edit);
// A caption as a window title shows it: the title bar has no access keys, so "&&"
// becomes "&" and an access key's "&" goes.
QString WithoutAccessKeys(const QString& text);
// Maximum text length of a line edit or an editable combo box.
void LimitText(QWidget* control, int length, Prompter& prompter);
// The folder chosen in the folder dialog, or the empty text.
QString FindFolder(Prompter& prompter);
// Whether a file of that name exists, hidden files included.
bool FileExist(const QString& path, ErrorReporter& reporter);

} // namespace mw
