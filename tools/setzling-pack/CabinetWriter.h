#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Writes a one-folder cabinet, stored or MSZIP-compressed, in memory.
class CabinetWriter {
public:
    enum class Compression { None, MsZip };

    struct Entry {
        QString name; // inside the cabinet, '\' between folders
        QByteArray data;
        QDateTime modified;
        bool readOnly = false;
    };

    void Add(const Entry& entry) { entries.append(entry); }
    // Empty with error set when the files do not fit the format.
    QByteArray Write(Compression compression, QString* error) const;

private:
    QList<Entry> entries;
};
