/*
 * Reads a settings file into sections of key-value pairs whose names are held in lower case, and
 * looks values up by lower-cased names. parse decodes the bytes and walks the lines, opening a
 * section at each bracketed line. It stores a key only the first time it is seen, and only in the
 * first section of a name. load returns an empty profile when the file can't be opened.
 */
#include "ProfileFile.h"

#include <QFile>
#include <QStringDecoder>

namespace mw {

namespace {

// Decodes as UTF-8 and falls back to Latin-1 when any sequence is invalid, which maps every byte
// to a character.
QString decode(const QByteArray& data) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(data);
    // Files written by older versions or by hand in a single-byte code page.
    if (utf8.hasError())
        text = QString::fromLatin1(data);
    return text;
}

// Strips one pair of matching quotes, both double or both single; a lone quote or a mixed pair
// such as "a' stays as it is.
QString unquoted(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

ProfileFile ProfileFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ProfileFile();
    return parse(file.readAll());
}

ProfileFile ProfileFile::parse(const QByteArray& data) {
    ProfileFile profile;
    // Null before the first section and inside a repeated section, so keys there are dropped and
    // the first section of a name wins.
    QHash<QString, QString>* current = nullptr;
    QString currentName;
    const QStringList lines = decode(data).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a closing bracket the rest of the line becomes the name; for example '[ Main
            // ]' has close 7, mid(1, 6) is ' Main ', and the section is main.
            currentName = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toLower();
            const bool seen = profile.sections_.contains(currentName);
            current = seen ? nullptr : &profile.sections_[currentName];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line needs an '=' after at least one character; lines with an empty key and comment
        // lines that start with ';' are skipped.
        if (!current || eq <= 0 || line.startsWith(u';'))
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        if (!current->contains(key))
            current->insert(key, unquoted(line.mid(eq + 1).trimmed()).left(kValueLimit));
    }
    return profile;
}

QString ProfileFile::value(const QString& section, const QString& key) const {
    const auto s = sections_.constFind(section.toLower());
    if (s == sections_.constEnd())
        return QString();
    return s->value(key.toLower());
}

// Only ASCII digits count: ' -12.5kg' gives -12.5, '1.2.3' stops at the second point and gives
// 1.2, and '+.' or 'abc' give 0.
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
    if (!digits)
        return 0.0;
    return t.left(i).toDouble();
}

} // namespace mw
