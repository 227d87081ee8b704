/*
 * Checks the Windows-1252 codec in three ways: a round trip of all 256 byte values, encoding of
 * text inside and outside the code page, and whether a text file is read as UTF-8 or as
 * Windows-1252.
 */
#include "common/Cp1252.h"

#include <QTest>

class tst_Cp1252 : public QObject {
    Q_OBJECT

private slots:
    void everyByteComesBack();
    void encode_data();
    void encode();
    void decodeTextFile_data();
    void decodeTextFile();
};

// Files are rewritten from what was read, so no byte may change on the way, the five the code
// page leaves free included.
void tst_Cp1252::everyByteComesBack() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = common::cp1252::Decode(all);
    // Each byte decodes to exactly one character, so none vanishes or becomes two.
    QCOMPARE(text.size(), 256);
    QCOMPARE(common::cp1252::Encode(text), all);
}

void tst_Cp1252::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The "e" sits in its own literal because a hex escape would swallow it as a further digit;
    // the \x65 below is there for the same reason.
    QTest::newRow("umlauts and euro") << QStringLiteral("Grüße, 5 € „x“ …")
                                      << QByteArray("Gr\xFC\xDF"
                                                    "e, 5 \x80 \x84x\x93 \x85");
    QTest::newRow("free bytes as their controls")
        << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << QByteArray("\x81\x8D\x8F\x90\x9D");
    // The other C1 controls have printable characters at their bytes.
    QTest::newRow("other C1 controls") << QStringLiteral("\u0080\u0085\u009F") << QByteArray("???");
    // Replacement is per code point: the two CJK characters give two '?', and the emoji, which is
    // two UTF-16 units, gives one.
    QTest::newRow("outside the code page")
        << QStringLiteral("東京 😀 \u2028") << QByteArray("?? ? ?");
    QTest::newRow("control characters")
        << QStringLiteral("a\u0000\u0007\u001B\u007F") << QByteArray("a\x00\x07\x1B\x7F", 5);
}

void tst_Cp1252::encode() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(common::cp1252::Encode(text), bytes);
}

void tst_Cp1252::decodeTextFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F\x65 \xE6\x9D\xB1\xE4\xBA\xAC")
                           << QStringLiteral("Grüße 東京");
    // A leading byte order mark is dropped, not decoded.
    QTest::newRow("UTF-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF\xE2\x82\xAC") << QStringLiteral("€");
    // These bytes are not valid UTF-8, so each byte is decoded on its own, and the free byte 0x81
    // becomes U+0081.
    QTest::newRow("Windows-1252") << QByteArray("Gr\xFC\xDF\x65 \x80\x81")
                                  << QStringLiteral("Grüße €\u0081");
}

void tst_Cp1252::decodeTextFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(common::cp1252::DecodeTextFile(bytes), text);
}

QTEST_GUILESS_MAIN(tst_Cp1252)
#include "tst_Cp1252.moc"
