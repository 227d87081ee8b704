/*
 * Builds a cabinet in memory from the entries gathered by Add. Write joins all entry data into one
 * uncompressed stream, writes a file table giving each entry's size and offset in that stream,
 * then the header and a single folder record, then the stream cut into 32768-byte data blocks,
 * stored or each deflated alone. The cabinet's total size is known only at the end and is patched
 * into the header last.
 */
#include "CabinetWriter.h"

#include <zlib.h>

namespace {

constexpr int BlockSize = 32768;
constexpr int HeaderSize = 36;
constexpr int FolderSize = 8;

// Fields are written little-endian, lowest byte first.
void Put16(QByteArray& out, quint32 v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray& out, quint32 v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Patch32(QByteArray& out, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// DOS dates count years from 1980, and earlier dates fall back to 1980-01-01; 2021-03-15 gives (41
// << 9) | (3 << 5) | 15.
quint16 DosDate(const QDate& d) {
    if (d.year() < 1980)
        return (0 << 9) | (1 << 5) | 1;
    return quint16(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
}

quint16 DosTime(const QTime& t) {
    // DOS times keep seconds in two-second steps, so 13:45:31 gives (13 << 11) | (45 << 5) | 15.
    return quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

// Each block is deflated on its own, which every MSZIP reader accepts.
bool Deflate(const char* data, int size, QByteArray& out) {
    z_stream z = {};
    // Window bits of -15 give raw deflate without zlib header or checksum, which is what follows
    // the CK signature of an MSZIP block.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // Sized to deflateBound plus the two signature bytes, so one Z_FINISH call can finish the
    // stream.
    out.resize(int(deflateBound(&z, uLong(size))) + 2);
    out[0] = 'C';
    out[1] = 'K';
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + 2);
    z.avail_out = uInt(out.size() - 2);
    bool ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(int(z.total_out) + 2);
    deflateEnd(&z);
    return ok;
}

// The name is always stored as UTF-8, which is the same bytes as ASCII when no character is above
// 0x7F; the flag marks the other names.
QByteArray EncodeName(const QString& name, bool* utf8) {
    *utf8 = false;
    for (QChar c : name)
        if (c.unicode() > 0x7F)
            *utf8 = true;
    return name.toUtf8();
}

} // namespace

QByteArray CabinetWriter::Write(Compression compression, QString* error) const {
    QByteArray stream;
    for (const Entry& e : entries)
        stream += e.data;
    // Rounds up: 75000 bytes make three blocks.
    const qint64 blocks = (stream.size() + BlockSize - 1) / BlockSize;
    // Entry and block counts go into 16-bit fields, so more than 0xFFFF of either cannot be
    // written.
    if (entries.size() > 0xFFFF || blocks > 0xFFFF) {
        *error = QStringLiteral("too many files or too much data for one cabinet");
        return {};
    }

    QByteArray files;
    quint32 offset = 0;
    for (const Entry& e : entries) {
        bool utf8;
        QByteArray name = EncodeName(e.name, &utf8);
        // The limit of 255 counts UTF-8 bytes, not characters.
        if (name.isEmpty() || name.size() > 255) {
            *error = QStringLiteral("file name \"%1\" is empty or too long").arg(e.name);
            return {};
        }
        Put32(files, quint32(e.data.size()));
        Put32(files, offset);
        Put16(files, 0);
        QDateTime local = e.modified.toLocalTime();
        Put16(files, DosDate(local.date()));
        Put16(files, DosTime(local.time()));
        // Attribute bits: 0x20 archive, 0x01 read-only, 0x80 name in UTF-8.
        Put16(files, 0x20 | (e.readOnly ? 0x01 : 0) | (utf8 ? 0x80 : 0));
        files += name;
        files.append('\0');
        offset += quint32(e.data.size());
    }

    QByteArray cab;
    cab += "MSCF";
    Put32(cab, 0);
    Put32(cab, 0); // cabinet size, patched below
    Put32(cab, 0);
    Put32(cab, HeaderSize + FolderSize); // files table
    Put32(cab, 0);
    cab.append(char(3));
    cab.append(char(1));
    Put16(cab, 1);
    Put16(cab, quint32(entries.size()));
    Put16(cab, 0);
    Put16(cab, 0x1234);
    Put16(cab, 0);
    // Data blocks start right after the file table, at header plus folder record plus table size.
    Put32(cab, quint32(HeaderSize + FolderSize + files.size()));
    Put16(cab, quint32(blocks));
    Put16(cab, compression == Compression::MsZip ? 1 : 0);
    cab += files;

    QByteArray packed;
    for (qint64 at = 0; at < stream.size(); at += BlockSize) {
        int size = int(qMin<qint64>(BlockSize, stream.size() - at));
        const char* data = stream.constData() + at;
        if (compression == Compression::MsZip) {
            if (!Deflate(data, size, packed)) {
                *error = QStringLiteral("compression failed");
                return {};
            }
        } else {
            packed = QByteArray(data, size);
        }
        Put32(cab, 0); // no checksum
        Put16(cab, quint32(packed.size()));
        Put16(cab, quint32(size));
        cab += packed;
    }
    // Offset 8 is the cabinet size field left as zero above; it is filled only now, once every
    // block has been appended.
    Patch32(cab, 8, quint32(cab.size()));
    return cab;
}
