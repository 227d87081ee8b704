/*
 * Tests the file layer beneath the archive: the Windows-1252 codec, SettingsDir's CR LF writing
 * and case-free names, missing, empty and folder entries, appends to files that lack a final line
 * end, the private data folder, and NumericText::plusOne. Each test function gets a new temporary
 * folder.
 */
#include "NumericText.h"
#include "SettingsDir.h"
#include "common/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFiles : public QObject {
    Q_OBJECT
private slots:
    // A fresh temporary folder for each test; emplace deletes the previous one.
    void init() { tmp_.emplace(); }
    void codecRoundTrip();
    void dataFolderIsPrivate();
    void writesCp1252WithCrLf();
    void namesMatchWithoutCase();
    void missingAndEmptyFiles();
    void folderCountsAsPresent();
    void appendStartsNewLineWhenLastLacksEnd();
    void nextNumber_data();
    void nextNumber();

private:
    QByteArray bytesOf(const QString& name) {
        QFile f(QDir(tmp_->path()).filePath(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Writes raw bytes without SettingsDir, to set up files in odd spellings or without line ends.
    void put(const QString& name, const QByteArray& bytes) {
        QFile f(QDir(tmp_->path()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::optional<QTemporaryDir> tmp_;
};

void TestFiles::codecRoundTrip() {
    const QString text = QStringLiteral("Müller – Straße € „Zitat“ ŠŽ");
    QCOMPARE(
        common::cp1252::Decode(common::cp1252::Encode(text, common::cp1252::Marks::PerCodeUnit)),
        text);
    // "ä" and "€" become the single bytes 0xE4 and 0x80, and a character Windows-1252 lacks
    // becomes "?".
    QCOMPARE(common::cp1252::Encode(QStringLiteral("ä€"), common::cp1252::Marks::PerCodeUnit),
             QByteArray("\xE4\x80"));
    QCOMPARE(common::cp1252::Encode(QStringLiteral("日"), common::cp1252::Marks::PerCodeUnit),
             QByteArray("?"));
}

void TestFiles::writesCp1252WithCrLf() {
    SettingsDir dir(tmp_->path());
    QVERIFY(dir.writeLines("von.dat", {"Müller, Hans", "Bär"}));
    // Each line ends in CR LF, the last one too.
    QCOMPARE(bytesOf("von.dat"), QByteArray("M\xFCller, Hans\r\nB\xE4r\r\n"));
    QCOMPARE(dir.readLines("von.dat").value(), (QStringList{"Müller, Hans", "Bär"}));
}

void TestFiles::namesMatchWithoutCase() {
    put("DM.dat", "EUR\r\n");
    put("Quitname.DAT", "Rechnung\r\n");
    SettingsDir dir(tmp_->path());
    QVERIFY(dir.exists("dm.dat"));
    QCOMPARE(dir.readFirstLine("dm.dat").value(), "EUR");
    QCOMPARE(dir.readFirstLine("quitname.dat").value(), "Rechnung");
    // Writing goes to the existing spelling, never a second file.
    QVERIFY(dir.writeLine("dm.dat", "Euro"));
    // The write keeps the existing spelling "DM.dat", and the folder still holds two files.
    QCOMPARE(bytesOf("DM.dat"), QByteArray("Euro\r\n"));
    QCOMPARE(QDir(tmp_->path()).entryList(QDir::Files).size(), 2);
}

void TestFiles::missingAndEmptyFiles() {
    SettingsDir dir(tmp_->path());
    QVERIFY(!dir.exists("nummer.dat"));
    QVERIFY(!dir.readFirstLine("nummer.dat"));
    put("nummer.dat", "");
    QVERIFY(dir.exists("nummer.dat"));
    // An empty file exists but has no first line.
    QVERIFY(!dir.readFirstLine("nummer.dat"));
    // A file with bare LF and no final line end still splits into two lines.
    put("lf.dat", "one\ntwo");
    QCOMPARE(dir.readLines("lf.dat").value(), (QStringList{"one", "two"}));
}

void TestFiles::folderCountsAsPresent() {
    QVERIFY(QDir(tmp_->path()).mkdir("erst.dat"));
    SettingsDir dir(tmp_->path());
    QVERIFY(dir.exists("ERST.DAT"));
    // A folder is present by name but gives no lines.
    QVERIFY(!dir.readLines("erst.dat"));
}

void TestFiles::appendStartsNewLineWhenLastLacksEnd() {
    put("fuer.dat", "Miete");
    SettingsDir dir(tmp_->path());
    QVERIFY(dir.appendLine("fuer.dat", "Strom"));
    // A missing file is created holding just the one line.
    QVERIFY(dir.appendLine("neu.dat", "Gas"));
    QCOMPARE(bytesOf("fuer.dat"), QByteArray("Miete\r\nStrom\r\n"));
    QCOMPARE(bytesOf("neu.dat"), QByteArray("Gas\r\n"));
}

void TestFiles::nextNumber_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // The expected values take the leading digits and ignore trailing text. A line with no digits
    // gives 1, leading blanks give way to the digits, and a 20-digit number carries on without
    // overflow.
    QTest::newRow("41") << "41"
                        << "42";
    QTest::newRow("41abc") << "41abc"
                           << "42";
    QTest::newRow("abc") << "abc"
                         << "1";
    QTest::newRow("blank first") << "  9"
                                 << "10";
    QTest::newRow("long") << "99999999999999999999"
                          << "100000000000000000000";
}

void TestFiles::nextNumber() {
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(NumericText::plusOne(line), expected);
}

void TestFiles::dataFolderIsPrivate() {
    const QString fresh = QDir(tmp_->path()).filePath("neu/daten");
    QVERIFY(SettingsDir::makePrivateFolder(fresh));
    const QString open = QDir(tmp_->path()).filePath("offen");
    QVERIFY(QDir().mkpath(open));
    QVERIFY(QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther));
    // A folder that already exists with access for others must end with the owner's bits only.
    QVERIFY(SettingsDir::makePrivateFolder(open));
    // The owner's bits only (the user bits mirror them for the owner).
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    for (const QString& folder : {fresh, open}) {
        // No group or other bits remain on either folder.
        QCOMPARE(QFile::permissions(folder) & others, QFile::Permissions());
        QVERIFY(QFile::permissions(folder).testFlag(QFile::WriteOwner));
    }
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
