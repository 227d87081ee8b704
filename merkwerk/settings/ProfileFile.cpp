/*
 * Parses a settings text into one flat table of values keyed by lower-cased section and key names
 * joined with a line break. load reads the whole file and hands the bytes to parse. parse decodes
 * the bytes, walks them line by line and tracks the current section and whether its keys are being
 * taken, keeping the first value seen for each key. value looks a key up by building the same
 * composed name. leadingNumber is a separate helper that only works on text it is given.
 */
#include "ProfileFile.h"

#include <QFile>
#include <QStringDecoder>

namespace mw {

namespace {

// Decodes as UTF-8 unless the decoder reports an error, then maps each byte to one character, so
// any byte sequence yields some text.
QString decode(const QByteArray& data) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(data);
    // Files written by older versions or by hand in a single-byte code page.
    if (utf8.hasError())
        text = QString::fromLatin1(data);
    return text;
}

// Strips one pair of matching quotes: "\"a b\"" gives a b, while "'x\"" and a lone quote character
// are returned unchanged.
QStringView unquoted(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

// A file that cannot be opened gives an empty profile, so every value() is empty text.
ProfileFile ProfileFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ProfileFile();
    return parse(file.readAll());
}

ProfileFile ProfileFile::parse(const QByteArray& data) {
    ProfileFile profile;
    QString section;      // lower case, "\n" appended
    bool reading = false; // inside the first section of its name
    const QString text = decode(data);
    // Line by line rather than split into a list of copies.
    for (qsizetype start = 0, end = 0; start <= text.size(); start = end + 1) {
        end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        // trimmed() also drops the carriage return of CRLF line ends.
        const QStringView line = QStringView(text).sliced(start, end - start).trimmed();
        if (line.startsWith(u'[')) {
            // The limit is checked before the name is parsed, so once it is reached every later
            // header makes reading false and its keys are skipped.
            reading = profile.sections_.size() < kMaxSections;
            if (!reading)
                continue;
            const qsizetype close = line.indexOf(u']');
            // The name runs up to the first ']' or to the line end: "[ Options ]x" gives
            // "options", "[]" gives the empty name.
            section = line.sliced(1, (close < 0 ? line.size() : close) - 1)
                          .trimmed()
                          .toString()
                          .toLower();
            // A repeated section turns reading off without being counted again, so the first
            // section's values stand.
            reading = !profile.sections_.contains(section);
            if (reading)
                profile.sections_.insert(section);
            section += u'\n';
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines before the first header, lines with no '=', lines starting with '=' (an empty
        // name), and lines starting with ';' are skipped.
        if (!reading || eq <= 0 || line.startsWith(u';') || profile.values_.size() >= kMaxValues)
            continue;
        const QString key = section + line.first(eq).trimmed().toString().toLower();
        if (!profile.values_.contains(key)) {
            // The value is trimmed, unquoted, then cut to kValueLimit characters, so a
            // 600-character value keeps its first 511.
            const QStringView value = unquoted(line.sliced(eq + 1).trimmed());
            profile.values_.insert(
                key, value.first(qMin(value.size(), qsizetype(kValueLimit))).toString());
        }
    }
    return profile;
}

// A missing key gives QHash's default, an empty QString.
QString ProfileFile::value(const QString& section, const QString& key) const {
    return values_.value(section.toLower() + u'\n' + key.toLower());
}

// Scans an optional sign, ASCII digits and at most one point, then converts just that prefix: "
// -2.5px" gives -2.5, "1.2.3" gives 1.2, "7 days" gives 7.
double ProfileFile::leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128)
            digits = true;
        else if (t[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    // A sign or a point without any digit, or empty text, gives 0.
    if (!digits)
        return 0.0;
    return t.left(i).toDouble();
}

} // namespace mw
