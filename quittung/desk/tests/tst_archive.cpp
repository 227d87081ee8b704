/*
 * Tests ReceiptArchive in a fresh temporary folder for each test. A save puts each receipt in its
 * own ".num" file, writes the number to "nummer.dat", and adds payer and purpose to "von.dat" and
 * "fuer.dat". Further tests cover refused numbers, lists that grow only by new entries, several
 * receipt_saver programs saving at once, a file size limit that stops writes midway, and files
 * that are devices, pipes, folders or too large. Results are checked against the exact bytes on
 * disk.
 */
#include "ReceiptArchive.h"
#include "common/tests/DiskFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using common::test::FileSizeLimit;

class TestArchive : public QObject {
    Q_OBJECT
private slots:
    // A new temporary folder for every test function, so no test sees another's files. emplace
    // drops the previous one, and with it that folder.
    void init() {
        tmp_.emplace();
        dir_ = SettingsDir(tmp_->path());
    }
    void saveWritesFileNumberAndLists();
    void saveRefusals_data();
    void saveRefusals();
    void listsGrowOnlyByNewEntries();
    void programsSavingAtOnceNeverShareANumber();
    void listFailureStillKeepsReceipt();
    void fullDiskLeavesEveryFileWhole_data();
    void fullDiskLeavesEveryFileWhole();
    void searchFindsEveryMatchingLine();
    void devicesAndPipesAreNeverRead_data();
    void devicesAndPipesAreNeverRead();
    void aFileAddsItsReceiptLinesOnly();
    void loadAndDamagedFile();
    void deleteRemovesFile();

private:
    // Every receipt has the same amounts and words, so tests vary only number, payer and purpose.
    Receipt receipt(const QString& number, const QString& payer = "Müller, Hans",
                    const QString& purpose = "Miete") {
        return {number,
                {"100", "00", "16", "00", "116", "00", "Einhundertsechzehn -----"},
                payer,
                purpose};
    }
    // Gives an empty array when the file is missing, since a file that failed to open reads as
    // nothing.
    QByteArray bytesOf(const QString& name) {
        QFile f(QDir(tmp_->path()).filePath(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Held as optional so that init can replace the folder; dir_ is pointed at each new one.
    std::optional<QTemporaryDir> tmp_;
    SettingsDir dir_;
};

void TestArchive::saveWritesFileNumberAndLists() {
    ReceiptArchive archive(dir_);
    QCOMPARE(archive.nextNumber(), "1");
    // The number keeps its blanks inside the file but is trimmed for the file name and for
    // nummer.dat, and nextNumber then counts on from 7. "ü" is written as the single byte 0xFC.
    QCOMPARE(archive.save(receipt(" 7 ")), ReceiptArchive::SaveResult::Saved);
    QCOMPARE(bytesOf("7.num"),
             QByteArray(" 7 \r\n100\r\n00\r\n16\r\n00\r\n116\r\n00\r\n"
                        "Einhundertsechzehn -----\r\nM\xFCller, Hans\r\nMiete\r\n"));
    QCOMPARE(bytesOf("nummer.dat"), QByteArray("7\r\n"));
    QCOMPARE(archive.nextNumber(), "8");
    QCOMPARE(bytesOf("von.dat"), QByteArray("M\xFCller, Hans\r\n"));
    QCOMPARE(bytesOf("fuer.dat"), QByteArray("Miete\r\n"));
}

// Each row is a number that save must refuse. "A1" clashes with "a1.NUM" only when case is
// ignored. The later rows are names that could leave the folder, hide the file or hold a control
// character.
void TestArchive::saveRefusals_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<ReceiptArchive::SaveResult>("expected");
    QTest::newRow("empty") << "   " << ReceiptArchive::SaveResult::EmptyNumber;
    QTest::newRow("existing") << "5" << ReceiptArchive::SaveResult::Exists;
    QTest::newRow("existing other case") << "A1" << ReceiptArchive::SaveResult::Exists;
    QTest::newRow("slash") << "../x" << ReceiptArchive::SaveResult::NotPlainName;
    QTest::newRow("subfolder") << "a/b" << ReceiptArchive::SaveResult::NotPlainName;
    QTest::newRow("backslash") << "a\\b" << ReceiptArchive::SaveResult::NotPlainName;
    QTest::newRow("dot dot") << ".." << ReceiptArchive::SaveResult::NotPlainName;
    QTest::newRow("leading dot") << ".hidden" << ReceiptArchive::SaveResult::NotPlainName;
    QTest::newRow("control") << "1\x01" << ReceiptArchive::SaveResult::NotPlainName;
}

void TestArchive::saveRefusals() {
    QFETCH(QString, number);
    QFETCH(ReceiptArchive::SaveResult, expected);
    ReceiptArchive archive(dir_);
    QVERIFY(dir_.writeLines("5.num", receipt("5").toLines()));
    QVERIFY(dir_.writeLines("a1.NUM", receipt("a1").toLines()));
    const QByteArray before = bytesOf("5.num");
    // After a refusal nothing is written: the existing receipt keeps its bytes, no number or list
    // file appears, and the folder still holds just the two files and no subfolder.
    QCOMPARE(archive.save(receipt(number, "Neu")), expected);
    QCOMPARE(bytesOf("5.num"), before);
    QVERIFY(!dir_.exists("nummer.dat"));
    QVERIFY(!dir_.exists("von.dat"));
    QCOMPARE(QDir(tmp_->path()).entryList(QDir::Files).size(), 2);
    QCOMPARE(QDir(tmp_->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
}

void TestArchive::listsGrowOnlyByNewEntries() {
    ReceiptArchive archive(dir_);
    QVERIFY(dir_.writeLines("von.dat", {"Müller, Hans"}));
    QVERIFY(archive.addToList("von.dat", "müller"));   // part of a line, case ignored
    QVERIFY(archive.addToList("von.dat", "  "));       // empty never added
    QVERIFY(archive.addToList("von.dat", " Schulz ")); // added trimmed
    QCOMPARE(dir_.readLines("von.dat").value(), (QStringList{"Müller, Hans", "Schulz"}));
    // An empty entry for a list that does not exist yet does not create the file.
    QVERIFY(archive.addToList("fuer.dat", ""));
    QVERIFY(!dir_.exists("fuer.dat"));
}

// Three programs save receipts 1 to 150 into one folder at the same moment. Each
// number is told saved to one of them only, and its file holds that one's receipt.
void TestArchive::programsSavingAtOnceNeverShareANumber() {
    const QStringList payers = {"Müller €", "東京 🙂", "Straße"};
    const int count = 150;
    std::vector<std::unique_ptr<QProcess>> savers;
    for (const QString& payer : payers) {
        // Each saver waits for its standard input to close, so none begins before all have
        // started.
        savers.push_back(std::make_unique<QProcess>());
        savers.back()->start(RECEIPT_SAVER, {tmp_->path(), payer, QString::number(count)});
        QVERIFY(savers.back()->waitForStarted());
    }
    for (auto& saver : savers)
        saver->closeWriteChannel(); // all begin now
    QHash<int, QString> savedBy;
    int reported = 0;
    for (int i = 0; i < payers.size(); ++i) {
        // Each program gets up to two minutes.
        QVERIFY(savers[i]->waitForFinished(120000));
        QCOMPARE(savers[i]->exitCode(), 0);
        for (const QByteArray& line : savers[i]->readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) {
                ++reported;
                savedBy.insert(line.toInt(), payers[i]);
            }
    }
    // The programs print only numbers from 1 to 150. So 150 reports with 150 different keys mean
    // every number was reported exactly once.
    QCOMPARE(reported, count); // no number told saved twice
    QCOMPARE(savedBy.size(), count);
    for (auto it = savedBy.cbegin(); it != savedBy.cend(); ++it) {
        Receipt loaded;
        const QString file = QString::number(it.key()) + ".num";
        QCOMPARE(ReceiptArchive(dir_).load(file, &loaded), ReceiptArchive::LoadResult::Loaded);
        // The loaded payer must be that of the program that reported the number, with the
        // Windows-1252 marks applied.
        QCOMPARE(loaded.payer, QString(it.value()).replace("東京 🙂", "?? ??"));
    }
    // Nothing left under a temporary name.
    QCOMPARE(QDir(tmp_->path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
}

// The limit is in bytes per file. The receipt file for "42" is 77 bytes, so a limit of 40 stops
// the save before anything else changes. A limit of 100 lets the receipt through but stops the
// payer list midway: its 96 bytes plus a 14-byte line would reach 110.
void TestArchive::fullDiskLeavesEveryFileWhole_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("receiptSaved");
    QTest::newRow("receipt file") << 40 << int(ReceiptArchive::SaveResult::WriteFailed) << false;
    QTest::newRow("payer list, mid-line")
        << 100 << int(ReceiptArchive::SaveResult::SavedButSettings) << true;
}

// The disk fills while saving: what was written before stays as it was, nothing is left
// empty or cut, and the caller hears of it.
void TestArchive::fullDiskLeavesEveryFileWhole() {
    QFETCH(int, limit);
    QFETCH(int, result);
    QFETCH(bool, receiptSaved);
    const QByteArray number = "41\r\n";
    const QByteArray payers = QByteArray("Alter Kunde 1234567890\r\n").repeated(4); // 96 bytes
    QVERIFY(dir_.writeRaw("nummer.dat", QString::fromLatin1(number)));
    QVERIFY(dir_.writeRaw("von.dat", QString::fromLatin1(payers)));
    QString error;
    {
        // The limit object lives only in this block; the checks below come after it.
        FileSizeLimit full{rlim_t(limit)};
        QCOMPARE(int(ReceiptArchive(dir_).save(receipt("42"), &error)), result);
    }
    QVERIFY(!error.isEmpty());
    // In both rows the payer list keeps its 96 bytes, so any part of the new line that fit was cut
    // off again.
    QCOMPARE(bytesOf("von.dat"), payers);
    QCOMPARE(QFile::exists(QDir(tmp_->path()).filePath("42.num")), receiptSaved);
    if (receiptSaved) {
        // A saved receipt has all its lines, and nummer.dat has moved on to 42.
        QCOMPARE(bytesOf("42.num").count("\r\n"), ReceiptArchive::ReceiptLines);
        QCOMPARE(bytesOf("nummer.dat"), QByteArray("42\r\n"));
    } else {
        QCOMPARE(bytesOf("nummer.dat"), number);
    }
    // No temporary file left behind either.
    QStringList expected{"nummer.dat", "von.dat"};
    if (receiptSaved)
        expected << "42.num";
    expected.sort();
    // Listing hidden files as well catches a leftover temporary name, which starts with a dot.
    QCOMPARE(QDir(tmp_->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void TestArchive::listFailureStillKeepsReceipt() {
    // A folder where the payer list should be: the receipt is saved, and the
    // caller hears that the list was not.
    QVERIFY(QDir(tmp_->path()).mkdir("von.dat"));
    ReceiptArchive archive(dir_);
    QString error;
    QCOMPARE(archive.save(receipt("6", "Neu"), &error),
             ReceiptArchive::SaveResult::SavedButSettings);
    // The error begins with the name of the list file it concerns.
    QVERIFY(error.startsWith("von.dat"));
    QVERIFY(dir_.exists("6.num"));
    // The number still advances, because the receipt itself was saved.
    QCOMPARE(archive.nextNumber(), "7");
}

void TestArchive::searchFindsEveryMatchingLine() {
    ReceiptArchive archive(dir_);
    QCOMPARE(archive.save(receipt("2")), ReceiptArchive::SaveResult::Saved);
    QCOMPARE(archive.save(receipt("10", "Schulz", "Müllabfuhr")),
             ReceiptArchive::SaveResult::Saved);
    QCOMPARE(archive.save(receipt("1", "MÜLLER, Hans")), ReceiptArchive::SaveResult::Saved);
    // A matching line outside a ".num" file is not found.
    QVERIFY(dir_.writeLines("notes.txt", {"müller"}));

    const QList<SearchEntry> hits = archive.search("müll");
    QStringList texts;
    for (const SearchEntry& e : hits)
        texts << e.text;
    // Each hit is the number, padding, "<Nr. - " and the matching line. The expected order 1, 10,
    // 2 sorts as text, not as numbers. "MÜLLER" matches "müll" ignoring case, and a purpose line
    // matches as well as a payer line.
    QCOMPARE(texts, (QStringList{"1          <Nr. - MÜLLER, Hans", "10          <Nr. - Müllabfuhr",
                                 "2          <Nr. - Müller, Hans"}));
    QCOMPARE(hits[1].fileName, "10.num");
    // The empty term lists every non-empty line of every receipt.
    QCOMPARE(archive.search("").size(), 30);
    QVERIFY(archive.search("gibt es nicht").isEmpty());

    // A huge file with the ending is no receipt: not read, not listed, but counted.
    {
        QFile huge(QDir(tmp_->path()).filePath("99.num"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        const QByteArray line = "M\xFCller\r\n";
        // Eight-byte lines are written until the count passes MaxReceiptBytes, so the file ends
        // just over the limit.
        for (qint64 written = 0; written <= ReceiptArchive::MaxReceiptBytes; written += line.size())
            huge.write(line);
    }
    ReceiptArchive::Skipped skipped;
    // The three earlier hits remain. The huge file is only counted as too large, and loading it
    // reports Damaged.
    QCOMPARE(archive.search("müll", &skipped).size(), 3);
    QCOMPARE(skipped.tooLarge, 1);
    QCOMPARE(skipped.notRegular, 0);
    Receipt loaded;
    QCOMPARE(archive.load("99.num", &loaded), ReceiptArchive::LoadResult::Damaged);
}

// Two links to character devices that never end, and a named pipe that no process writes to.
void TestArchive::devicesAndPipesAreNeverRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to /dev/zero") << "/dev/zero";
    QTest::newRow("link to /dev/urandom") << "/dev/urandom";
    QTest::newRow("named pipe without writer") << "fifo";
}

// Neither has an end nor a size: a search, a load or a list read would never finish.
void TestArchive::devicesAndPipesAreNeverRead() {
    QFETCH(QString, kind);
    const QDir dir(tmp_->path());
    // Creates the chosen kind under the given name: a pipe with mode 0600, or a symbolic link to
    // the device.
    const auto make = [&](const QString& name) {
        const QString path = dir.filePath(name);
        return kind == "fifo" ? ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0
                              : QFile::link(kind, path);
    };
    ReceiptArchive archive(dir_);
    QCOMPARE(archive.save(receipt("2", "Straße € 東京 🙂")),
             ReceiptArchive::SaveResult::Saved);
    // After a normal save, "5.num" is made a device or pipe, and the payer list is replaced by
    // one.
    QVERIFY(make("5.num"));
    QVERIFY(QFile::remove(dir.filePath("von.dat")));
    QVERIFY(make("von.dat"));

    ReceiptArchive::Skipped skipped;
    const QList<SearchEntry> hits = archive.search("", &skipped);
    // Only the ten lines of "2.num" are hits, and "5.num" is counted as not regular.
    QCOMPARE(hits.size(), ReceiptArchive::ReceiptLines);
    QCOMPARE(hits.first().fileName, "2.num");
    QCOMPARE(skipped.notRegular, 1);
    QCOMPARE(skipped.tooLarge, 0);
    Receipt untouched = receipt("x");
    // A failed load leaves the receipt passed in as it was.
    QCOMPARE(archive.load("5.num", &untouched), ReceiptArchive::LoadResult::Damaged);
    QCOMPARE(untouched.number, "x");

    QVERIFY(!dir_.readLines("von.dat"));
    // A payer written into a device would be gone: the caller hears of it.
    QString error;
    // The receipt still saves. The payer cannot go into the device, and the error is the list name
    // followed by SettingsDir's message for a non-regular file.
    QCOMPARE(archive.save(receipt("3", "Neu"), &error),
             ReceiptArchive::SaveResult::SavedButSettings);
    QCOMPARE(error, "von.dat: keine gewöhnliche Datei");
    // The link itself stays in place and is not replaced by a regular file.
    QVERIFY(QFileInfo(dir.filePath("von.dat")).isSymLink() || kind == "fifo");
}

// Twenty files of one-character lines are no receipts with thousands of lines each:
// each adds what its ten receipt lines hold, and a loaded receipt is those lines.
void TestArchive::aFileAddsItsReceiptLinesOnly() {
    // Three-byte lines, as many as fit within MaxReceiptBytes, so the file is not too large and
    // gets read.
    const QByteArray lines = QByteArray("a\r\n").repeated(int(ReceiptArchive::MaxReceiptBytes / 3));
    QVERIFY(lines.size() <= ReceiptArchive::MaxReceiptBytes);
    for (int i = 0; i < 20; ++i) {
        QFile file(QDir(tmp_->path()).filePath(QString::number(i) + ".num"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(lines), lines.size());
    }
    ReceiptArchive archive(dir_);
    // Each file gives only ReceiptLines hits, both for the empty term and for "A", which matches
    // "a" ignoring case.
    QCOMPARE(archive.search("").size(), 20 * ReceiptArchive::ReceiptLines);
    QCOMPARE(archive.search("A").size(), 20 * ReceiptArchive::ReceiptLines);
    Receipt loaded;
    QCOMPARE(archive.load("7.num", &loaded), ReceiptArchive::LoadResult::Loaded);
    // The tenth line, the purpose, is read as "a".
    QCOMPARE(loaded.purpose, "a");
}

void TestArchive::loadAndDamagedFile() {
    ReceiptArchive archive(dir_);
    QCOMPARE(archive.save(receipt("3")), ReceiptArchive::SaveResult::Saved);
    Receipt loaded;
    QCOMPARE(archive.load("3.num", &loaded), ReceiptArchive::LoadResult::Loaded);
    QCOMPARE(loaded.toLines(), receipt("3").toLines());

    // Three lines are too few for a receipt, so the file counts as damaged.
    QVERIFY(dir_.writeLines("4.num", {"4", "1", "2"}));
    Receipt untouched = receipt("x");
    QCOMPARE(archive.load("4.num", &untouched), ReceiptArchive::LoadResult::Damaged);
    QCOMPARE(untouched.number, "x");
    // A number without a file is Missing, not Damaged.
    QCOMPARE(archive.load("9.num", &untouched), ReceiptArchive::LoadResult::Missing);
}

void TestArchive::deleteRemovesFile() {
    ReceiptArchive archive(dir_);
    QCOMPARE(archive.save(receipt("123456789")), ReceiptArchive::SaveResult::Saved);
    QCOMPARE(archive.save(receipt("12345678")), ReceiptArchive::SaveResult::Saved);
    // The term matches only the nine-digit receipt; no line of the eight-digit one contains it.
    const QList<SearchEntry> hits = archive.search("123456789");
    QCOMPARE(hits.size(), 1);
    // The entry names its own file, even when the number is longer than eight characters.
    QVERIFY(archive.remove(hits[0].fileName));
    QVERIFY(!dir_.exists("123456789.num"));
    QVERIFY(dir_.exists("12345678.num"));
    QVERIFY(archive.search("123456789").isEmpty());
    // nummer.dat keeps the last saved number, and deleting does not change it.
    QCOMPARE(dir_.readFirstLine("nummer.dat").value(), "12345678");
}

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
