/*
 * Assembles a setup package by joining a launcher image, a cabinet library image, a fixed-size
 * header, up to five texts and a cabinet, then writes it as one executable file or as numbered
 * volumes. Build checks the options, loads both images padded to fixed sizes, and converts the
 * title, script name and text files to Windows-1252 through ToAnsi. It gets the cabinet from
 * MakeCabinet, which either reads a ready one or packs the input files through CabinetWriter. It
 * then fills the header with flags, lengths and the total size, scrambles the texts and optionally
 * the cabinet, and writes the result. Each helper signals failure by returning false or an empty
 * value, with the message in *error.
 */
#include "PackageBuilder.h"
#include "common/Cp1252.h"
#include "package/PackageInfo.h"
#include "package/Scramble.h"

#include <optional>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Reads the whole file into *out; on failure it sets *error to the path and Qt's reason.
bool ReadFile(const QString& path, QByteArray* out, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    *out = f.readAll();
    return true;
}

// Pads the image with zero bytes to exactly size, so each later part starts at the same offset
// whatever the image's real length. For example, a 20000-byte launcher with a 28672-byte limit
// gains 8672 zeros. A larger file is refused.
bool LoadImage(const QString& path, qint64 size, const char* what, QByteArray* out,
               QString* error) {
    if (!ReadFile(path, out, error))
        return false;
    if (out->size() > size) {
        *error = QStringLiteral("the %1 %2 has %3 bytes, more than the %4 the format allows")
                     .arg(QLatin1String(what), path)
                     .arg(out->size())
                     .arg(size);
        return false;
    }
    out->append(QByteArray(int(size - out->size()), '\0'));
    return true;
}

// Keeps the file's modification time and marks it read-only when the owner lacks write permission.
// The name is also recorded in lower case so the caller can find the setup script regardless of
// case.
bool AddInput(CabinetWriter& cab, const QFileInfo& info, const QString& name, QStringList& names,
              QString* error) {
    CabinetWriter::Entry e;
    if (!ReadFile(info.filePath(), &e.data, error))
        return false;
    e.name = name;
    e.modified = info.lastModified();
    e.readOnly = !(info.permissions() & QFile::WriteOwner);
    names << name.toLower();
    cab.Add(e);
    return true;
}

// A ready cabinet is returned as read, and the setup script is not checked in it. A read failure
// yields an empty array with *error set, which Build treats as failure.
QByteArray MakeCabinet(const PackageBuilder::Options& o, QString* error) {
    QByteArray cab;
    if (!o.cabinet.isEmpty()) {
        ReadFile(o.cabinet, &cab, error);
        return cab;
    }
    CabinetWriter writer;
    QStringList names;
    for (const QString& input : o.inputs) {
        QFileInfo info(input);
        if (info.isDir()) {
            QDir root(info.absoluteFilePath());
            // Walks the folder recursively, hidden files included; the list is sorted so the
            // cabinet order does not depend on the order of directory iteration.
            QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            QStringList files;
            while (it.hasNext())
                files << it.next();
            files.sort();
            for (const QString& file : files) {
                // Names are relative to the given folder and use backslashes, so folder "data"
                // holding "sub/x.txt" gives "sub\x.txt"; the folder's own name is left out.
                QString name = root.relativeFilePath(file).replace(u'/', u'\\');
                if (!AddInput(writer, QFileInfo(file), name, names, error))
                    return {};
            }
        } else if (info.isFile()) {
            if (!AddInput(writer, info, info.fileName(), names, error))
                return {};
        } else {
            *error = QStringLiteral("no such file or folder: %1").arg(input);
            return {};
        }
    }
    // Both sides are lower case, so a file "A.INF" satisfies --inf a.inf.
    if (!names.contains(o.infName.toLower())) {
        *error = QStringLiteral("the setup script %1 is not among the files").arg(o.infName);
        return {};
    }
    return writer.Write(o.compression, error);
}

// The header stores this text's length in one byte, so the encoded form must fit in 255 bytes; an
// unconvertible character fails first.
bool ShortText(const QString& text, const char* what, QByteArray* out, QString* error) {
    if (!PackageBuilder::ToAnsi(text, out, error))
        return false;
    if (out->size() > 255) {
        *error = QStringLiteral("the %1 is longer than 255 bytes").arg(QLatin1String(what));
        return false;
    }
    return true;
}

// An empty path means the text is absent and counts as success with an empty result; otherwise the
// file is read as UTF-8 and converted.
bool TextFile(const QString& path, QByteArray* out, QString* error) {
    out->clear();
    if (path.isEmpty())
        return true;
    QByteArray utf8;
    return ReadFile(path, &utf8, error) &&
           PackageBuilder::ToAnsi(QString::fromUtf8(utf8), out, error);
}

void Scramble(QByteArray& text) {
    scramble::XorText(reinterpret_cast<unsigned char*>(text.data()), int(text.size()));
}

// Little-endian: 0x12345678 becomes the bytes 78 56 34 12.
void Put32(char* at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xFF);
}

// A short write counts as failure; the executable bits for owner, group and others are added only
// after the data is written.
bool WriteFile(const QString& path, const QByteArray& data, bool executable, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return true;
}

} // namespace

// Converts one character at a time. A newline not preceded by a carriage return becomes CR LF, so
// "a\nb\r\nc" gives "a\r\nb\r\nc" and an existing CR LF passes unchanged. Code points U+0080 to
// U+009F are refused before the lookup. The first unconvertible character stops the conversion and
// is named in *error.
bool PackageBuilder::ToAnsi(const QString& text, QByteArray* out, QString* error) {
    out->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c == u'\n' && (i == 0 || text[i - 1] != u'\r')) {
            out->append("\r\n");
            continue;
        }
        // The launcher shows the five free bytes of the code page as '?': refused too.
        const std::optional<char> byte =
            (c >= 0x80 && c < 0xA0) ? std::nullopt : common::cp1252::ByteFor(c);
        if (!byte) {
            *error = QStringLiteral("the character %1 (U+%2) cannot be stored in Windows-1252")
                         .arg(text[i])
                         .arg(int(c), 4, 16, QLatin1Char('0'));
            return false;
        }
        out->append(*byte);
    }
    return true;
}

QStringList PackageBuilder::Build(const Options& o, QString* error) {
    QByteArray launcher, library, title, inf, info, description, licence;
    // Checked before anything is loaded, because the name goes into the header and must match a
    // file in the cabinet.
    if (o.infName.isEmpty()) {
        *error = QStringLiteral("the setup script's name (--inf) is missing");
        return {};
    }
    // The launcher hands the installer the script at the top of its folder and refuses others.
    if (o.infName.contains(u'/') || o.infName.contains(u'\\') || o.infName == u"." ||
        o.infName == u"..") {
        *error = QStringLiteral("the setup script's name %1 has a folder part: the script must lie "
                                "at the top of the package")
                     .arg(o.infName);
        return {};
    }
    if (!LoadImage(o.launcher, LauncherImageSize, "launcher", &launcher, error) ||
        !LoadImage(o.library, LibraryImageSize, "cabinet library", &library, error) ||
        !ShortText(o.title, "title", &title, error) ||
        !ShortText(o.infName, "setup script name", &inf, error) ||
        !TextFile(o.infoFile, &info, error) || !TextFile(o.descriptionFile, &description, error) ||
        !TextFile(o.licenceFile, &licence, error))
        return {};
    // The info text comes from a file, so its 255-byte cap for the one-byte header length is
    // checked here after conversion.
    if (info.size() > 255) {
        *error = QStringLiteral("the info text is longer than 255 bytes");
        return {};
    }
    QByteArray cabinet = MakeCabinet(o, error);
    // MakeCabinet signals failure with an empty result; the fallback message covers an empty
    // cabinet that came without an error text.
    if (cabinet.isEmpty()) {
        if (error->isEmpty())
            *error = QStringLiteral("the cabinet is empty");
        return {};
    }

    // textsEnd is the offset just past the last text, where the cabinet begins.
    const qint64 textsEnd =
        TextsOffset + title.size() + inf.size() + info.size() + description.size() + licence.size();
    const qint64 total = textsEnd + cabinet.size();
    // This bound lets total fit both the 32-bit header field and the int passed to CabinetKey.
    if (total > 0x7FFFFFFF) {
        *error = QStringLiteral("the package would be larger than 2 GB");
        return {};
    }
    const bool multi = o.volumeSize > 0;
    // The first volume must hold everything before the cabinet.
    if (multi && o.volumeSize < textsEnd) {
        *error =
            QStringLiteral("the volume size must be at least %1 bytes (launcher, header and texts)")
                .arg(textsEnd);
        return {};
    }

    QByteArray header(HeaderSize, '\0');
    char* h = header.data();
    memcpy(h + HdrMagic, "MRI", 3);
    h[HdrInteractive] = o.interactive;
    // Truncating to char is harmless because title, script name and info were each capped at 255
    // bytes above.
    h[HdrTitleLength] = char(title.size());
    h[HdrInfNameLength] = char(inf.size());
    h[HdrRequireAdmin] = o.requireAdmin;
    h[HdrInfoTextLength] = char(info.size());
    Put32(h + HdrDescriptionLength, quint32(description.size()));
    Put32(h + HdrLicenceLength, quint32(licence.size()));
    h[HdrHideInfo] = o.hideInfo;
    h[HdrMultiVolume] = multi;
    h[HdrUseAdvpack] = o.useAdvpack;
    h[HdrScrambled] = o.scrambled;
    Put32(h + HdrTotalSize, quint32(total));

    // The three texts are always scrambled; title and script name never are. Only the cabinet
    // depends on o.scrambled, and HdrScrambled records that choice.
    Scramble(info);
    Scramble(description);
    Scramble(licence);
    if (o.scrambled) {
        // One key byte, derived from the total package size, is XORed into every cabinet byte.
        const char key = char(scramble::CabinetKey(int(total)));
        for (char& c : cabinet)
            c ^= key;
    }
    // The parts are joined in the order that the header lengths and textsEnd describe.
    const QByteArray package =
        launcher + library + header + title + inf + info + description + licence + cabinet;

    if (!multi) {
        if (!WriteFile(o.output, package, true, error))
            return {};
        return {o.output};
    }
    // Volume names replace the last three characters of the output name.
    if (o.output.size() < 4) {
        *error =
            QStringLiteral("a split package needs an output name whose last three characters can "
                           "be replaced by the volume number");
        return {};
    }
    QStringList written;
    // For example, "out.run" gives the stem "out." and further volumes "out.001", "out.002".
    const QString stem = o.output.left(o.output.size() - 3);
    // Each volume takes the next volumeSize bytes, and the last may be shorter. Volume 0 keeps the
    // output name and is the only one made executable.
    for (qint64 at = 0, volume = 0; at < package.size(); at += o.volumeSize, ++volume) {
        // Keeps numbers to three digits: volume 0 plus at most 255 numbered ones.
        if (volume > 255) {
            *error = QStringLiteral("more than 255 further volumes; choose a larger volume size");
            return {};
        }
        QString path = volume == 0
                           ? o.output
                           : stem + QStringLiteral("%1").arg(volume, 3, 10, QLatin1Char('0'));
        if (!WriteFile(path, package.mid(at, o.volumeSize), volume == 0, error))
            return {};
        written << path;
    }
    return written;
}
