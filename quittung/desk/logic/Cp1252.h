#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of every settings and receipt file.
class Cp1252 {
public:
    static QString decode(const QByteArray& bytes);
    // Characters the code page lacks become "?".
    static QByteArray encode(const QString& text);
};
