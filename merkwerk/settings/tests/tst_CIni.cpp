/*
 * Tests CIni by writing settings files into a temporary folder, calling Read or Save, and
 * comparing the getters, the saved bytes, the emitted signals and the prompts the fake prompter
 * recorded. kDefaultFile is the exact text Save writes for default settings; withValue derives
 * expected files from it by changing one value, and keyCases pairs a stored value with what Save
 * writes back for every key. Each Fixture wires a CIni to the test doubles over its own or a given
 * folder, so a second Fixture over the same folder reads what the first saved. Values Read finds
 * out of range are reported through the prompter, where a queued Yes lets reading go on and No
 * ends the program.
 */
#include "settings/CIni.h"

#include "common/tests/DiskFaults.h"
#include "core/ErrorReporter.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/resource.h>

using namespace mw;
using mw::test::FakePrompter;
using mw::test::FakeTerminator;
using namespace common::test;

namespace {

// The exact bytes Save writes for defaults: CRLF line ends, a blank line between sections, empty
// font names. Other expectations are built by editing this text, and theCasesNameEveryKey counts
// its 50 keys, so a change here changes every comparison.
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

// The default file with one key's value replaced.
QByteArray withValue(const QByteArray& key, const QByteArray& value) {
    // Anchors the key at a line start so only a whole key name matches; every key line follows a
    // CRLF, the first of each section following its header. A key absent from the file gives an
    // empty array, which everyKeyIsReadAndWrittenBack rejects.
    QByteArray file = kDefaultFile;
    const QByteArray start = "\r\n" + key + '=';
    const qsizetype at = file.indexOf(start);
    if (at < 0)
        return QByteArray();
    const qsizetype from = at + start.size();
    // Replaces the text from after '=' up to the next CRLF: for SplitFactor the three characters
    // "0.5" become the given value, e.g. "0.25".
    return file.replace(from, file.indexOf("\r\n", from) - from, value);
}

// A value stored in the file under a key, and what Save writes back for it.
struct KeyCase {
    // Test row name; must be unique among the cases.
    QByteArray row;
    QByteArray section;
    QByteArray key;
    // Text written after '=' in the file Read sees.
    QByteArray stored;
    // Text expected after '=' in the file Save writes.
    QByteArray saved;
    int errorNumber = 0; // the number reported while reading, 0 for none
};

// The listed cases probe each ranged key at its edges, e.g. ActivePart 3 read back as 1, Color
// 40000 reported with number 6 and saved as 0; the loops add one ordinary case for each member of
// the indexed lists. A key may appear in several cases.
QList<KeyCase> keyCases() {
    QList<KeyCase> cases = {
        {"ActivePart 2", "Options", "ActivePart", "2", "2"},
        {"ActivePart 3 is sites", "Options", "ActivePart", "3", "1"},
        {"AlwaysOnTop", "Options", "AlwaysOnTop", "1", "-1"},
        {"FullPath", "Options", "FullPath", "-1", "-1"},
        {"ReportBirthdays", "Options", "ReportBirthdays", "5", "-1"},
        {"SplitFactor 0.25", "Options", "SplitFactor", "0.25", "0.25"},
        {"SplitFactor 0.01 is the middle", "Options", "SplitFactor", "0.01", "0.5"},
        {"Language 2", "Options", "Language", "2", "2"},
        {"Language 0 is English", "Options", "Language", "0", "1"},
        {"ExportAs 3", "Options", "ExportAs", "3", "3"},
        {"ExportAs -1 is 0", "Options", "ExportAs", "-1", "0"},
        {"MatchCase", "Searching", "MatchCase", "-1", "-1"},
        {"FindWholeWordOnly", "Searching", "FindWholeWordOnly", "-1", "-1"},
        {"Include_SubOrdinatedFolders", "Searching", "Include_SubOrdinatedFolders", "-1", "-1"},
        {"Color 20 as stored", "HTML", "Color2", "20", "20"},
        {"Color 40000 overflows", "HTML", "Color3", "40000", "0", 6},
        {"Font umlauts, euro, kanji", "HTML", "Font2", "Bäume € 東京 😀", "Bäume € 東京 😀"},
        {"FontSize 9 as stored", "HTML", "FontSize1", "9", "9"},
        {"FontSize 2.50", "HTML", "FontSize2", "2.50", "2.5"},
        {"FontSize no number", "HTML", "FontSize1", "x", "0"},
        {"Arrange", "ListView", "Arrange", "-1", "-1"},
        {"FullRowSelect", "ListView", "FullRowSelect", "-1", "-1"},
        {"GridLines", "ListView", "GridLines", "-1", "-1"},
        {"HeaderDragDrop", "ListView", "HeaderDragDrop", "-1", "-1"},
        {"OneClickActivate", "ListView", "OneClickActivate", "-1", "-1"},
        {"TrackSelect", "ListView", "TrackSelect", "-1", "-1"},
        {"TwoClickActivate", "ListView", "TwoClickActivate", "-1", "-1"},
        {"SortKey_Mails 5", "ListView", "SortKey_Mails", "5", "5"},
        {"SortKey_Mails 6 is 0", "ListView", "SortKey_Mails", "6", "0"},
        {"SortKey_Sites 1", "ListView", "SortKey_Sites", "1", "1"},
        {"SortKey_Sites 2 is 0", "ListView", "SortKey_Sites", "2", "0"},
        {"SortOrder 1", "ListView", "SortOrder", "1", "1"},
        {"SortOrder 2 is 0", "ListView", "SortOrder", "2", "0"},
        {"View 3", "ListView", "View", "3", "3"},
        {"View 4 refused", "ListView", "View", "4", "0", 380},
    };
    // Flag keys store -1 for true, which is also what Save writes back.
    for (int i = 1; i <= 4; ++i)
        cases.append({"Sites_SearchIn" + QByteArray::number(i), "Searching",
                      "Sites_SearchIn" + QByteArray::number(i), "-1", "-1"});
    for (int i = 1; i <= 9; ++i)
        cases.append({"Emails_SearchIn" + QByteArray::number(i), "Searching",
                      "Emails_SearchIn" + QByteArray::number(i), "-1", "-1"});
    // Distinct colours 4, 8, 12 and 16 so each index keeps its own value.
    for (int i = 1; i <= 4; ++i)
        cases.append({"Color" + QByteArray::number(i), "HTML", "Color" + QByteArray::number(i),
                      QByteArray::number(4 * i), QByteArray::number(4 * i)});
    // For each of the two fonts: a name, a size and the four style flags, e.g. "FontBold2".
    for (int i = 1; i <= 2; ++i) {
        const QByteArray n = QByteArray::number(i);
        cases.append({"Font" + n, "HTML", "Font" + n, "Courier New", "Courier New"});
        cases.append({"FontSize" + n, "HTML", "FontSize" + n, "6", "6"});
        for (const QByteArray style :
             {"FontBold", "FontItalic", "FontUnderlined", "FontStrikedThrough"})
            cases.append({style + n, "HTML", style + n, "-1", "-1"});
    }
    return cases;
}

// The process's peak resident size; a peak never shrinks, so the difference across a call bounds
// what that call added.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A settings object over a fresh folder, wired as in the program.
struct Fixture : mw::test::ShellDoubles {
    // With an empty folder the fixture uses its own temporary folder; dir is declared before ini,
    // so it is constructed first and its path is valid here. Reordering the members would hand
    // CIni the path of an unconstructed folder.
    explicit Fixture(const QLocale& locale = QLocale::c(), QString folder = QString())
        : ini(folder.isEmpty() ? dir.path() : folder, texts, reporter, locale) {}
    // WriteOnly truncates, so the content fully replaces any earlier file; a failing QVERIFY only
    // returns from this helper.
    void writeIni(const QByteArray& content) {
        QFile file(ini.FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Saves first, then reads the result back; an unreadable file gives an empty array, which no
    // expected content equals.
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
    // With no file, Read prompts nothing and yields the defaults, and Save writes kDefaultFile
    // byte for byte.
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

    // The second fixture reads the same folder through a fresh CIni, so only what reached the file
    // can show up.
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

    // Each row stores one value, then reads the named property back. Out-of-range values fall back
    // to their defaults while values at the edges stay: Language 3 gives 1 but 2 stays, ExportAs 7
    // gives 0 but 4 stays, SplitFactor 0.99 gives 0.5 but 0.95 stays, and View 2.5 becomes 2.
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
    // The property is reached by name through the meta-object, so each name in the data must match
    // one of CIni's properties exactly.
    void storedValuesAreKeptInRange() {
        QFETCH(QByteArray, file);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        Fixture f;
        f.writeIni(file);
        f.ini.Read();
        QCOMPARE(f.ini.property(qPrintable(property)), expected);
    }

    // Each key alone in a file: it is read, and Save writes it back (kept in range as the
    // setters keep it) in its own line of an otherwise default file.
    void everyKeyIsReadAndWrittenBack_data() {
        // The file holds only one key under its section, so every other line of the saved file
        // comes from the defaults.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("errorNumber");
        for (const KeyCase& c : keyCases())
            QTest::newRow(c.row.constData())
                << "[" + c.section + "]\r\n" + c.key + '=' + c.stored + "\r\n"
                << withValue(c.key, c.saved) << c.errorNumber;
    }
    void everyKeyIsReadAndWrittenBack() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, expected);
        QFETCH(int, errorNumber);
        // Catches a case whose key withValue did not find.
        QVERIFY(!expected.isEmpty());
        Fixture f;
        f.writeIni(file);
        // One Yes is queued only for rows that expect a report; the prompt count then has to be
        // exactly one.
        if (errorNumber)
            f.prompter.answerMessage(MsgAnswer::Yes);
        f.ini.Read();
        QCOMPARE(f.prompter.prompts().size(), errorNumber ? 1 : 0);
        if (errorNumber)
            QVERIFY(
                f.prompter.last().text.contains(QStringLiteral("Err-No: %1\r\n").arg(errorNumber)));
        QCOMPARE(f.savedFile(), expected);
    }

    // Every key of kDefaultFile must appear in keyCases; splitting on '\n' leaves the '\r' after
    // the value but not in the name, and lines without '=' (headers, blank lines) are skipped.
    void theCasesNameEveryKey() {
        QSet<QByteArray> named;
        for (const KeyCase& c : keyCases())
            named.insert(c.key);
        int keys = 0;
        for (const QByteArray& line : kDefaultFile.split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq < 0)
                continue;
            ++keys;
            QVERIFY2(named.contains(line.first(eq)), line.constData());
        }
        // 7 options, 16 search keys, 16 HTML keys and 11 list-view keys.
        QCOMPARE(keys, 50);
        // All file keys are in the set, so equal sizes mean the cases name no other key either.
        QCOMPARE(named.size(), keys);
    }

    // Every setter and getter reaches its own key: neighbours get different values.
    void everySetterAndGetterReachesItsKey() {
        // Adjacent keys get different values: Sites fields 1 and 3, Emails fields 2, 3, 5 and 7,
        // colours 4 to 16. A setter writing its neighbour's key would show as a wrong line in the
        // saved bytes.
        Fixture f;
        f.ini.setActivePart(2);
        f.ini.setAlwaysOnTop(true);
        f.ini.setFullPath(true);
        f.ini.setReportBirthdays(true);
        f.ini.setSplitFactor(0.75);
        f.ini.setLanguage(2);
        f.ini.setExportAs(3);
        for (int field : {1, 3})
            f.ini.setSearchIn(1, field, true);
        for (int field : {2, 3, 5, 7})
            f.ini.setSearchIn(2, field, true);
        f.ini.setMatchCase(true);
        f.ini.setInclude_SubOrdinatedFolders(true);
        for (int i = 1; i <= 4; ++i)
            f.ini.setColor(i, 4 * i);
        f.ini.setFont(1, QStringLiteral("Arial"));
        f.ini.setFont(2, QStringLiteral("Bäume € 東京 😀"));
        f.ini.setFontSize(1, 2);
        f.ini.setFontSize(2, 7);
        f.ini.setFontBold(1, true);
        f.ini.setFontItalic(2, true);
        f.ini.setFontUnderlined(1, true);
        f.ini.setFontStrikethrough(2, true);
        f.ini.setArrange(true);
        f.ini.setGridLines(true);
        f.ini.setHeaderDragDrop(true);
        f.ini.setTwoClickActivate(true);
        // Index 1 is SortKey_Sites and index 2 is SortKey_Mails, although the Mails line comes
        // first in the file.
        f.ini.setSortKey(1, 1);
        f.ini.setSortKey(2, 4);
        f.ini.setSortOrder(1);
        f.ini.setView(2);
        // FontStrikethrough is saved under the key FontStrikedThrough; fields never set stay 0.
        QCOMPARE(f.savedFile(), QByteArray("[Options]\r\n"
                                           "ActivePart=2\r\n"
                                           "AlwaysOnTop=-1\r\n"
                                           "FullPath=-1\r\n"
                                           "ReportBirthdays=-1\r\n"
                                           "SplitFactor=0.75\r\n"
                                           "Language=2\r\n"
                                           "ExportAs=3\r\n"
                                           "\r\n"
                                           "[Searching]\r\n"
                                           "Sites_SearchIn1=-1\r\n"
                                           "Sites_SearchIn2=0\r\n"
                                           "Sites_SearchIn3=-1\r\n"
                                           "Sites_SearchIn4=0\r\n"
                                           "Emails_SearchIn1=0\r\n"
                                           "Emails_SearchIn2=-1\r\n"
                                           "Emails_SearchIn3=-1\r\n"
                                           "Emails_SearchIn4=0\r\n"
                                           "Emails_SearchIn5=-1\r\n"
                                           "Emails_SearchIn6=0\r\n"
                                           "Emails_SearchIn7=-1\r\n"
                                           "Emails_SearchIn8=0\r\n"
                                           "Emails_SearchIn9=0\r\n"
                                           "MatchCase=-1\r\n"
                                           "FindWholeWordOnly=0\r\n"
                                           "Include_SubOrdinatedFolders=-1\r\n"
                                           "\r\n"
                                           "[HTML]\r\n"
                                           "Color1=4\r\n"
                                           "Color2=8\r\n"
                                           "Color3=12\r\n"
                                           "Color4=16\r\n"
                                           "Font1=Arial\r\n"
                                           "FontSize1=2\r\n"
                                           "FontBold1=-1\r\n"
                                           "FontItalic1=0\r\n"
                                           "FontUnderlined1=-1\r\n"
                                           "FontStrikedThrough1=0\r\n"
                                           "Font2=Bäume € 東京 😀\r\n"
                                           "FontSize2=7\r\n"
                                           "FontBold2=0\r\n"
                                           "FontItalic2=-1\r\n"
                                           "FontUnderlined2=0\r\n"
                                           "FontStrikedThrough2=-1\r\n"
                                           "\r\n"
                                           "[ListView]\r\n"
                                           "Arrange=-1\r\n"
                                           "FullRowSelect=0\r\n"
                                           "GridLines=-1\r\n"
                                           "HeaderDragDrop=-1\r\n"
                                           "OneClickActivate=0\r\n"
                                           "TrackSelect=0\r\n"
                                           "TwoClickActivate=-1\r\n"
                                           "SortKey_Mails=4\r\n"
                                           "SortKey_Sites=1\r\n"
                                           "SortOrder=1\r\n"
                                           "View=2\r\n"));

        // A second CIni reads the saved file with no prompt and every getter returns what was set.
        Fixture g(QLocale::c(), f.dir.path());
        g.ini.Read();
        QVERIFY(g.prompter.prompts().isEmpty());
        QCOMPARE(g.ini.ActivePart(), 2);
        QVERIFY(g.ini.AlwaysOnTop() && g.ini.FullPath() && g.ini.ReportBirthdays());
        QCOMPARE(g.ini.SplitFactor(), 0.75);
        QCOMPARE(g.ini.Language(), 2);
        QCOMPARE(g.ini.ExportAs(), 3);
        for (int field = 1; field <= 4; ++field)
            QCOMPARE(g.ini.SearchIn(1, field), field % 2 == 1);
        for (int field = 1; field <= 9; ++field)
            QCOMPARE(g.ini.SearchIn(2, field), QList<int>({2, 3, 5, 7}).contains(field));
        QVERIFY(g.ini.MatchCase() && !g.ini.FindWholeWordOnly());
        QVERIFY(g.ini.Include_SubOrdinatedFolders());
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(g.ini.Color(i), 4 * i);
        QCOMPARE(g.ini.Font(1), QStringLiteral("Arial"));
        QCOMPARE(g.ini.Font(2), QStringLiteral("Bäume € 東京 😀"));
        QCOMPARE(g.ini.FontSize(1), 2);
        QCOMPARE(g.ini.FontSizeText(2), QStringLiteral("7"));
        QVERIFY(g.ini.FontBold(1) && !g.ini.FontBold(2));
        QVERIFY(!g.ini.FontItalic(1) && g.ini.FontItalic(2));
        QVERIFY(g.ini.FontUnderlined(1) && !g.ini.FontUnderlined(2));
        QVERIFY(!g.ini.FontStrikethrough(1) && g.ini.FontStrikethrough(2));
        QVERIFY(g.ini.Arrange() && !g.ini.FullRowSelect() && g.ini.GridLines());
        QVERIFY(g.ini.HeaderDragDrop() && !g.ini.TrackSelect());
        QVERIFY(!g.ini.OneClickActivate() && g.ini.TwoClickActivate());
        QCOMPARE(g.ini.SortKey(1), 1);
        QCOMPARE(g.ini.SortKey(2), 4);
        QCOMPARE(g.ini.SortOrder(), 1);
        QCOMPARE(g.ini.View(), 2);
    }

    // An index past a list's end is not the next list's first value.
    void indicesOutsideTheListsAreNotStored() {
        // The valid values set first are the only changes the saved file may show; every
        // out-of-range call must leave values, the file and the sortKeyChanged signal untouched.
        Fixture f;
        f.ini.setSearchIn(2, 1, true);
        f.ini.setColor(1, 3);
        f.ini.setFont(2, QStringLiteral("Arial"));
        f.ini.setFontBold(1, true);
        QSignalSpy sortKey(&f.ini, &CIni::sortKeyChanged);
        f.ini.setSearchIn(1, 5, true);
        f.ini.setSearchIn(1, 0, true);
        f.ini.setSearchIn(2, 10, true);
        f.ini.setSearchIn(3, 1, true);
        f.ini.setColor(0, 5);
        f.ini.setColor(5, 5);
        f.ini.setFont(3, QStringLiteral("x"));
        f.ini.setFontSize(0, 3);
        f.ini.setFontItalic(3, true);
        f.ini.setSortKey(3, 1);
        f.ini.setSortKey(0, 1);
        QCOMPARE(sortKey.size(), 0);
        QVERIFY(!f.ini.SearchIn(1, 5) && !f.ini.SearchIn(1, 0) && !f.ini.SearchIn(3, 1));
        QVERIFY(!f.ini.SearchIn(2, 10) && f.ini.SearchIn(2, 1));
        QCOMPARE(f.ini.Color(5), 0);
        QCOMPARE(f.ini.Color(0), 0);
        // A bad index gives a null text, not just an empty one.
        QVERIFY(f.ini.Font(3).isNull() && f.ini.Font(0).isNull());
        QVERIFY(f.ini.FontSizeText(3).isNull());
        QCOMPARE(f.ini.FontSize(3), 0);
        QVERIFY(!f.ini.FontBold(0) && !f.ini.FontBold(3));
        QCOMPARE(f.ini.SortKey(0), 0);
        QCOMPARE(f.ini.SortKey(3), 0);
        QCOMPARE(f.savedFile(), withValue("Emails_SearchIn1", "-1")
                                    .replace("Color1=0", "Color1=3")
                                    .replace("Font2=\r\n", "Font2=Arial\r\n")
                                    .replace("FontBold1=0", "FontBold1=-1"));
    }

    // On reading, SortKey_Sites 4 falls back to 0 while SortKey_Mails 5 stays, but colours and
    // sizes keep what the file says, 20 and 9, and a size with no number reads as 0.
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
        // Through the setters, colour 17 becomes 0 and font size 8 becomes 4.
        f.ini.setColor(1, 17);
        f.ini.setFontSize(1, 8);
        QCOMPARE(f.ini.Color(1), 0);
        QCOMPARE(f.ini.FontSize(1), 4);
    }

    // When the file sets both click flags, Read clears one-click and keeps two-click. Setting
    // one-click clears two-click, and clearing one-click again does not bring it back.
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

    // Keys are looked up under their own section, so Color1 under [Extra] is not a colour; unknown
    // keys and sections are not written back.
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
        // Builds about eight megabytes of sections, each with a non-ASCII name and one non-ASCII
        // value, far more than the parser's section limit; the values before the flood must still
        // be read.
        Fixture f;
        QByteArray content = "[Options]\r\nLanguage=2\r\n[ListView]\r\nView=3\r\n";
        for (int i = 0; content.size() < 8 * 1024 * 1024; ++i)
            content += "[Bäume " + QByteArray::number(i) + "]\r\nk=\xE2\x82\xAC\r\n";
        content += "[Options]\r\nLanguage=1\r\n"; // a repeated section never counts
        f.writeIni(content);
        const long before = PeakKilobytes();
        f.ini.Read();
        const long grown = PeakKilobytes() - before;
        // 400 * 1024 kilobytes, i.e. 400 megabytes of growth at most.
        QVERIFY2(grown < 400 * 1024, qPrintable(QStringLiteral("%1 KB").arg(grown)));
        QCOMPARE(f.ini.Language(), 2);
        QCOMPARE(f.ini.View(), 3);
    }

    // Any value whose leading number is non-zero reads as true, including a fraction; text with no
    // leading number and empty text read as false. Save writes true as -1 and false as 0.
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
        // With a comma-decimal locale "0,25" reads as 0.25 and is saved with a comma again.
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

    // Two bad values need two Yes answers. The good SortOrder between them is still read, the bad
    // ones fall back to 0, and each prompt names CIni_Read first, with numbers 6 and 380 in file
    // order.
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

    // Answering No calls the terminator once and Read leaves through a ProgramExit exception.
    void answeringNoEndsTheProgram() {
        Fixture f;
        f.writeIni("[Options]\r\nLanguage=99999999\r\n");
        f.prompter.answerMessage(MsgAnswer::No);
        QVERIFY_THROWS_EXCEPTION(ProgramExit, f.ini.Read());
        QCOMPARE(f.terminator.calls, 1);
    }

    // A file readable only by its owner is still replaced on Save without a prompt, keeps the
    // value read before, and ends up writable by its owner.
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

    // Saving into a folder that does not exist gives exactly one report naming CIni_Save.
    void unwritableFolderIsReportedOnce() {
        Fixture f(QLocale::c(), QStringLiteral("/nonexistent-merkwerk-folder"));
        f.prompter.answerMessage(MsgAnswer::Yes);
        f.ini.Save();
        QCOMPARE(f.prompter.prompts().size(), 1);
        QVERIFY(f.prompter.last().text.startsWith(QStringLiteral("Caused in: CIni_Save\r\n")));
    }

    // Writing fails either under a per-process file size limit or on a small mounted file system
    // filled to the brim.
    void fullDiskKeepsTheOldSettings_data() {
        QTest::addColumn<bool>("realDisk");
        QTest::newRow("writes refused past a size limit") << false;
        QTest::newRow("full file system") << true;
    }
    // The old bytes are taken before Read and the folder listing after the disk is filled, so any
    // file Save leaves behind, or any change to the old file, shows up. The size limit lives only
    // in the inner block and is lifted before the checks read files.
    void fullDiskKeepsTheOldSettings() {
        QFETCH(bool, realDisk);
        common::test::SmallFileSystem disk;
        QTemporaryDir plain;
        if (realDisk && !disk.mounted())
            QSKIP("no right to mount a small file system here");
        const QString folder = realDisk ? disk.path() : plain.path();
        Fixture f(QLocale::c(), folder);
        f.writeIni("[Options]\r\nLanguage=2\r\n");
        const QByteArray old = common::test::FileBytes(f.ini.FilePath());
        f.ini.Read();
        f.ini.setView(3);
        if (realDisk)
            QVERIFY(disk.fill());
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        f.prompter.answerMessage(MsgAnswer::Yes);
        {
            std::optional<common::test::FileSizeLimit> limit;
            if (!realDisk)
                limit.emplace(16);
            f.ini.Save();
        }
        QCOMPARE(f.prompter.prompts().size(), 1);
        // The report names CIni_Save, number 75 and the file path.
        QVERIFY(f.prompter.last().text.startsWith(
            QStringLiteral("Caused in: CIni_Save\r\nErr-No: 75\r\n")));
        QVERIFY(f.prompter.last().text.contains(f.ini.FilePath()));
        QCOMPARE(common::test::FileBytes(f.ini.FilePath()), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }

    void savedFileIsPrivate() {
        // With umask 022 a plainly created file would get 0644; 0600 means Save sets the mode
        // itself.
        common::test::Umask umask(022);
        Fixture f;
        f.ini.Save();
        QCOMPARE(common::test::ModeOf(f.ini.FilePath()), 0600);
    }

    // Language 2 switches the texts and the help file; the out-of-range 5 falls back to language
    // 1, and the second languageChanged signal carries that 1.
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

    // setSortKey(1, 3) emits once with index 1 and the value 0 it was turned into; setView(9)
    // emits nothing and only setView(2) emits; setActivePart(7) announces 1.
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

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(CIniTest)
#include "tst_CIni.moc"
