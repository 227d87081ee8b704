#include "settings/CIni.h"

#include "core/ErrorReporter.h"
#include "core/tests/DiskFaults.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/resource.h>

using namespace mw;
using mw::test::FakePrompter;
using mw::test::FakeTerminator;

namespace {

const QByteArray kDefaultFile = "[Options]\r\n"
                                "ActivePart=1\r\n"
                                "AlwaysOnTop=0\r\n"
                                "FullPath=0\r\n"
                                "ReportBirthdays=0\r\n"
                                "SplitFactor=0.5\r\n"
                                "Language=1\r\n"
                                "ExportAs=0\r\n"
                                "\r\n"
                                "[Searching]\r\n"
                                "Sites_SearchIn1=0\r\n"
                                "Sites_SearchIn2=0\r\n"
                                "Sites_SearchIn3=0\r\n"
                                "Sites_SearchIn4=0\r\n"
                                "Emails_SearchIn1=0\r\n"
                                "Emails_SearchIn2=0\r\n"
                                "Emails_SearchIn3=0\r\n"
                                "Emails_SearchIn4=0\r\n"
                                "Emails_SearchIn5=0\r\n"
                                "Emails_SearchIn6=0\r\n"
                                "Emails_SearchIn7=0\r\n"
                                "Emails_SearchIn8=0\r\n"
                                "Emails_SearchIn9=0\r\n"
                                "MatchCase=0\r\n"
                                "FindWholeWordOnly=0\r\n"
                                "Include_SubOrdinatedFolders=0\r\n"
                                "\r\n"
                                "[HTML]\r\n"
                                "Color1=0\r\n"
                                "Color2=0\r\n"
                                "Color3=0\r\n"
                                "Color4=0\r\n"
                                "Font1=\r\n"
                                "FontSize1=0\r\n"
                                "FontBold1=0\r\n"
                                "FontItalic1=0\r\n"
                                "FontUnderlined1=0\r\n"
                                "FontStrikedThrough1=0\r\n"
                                "Font2=\r\n"
                                "FontSize2=0\r\n"
                                "FontBold2=0\r\n"
                                "FontItalic2=0\r\n"
                                "FontUnderlined2=0\r\n"
                                "FontStrikedThrough2=0\r\n"
                                "\r\n"
                                "[ListView]\r\n"
                                "Arrange=0\r\n"
                                "FullRowSelect=0\r\n"
                                "GridLines=0\r\n"
                                "HeaderDragDrop=0\r\n"
                                "OneClickActivate=0\r\n"
                                "TrackSelect=0\r\n"
                                "TwoClickActivate=0\r\n"
                                "SortKey_Mails=0\r\n"
                                "SortKey_Sites=0\r\n"
                                "SortOrder=0\r\n"
                                "View=0\r\n";

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A settings object over a fresh folder, wired as in the program.
struct Fixture : mw::test::ShellDoubles {
    explicit Fixture(const QLocale& locale = QLocale::c(), QString folder = QString())
        : ini(folder.isEmpty() ? dir.path() : folder, texts, reporter, locale) {}
    void writeIni(const QByteArray& content) {
        QFile file(ini.FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray savedFile() {
        ini.Save();
        QFile file(ini.FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    CIni ini;
};

} // namespace

class CIniTest : public QObject {
    Q_OBJECT
private slots:
    void noFileGivesDefaultsAndTheFullFile() {
        Fixture f;
        f.ini.Read();
        QCOMPARE(f.ini.Language(), 1);
        QCOMPARE(f.ini.ActivePart(), 1);
        QCOMPARE(f.ini.View(), 0);
        QCOMPARE(f.ini.SortKey(1), 0);
        QCOMPARE(f.ini.SortKey(2), 0);
        QCOMPARE(f.ini.SortOrder(), 0);
        QCOMPARE(f.ini.SplitFactor(), 0.5);
        QCOMPARE(f.ini.FontSize(1), 0);
        QCOMPARE(f.ini.Color(4), 0);
        QVERIFY(!f.ini.AlwaysOnTop() && !f.ini.SearchIn(2, 9) && !f.ini.TwoClickActivate());
        QCOMPARE(f.savedFile(), kDefaultFile);
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    void roundTripKeepsEveryValue() {
        Fixture f;
        f.ini.setActivePart(2);
        f.ini.setLanguage(2);
        f.ini.setSplitFactor(0.3);
        f.ini.setSearchIn(2, 7, true);
        f.ini.setColor(2, 16);
        f.ini.setFont(2, QStringLiteral("Courier New"));
        f.ini.setFontSize(2, 6);
        f.ini.setFontStrikethrough(2, true);
        f.ini.setTrackSelect(true);
        f.ini.setSortKey(2, 5);
        f.ini.setView(3);
        f.ini.Save();

        Fixture g(QLocale::c(), f.dir.path());
        g.ini.Read();
        QCOMPARE(g.ini.ActivePart(), 2);
        QCOMPARE(g.ini.Language(), 2);
        QCOMPARE(g.ini.SplitFactor(), 0.3);
        QVERIFY(g.ini.SearchIn(2, 7) && !g.ini.SearchIn(2, 6));
        QCOMPARE(g.ini.Color(2), 16);
        QCOMPARE(g.ini.Font(2), QStringLiteral("Courier New"));
        QCOMPARE(g.ini.FontSize(2), 6);
        QVERIFY(g.ini.FontStrikethrough(2) && !g.ini.FontStrikethrough(1));
        QVERIFY(g.ini.TrackSelect());
        QCOMPARE(g.ini.SortKey(2), 5);
        QCOMPARE(g.ini.View(), 3);
    }

    void storedValuesAreKeptInRange_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("Language 3")
            << QByteArray("[Options]\r\nLanguage=3\r\n") << "Language" << QVariant(1);
        QTest::newRow("Language 2")
            << QByteArray("[Options]\r\nLanguage=2\r\n") << "Language" << QVariant(2);
        QTest::newRow("ActivePart 0")
            << QByteArray("[Options]\r\nActivePart=0\r\n") << "ActivePart" << QVariant(1);
        QTest::newRow("ExportAs 7")
            << QByteArray("[Options]\r\nExportAs=7\r\n") << "ExportAs" << QVariant(0);
        QTest::newRow("ExportAs 4")
            << QByteArray("[Options]\r\nExportAs=4\r\n") << "ExportAs" << QVariant(4);
        QTest::newRow("SortOrder 2")
            << QByteArray("[ListView]\r\nSortOrder=2\r\n") << "SortOrder" << QVariant(0);
        QTest::newRow("SplitFactor 0.99")
            << QByteArray("[Options]\r\nSplitFactor=0.99\r\n") << "SplitFactor" << QVariant(0.5);
        QTest::newRow("SplitFactor 0.95")
            << QByteArray("[Options]\r\nSplitFactor=0.95\r\n") << "SplitFactor" << QVariant(0.95);
        QTest::newRow("SplitFactor no number")
            << QByteArray("[Options]\r\nSplitFactor=wide\r\n") << "SplitFactor" << QVariant(0.5);
        QTest::newRow("names ignore case, blanks trimmed")
            << QByteArray("[options]\r\n  language = 2 \r\n") << "Language" << QVariant(2);
        QTest::newRow("rounds halves to even")
            << QByteArray("[ListView]\r\nView=2.5\r\n") << "View" << QVariant(2);
    }
    void storedValuesAreKeptInRange() {
        QFETCH(QByteArray, file);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        Fixture f;
        f.writeIni(file);
        f.ini.Read();
        QCOMPARE(f.ini.property(qPrintable(property)), expected);
    }

    void indexedValuesFollowTheirRules() {
        Fixture f;
        f.writeIni("[HTML]\r\nColor1=20\r\nFontSize1=9\r\nFontSize2=x\r\n"
                   "[ListView]\r\nSortKey_Sites=4\r\nSortKey_Mails=5\r\n");
        f.ini.Read();
        QCOMPARE(f.ini.SortKey(1), 0);
        QCOMPARE(f.ini.SortKey(2), 5);
        // Colours and sizes are taken as stored; only the setters apply the ranges.
        QCOMPARE(f.ini.Color(1), 20);
        QCOMPARE(f.ini.FontSize(1), 9);
        QCOMPARE(f.ini.FontSize(2), 0);
        f.ini.setColor(1, 17);
        f.ini.setFontSize(1, 8);
        QCOMPARE(f.ini.Color(1), 0);
        QCOMPARE(f.ini.FontSize(1), 4);
    }

    void bothClickFlagsEndWithTwoClick() {
        Fixture f;
        f.writeIni("[ListView]\r\nOneClickActivate=-1\r\nTwoClickActivate=-1\r\n");
        f.ini.Read();
        QVERIFY(!f.ini.OneClickActivate());
        QVERIFY(f.ini.TwoClickActivate());
        const QByteArray saved = f.savedFile();
        QVERIFY(saved.contains("\r\nOneClickActivate=0\r\n"));
        QVERIFY(saved.contains("\r\nTwoClickActivate=-1\r\n"));

        f.ini.setOneClickActivate(true);
        QVERIFY(!f.ini.TwoClickActivate());
        f.ini.setOneClickActivate(false);
        QVERIFY(!f.ini.TwoClickActivate());
    }

    void unknownKeysAndSectionsVanish() {
        Fixture f;
        f.writeIni("[Extra]\r\nColor1=3\r\n[ListView]\r\nView=2\r\nWidth=300\r\n"
                   "[Options]\r\nLanguage=2\r\nTheme=dark\r\n");
        f.ini.Read();
        QCOMPARE(f.ini.Color(1), 0);
        QByteArray expected = kDefaultFile;
        expected.replace("Language=1", "Language=2").replace("View=0", "View=2");
        QCOMPARE(f.savedFile(), expected);
    }

    // A table for each section cost kilobytes: eight megabytes of tiny sections took close to
    // a gigabyte, and seconds. The bound leaves room for a sanitizer's own bookkeeping.
    void floodOfSectionsStaysSmall() {
        Fixture f;
        QByteArray content = "[Options]\r\nLanguage=2\r\n[ListView]\r\nView=3\r\n";
        for (int i = 0; content.size() < 8 * 1024 * 1024; ++i)
            content += "[Bäume " + QByteArray::number(i) + "]\r\nk=\xE2\x82\xAC\r\n";
        content += "[Options]\r\nLanguage=1\r\n"; // a repeated section never counts
        f.writeIni(content);
        const long before = PeakKilobytes();
        f.ini.Read();
        const long grown = PeakKilobytes() - before;
        QVERIFY2(grown < 400 * 1024, qPrintable(QStringLiteral("%1 KB").arg(grown)));
        QCOMPARE(f.ini.Language(), 2);
        QCOMPARE(f.ini.View(), 3);
    }

    void anyNonZeroNumberIsTrue_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("-1") << QByteArray("-1") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("leading number") << QByteArray("7 days") << true;
        QTest::newRow("fraction") << QByteArray("0.5") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("text") << QByteArray("yes") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }
    void anyNonZeroNumberIsTrue() {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        Fixture f;
        f.writeIni("[Options]\r\nAlwaysOnTop=" + value + "\r\n");
        f.ini.Read();
        QCOMPARE(f.ini.AlwaysOnTop(), expected);
        QVERIFY(f.savedFile().contains(expected ? "AlwaysOnTop=-1\r\n" : "AlwaysOnTop=0\r\n"));
    }

    void splitFactorUsesTheLocaleSeparator() {
        Fixture f(QLocale(QLocale::German, QLocale::Germany));
        f.writeIni("[Options]\r\nSplitFactor=0,25\r\n");
        f.ini.Read();
        QCOMPARE(f.ini.SplitFactor(), 0.25);
        QVERIFY(f.savedFile().contains("\r\nSplitFactor=0,25\r\n"));

        Fixture c; // a point-decimal user cannot read the comma form
        c.writeIni("[Options]\r\nSplitFactor=0,25\r\n");
        c.ini.Read();
        QCOMPARE(c.ini.SplitFactor(), 0.5);
    }

    void badValuesAreReportedAndReadingGoesOn() {
        Fixture f;
        f.writeIni("[ListView]\r\nSortKey_Mails=99999\r\nSortOrder=1\r\nView=7\r\n");
        f.prompter.answerMessage(MsgAnswer::Yes);
        f.prompter.answerMessage(MsgAnswer::Yes);
        f.ini.Read();
        QCOMPARE(f.prompter.prompts().size(), 2);
        for (const auto& prompt : f.prompter.prompts())
            QVERIFY(prompt.text.startsWith(QStringLiteral("Caused in: CIni_Read\r\n")));
        QVERIFY(f.prompter.prompts().at(0).text.contains(QStringLiteral("Err-No: 6\r\n")));
        QVERIFY(f.prompter.prompts().at(1).text.contains(QStringLiteral("Err-No: 380\r\n")));
        QCOMPARE(f.ini.SortKey(2), 0);
        QCOMPARE(f.ini.SortOrder(), 1);
        QCOMPARE(f.ini.View(), 0);
        QVERIFY(f.savedFile().endsWith(
            "SortKey_Mails=0\r\nSortKey_Sites=0\r\nSortOrder=1\r\nView=0\r\n"));
    }

    void answeringNoEndsTheProgram() {
        Fixture f;
        f.writeIni("[Options]\r\nLanguage=99999999\r\n");
        f.prompter.answerMessage(MsgAnswer::No);
        QVERIFY_THROWS_EXCEPTION(ProgramExit, f.ini.Read());
        QCOMPARE(f.terminator.calls, 1);
    }

    void readOnlyFileIsReplaced() {
        Fixture f;
        f.writeIni("[Options]\r\nLanguage=2\r\n");
        QFile::setPermissions(f.ini.FilePath(), QFileDevice::ReadOwner);
        f.ini.Read();
        f.ini.setView(1);
        const QByteArray saved = f.savedFile();
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(saved.contains("Language=2\r\n"));
        QVERIFY(saved.contains("View=1\r\n"));
        QVERIFY(QFile::permissions(f.ini.FilePath()) & QFileDevice::WriteOwner);
    }

    void unwritableFolderIsReportedOnce() {
        Fixture f(QLocale::c(), QStringLiteral("/nonexistent-merkwerk-folder"));
        f.prompter.answerMessage(MsgAnswer::Yes);
        f.ini.Save();
        QCOMPARE(f.prompter.prompts().size(), 1);
        QVERIFY(f.prompter.last().text.startsWith(QStringLiteral("Caused in: CIni_Save\r\n")));
    }

    void fullDiskKeepsTheOldSettings_data() {
        QTest::addColumn<bool>("realDisk");
        QTest::newRow("writes refused past a size limit") << false;
        QTest::newRow("full file system") << true;
    }
    void fullDiskKeepsTheOldSettings() {
        QFETCH(bool, realDisk);
        mw::test::SmallFileSystem disk;
        QTemporaryDir plain;
        if (realDisk && !disk.mounted())
            QSKIP("no right to mount a small file system here");
        const QString folder = realDisk ? disk.path() : plain.path();
        Fixture f(QLocale::c(), folder);
        f.writeIni("[Options]\r\nLanguage=2\r\n");
        const QByteArray old = mw::test::FileBytes(f.ini.FilePath());
        f.ini.Read();
        f.ini.setView(3);
        if (realDisk)
            QVERIFY(disk.fill());
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        f.prompter.answerMessage(MsgAnswer::Yes);
        {
            std::optional<mw::test::FileSizeLimit> limit;
            if (!realDisk)
                limit.emplace(16);
            f.ini.Save();
        }
        QCOMPARE(f.prompter.prompts().size(), 1);
        QVERIFY(f.prompter.last().text.startsWith(
            QStringLiteral("Caused in: CIni_Save\r\nErr-No: 75\r\n")));
        QVERIFY(f.prompter.last().text.contains(f.ini.FilePath()));
        QCOMPARE(mw::test::FileBytes(f.ini.FilePath()), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }

    void savedFileIsPrivate() {
        mw::test::Umask umask(022);
        Fixture f;
        f.ini.Save();
        QCOMPARE(mw::test::ModeOf(f.ini.FilePath()), 0600);
    }

    void languageSwitchesTextsAndHelp() {
        Fixture f;
        QSignalSpy spy(&f.ini, &CIni::languageChanged);
        f.ini.setLanguage(2);
        QCOMPARE(f.texts.ResString(60), QStringLiteral("Fehler"));
        QCOMPARE(f.ini.HelpFile(), QStringLiteral("Merkwerk-Deutsch"));
        f.ini.setLanguage(5);
        QCOMPARE(f.texts.ResString(60), QStringLiteral("Error"));
        QCOMPARE(f.ini.HelpFile(), QStringLiteral("Merkwerk-English"));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);
    }

    void settersAnnounceTheirEffects() {
        Fixture f;
        QSignalSpy sortKey(&f.ini, &CIni::sortKeyChanged);
        QSignalSpy view(&f.ini, &CIni::viewChanged);
        QSignalSpy styles(&f.ini, &CIni::listStylesChanged);
        QSignalSpy part(&f.ini, &CIni::activePartChanged);
        f.ini.setSortKey(1, 3);
        f.ini.setView(9);
        f.ini.setView(2);
        f.ini.setGridLines(true);
        f.ini.setActivePart(7);
        QCOMPARE(sortKey.size(), 1);
        QCOMPARE(sortKey.at(0), (QVariantList{1, 0}));
        QCOMPARE(view.size(), 1);
        QCOMPARE(f.ini.View(), 2);
        QCOMPARE(styles.size(), 1);
        QCOMPARE(part.at(0).at(0).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(CIniTest)
#include "tst_CIni.moc"
