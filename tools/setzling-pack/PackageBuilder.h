#pragma once
#include "CabinetWriter.h"

#include <QString>
#include <QStringList>

// Writes a launcher file: launcher image, library image, header, texts and cabinet.
class PackageBuilder {
public:
    struct Options {
        QString launcher;   // the stripped launcher executable
        QString library;    // the cabinet library ("Cabinet.dll")
        QString output;     // the launcher file to write; further volumes end in 001, 002, ...
        QString infName;    // the setup script's file name inside the cabinet
        QStringList inputs; // files and folders to put into the cabinet
        QString cabinet;    // or a ready cabinet instead of inputs
        CabinetWriter::Compression compression = CabinetWriter::Compression::MsZip;
        QString title;
        QString infoFile, descriptionFile, licenceFile; // UTF-8 text files
        bool interactive = false;
        bool requireAdmin = false;
        bool hideInfo = false;
        bool useAdvpack = false;
        bool scrambled = true;
        qint64 volumeSize = 0; // 0: one file
    };

    // Returns the written file names, or an empty list with error set.
    static QStringList Build(const Options& options, QString* error);
    // Windows-1252 with CR LF line ends; false for a character that the code page lacks.
    static bool ToAnsi(const QString& text, QByteArray* out, QString* error);
};
