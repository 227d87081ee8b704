// Extraction through the real cabinet library and the launcher's FDI callbacks.
#include "CabinetWriter.h"
#include "FakeHost.h"
#include "Fixture.h"
#include "package/Extract.h"
#include "package/PackageInfo.h"
#include "package/Scramble.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Every entry gets the same modification time, so extractsContentsTimesAndAttributes can compare
// an extracted file's time against this one fixed value.
CabinetWriter::Entry Entry(const QString& name, const QByteArray& data) {
    CabinetWriter::Entry e;
    e.name = name;
    e.data = data;
    e.modified = QDateTime(QDate(2010, 6, 7), QTime(8, 9, 10));
    return e;
}

// Builds a cabinet in memory from the entries, MSZIP by default; the error text from Write is not
// looked at, so a failed write shows up only in the returned bytes.
QByteArray Cabinet(const QList<CabinetWriter::Entry>& entries,
                   CabinetWriter::Compression c = CabinetWriter::Compression::MsZip) {
    CabinetWriter w;
    for (const auto& e : entries)
        w.Add(e);
    QString error;
    return w.Write(c, &error);
}

// Reads an unsigned little-endian field by walking from the highest byte down, e.g. bytes 10 27 00
// 00 at `at` with bytes 4 give 0x2710, that is 10000.
quint32 Le(const QByteArray& cab, int at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | uchar(cab[at + i]);
    return v;
}

// Stores v little-endian, low byte first, the inverse of Le; only the given number of bytes is
// touched.
void Put(QByteArray& cab, int at, int bytes, quint32 v) {
    for (int i = 0; i < bytes; ++i)
        cab[at + i] = char(v >> (8 * i));
}

// Links a one-folder cabinet to a neighbour: the header flag (1 previous, 2 next) plus the two
// names after the header.
QByteArray Linked(QByteArray cab, int flag, const QByteArray& names) {
    // Byte 30 holds the low byte of the cabinet header flags; OR keeps any flag already set.
    cab[30] = char(cab[30] | flag);
    // The names go right after the 36-byte fixed header, so the folder entry, the file entries and
    // the data all move down by n bytes.
    cab.insert(36, names);
    const quint32 n = quint32(names.size());
    // The file entries' offset at 16 moves by n; with one folder and 15 bytes of names, 44 becomes
    // 59.
    const int files = int(Le(cab, 16, 4) + n);
    Put(cab, 16, 4, quint32(files));
    // With a single folder its 8-byte entry sits just before the file entries, and its first
    // field, the offset of the first data block, must move by n too or the data would be read from
    // the wrong place.
    Put(cab, files - 8, 4, Le(cab, files - 8, 4) + n); // first data block of the folder
    // The cabinet size at 8 grows by the inserted bytes, so the length still matches.
    Put(cab, 8, 4, Le(cab, 8, 4) + n);                 // cabinet size
    return cab;
}

// Flag 2 announces a next cabinet; the two NUL-terminated names take 15 bytes, and failures
// expects this to end in "user abort".
QByteArray Spanning(const QByteArray& cab) {
    return Linked(cab, 2, QByteArray("next.cab\0disk2\0", 15));
}

// The first file starts in a previous cabinet (folder index 0xFFFD).
QByteArray ContinuedFromPrevious(const QByteArray& cab) {
    // Flag 1 adds the previous cabinet's names, which is needed before a file can claim to start
    // there.
    QByteArray linked = Linked(cab, 1, QByteArray("prev.cab\0disk1\0", 15));
    // Skipping the first file entry's 4-byte size and 4-byte folder offset reaches its 2-byte
    // folder index, which is then set to 0xFFFD.
    Put(linked, int(Le(linked, 16, 4)) + 8, 2, 0xFFFD);
    return linked;
}

// A folder's compression type word: the method in the low bits, the window size above.
QByteArray WithCompression(QByteArray cab, quint16 type) {
    // The compression word lies 6 bytes into the first folder entry at 36; WithCompression is only
    // given cabinets without linked names, so 36 is still where that entry starts.
    Put(cab, 36 + 6, 2, type);
    return cab;
}

} // namespace

// Every test works on the shared global Pkg; init and cleanup give each test its own temporary
// folder and FakeHost and put Pkg back to a reset state.
class ExtractTest : public QObject {
    Q_OBJECT
    QTemporaryDir* dir = nullptr;
    FakeHost* host = nullptr;
    // Only roomIsKeptInProportion sets this; cleanup detaches the mount before the temporary
    // folder is deleted.
    QString mounted; // a file system mounted for one test

    // Places the cabinet behind a prefix, scrambled with the key of totalSize.
    void Prepare(const QByteArray& cabinet, int prefix = 1234, bool scrambled = true,
                 int totalSize = 1000) {
        // Reset first so nothing left by an earlier test leaks into the new package.
        ResetPackageInfo();
        QByteArray stored = cabinet;
        if (scrambled)
            for (char& c : stored)
                c ^= char(scramble::CabinetKey(totalSize));
        QFile f(dir->filePath("pkg"));
        f.open(QIODevice::WriteOnly);
        // The prefix bytes stand in front of the cabinet, so the callbacks must add cabinetOffset
        // to every position.
        f.write(QByteArray(prefix, 'p') + stored);
        f.close();
        qstrcpy(Pkg.packagePath, dir->filePath("pkg").toUtf8());
        // The trailing slash is kept because tempFolder is passed on as a string.
        qstrcpy(Pkg.tempFolder, (dir->filePath("out") + "/").toUtf8());
        qstrcpy(Pkg.systemFolder, Fixture::BinDir().toUtf8());
        QDir().mkpath(dir->filePath("out"));
        // Stays open for the test; cleanup closes it and sets it back to -1.
        Pkg.tempFolderHandle = open(Pkg.tempFolder, O_RDONLY | O_DIRECTORY);
        Pkg.cabinetOffset = prefix;
        Pkg.scrambled = scrambled;
        Pkg.totalSize = totalSize;
        // Loading comes last, after systemFolder has been set.
        QVERIFY(LoadCabinetLibrary());
    }
    // A missing file fails to open and reads as an empty array, which tests compare against
    // directly.
    QByteArray Out(const QString& name) {
        QFile f(dir->filePath("out/" + name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void init() {
        dir = new QTemporaryDir;
        host = new FakeHost;
    }
    void cleanup() {
        // Copied before the host is deleted; the QVERIFY on it comes last because a failing
        // QVERIFY returns at once and would skip the teardown.
        const QStringList unexpected = host->unexpected;
        if (Pkg.tempFolderHandle >= 0)
            close(Pkg.tempFolderHandle);
        Pkg.tempFolderHandle = -1;
        // MNT_DETACH unmounts even while something still uses the mount, so the temporary folder
        // can then be removed.
        if (!mounted.isEmpty())
            umount2(qPrintable(mounted), MNT_DETACH);
        mounted.clear();
        delete host;
        delete dir;
        ResetPackageInfo();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join("; ")));
    }

    void cabinetHandlesSeeTheCabinetAsAFile() {
        // 100 bytes behind a 50-byte prefix: the handle must show exactly those 100 bytes,
        // descrambled.
        Prepare(QByteArray(100, 'c'), 50, true, 1000 + 7);
        intptr_t cab = FdiOpen(Pkg.packagePath, 0x8020, 0);
        QVERIFY(cab != -1);
        QCOMPARE(FdiSeek(cab, 0, SEEK_CUR), 0L);
        // SEEK_END reports the cabinet's length, not the file's 150 bytes.
        QCOMPARE(FdiSeek(cab, 0, SEEK_END), 100L);
        QCOMPARE(FdiSeek(cab, 10, SEEK_SET), 10L);
        char buf[4];
        QCOMPARE(FdiRead(cab, buf, 4), 4u);
        QCOMPARE(QByteArray(buf, 4), QByteArray(4, 'c'));
        // The same file under a path spelled differently is not taken for the package and is read
        // as a plain file of 150 bytes.
        QByteArray other = (dir->path() + "/./pkg").toUtf8();
        intptr_t plain = FdiOpen(other.data(), 0x8020, 0);
        Pkg.scrambled = 0;
        QCOMPARE(FdiSeek(plain, 0, SEEK_END), 150L);
        FdiClose(plain);
        FdiClose(cab);
        // Closing both handles must free every cabinet handle slot.
        for (int h : Pkg.cabinetHandles)
            QCOMPARE(h, -1);
    }

    void extractsContentsTimesAndAttributes_data() {
        QTest::addColumn<int>("compression");
        QTest::addColumn<bool>("scrambled");
        QTest::addColumn<int>("totalSize");
        QTest::newRow("MSZIP scrambled") << int(CabinetWriter::Compression::MsZip) << true << 1000;
        QTest::newRow("stored plain") << int(CabinetWriter::Compression::None) << false << 1000;
        // The row name says a totalSize of 20 times CabinetModulus gives key 0.
        QTest::newRow("scrambled with key 0")
            << int(CabinetWriter::Compression::MsZip) << true << scramble::CabinetModulus * 20;
    }
    void extractsContentsTimesAndAttributes() {
        QFETCH(int, compression);
        QFETCH(bool, scrambled);
        QFETCH(int, totalSize);
        auto ro = Entry("sub\\ro.txt", "nur lesen");
        ro.readOnly = true;
        // 200000 bytes is more than one MSZIP data block holds, so the data spans several blocks.
        QByteArray big(200000, '\0');
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7 + i / 300);
        Prepare(Cabinet({Entry("a.inf", "[Version]"), Entry("big.bin", big), ro},
                        CabinetWriter::Compression(compression)),
                777, scrambled, totalSize);
        QStringList progress;
        // A capture-free lambda can be passed where a function pointer is expected, so it reaches
        // the list through a static pointer.
        static QStringList* seen;
        seen = &progress;
        ExtractCabinet(*host, [](const char* name) { *seen << QString::fromUtf8(name); });
        QVERIFY(Pkg.extractionOk);
        // Progress reports names as stored in the cabinet, with backslashes; on disk they become
        // folders with forward slashes.
        QCOMPARE(progress, (QStringList{"a.inf", "big.bin", "sub\\ro.txt"}));
        QCOMPARE(Out("big.bin"), big);
        QCOMPARE(Out("sub/ro.txt"), QByteArray("nur lesen"));
        QCOMPARE(QFileInfo(dir->filePath("out/a.inf")).lastModified(),
                 QDateTime(QDate(2010, 6, 7), QTime(8, 9, 10)));
        // A read-only entry ends up without the owner's write permission.
        QVERIFY(!(QFileInfo(dir->filePath("out/sub/ro.txt")).permissions() & QFile::WriteOwner));
        QCOMPARE(int(Pkg.extractedCount), 3);
        // extractedFiles keeps full paths in cabinet order, so index 2 is the third entry.
        QCOMPARE(QString::fromUtf8(Pkg.extractedFiles[2]), dir->filePath("out/sub/ro.txt"));
    }

    // All 260 files are extracted, f259 included, but the list stops at 255.
    void onlyTheFirst255FilesAreListed() {
        QList<CabinetWriter::Entry> entries;
        for (int i = 0; i < 260; ++i)
            entries << Entry(QString("f%1.txt").arg(i), QByteArray::number(i));
        Prepare(Cabinet(entries));
        ExtractCabinet(*host, nullptr);
        QVERIFY(Pkg.extractionOk);
        QCOMPARE(int(Pkg.extractedCount), 255);
        QCOMPARE(Out("f259.txt"), QByteArray("259"));
    }

    void failures_data() {
        QTest::addColumn<QByteArray>("cabinet");
        QTest::addColumn<QString>("message");
        // 70000 bytes spans several data blocks, so cutting the cabinet in half ends inside the
        // data.
        const QByteArray good = Cabinet({Entry("a.txt", QByteArray(70000, 'a'))});
        QTest::newRow("name leaving the folder")
            << Cabinet({Entry("..\\evil.txt", "x")}) << "user abort";
        QTest::newRow("absolute name") << Cabinet({Entry("/tmp/evil.txt", "x")}) << "user abort";
        QTest::newRow("continued in a next cabinet") << Spanning(good) << "user abort";
        QTest::newRow("not a cabinet") << QByteArray(500, 'x') << "Unbekanntes Kompressionsformat";
        QTest::newRow("empty cabinet") << QByteArray() << "Unbekanntes Kompressionsformat";
        QTest::newRow("cut short") << good.left(good.size() / 2) << "Corrupt Cabinet";
        QByteArray damaged = good;
        // Every seventh byte from offset 100 on is flipped, which damages the compressed data.
        for (int i = 100; i < damaged.size(); i += 7)
            damaged[i] = char(damaged[i] ^ 0x5A);
        QTest::newRow("damaged data") << damaged << "Corrupt Cabinet";
        QTest::newRow("unknown compression")
            << WithCompression(good, 7) << "Unbekanntes Kompressionsformat";
        const QByteArray stored =
            Cabinet({Entry("a.txt", "abc")}, CabinetWriter::Compression::None);
        // Low bits 3 with window 0x0E, i.e. 2^14; the next rows use 0x16, 0 and Quantum (2) with
        // 0x09.
        QTest::newRow("LZX window below 2^15")
            << WithCompression(stored, 0x0E03) << "Unbekanntes Kompressionsformat";
        QTest::newRow("LZX window above 2^21")
            << WithCompression(stored, 0x1603) << "Unbekanntes Kompressionsformat";
        QTest::newRow("LZX window 0")
            << WithCompression(stored, 0x0003) << "Unbekanntes Kompressionsformat";
        QTest::newRow("Quantum window below 2^10")
            << WithCompression(stored, 0x0902) << "Unbekanntes Kompressionsformat";
        QTest::newRow("continued from a previous cabinet")
            << ContinuedFromPrevious(good) << "user abort";
    }
    void failures() {
        QFETCH(QByteArray, cabinet);
        QFETCH(QString, message);
        Prepare(cabinet);
        host->ExpectMessage(message);
        ExtractCabinet(*host, nullptr);
        QVERIFY(!Pkg.extractionOk);
        // Whatever the cause, the message area shows the same general failure text.
        QCOMPARE(host->texts[IdMessageArea],
                 QStringLiteral("Fehler beim Entpacken der Datei(en)."));
        QVERIFY(!QFileInfo::exists(dir->filePath("evil.txt")));
        QVERIFY(!QFileInfo::exists("/tmp/evil.txt"));
        // Handles must be released on failure as well as on success.
        for (int h : Pkg.cabinetHandles)
            QCOMPARE(h, -1);
    }

    // Real links planted in the temporary folder: nothing outside it is ever written.
    void linkedFoldersAreNeverEntered_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message"); // empty: extraction succeeds
        QTest::newRow("folder of the entry") << "sub"
                                             << "sub\\victim.txt"
                                             << "user abort";
        QTest::newRow("deeper folder") << "a/sub"
                                       << "a\\sub\\victim.txt"
                                       << "user abort";
        QTest::newRow("the entry itself") << "victim.txt"
                                          << "victim.txt"
                                          << "";
    }
    void linkedFoldersAreNeverEntered() {
        QFETCH(QString, link);
        QFETCH(QString, entry);
        QFETCH(QString, message);
        Prepare(Cabinet({Entry(entry, "aus dem Paket")}));
        QDir().mkpath(dir->filePath("outside"));
        QFile victim(dir->filePath("outside/victim.txt"));
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("fremd");
        victim.close();
        // Creates the link's parent folders, e.g. out/a for "a/sub".
        QDir().mkpath(QFileInfo(dir->filePath("out/" + link)).path());
        // "a/sub" links to the absolute outside folder, "sub" to the relative "../outside", and
        // "victim.txt" to the file outside itself.
        const QString target = link.contains('/') ? dir->filePath("outside")
                               : link == "sub"    ? "../outside"
                                                  : dir->filePath("outside/victim.txt");
        QVERIFY(QFile::link(target, dir->filePath("out/" + link)));
        if (!message.isEmpty())
            host->ExpectMessage(message);
        ExtractCabinet(*host, nullptr);
        // A linked folder aborts the extraction; a link in the entry's own place lets it succeed.
        QCOMPARE(Pkg.extractionOk, message.isEmpty());
        QVERIFY(victim.open(QIODevice::ReadOnly));
        // The outside file must keep its content in every row, so a link is never written through.
        QCOMPARE(victim.readAll(), QByteArray("fremd"));
        if (message.isEmpty())
            QCOMPARE(Out(entry), QByteArray("aus dem Paket"));
    }

    void cabinetLargerThanTheFreeSpaceWritesNothing() {
        struct statvfs fs;
        QCOMPARE(statvfs(qPrintable(dir->path()), &fs), 0);
        // Free space for unprivileged users is blocks available times fragment size.
        const quint64 free = quint64(fs.f_bavail) * fs.f_frsize;
        // Entries of nearly 2 GiB, all sharing one folder of a few bytes.
        const quint32 declared = 0x7FFF0000u;
        QList<CabinetWriter::Entry> entries;
        // free / declared + 2 entries add up to more than the free space, e.g. 10 GiB free gives 5
        // + 2 = 7 entries, about 14 GiB declared.
        for (quint64 i = 0; i <= free / declared + 1; ++i)
            entries << Entry(QString("f%1.bin").arg(i), "x");
        Prepare(Fixture::DeclareSizes(Cabinet(entries), declared));
        host->ExpectMessage(QStringLiteral("Nicht genügend freier Speicherplatz zum Entpacken."));
        QStringList progress;
        static QStringList* seen;
        seen = &progress;
        ExtractCabinet(*host, [](const char* name) { *seen << QString::fromUtf8(name); });
        QVERIFY(!Pkg.extractionOk);
        QVERIFY(Pkg.unpackTooLarge);
        // The refusal comes before any file is started, so no progress is reported and out stays
        // empty.
        QVERIFY(progress.isEmpty());
        QVERIFY(QDir(dir->filePath("out")).isEmpty());
    }

    // The room kept besides the unpacked files grows with the package: a small package fits a
    // small file system (a fixed 16 MiB refused every package on one of 4 MiB).
    void roomIsKeptInProportion_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fits");
        QTest::newRow("55 bytes") << 55 << true;
        // 5 << 19 is 2621440 bytes, 2.5 MiB; 7 << 19 is 3670016, 3.5 MiB, which does not fit with
        // its room kept on the 4 MiB file system.
        QTest::newRow("2.5 MiB") << (5 << 19) << true;
        QTest::newRow("3.5 MiB") << (7 << 19) << false;
    }
    void roomIsKeptInProportion() {
        QFETCH(int, size);
        QFETCH(bool, fits);
        // A real small file system as the temporary folder.
        QVERIFY(QDir().mkpath(dir->filePath("out")));
        if (mount("tmpfs", qPrintable(dir->filePath("out")), "tmpfs", 0, "size=4m,mode=0700") != 0)
            QSKIP("mounting a small file system needs the superuser");
        // Recorded before Prepare so that cleanup unmounts even if a later check fails.
        mounted = dir->filePath("out");
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char(i * 13 + i / 251);
        // The non-ASCII name checks that names are written as UTF-8.
        Prepare(Cabinet({Entry("grüße €.inf", data)}));
        if (!fits)
            host->ExpectMessage(
                QStringLiteral("Nicht genügend freier Speicherplatz zum Entpacken."));
        ExtractCabinet(*host, nullptr);
        QCOMPARE(Pkg.extractionOk, fits);
        if (fits)
            QCOMPARE(Out("grüße €.inf"), data);
        else
            QVERIFY(QDir(dir->filePath("out")).isEmpty());
    }

    void writesStopAtTheDeclaredSize() {
        Prepare(Cabinet({Entry("a.txt", "abc")}));
        QFile out(dir->filePath("out/w.bin"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // An allowance of 6: the first 4 bytes leave 2, so the next 4 are refused and set
        // unpackTooLarge.
        Pkg.writeAllowance = 6;
        char data[8] = "1234567";
        QCOMPARE(FdiWrite(out.handle(), data, 4), 4u);
        QCOMPARE(FdiWrite(out.handle(), data, 4), unsigned(-1));
        QVERIFY(Pkg.unpackTooLarge);
        // A refused write uses up none of the allowance, so 2 bytes still fit; after that the
        // allowance is 0 and even one byte is refused.
        QCOMPARE(FdiWrite(out.handle(), data, 2), 2u);
        QCOMPARE(FdiWrite(out.handle(), data, 1), unsigned(-1));
        out.close();
        QCOMPARE(out.size(), 6);
    }

    void declaredSizesAreEnoughForAnHonestCabinet() {
        Prepare(Cabinet({Entry("a.txt", QByteArray(70000, 'a')), Entry("b.txt", "b")}));
        ExtractCabinet(*host, nullptr);
        QVERIFY(Pkg.extractionOk);
        QVERIFY(!Pkg.unpackTooLarge);
        // The declared sizes match the bytes written exactly, so the allowance ends at 0.
        QCOMPARE(Pkg.writeAllowance, 0);
    }

    void missingPackageCannotBeOpened() {
        Prepare(Cabinet({Entry("a.txt", "a")}));
        // Removed after Prepare, so only opening the package can fail.
        QFile::remove(dir->filePath("pkg"));
        host->ExpectMessage(QStringLiteral("Kann Datei nicht öffnen .."));
        ExtractCabinet(*host, nullptr);
        QVERIFY(!Pkg.extractionOk);
    }

    void errorTexts() {
        QCOMPARE(QString(FdiErrorText(0)), QStringLiteral("unknown problem"));
        QCOMPARE(QString(FdiErrorText(6)), QStringLiteral("Unbekanntes Kompressionsformat"));
        QCOMPARE(QString(FdiErrorText(11)), QStringLiteral("user abort"));
        // Codes outside the table, 12 and -3 here, and code 0 all give "unknown problem".
        QCOMPARE(QString(FdiErrorText(12)), QStringLiteral("unknown problem"));
        QCOMPARE(QString(FdiErrorText(-3)), QStringLiteral("unknown problem"));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(ExtractTest)
#include "tst_extract.moc"
