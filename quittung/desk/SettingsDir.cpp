/*
 * Reads and writes Windows-1252 text files in one data folder, looking each name up
 * case-insensitively. A read yields nothing for an entry that is missing, unreadable or a
 * directory, and text is split into lines ending in CRLF or LF. Whole-file writes go through a
 * save file, so a failed write keeps the old file; an append adds one line in place and cuts back
 * a failed write.
 */
#include "SettingsDir.h"

#include "Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

SettingsDir::SettingsDir(QString path) : m_path(std::move(path)) {}

// Tries the exact name first, then the first entry equal to it ignoring case, and otherwise
// returns the exact path for a new file; so "NUMMER.DAT" finds an existing "nummer.dat".
QString SettingsDir::resolve(const QString& name) const {
    const QDir dir(m_path);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

bool SettingsDir::exists(const QString& name) const {
    return QFileInfo(resolve(name)).exists();
}

std::optional<QString> SettingsDir::readAll(const QString& name) const {
    QFile file(resolve(name));
    if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Cp1252::decode(file.readAll());
}

QStringList SettingsDir::splitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    // "a\r\nb\r\n" gives "a" and "b", "a\n\n" gives "a" and one empty line, and empty text gives
    // no lines.
    if (lines.last().isEmpty())
        lines.removeLast(); // the last line end closes a line, opens none
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

std::optional<QStringList> SettingsDir::readLines(const QString& name) const {
    const auto text = readAll(name);
    if (!text)
        return std::nullopt;
    return splitLines(*text);
}

std::optional<QString> SettingsDir::readFirstLine(const QString& name) const {
    const auto lines = readLines(name);
    // An empty file counts as missing here.
    if (!lines || lines->isEmpty())
        return std::nullopt;
    return lines->first();
}

bool SettingsDir::writeRaw(const QString& name, const QString& text, QString* error) const {
    // QSaveFile replaces the target only on commit, so a reader never sees half a file.
    QSaveFile file(resolve(name));
    const QByteArray bytes = Cp1252::encode(text);
    // The file buffers: a full disk shows at the flush, which commit() would not report.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
        file.commit())
        return true;
    if (error)
        *error = file.errorString();
    file.cancelWriting(); // the old file stays as it was
    return false;
}

bool SettingsDir::writeLines(const QString& name, const QStringList& lines, QString* error) const {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return writeRaw(name, text, error);
}

bool SettingsDir::writeLine(const QString& name, const QString& line, QString* error) const {
    return writeLines(name, {line}, error);
}

bool SettingsDir::appendLine(const QString& name, const QString& line, QString* error) const {
    // Opening read-write creates the file when it is missing.
    QFile file(resolve(name));
    // Unbuffered, so a failed write can be taken back at once.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes;
    // If the file does not end in a line feed, a CRLF goes first so that the new entry starts its
    // own line.
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        if (file.read(1) != "\n")
            bytes = "\r\n";
    }
    bytes += Cp1252::encode(line) + "\r\n";
    const qint64 before = file.size();
    file.seek(before);
    if (file.write(bytes) == bytes.size() && file.flush())
        return true;
    if (error)
        *error = file.errorString();
    // No half line: what did get written goes again.
    file.resize(before);
    return false;
}

bool SettingsDir::makePrivateFolder(const QString& path) {
    // Both steps must succeed, and an existing folder still gets the owner-only permissions.
    return QDir().mkpath(path) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool SettingsDir::remove(const QString& name) const {
    return QFile::remove(resolve(name));
}
