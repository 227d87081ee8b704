#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Reading and writing the raw bytes of files in a test's data folder.
inline bool PutFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
