// Header and text reading, unscrambling and the text conversion.
#include "package/PackageReader.h"
#include "package/Scramble.h"

#include <QTemporaryFile>
#include <QtTest>

#include <stdlib.h>

namespace {

// A package image from the header on, placed behind zero-filled launcher and library images.
QByteArray Image(const QByteArray& header, const QByteArray& texts) {
    return QByteArray(HeaderOffset, '\0') + header + texts;
}

// Lays out a fixed header: the magic MRI, one-byte lengths for title, inf name and info text,
// four-byte little-endian lengths for description and licence, and the scrambled flag set.
QByteArray Header(int title, int inf, int info, qint32 description, qint32 licence) {
    QByteArray h(HeaderSize, '\0');
    memcpy(h.data(), "MRI", 3);
    h[HdrTitleLength] = char(title);
    h[HdrInfNameLength] = char(inf);
    h[HdrInfoTextLength] = char(info);
    for (int i = 0; i < 4; ++i) {
        // Shifting the unsigned value writes the lowest byte first, so -5 becomes FB FF FF FF.
        h[HdrDescriptionLength + i] = char(quint32(description) >> (8 * i));
        h[HdrLicenceLength + i] = char(quint32(licence) >> (8 * i));
    }
    h[HdrScrambled] = 1;
    // Bytes at both ends of the little-endian total size make it read back as 0x12000034, so a
    // wrong byte order shows in header().
    h[HdrTotalSize] = char(0x34);
    h[HdrTotalSize + 3] = char(0x12);
    return h;
}

QByteArray Scrambled(QByteArray text) {
    scramble::XorText(reinterpret_cast<unsigned char*>(text.data()), int(text.size()));
    return text;
}

} // namespace

class ReaderTest : public QObject {
    Q_OBJECT

    int Read(const QByteArray& image, PackageInfo& p, int* textsResult = nullptr) {
        QTemporaryFile f;
        f.open();
        f.write(image);
        f.flush();
        // p is cleared so that fields the reader leaves alone read as zero or null.
        memset(&p, 0, sizeof p);
        int r = ReadFixedHeader(f.handle(), p);
        // Texts are read only after a good header, with the image size as file size so lengths
        // running past the end can be caught.
        if (r == ReadOk && textsResult)
            *textsResult = ReadTexts(f.handle(), image.size(), p);
        return r;
    }

private slots:
    void unscramblingKeepsFirstByteAndSharesKeyStream() {
        QByteArray a("Hallo Welt"), b("Xallo Welt");
        // XorText leaves the first byte as it is, and two texts differing only there scramble
        // alike after it, so the key stream does not depend on the content.
        QCOMPARE(Scrambled(a).at(0), 'H');
        QCOMPARE(Scrambled(a).mid(1), Scrambled(b).mid(1));
        QByteArray zero(300, '\0');
        // Scrambling zeros yields the key stream itself; every key byte after the first has its
        // top bit set.
        const QByteArray key = Scrambled(zero);
        for (int i = 1; i < key.size(); ++i)
            QVERIFY(uchar(key[i]) >= 0x80);
        char text[] = "Beschreibung";
        // UnscrambleText applied twice gives back the text, as an XOR with the same stream would.
        UnscrambleText(text, 12);
        UnscrambleText(text, 12);
        QCOMPARE(QByteArray(text), QByteArray("Beschreibung"));
    }

    void cabinetKeyIsTotalSizeModulo() {
        // The key is the total size modulo CabinetModulus: an exact multiple gives 0, five more
        // gives 5.
        QCOMPARE(int(scramble::CabinetKey(scramble::CabinetModulus * 1000)), 0);
        QCOMPARE(int(scramble::CabinetKey(scramble::CabinetModulus * 1000 + 5)), 5);
    }

    void windows1252BecomesUtf8() {
        char out[64];
        // Windows-1252 bytes map to their characters, and 0x81, which has none, becomes a question
        // mark.
        AnsiToUtf8("Gr\xfc\xdf \x80 \x81 \x93x\x94", 12, out);
        QCOMPARE(QString::fromUtf8(out), QStringLiteral("Grüß € ? “x”"));
    }

    void header_data() {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("textsResult");
        const QByteArray texts =
            "TitelSETUP.INF" + Scrambled("Info") + Scrambled("Beschreibung") + Scrambled("Lizenz");
        const QByteArray full = Header(5, 9, 4, 12, 6);
        QTest::newRow("all texts") << Image(full, texts + "MSCF") << int(ReadOk) << int(ReadOk);
        QTest::newRow("no magic") << Image("MRX" + full.mid(3), texts) << int(ReadNoPackage) << 0;
        // Two bytes past HeaderOffset leave no room for the three-byte magic.
        QTest::newRow("file ends before the magic")
            << QByteArray(HeaderOffset + 2, 'M') << int(ReadNoPackage) << 0;
        QTest::newRow("header cut short") << Image(full.left(10), {}) << int(ReadMalformed) << 0;
        // Twenty bytes end inside the 36 bytes of texts: the header still reads, the texts fail.
        QTest::newRow("texts cut short")
            << Image(full, texts.left(20)) << int(ReadOk) << int(ReadMalformed);
        QTest::newRow("description past the end")
            << Image(Header(0, 0, 0, 0x7FFFFFF0, 0), "x") << int(ReadOk) << int(ReadMalformed);
        // Negative lengths, 0x80000000 included, take no room in the file.
        QTest::newRow("negative lengths mean no texts")
            << Image(Header(0, 0, 0, -5, int(0x80000000)), "MSCF") << int(ReadOk) << int(ReadOk);
    }
    void header() {
        QFETCH(QByteArray, image);
        QFETCH(int, result);
        QFETCH(int, textsResult);
        // The test itself frees description and licence after each row, so those two texts are
        // left to the caller.
        PackageInfo* p = static_cast<PackageInfo*>(calloc(1, sizeof(PackageInfo)));
        int texts = -1;
        QCOMPARE(Read(image, *p, &texts), result);
        if (result == ReadOk)
            QCOMPARE(texts, textsResult);
        if (QByteArray(QTest::currentDataTag()) == "all texts") {
            QCOMPARE(QByteArray(p->title), QByteArray("Titel"));
            QCOMPARE(QByteArray(p->infName), QByteArray("SETUP.INF"));
            QCOMPARE(QByteArray(p->infoText), QByteArray("Info"));
            QCOMPARE(QByteArray(p->description), QByteArray("Beschreibung"));
            QCOMPARE(QByteArray(p->licence), QByteArray("Lizenz"));
            QCOMPARE(p->totalSize, 0x12000034);
            QCOMPARE(p->scrambled, 1);
            // The cabinet begins right after the texts: TextsOffset plus 5 + 9 + 4 + 12 + 6 = 36
            // bytes.
            QCOMPARE(CabinetOffset(*p), TextsOffset + 5 + 9 + 4 + 12 + 6);
        }
        if (QByteArray(QTest::currentDataTag()) == "negative lengths mean no texts") {
            // With no description in the file a built-in text takes its place, while licence stays
            // null.
            QVERIFY(QByteArray(p->description).endsWith("um die Installation zu starten."));
            QVERIFY(p->licence == nullptr);
            QCOMPARE(CabinetOffset(*p), TextsOffset);
        }
        free(p->description);
        free(p->licence);
        free(p);
    }

    void emptyTitleStaysEmpty() {
        PackageInfo* p = static_cast<PackageInfo*>(calloc(1, sizeof(PackageInfo)));
        int texts = -1;
        QCOMPARE(Read(Image(Header(0, 4, 0, 0, 0), "A.INMSCF"), *p, &texts), int(ReadOk));
        QCOMPARE(texts, int(ReadOk));
        // A zero title length gives an empty title, and the inf name is read as exactly its four
        // bytes, A.IN, stopping before MSCF.
        QCOMPARE(QByteArray(p->title), QByteArray());
        QCOMPARE(QByteArray(p->infName), QByteArray("A.IN"));
        free(p->description);
        free(p);
    }
};

QTEST_GUILESS_MAIN(ReaderTest)
#include "tst_reader.moc"
