/*
 * Table-driven tests for the text helpers behind command lines. SplitCommandLine splits only by
 * blanks, tabs and double quotes, with no shell rules. BuildProgramStart rates a template.
 * CommandLineText builds the text shown for a template and an address. TemplateFor and
 * TemplateProgram turn a chosen file into a template and back, and ProgramFileOf picks the file
 * name to store. Each test pairs a _data slot that adds the columns and rows with a body that
 * fetches one row and compares a single call.
 */
#include "launch/logic/CommandLine.h"

#include <QTest>

using namespace mw;
using Status = ProgramStart::Status;

// Registers Status with the meta-type system, which QTest needs before it can use the enum as a
// column in unusableTemplates_data.
Q_DECLARE_METATYPE(ProgramStart::Status)

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void wordsFollowTheQuotesOnly_data();
    void wordsFollowTheQuotesOnly();
    void unusableTemplates_data();
    void unusableTemplates();
    void displayTextFramesTheAddress_data();
    void displayTextFramesTheAddress();
    void templateForAChosenFile_data();
    void templateForAChosenFile();
    void programFileIsNeverEmpty_data();
    void programFileIsNeverEmpty();
};

void tst_CommandLine::wordsFollowTheQuotesOnly_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    // Runs of blanks and tabs make a single separator, and a trailing blank adds no empty word.
    QTest::newRow("blanks and tabs separate") << "a  b\tc " << QStringList{"a", "b", "c"};
    // The quotes are removed and the blank between them stays inside the word.
    QTest::newRow("quotes group and go") << R"(a "b c" d)" << QStringList{"a", "b c", "d"};
    QTest::newRow("quotes inside a word") << R"(-x "to=a b")" << QStringList{"-x", "to=a b"};
    // Empty quotes still make a word of their own, unlike empty space between words.
    QTest::newRow("empty quotes are a word") << R"(a "" b)" << QStringList{"a", "", "b"};
    // A quote that is never closed takes the rest of the line into one word and does not fail.
    QTest::newRow("open quote runs to the end") << R"(a "b c)" << QStringList{"a", "b c"};
    // Shell characters and backslashes are ordinary characters here: nothing is expanded or
    // escaped.
    QTest::newRow("no shell: $, ~, ;, |, backslash stay")
        << R"(run $HOME ~ ; | a\b `x`)"
        << QStringList{"run", "$HOME", "~", ";", "|", R"(a\b)", "`x`"};
    // A line of blanks only gives an empty list, not a list holding one empty word.
    QTest::newRow("nothing") << "   " << QStringList{};
}

void tst_CommandLine::wordsFollowTheQuotesOnly() {
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QCOMPARE(SplitCommandLine(line), words);
}

void tst_CommandLine::unusableTemplates_data() {
    QTest::addColumn<QString>("commandTemplate");
    QTest::addColumn<Status>("status");
    // Only the exact text "%1" counts as the placeholder, so "%2" and "% 1" are rejected as well.
    QTest::newRow("no placeholder") << "firefox" << Status::NoPlaceholder;
    QTest::newRow("another placeholder") << "firefox %2" << Status::NoPlaceholder;
    QTest::newRow("split placeholder") << "firefox % 1" << Status::NoPlaceholder;
    // Any template whose program word contains the placeholder is refused, whether the word is
    // bare, quoted or only partly the placeholder.
    QTest::newRow("address as the program") << "%1 --new-tab" << Status::PlaceholderIsProgram;
    QTest::newRow("address as a quoted program") << R"("%1")" << Status::PlaceholderIsProgram;
    QTest::newRow("address inside the program") << "/usr/bin/%1" << Status::PlaceholderIsProgram;
    // Empty quotes give an empty program word, which has its own status.
    QTest::newRow("empty program") << R"("" %1)" << Status::NoProgram;
    QTest::newRow("usable") << "firefox %1" << Status::Ready;
}

void tst_CommandLine::unusableTemplates() {
    QFETCH(QString, commandTemplate);
    QFETCH(Status, status);
    const ProgramStart start = BuildProgramStart(commandTemplate, QStringLiteral("/bin/sh"));
    QCOMPARE(start.status, status);
    // A start that is not Ready must carry no program, so no caller can start anything from a
    // rejected template.
    if (status != Status::Ready)
        QVERIFY(start.program.isEmpty());
}

void tst_CommandLine::displayTextFramesTheAddress_data() {
    QTest::addColumn<QString>("commandTemplate");
    QTest::addColumn<QString>("expected");
    // Worked example: "/usr/bin/firefox %1" has one blank before %1; the placeholder becomes
    // blank, address, blank, which gives two blanks before the address and one trailing blank.
    QTest::newRow("at the end: two blanks before, one after") << "/usr/bin/firefox %1"
                                                              << "/usr/bin/firefox  http://a.de/ ";
    QTest::newRow("in the middle: two blanks each side") << "firefox -P %1 -new"
                                                         << "firefox -P  http://a.de/  -new";
    // Only the first placeholder is filled; the second stays as literal "%1".
    QTest::newRow("only the first placeholder") << "p %1 %1"
                                                << "p  http://a.de/  %1";
    // With no placeholder the template is returned unchanged.
    QTest::newRow("no placeholder") << "firefox"
                                    << "firefox";
}

void tst_CommandLine::displayTextFramesTheAddress() {
    QFETCH(QString, commandTemplate);
    QFETCH(QString, expected);
    QCOMPARE(CommandLineText(commandTemplate, QStringLiteral("http://a.de/")), expected);
}

void tst_CommandLine::templateForAChosenFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("commandTemplate");
    // TemplateFor trims the path, quotes it when it contains a blank, and appends " %1".
    QTest::newRow("plain path") << "/usr/bin/firefox"
                                << "/usr/bin/firefox %1";
    QTest::newRow("trimmed") << "  /usr/bin/firefox "
                             << "/usr/bin/firefox %1";
    QTest::newRow("blanks get quotes") << "/opt/My Browser/run"
                                       << R"("/opt/My Browser/run" %1)";
}

void tst_CommandLine::templateForAChosenFile() {
    QFETCH(QString, file);
    QFETCH(QString, commandTemplate);
    QCOMPARE(TemplateFor(file), commandTemplate);
    // The template names the file again, so choosing it once more keeps the template.
    QCOMPARE(TemplateProgram(commandTemplate), file.trimmed());
}

void tst_CommandLine::programFileIsNeverEmpty_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("commandTemplate");
    QTest::addColumn<QString>("expected");
    // A non-empty chosen file is taken over the template's program word.
    QTest::newRow("chosen file wins") << "/usr/bin/ff"
                                      << "other %1"
                                      << "/usr/bin/ff";
    // With nothing chosen, the template's first word is used, without its quotes and arguments.
    QTest::newRow("typed template: its program") << ""
                                                 << "firefox -P x %1"
                                                 << "firefox";
    QTest::newRow("quoted program") << ""
                                    << R"("/opt/a b/run" %1)"
                                    << "/opt/a b/run";
    // When the template has no usable program word, the whole template is stored, so the result is
    // never empty.
    QTest::newRow("no program word: the template") << ""
                                                   << R"("" %1)"
                                                   << R"("" %1)";
}

void tst_CommandLine::programFileIsNeverEmpty() {
    QFETCH(QString, chosen);
    QFETCH(QString, commandTemplate);
    QFETCH(QString, expected);
    QCOMPARE(ProgramFileOf(chosen, commandTemplate), expected);
}

QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
