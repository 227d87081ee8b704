/*
 * Counts and cuts text by code points and cleans pasted values of control characters, so that
 * field limits and stored text match what the user sees.
 */
#include "PlainText.h"

#include <QTextBoundaryFinder>

namespace mw {

namespace {

bool isControl(char32_t c) {
    // Both the C0 range and DEL through the C1 range count as controls.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

bool breaksLine(char32_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x85 ||
           c == 0x0b || c == 0x0c;
}

} // namespace

qsizetype CharacterCount(QStringView text) {
    qsizetype count = 0;
    // A high surrogate followed by a low one is skipped as one character, so "a😀" (3 units) counts
    // 2; a lone surrogate counts 1.
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return count;
}

QString CutToCharacters(const QString& text, qsizetype limit) {
    if (limit < 0 || text.size() <= limit)
        return text; // never more characters than UTF-16 units
    // The UTF-16 position after `limit` characters.
    qsizetype end = 0;
    // Steps by code points: for "a😀b" and limit 2, end becomes 1 + 2 = 3.
    for (qsizetype n = 0; n < limit && end < text.size(); ++n)
        end +=
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()
                ? 2
                : 1;
    // The limit covered every character, so nothing is cut.
    if (end >= text.size())
        return text;
    // Back to the start of the letter the cut falls into.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(end);
    // For "ae" plus a combining acute and limit 2, end 2 splits e from its mark, so the cut moves
    // back to 1 and gives "a".
    if (!graphemes.isAtBoundary())
        end = graphemes.toPreviousBoundary();
    return text.left(qMax<qsizetype>(0, end));
}

QString SingleLine(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The CR of a CR LF pair is dropped, and the LF alone then yields one blank.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // CR LF is one break
        // Checked before isControl: tab, LF and CR are controls too, and U+2028/U+2029 are not, so
        // they must become blanks here.
        if (breaksLine(c.unicode()))
            clean += QLatin1Char(' ');
        else if (!isControl(c.unicode()))
            clean += c;
    }
    return clean;
}

QString WithoutControls(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone CR and a CR LF both become one LF.
        if (c == u'\r') {
            clean += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || !isControl(c.unicode())) {
            clean += c;
        }
    }
    return clean;
}

} // namespace mw
