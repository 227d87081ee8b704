/*
 * Checks PasswordPrompt against a FakePrompter that records every box shown and replays queued
 * answers. Each test queues an input answer, and an OK when a refusal box is expected, then
 * inspects the recorded prompts: kind, masking, title, text and icon. Texts run in language 1
 * unless a test sets 2, and each test builds its own Fixture, so nothing carries over between
 * tests.
 */
#include "password/PasswordPrompt.h"

#include "core/ErrorReporter.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"
#include "texts/Texts.h"

#include <QTest>

using namespace mw;
using mw::test::FakePrompter;
using mw::test::FakeTerminator;

namespace {

// Built over the doubles' texts and reporter, so its boxes are recorded by the fake prompter that
// the tests inspect.
struct Fixture : mw::test::ShellDoubles {
    PasswordPrompt prompt{texts, reporter};
};

} // namespace

// Lets std::optional<QString> serve as a data column, where an empty optional stands for a
// cancelled box.
Q_DECLARE_METATYPE(std::optional<QString>)

class PasswordTest : public QObject {
    Q_OBJECT
private slots:
    void noStoredPasswordGrantsSilently() {
        Fixture f;
        QVERIFY(f.prompt.Password(QString(), QStringLiteral("Privat"), 1));
        // With no stored password no box is shown at all.
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    void answers_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("style");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("refusal"); // empty: refused or granted without a word
        const auto typed = [](const char* s) { return std::optional<QString>(QString(s)); };
        // Every row stores 'Geheim' for the entry 'Privat'; only an identical answer grants.
        QTest::newRow("exact answer") << 1 << 1 << typed("Geheim") << true << "";
        QTest::newRow("letter case differs")
            << 1 << 1 << typed("geheim") << false << "You do not get access!";
        QTest::newRow("trailing blank")
            << 1 << 2 << typed("Geheim ") << false << "You do not get access!";
        // Empty and cancelled answers both refuse with no second box.
        QTest::newRow("empty answer") << 1 << 1 << typed("") << false << "";
        QTest::newRow("cancelled") << 1 << 4 << std::optional<QString>() << false << "";
        // Delete and export styles each carry their own refusal text, checked here in both
        // languages.
        QTest::newRow("delete folder")
            << 1 << 3 << typed("x") << false << "The folder will not be deleted!";
        QTest::newRow("delete site")
            << 1 << 4 << typed("x") << false << "The Internet-Site will not be deleted!";
        QTest::newRow("export folder German")
            << 2 << 5 << typed("x") << false << "Der Ordner wird nicht exportiert!";
        QTest::newRow("export site German")
            << 2 << 6 << typed("x") << false << "Die Internet-Homepage wird nicht exportiert!";
    }
    void answers() {
        QFETCH(int, language);
        QFETCH(int, style);
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, granted);
        QFETCH(QString, refusal);
        Fixture f;
        f.texts.setLanguage(language);
        // The input answer is always queued; an OK for the refusal box only when one is expected.
        f.prompter.answerInput(answer);
        if (!refusal.isEmpty())
            f.prompter.answerMessage(MsgAnswer::OK);

        QCOMPARE(f.prompt.Password(QStringLiteral("Geheim"), QStringLiteral("Privat"), style),
                 granted);

        // The first prompt is always the masked input box, whose text quotes the entry name.
        const auto& input = f.prompter.prompts().first();
        QCOMPARE(input.kind, FakePrompter::Prompt::Input);
        QVERIFY(input.masked);
        QVERIFY(input.text.contains(QStringLiteral("'Privat'")));
        QCOMPARE(input.title, language == 1 ? QStringLiteral("Password-Query")
                                            : QStringLiteral("Passwort-Abfrage"));
        // One prompt when granted or refused silently, two when a refusal follows.
        QCOMPARE(f.prompter.prompts().size(), refusal.isEmpty() ? 1 : 2);
        if (!refusal.isEmpty()) {
            QCOMPARE(f.prompter.last().text, refusal);
            QCOMPARE(f.prompter.last().title, language == 1 ? QStringLiteral("Wrong password")
                                                            : QStringLiteral("Falsches Passwort"));
            QCOMPARE(f.prompter.last().icon, MsgIcon::Critical);
        }
    }

    void promptNamesTheEntry() {
        Fixture f;
        // An empty answer records only the input box, so last() is the prompt itself.
        f.prompter.answerInput(QString());
        f.prompt.Password(QStringLiteral("a"), QStringLiteral("News"), 2);
        QCOMPARE(f.prompter.last().text,
                 QStringLiteral("The Internet-Homepage 'News' has got a password. Please enter "
                                "it to get access!"));
    }

    void exportFolderPromptKeepsItsDeletingWording() {
        Fixture f;
        f.texts.setLanguage(2);
        f.prompter.answerInput(QStringLiteral("a"));
        // Pins the German prompt text of style 5 word for word.
        QVERIFY(f.prompt.Password(QStringLiteral("a"), QStringLiteral("Privat"), 5));
        QCOMPARE(f.prompter.last().text,
                 QString::fromUtf8("Der Ordner 'Privat' ist mit einem Passwort versehen. Geben "
                                   "Sie es ein, um ihn zu löschen!"));
    }

    void unknownStyleWarnsThenAsksWithEmptyPrompt() {
        // Style 7 is outside the table: the error box comes first, then the input box with an
        // empty text, and the right answer still grants.
        Fixture f;
        f.prompter.answerMessage(MsgAnswer::OK);
        f.prompter.answerInput(QStringLiteral("Geheim"));
        QVERIFY(f.prompt.Password(QStringLiteral("Geheim"), QStringLiteral("Privat"), 7));
        QCOMPARE(f.prompter.prompts().size(), 2);
        QCOMPARE(f.prompter.prompts().at(0).text, QStringLiteral("Unknown style !"));
        QCOMPARE(f.prompter.prompts().at(0).title, QStringLiteral("Error"));
        QCOMPARE(f.prompter.prompts().at(0).icon, MsgIcon::Critical);
        QCOMPARE(f.prompter.prompts().at(1).text, QString());
    }

    void everyCallAsksAgain() {
        Fixture f;
        // Two queued answers and two recorded prompts: a granted call leaves nothing behind for
        // the next one.
        f.prompter.answerInput(QStringLiteral("Geheim"));
        f.prompter.answerInput(QStringLiteral("Geheim"));
        QVERIFY(f.prompt.Password(QStringLiteral("Geheim"), QStringLiteral("Privat"), 1));
        QVERIFY(f.prompt.Password(QStringLiteral("Geheim"), QStringLiteral("Privat"), 1));
        QCOMPARE(f.prompter.prompts().size(), 2);
    }
};

QTEST_GUILESS_MAIN(PasswordTest)
#include "tst_Password.moc"
