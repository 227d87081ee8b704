#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace mw {

// A folder held by its descriptor: everything below it is opened by names relative
// to it, and no name from outside and no link leads out of it. Failures throw
// mw::Error 75.
class SafeDir {
public:
    // An existing folder; a link in the last place of path is not followed.
    explicit SafeDir(const QString& path);
    ~SafeDir();
    SafeDir(SafeDir&& other) noexcept;
    SafeDir(const SafeDir&) = delete;
    SafeDir& operator=(const SafeDir&) = delete;
    SafeDir& operator=(SafeDir&&) = delete;

    // The subfolder for name (made safe): created 0700 when missing, used as it is
    // when there is one. A name held by a file or a link counts as taken and the next
    // free of name1, name2, ... is used.
    SafeDir subfolder(const QString& name);

    // A new file name + ending (made safe; name1 + ending, name2 ... when taken), 0600,
    // on the disk when this returns. A file that could not be written whole is removed
    // again. Returns the file name used.
    QString addFile(const QString& name, const QString& ending, const QByteArray& content);

    // The path for messages. Below the first 4,096 characters of a path it is given as
    // that part, "…" and the folder's own name.
    QString path() const;

    // Descriptors are few and a folder tree may be thousands of levels deep: a folder
    // far above the one worked in lets its descriptor go (park), and takes it back over
    // ".." of a subfolder (reopenAbove) when the walk returns to it. It must then be
    // the same folder, else mw::Error 75: it was moved meanwhile.
    void park();
    void reopenAbove(const SafeDir& subfolder);

private:
    SafeDir(int fd, QString path, QString cutName)
        : fd_(fd), path_(std::move(path)), cutName_(std::move(cutName)) {}
    [[noreturn]] void fail(int error, const QString& name) const;
    [[noreturn]] void fail(const QString& reason, const QString& name) const;

    int fd_ = -1;
    // The whole path, or where it is cut the part above (shared by every folder below
    // the cut) and the folder's own name.
    QString path_;
    QString cutName_;
    // Which folder a parked one was: device and inode.
    quint64 device_ = 0;
    quint64 inode_ = 0;
    // Per made-safe name, the first number not known to be taken.
    QHash<QString, int> nextNumber_;
};

// name as a file name ending in number (none for 0) and ending: "/", NUL, control
// characters and \ : * ? " < > | become "_", trailing blanks and dots go, the name is
// cut so that the whole stays within 255 bytes of UTF-8, and nothing left becomes "_".
QString SafeFileName(const QString& name, int number, const QString& ending);

// Writes all of content to fd, going on after interruptions and short writes.
bool WriteAll(int fd, const QByteArray& content);

} // namespace mw
