/*
 * Reads and writes the files of one folder as Windows-1252 text with CR LF line ends, and finds
 * existing names without regard to case. Every read goes through readBounded, which reads only
 * regular files and stops at a size limit. readAll, readLines and readFirstLine decode and split
 * what it returns. Writes take three routes: writeRaw replaces a whole file after unreadableReason
 * allows it, createLines builds a new file under a temporary name and links it into place, and
 * appendLine writes at the old end and cuts back on failure. errorText turns the errno these leave
 * behind into the message the user sees.
 */
#include "SettingsDir.h"

#include "common/Cp1252.h"
#include "common/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The message appendLine gives when the name it opened is not a regular file.
const QString NotRegularText = QStringLiteral("keine gewöhnliche Datei");

// The whole buffer, continuing after short writes; errno tells why it stopped.
bool writeAllAt(int fd, const QByteArray& bytes, off_t offset) {
    // Uses pwrite at offset plus what is done, so the descriptor's own position plays no part. An
    // interrupted call is retried. A call that writes nothing sets ENOSPC and stops, so the loop
    // cannot spin and the caller still finds a reason in errno.
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// Every line gets CR LF, the last one too, and an empty list gives no bytes. Characters outside
// Windows-1252 become one mark per UTF-16 code unit.
QByteArray linesToBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return common::cp1252::Encode(text, common::cp1252::Marks::PerCodeUnit);
}

} // namespace

SettingsDir::SettingsDir(QString path) : path_(std::move(path)) {}

// Tries the exact spelling first, then compares every entry, hidden and system ones included,
// ignoring case. With no match it returns the name as given, so a write creates it. Example: with
// "DM.dat" in the folder, "dm.dat" resolves to that file, and a write replaces it instead of
// adding a second one.
QString SettingsDir::resolve(const QString& name) const {
    const QDir dir(path_);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

// Goes through resolve, so "ERST.DAT" finds "erst.dat", and a folder of that name counts too.
bool SettingsDir::exists(const QString& name) const {
    return QFileInfo(resolve(name)).exists();
}

// stat follows links, so a link to a device or pipe is judged by what it points to.
SettingsDir::ReadResult SettingsDir::readBounded(const QString& path, qint64 maxBytes,
                                                 QByteArray* bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    // Not even opened: opening a pipe waits for a writer, some devices act on open.
    if (!S_ISREG(info.st_mode))
        return ReadResult::NotRegular;
    // O_NONBLOCK keeps the open from waiting if a pipe was put under the name after the stat.
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    ReadResult result = ReadResult::Read;
    int readError = 0;
    QByteArray data;
    // Checked again on what was opened: the name may have changed meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = ReadResult::NotRegular;
    } else {
        data.resize(qsizetype(maxBytes) + 1); // one byte more tells a file too large
        qint64 got = 0;
        // Example: with maxBytes 1048576 the buffer holds 1048577 bytes. A file of exactly 1048576
        // bytes is Read, and one byte more is TooLarge. Once the buffer is full the loop stops
        // without reading the rest.
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            // A read error keeps its errno in readError, because close below may change errno
            // before the caller reads it.
            if (n < 0) {
                result = ReadResult::Failed;
                readError = errno;
            }
            if (n <= 0)
                break;
            got += n;
        }
        // Trims the buffer to what arrived. A short file ends the loop at its first zero-byte
        // read.
        data.truncate(qsizetype(got));
        if (result == ReadResult::Read && got > maxBytes)
            result = ReadResult::TooLarge;
    }
    ::close(fd);
    if (result == ReadResult::Failed)
        errno = readError; // the caller may want the reason
    // Bytes are handed out only for Read. The bytes pointer may be null when only the result is
    // wanted, as in unreadableReason.
    if (result == ReadResult::Read && bytes)
        *bytes = std::move(data);
    return result;
}

// Any result other than Read, a missing file included, gives nothing. Otherwise the bytes are
// decoded from Windows-1252 with their line ends kept.
std::optional<QString> SettingsDir::readAll(const QString& name) const {
    QByteArray bytes;
    if (readBounded(resolve(name), MaxFileBytes, &bytes) != ReadResult::Read)
        return std::nullopt;
    return common::cp1252::Decode(bytes);
}

// A missing file counts as readable, since a write then simply creates it. The Failed case relies
// on readBounded having restored the read's own errno just before returning.
QString SettingsDir::unreadableReason(const QString& name) const {
    switch (readBounded(resolve(name), MaxFileBytes, nullptr)) {
    case ReadResult::Read:
    case ReadResult::Missing:
        break;
    case ReadResult::TooLarge:
        return QStringLiteral("Die Datei ist größer als 1 MB.");
    case ReadResult::NotRegular:
        return QStringLiteral("Das ist keine gewöhnliche Datei, sondern etwa ein Gerät oder eine "
                              "Verknüpfung darauf.");
    case ReadResult::Failed:
        return errorText(errno);
    }
    return {};
}

// Splits at LF and drops a trailing CR from each piece, so CR LF and bare LF files read alike.
// Only one empty last piece is removed: "a\r\n" gives ["a"], "a\n\n" gives ["a", ""], and empty
// text gives an empty list.
QStringList SettingsDir::splitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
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

// An empty file gives nothing, but a file whose first line is empty gives an empty string: "\r\n"
// splits to [""].
std::optional<QString> SettingsDir::readFirstLine(const QString& name) const {
    const auto lines = readLines(name);
    if (!lines || lines->isEmpty())
        return std::nullopt;
    return lines->first();
}

// The refusal comes first, so an existing file that is too large, unreadable or a device is never
// overwritten, while a missing one passes. An empty reason from WriteFileWhole means success, and
// the write goes to the resolved spelling.
bool SettingsDir::writeRaw(const QString& name, const QString& text, QString* error) const {
    if (const QString why = unreadableReason(name); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    const QString reason = common::WriteFileWhole(
        resolve(name), common::cp1252::Encode(text, common::cp1252::Marks::PerCodeUnit));
    if (reason.isEmpty())
        return true;
    if (error)
        *error = reason;
    return false;
}

// The same CR LF after each line as linesToBytes. An empty list passes empty text on.
bool SettingsDir::writeLines(const QString& name, const QStringList& lines, QString* error) const {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return writeRaw(name, text, error);
}

// Written whole under a temporary name, then linked to its own: the link fails when
// the name exists, so the file is complete or absent and never replaces another.
SettingsDir::CreateResult SettingsDir::createLines(const QString& name, const QStringList& lines,
                                                   QString* error) const {
    const QDir dir(path_);
    // The temporary name is a dot, the name and six characters that mkostemp fills in. It lies in
    // the same folder as the target, so the link below stays within one file system, and the
    // leading dot hides it from plain listings.
    const QByteArray target = QFile::encodeName(dir.filePath(name));
    QByteArray temporary =
        QFile::encodeName(dir.filePath(QStringLiteral(".") + name + QStringLiteral(".XXXXXX")));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errorText(errno);
        return CreateResult::Failed;
    }
    // The data are flushed before the final name is linked, so that name never stands for a file
    // still being written.
    const bool written = writeAllAt(fd, linesToBytes(lines), 0) && ::fdatasync(fd) == 0;
    // The first error wins: a failed write keeps its errno even if close then fails as well.
    int failure = written ? 0 : errno;
    if (::close(fd) != 0 && !failure)
        failure = errno;
    CreateResult result = failure ? CreateResult::Failed : CreateResult::Created;
    // link refuses with EEXIST when the name already exists, even if another process made it a
    // moment ago.
    if (!failure && ::link(temporary.constData(), target.constData()) != 0) {
        failure = errno;
        // A file system without hard links still refuses to replace on request.
        if (failure == EPERM || failure == EOPNOTSUPP || failure == ENOSYS)
            failure = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(),
                                  RENAME_NOREPLACE) == 0
                          ? 0
                          : errno;
        // EEXIST becomes Exists and any other error Failed. A zero, meaning the rename in the
        // fallback worked, becomes Created.
        result = failure == EEXIST ? CreateResult::Exists
                 : failure         ? CreateResult::Failed
                                   : CreateResult::Created;
    }
    ::unlink(temporary.constData());
    // The temporary name has been removed just above in every case: after a link the target keeps
    // the data, and after a rename there is nothing left to remove. Only Failed fills in the
    // error; Exists leaves it untouched.
    if (result == CreateResult::Failed && error)
        *error = errorText(failure);
    return result;
}

// One line with its CR LF, through writeLines and so under the same refusal.
bool SettingsDir::writeLine(const QString& name, const QString& line, QString* error) const {
    return writeLines(name, {line}, error);
}

// O_CREAT with mode 0600 makes a missing file readable by its owner only. O_NONBLOCK keeps an open
// of a pipe or device from waiting.
bool SettingsDir::appendLine(const QString& name, const QString& line, QString* error) const {
    // Written directly, so a failed write is known with its reason and taken back at once.
    const QByteArray path = QFile::encodeName(resolve(name));
    const int fd =
        ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (error)
            *error = errorText(errno);
        return false;
    }
    struct stat info {};
    // The check runs on the descriptor, so a device or pipe behind a link is refused before
    // anything is written, with NotRegularText as the message.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error)
            *error = NotRegularText;
        ::close(fd);
        return false;
    }
    // before is both the offset where all writing starts and the length the file is cut back to.
    const off_t before = info.st_size;
    QByteArray bytes;
    char last = '\n';
    // Reads the last byte. An empty file or a failed pread leaves last at LF, so no line end is
    // added. Example: "Miete" ends in 'e', so "\r\nStrom\r\n" follows it.
    if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n')
        bytes = "\r\n";
    bytes += common::cp1252::Encode(line, common::cp1252::Marks::PerCodeUnit) + "\r\n";
    // Writes at the size fstat reported, so the cut below knows exactly where the new bytes began.
    const bool written = writeAllAt(fd, bytes, before);
    // The reason is taken from errno before ftruncate and close can change it. The truncate's own
    // result is ignored.
    if (!written) {
        if (error)
            *error = errorText(errno);
        // No half line: what did get written goes again.
        [[maybe_unused]] const int cut = ::ftruncate(fd, before);
    }
    ::close(fd);
    return written;
}

// Zero means the failing call left no reason. A full disk and an exceeded quota share one message,
// as do EACCES and EPERM. Any other number gets the C library's text.
QString SettingsDir::errorText(int error) {
    switch (error) {
    case 0:
        return QStringLiteral("Grund unbekannt.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Der Datenträger ist voll (kein freier Speicherplatz mehr).");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung für diese Datei.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// mkpath also creates missing parents, but only path itself gets its permissions set. It gets them
// even when it already existed, so a folder open to others is closed. The result is false if
// either step fails.
bool SettingsDir::makePrivateFolder(const QString& path) {
    return QDir().mkpath(path) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Removes the resolved spelling. The result is false if nothing of that name could be removed.
bool SettingsDir::remove(const QString& name) const {
    return QFile::remove(resolve(name));
}
