#pragma once

#include <QString>
#include <QStringView>

namespace mw {

// Field limits count characters (code points), as the user sees them: an emoji is one,
// not two UTF-16 units.
qsizetype CharacterCount(QStringView text);
// text cut to at most limit characters, never inside a surrogate pair or between a
// letter and its combining marks.
QString CutToCharacters(const QString& text, qsizetype limit);

// A value of one line as typed or pasted: tabs and line breaks (also the Unicode line
// and paragraph separators) become a blank, every other control character goes.
QString SingleLine(const QString& text);
// A value of several lines (a comment): line breaks and tabs stay, CR LF becomes LF,
// every other control character goes.
QString WithoutControls(const QString& text);

} // namespace mw
