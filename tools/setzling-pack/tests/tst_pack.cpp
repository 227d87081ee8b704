// The package builder: text encoding, size limits, volumes and its help.
#include "PackageBuilder.h"
#include "package/PackageInfo.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test works in a temporary folder that lives as long as the test object. Write puts a file
// there, replaces any earlier file of the same name, and returns the full path.
class PackTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString Write(const QString& name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    }
    // These baseline options are ones Build accepts: the built launcher and library images, output
    // out.run, and a cabinet holding only the script a.inf. Each refusal row changes one field of
    // this.
    PackageBuilder::Options Options() {
        PackageBuilder::Options o;
        o.launcher = QStringLiteral(SETZLING_BIN_DIR "/setzling");
        o.library = QStringLiteral(SETZLING_BIN_DIR "/Cabinet.dll");
        o.output = dir.filePath("out.run");
        o.infName = "a.inf";
        o.inputs = {Write("a.inf", "[Version]")};
        return o;
    }

private slots:
    // Each row pairs text with the expected Windows-1252 bytes. The euro sign maps to 0x80 and the
    // low double quote to 0x84, while the arrow has no byte in the code page.
    void ansi_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<bool>("ok");
        QTest::newRow("umlauts") << "Grüße"
                                 << QByteArray("Gr\xfc\xdf"
                                               "e")
                                 << true;
        QTest::newRow("euro and quotes") << "€ „x“" << QByteArray("\x80 \x84x\x93") << true;
        QTest::newRow("line ends become CR LF") << "a\nb\r\nc" << QByteArray("a\r\nb\r\nc") << true;
        QTest::newRow("outside the code page") << "→" << QByteArray() << false;
    }
    void ansi() {
        QFETCH(QString, text);
        QFETCH(QByteArray, ansi);
        QFETCH(bool, ok);
        QByteArray out;
        QString error;
        QCOMPARE(PackageBuilder::ToAnsi(text, &out, &error), ok);
        if (ok)
            QCOMPARE(out, ansi);
        else
            QVERIFY(error.contains("Windows-1252"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("error");
        // The numbers are the limits that Build's message must name; the test files of 28673 and
        // 40961 bytes are one byte over each.
        QTest::newRow("launcher too large") << "launcher"
                                            << "more than the 28672";
        QTest::newRow("library too large") << "library"
                                           << "more than the 40960";
        QTest::newRow("script not in the cabinet") << "inf"
                                                   << "not among the files";
        QTest::newRow("script in a folder") << "inf in folder"
                                            << "has a folder part";
        QTest::newRow("title too long") << "title"
                                        << "longer than 255";
        QTest::newRow("volume smaller than the texts") << "volume"
                                                       << "volume size must be at least";
    }
    // Only a fragment of the error text is compared, and the full message is shown on failure.
    void refusals() {
        QFETCH(QString, what);
        QFETCH(QString, error);
        PackageBuilder::Options o = Options();
        if (what == "launcher")
            o.launcher = Write("big", QByteArray(28673, 'x'));
        if (what == "library")
            o.library = Write("big", QByteArray(40961, 'x'));
        if (what == "inf")
            o.infName = "b.inf";
        if (what == "inf in folder")
            o.infName = "sub\\a.inf";
        if (what == "title")
            o.title = QString(256, 'T');
        // 60000 is below the launcher and library limits alone (28672 + 40960), so textsEnd must
        // exceed it.
        if (what == "volume")
            o.volumeSize = 60000;
        QString message;
        QVERIFY(PackageBuilder::Build(o, &message).isEmpty());
        QVERIFY2(message.contains(error), qPrintable(message));
    }

    // Base64 of 50000 bytes has 66668 characters, and the appended "7" makes 66669 bytes stored
    // uncompressed. With the images added, the package exceeds 70000 bytes, so it needs volume 0
    // and at least out.001.
    void layoutAndVolumes() {
        PackageBuilder::Options o = Options();
        o.inputs << Write("noise.bin", QByteArray(50000, 'n').toBase64() + QByteArray::number(7));
        o.compression = CabinetWriter::Compression::None;
        o.volumeSize = 70000;
        QString error;
        const QStringList files = PackageBuilder::Build(o, &error);
        QVERIFY2(files.size() >= 2, qPrintable(error));
        QCOMPARE(files[1], dir.filePath("out.001"));
        QByteArray all;
        for (const QString& f : files) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            all += file.readAll();
        }
        QCOMPARE(all.mid(HeaderOffset, 3), QByteArray("MRI"));
        QCOMPARE(int(all.at(qsizetype(HeaderOffset + HdrMultiVolume))), 1);
        // Reads the low three bytes of the little-endian total-size field, which suffice at this
        // size, and compares them with the joined length of the volumes.
        const quint32 total = uchar(all.at(qsizetype(HeaderOffset + 20))) |
                              uchar(all.at(qsizetype(HeaderOffset + 21))) << 8 |
                              uchar(all.at(qsizetype(HeaderOffset + 22))) << 16;
        QCOMPARE(qint64(total), qint64(all.size()));
        // Volume 0 is filled to exactly the volume size and is the one marked executable.
        QCOMPARE(QFileInfo(files[0]).size(), 70000);
        QVERIFY(QFileInfo(files[0]).isExecutable());
    }

    void helpExplainsEveryOption() {
        QProcess p;
        // Runs the built tool and waits up to ten seconds; each option name must then appear in
        // the help text.
        p.start(QStringLiteral(SETZLING_BIN_DIR "/setzling-pack"), {"--help"});
        QVERIFY(p.waitForFinished(10000));
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* option :
             {"--output", "--inf", "--cabinet", "--store", "--title", "--description", "--licence",
              "--info", "--interactive", "--require-admin", "--hide-info", "--advpack",
              "--no-scramble", "--volume-size", "--launcher", "--library"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }
};

QTEST_GUILESS_MAIN(PackTest)
#include "tst_pack.moc"
