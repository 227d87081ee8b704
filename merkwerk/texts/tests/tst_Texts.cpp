/*
 * Checks the built-in text table against a hand-kept id list, the language choice, the "###"
 * replacement and its two failure paths. It also checks the caption map's text ids and that every
 * help page exists. Each test builds a fixture of shell doubles with a fake prompter, so a report
 * or warning becomes a recorded prompt the test inspects. Answers are queued on the prompter
 * before the call that shows the box.
 */
#include "texts/CaptionMap.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include "core/ErrorReporter.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"

#include <QFile>
#include <QTest>

using namespace mw;
using mw::test::FakePrompter;
using mw::test::FakeTerminator;

namespace {

// Ranges are inclusive. The comma-joined calls run left to right, so the list comes out ascending,
// the same order ids() returns.
QList<int> listedIds() {
    QList<int> ids{1};
    auto range = [&ids](int from, int to) {
        for (int i = from; i <= to; ++i)
            ids << i;
    };
    range(7, 25), range(27, 30), range(39, 43), range(46, 67);
    range(101, 138), ids << 140 << 141, range(144, 153);
    ids << 201 << 202 << 221 << 222;
    range(401, 409), range(411, 436), ids << 438, range(441, 468);
    range(601, 607), ids << 610;
    range(1001, 1016), range(1018, 1020), range(1022, 1045), range(1047, 1084);
    range(1086, 1088), range(1092, 1106);
    ids << 2101;       // rows no folder leads to
    range(2201, 2237); // the data folder, the database file and its key
    range(2301, 2305); // addresses and programs that cannot be opened
    range(2401, 2407); // a search condition that was not run or was stopped
    return ids;
}

// Texts wired to an error report the way the program does it.
struct Fixture : mw::test::ShellDoubles {
    using ShellDoubles::ShellDoubles;
};

} // namespace

class TextsTest : public QObject {
    Q_OBJECT
private slots:
    // List comparison is exact, so an extra or a missing id in the table fails here.
    void tableHoldsExactlyTheListedIds() { QCOMPARE(TextTable::builtIn().ids(), listedIds()); }

    void everyIdResolvesInBothLanguages() {
        Fixture f;
        for (int language : {Texts::kEnglish, Texts::kGerman}) {
            f.texts.setLanguage(language);
            for (int id : listedIds()) {
                // This bare call also covers id 30, so the closing check for no prompt proves
                // every listed id was found in both languages, even where the text may be empty.
                f.texts.ResString(id);
                if (id != 30) // no wording known
                    QVERIFY2(!f.texts.ResString(id).isEmpty(), qPrintable(QString::number(id)));
            }
        }
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    void languageChoosesTheTwin_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German") << 2 << 60 << "Fehler";
        QTest::newRow("English") << 1 << 60 << "Error";
        // setLanguage turns 3 into English.
        QTest::newRow("unknown language is English") << 3 << 60 << "Error";
        QTest::newRow("umlaut survives") << 2 << 1009 << QString::fromUtf8("&Nächste");
        QTest::newRow("German 1099 filter")
            << 2 << 1099 << "Alle Dateien (*.*)|*.*|Anwendungen (*.Exe)|*.Exe";
    }
    void languageChoosesTheTwin() {
        QFETCH(int, language);
        QFETCH(int, id);
        QFETCH(QString, expected);
        Fixture f;
        f.texts.setLanguage(language);
        QCOMPARE(f.texts.ResString(id), expected);
    }

    void replacesTheFolderName_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German") << 2 << "       Inhalt von 'Privat'";
        QTest::newRow("English") << 1 << "       Contents of 'Privat'";
    }
    void replacesTheFolderName() {
        QFETCH(int, language);
        QFETCH(QString, expected);
        Fixture f;
        f.texts.setLanguage(language);
        // Text 24 carries a "###" that the folder name replaces; the expected strings keep the
        // text's leading spaces.
        QCOMPARE(f.texts.ResString(24, QStringLiteral("Privat")), expected);
    }

    void onlyTheFirstPlaceholderIsReplaced() {
        // A private table: Texts starts in English, so id 900 reads "from ### to ###" and only the
        // first placeholder gives way.
        const TextTable table =
            TextTable::fromTsv("60\tFehler\tError\n900\tvon ### bis ###\tfrom ### to ###\n");
        Fixture f(table);
        QCOMPARE(f.texts.ResString(900, QStringLiteral("A")), QStringLiteral("from A to ###"));
    }

    void replacementWithoutPlaceholderWarns() {
        Fixture f;
        f.texts.setLanguage(Texts::kGerman);
        // The warning is a message box, so its answer is queued first; text 60 has no "###" to
        // replace.
        f.prompter.answerMessage(MsgAnswer::OK);
        QCOMPARE(f.texts.ResString(60, QStringLiteral("x")), QString());
        QCOMPARE(f.prompter.last().text,
                 QStringLiteral("You have tried to replace a certain part of a ressource-string "
                                "which is not available!"));
        // The title is ResString(kTextError) in the current language, here German.
        QCOMPARE(f.prompter.last().title, QStringLiteral("Fehler"));
        QCOMPARE(f.prompter.last().icon, MsgIcon::Critical);
    }

    void missingIdIsReportedAndEmpty() {
        Fixture f;
        // The missing-id report appears as a prompt, so an answer is queued for it.
        f.prompter.answerMessage(MsgAnswer::Yes);
        QCOMPARE(f.texts.ResString(999, QStringLiteral("x")), QString());
        // Only one prompt: find reports the missing id, and the replacing variant then returns at
        // once.
        QCOMPARE(f.prompter.prompts().size(), 1);
        QVERIFY(f.prompter.last().text.startsWith(QStringLiteral("Caused in: ResString(999)\r\n")));
        // The default language is English, so the report's title is English.
        QCOMPARE(f.prompter.last().title, QStringLiteral("Error"));
    }

    void captionMapUsesOnlyKnownTexts() {
        const QList<int> known = listedIds();
        for (const QString& window : CaptionMap::windows())
            for (const CaptionEntry& e : *CaptionMap::forWindow(window))
                if (e.textId != 0)
                    QVERIFY2(known.contains(e.textId),
                             qPrintable(window + QLatin1Char(' ') + e.control));
        QCOMPARE(CaptionMap::windows().size(), 15);
        // forWindow gives a null result for a window without captions.
        QVERIFY(!CaptionMap::forWindow(QStringLiteral("frmInfo")));
    }

    void helpPagesExistInBothLanguages() {
        const QList<HelpRequest> requests{HelpRequest::Contents, HelpRequest::Index,
                                          HelpRequest::HelpOnHelp};
        for (int language : {Texts::kEnglish, Texts::kGerman}) {
            QStringList urls;
            for (HelpRequest r : requests)
                urls << HelpBook::pageUrl(language, r);
            for (int topic : HelpBook::topics())
                urls << HelpBook::pageUrl(language, HelpRequest::Topic, topic);
            for (const QString& url : urls)
                QVERIFY2(QFile::exists(url.mid(3)), qPrintable(url));
        }
        QVERIFY(HelpBook::pageUrl(2, HelpRequest::Topic, 205)
                    .contains(QStringLiteral("/Merkwerk-Deutsch/topic205.html")));
        // 999 is not in topics(), so the URL equals the one for the contents.
        QCOMPARE(HelpBook::pageUrl(1, HelpRequest::Topic, 999),
                 HelpBook::pageUrl(1, HelpRequest::Contents));
    }
};

QTEST_GUILESS_MAIN(TextsTest)
#include "tst_Texts.moc"
