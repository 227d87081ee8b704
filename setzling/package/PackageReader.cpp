/*
 * Reads the package record stored after the launcher and library images. ReadFixedHeader must run
 * first, because the lengths it fills drive both ReadTexts and CabinetOffset. Texts are read with
 * pread at tracked offsets, unscrambled where required, and widened from Windows-1252 to UTF-8.
 */
#include "PackageReader.h"
#include "Scramble.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

// Used when the header gives no description; it is copied into an allocated buffer so that
// description is always owned.
const char DefaultDescription[] =
    "\r\r\rBitte klicken Sie \"Installieren\", um die Installation zu "
    "starten.";

// Windows-1252 code points of 0x80..0x9F; 0 marks the unassigned ones (shown as '?').
const unsigned short Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Little-endian. The cast on p[3] keeps the shift by 24 out of the sign bit of an int.
unsigned ReadLe32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (unsigned(p[3]) << 24);
}

// A 32-bit length such as 0xFFFFFFFF becomes -1 as an int; it counts as 0 here, so the cabinet
// offset never moves backwards.
long long TextRoom(int length) {
    return length > 0 ? length : 0;
}

// Reads, unscrambles if asked, and converts one text to UTF-8 into dst.
bool ReadText(int fd, long long& offset, int length, bool scrambled, char* dst) {
    // The text stays empty for a length of 0 or less, and also when the read fails.
    dst[0] = 0;
    if (length <= 0)
        return true;
    char* raw = static_cast<char*>(malloc(length));
    if (!raw)
        return false;
    bool ok = ReadExactly(fd, offset, raw, length);
    if (ok) {
        if (scrambled)
            UnscrambleText(raw, length);
        AnsiToUtf8(raw, length, dst);
        // The offset advances only past a text that was read in full.
        offset += length;
    }
    free(raw);
    return ok;
}

// Always unscrambles. On failure it sets ok to false and returns null; it never sets ok to true.
char* ReadLongText(int fd, long long& offset, int length, bool& ok) {
    // The size_t cast keeps 3 * length from overflowing an int for large lengths.
    char* text = static_cast<char*>(malloc(3 * static_cast<size_t>(length) + 1));
    if (!text || !ReadText(fd, offset, length, true, text)) {
        free(text);
        ok = false;
        return nullptr;
    }
    return text;
}

} // namespace

// pread can return fewer bytes than asked, so it loops; 0 (end of file) or an error gives false.
bool ReadExactly(int fd, long long offset, void* buffer, long count) {
    char* p = static_cast<char*>(buffer);
    while (count > 0) {
        ssize_t n = pread(fd, p, count, offset);
        if (n <= 0)
            return false;
        p += n;
        offset += n;
        count -= n;
    }
    return true;
}

void UnscrambleText(char* text, int length) {
    scramble::XorText(reinterpret_cast<unsigned char*>(text), length);
}

// Bytes from 0xA0 to 0xFF equal their code points. For example, 0xE4 becomes C3 A4, and 0x80 maps
// to U+20AC and becomes E2 82 AC.
void AnsiToUtf8(const char* src, int length, char* dst) {
    for (int i = 0; i < length; ++i) {
        unsigned c = static_cast<unsigned char>(src[i]);
        if (c >= 0x80 && c < 0xA0)
            c = Cp1252High[c - 0x80] ? Cp1252High[c - 0x80] : '?';
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *dst++ = static_cast<char>(0xC0 | (c >> 6));
            *dst++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *dst++ = static_cast<char>(0xE0 | (c >> 12));
            *dst++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *dst++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    *dst = 0;
}

int ReadFixedHeader(int fd, PackageInfo& p) {
    unsigned char h[HeaderSize];
    // Only a magic mismatch, or a file too short for the magic, means no package; a header cut
    // after the magic is malformed.
    if (!ReadExactly(fd, HeaderOffset, h, 3) || h[HdrMagic] != 'M' || h[HdrMagic + 1] != 'R' ||
        h[HdrMagic + 2] != 'I')
        return ReadNoPackage;
    if (!ReadExactly(fd, HeaderOffset + 3, h + 3, HeaderSize - 3))
        return ReadMalformed;
    p.interactive = h[HdrInteractive];
    p.titleLength = h[HdrTitleLength];
    p.infNameLength = h[HdrInfNameLength];
    p.requireAdmin = h[HdrRequireAdmin];
    p.infoTextLength = h[HdrInfoTextLength];
    p.descriptionLength = static_cast<int>(ReadLe32(h + HdrDescriptionLength));
    p.licenceLength = static_cast<int>(ReadLe32(h + HdrLicenceLength));
    p.hideInfo = h[HdrHideInfo];
    p.multiVolume = h[HdrMultiVolume];
    p.useAdvpack = h[HdrUseAdvpack];
    p.scrambled = h[HdrScrambled];
    p.totalSize = static_cast<int>(ReadLe32(h + HdrTotalSize));
    return ReadOk;
}

// Example: title 10, inf 8, info 0, description 100 and licence -1 give 69656 + 118 = 69774.
long long CabinetOffset(const PackageInfo& p) {
    return TextsOffset + p.titleLength + p.infNameLength + p.infoTextLength +
           TextRoom(p.descriptionLength) + TextRoom(p.licenceLength);
}

int ReadTexts(int fd, long long fileSize, PackageInfo& p) {
    // Lengths are checked against the file first, so a forged length never drives an allocation.
    if (CabinetOffset(p) > fileSize)
        return ReadMalformed;
    long long offset = TextsOffset;
    // The read order must match the sum in CabinetOffset. The title and inf name are never
    // unscrambled.
    bool ok = ReadText(fd, offset, p.titleLength, false, p.title) &&
              ReadText(fd, offset, p.infNameLength, false, p.infName) &&
              ReadText(fd, offset, p.infoTextLength, true, p.infoText);
    if (ok && p.descriptionLength > 0) {
        p.description = ReadLongText(fd, offset, p.descriptionLength, ok);
    } else if (ok) {
        p.description = static_cast<char*>(malloc(sizeof DefaultDescription));
        if (p.description)
            memcpy(p.description, DefaultDescription, sizeof DefaultDescription);
        ok = p.description != nullptr;
    }
    // Without a licence, licence keeps whatever value it already held.
    if (ok && p.licenceLength > 0)
        p.licence = ReadLongText(fd, offset, p.licenceLength, ok);
    return ok ? ReadOk : ReadMalformed;
}
