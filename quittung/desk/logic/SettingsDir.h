#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The folder of settings and receipt files: Windows-1252 text with CR LF, file
// names matched without regard to case (the files may come from a system that
// spelled them either way).
class SettingsDir {
public:
    // A settings file or list far larger than this is not read: no one types so much.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    enum class ReadResult { Read, Missing, NotRegular, TooLarge, Failed };
    enum class CreateResult { Created, Exists, Failed };

    explicit SettingsDir(QString path = QStringLiteral("."));

    const QString& path() const { return path_; }

    // The path of the entry whose name equals `name` ignoring case, else the
    // path for `name` as given.
    QString resolve(const QString& name) const;
    // Any directory entry of that name counts, even a folder.
    bool exists(const QString& name) const;

    // Lines without their line ends; nothing when the file is missing, cannot be
    // read, is no regular file or is larger than MaxFileBytes.
    std::optional<QStringList> readLines(const QString& name) const;
    // The first line; nothing when missing, unreadable or empty.
    std::optional<QString> readFirstLine(const QString& name) const;
    // The whole content as text, line ends included.
    std::optional<QString> readAll(const QString& name) const;
    // Why an existing file cannot be read whole, in the user's words; empty when it
    // can be or is missing. Such a file is never replaced: a window that saves it
    // back would write over what it never showed.
    QString unreadableReason(const QString& name) const;

    // Replace the file, atomically, with the lines each ended by CR LF. Refused, with
    // the reason, for a file that exists but cannot be read whole.
    bool writeLines(const QString& name, const QStringList& lines, QString* error = nullptr) const;
    bool writeLine(const QString& name, const QString& line, QString* error = nullptr) const;
    // A new file of exactly this name, whole or not at all; an existing one, even one
    // made a moment ago by another program, is never replaced (Exists).
    CreateResult createLines(const QString& name, const QStringList& lines,
                             QString* error = nullptr) const;
    // Replace the file with exactly this text (line ends as given).
    bool writeRaw(const QString& name, const QString& text, QString* error = nullptr) const;
    // Add a line at the end, starting a new line first if the file lacks its last line end.
    bool appendLine(const QString& name, const QString& line, QString* error = nullptr) const;
    bool remove(const QString& name) const;

    static QStringList splitLines(const QString& text);
    // At most maxBytes of a regular file. Devices, pipes and folders are not read:
    // a link to /dev/zero would never end.
    static ReadResult readBounded(const QString& path, qint64 maxBytes, QByteArray* bytes);
    // The reason for a failed file operation in the user's words.
    static QString errorText(int error);
    // Creates the folder if need be and makes it its owner's only (0700): receipts
    // name people and sums. False when it cannot be made so.
    static bool makePrivateFolder(const QString& path);

private:
    QString path_;
};
