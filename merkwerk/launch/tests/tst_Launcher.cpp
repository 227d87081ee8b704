/*
 * Drives the Launcher through LaunchFixture. Each test starts from an empty database, adds program
 * and entry rows, opens an entry by its key or calls a launcher action, and then checks what the
 * fake desktop started (program and arguments) or opened (URL) and which prompts the fake prompter
 * recorded. Answers to inputs and messages are queued on the prompter before the call that asks
 * for them. The tests cover how the address is put into the template, the fallback to the default
 * handler, site passwords, refused addresses and templates, failures to start or open, unknown
 * keys, GotoURL and SendMail, and the program list windows.
 */
#include "LaunchFixture.h"

#include "launch/Launcher.h"
#include "launch/ProgramListWindow.h"
#include "texts/Texts.h"

#include <QTest>

using namespace mw;
using namespace mw::test;

class tst_Launcher : public QObject {
    Q_OBJECT

private slots:
    void addressIsOneUntouchedArgument_data();
    void addressIsOneUntouchedArgument();
    void defaultHandlerWhenNoProgramIsNamed_data();
    void defaultHandlerWhenNoProgramIsNamed();
    void protectedSiteAsksEveryTime();
    void refusedPasswordOpensNothing_data();
    void refusedPasswordOpensNothing();
    void emptyAddressIsAProblem_data();
    void emptyAddressIsAProblem();
    void addressThatIsAnOptionIsRefused_data();
    void addressThatIsAnOptionIsRefused();
    void faultyTemplateIsExplained_data();
    void faultyTemplateIsExplained();
    void programThatCannotStartIsReported();
    void missingDefaultProgramIsReported();
    void unknownKeysOpenNothing_data();
    void unknownKeysOpenNothing();
    void gotoUrl_data();
    void gotoUrl();
    void sendMailOpensAnEmptyMessage();
    void listWindowsOpenOnceAndOnTop_data();
    void listWindowsOpenOnceAndOnTop();
};

void tst_Launcher::addressIsOneUntouchedArgument_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("commandTemplate");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // The '?' and '&' in the URL must reach the program unchanged, as part of a single argument.
    const QString url = QStringLiteral("http://a.de/x?y=1&z=2");
    QTest::newRow("at the end") << false << "/usr/bin/firefox %1" << url << "/usr/bin/firefox"
                                << QStringList{url};
    QTest::newRow("in the middle") << false << "firefox -P work %1 -new-tab" << url << "firefox"
                                   << QStringList{"-P", "work", url, "-new-tab"};
    // Only the first placeholder is filled; the second is passed on as the literal "%1".
    QTest::newRow("twice: only the first")
        << false << "browse %1 %1" << url << "browse" << QStringList{url, "%1"};
    // The quotes group the program path and are then removed, so the path with blanks becomes the
    // program.
    QTest::newRow("quoted program path with blanks")
        << false << R"("/opt/My Browser/run" --url %1)" << url << "/opt/My Browser/run"
        << QStringList{"--url", url};
    // The placeholder sits inside a quoted word: the quotes are removed and the address is joined
    // into that one argument.
    QTest::newRow("inside a quoted word")
        << true << R"(thunderbird -compose "to=%1")"
        << "anna@example.org"
        << "thunderbird" << QStringList{"-compose", "to=anna@example.org"};
    // Mail programs get the bare address, not a mailto URL.
    QTest::newRow("mail program gets the bare address")
        << true << "mutt %1"
        << "anna@example.org"
        << "mutt" << QStringList{"anna@example.org"};
    // These rows put blanks, quotes and shell syntax in the address; since no shell runs, each one
    // arrives as one argument, exactly as written.
    QTest::newRow("hostile: blanks") << false << "firefox %1"
                                     << "http://a.de/a b c"
                                     << "firefox" << QStringList{"http://a.de/a b c"};
    QTest::newRow("hostile: quotes") << false << "firefox %1"
                                     << R"(http://a.de/"x" 'y')"
                                     << "firefox" << QStringList{R"(http://a.de/"x" 'y')"};
    QTest::newRow("hostile: shell command") << false << "firefox %1"
                                            << "http://a.de/; rm -rf ~"
                                            << "firefox" << QStringList{"http://a.de/; rm -rf ~"};
    QTest::newRow("hostile: substitution") << false << "firefox %1"
                                           << "$(touch x)`id`"
                                           << "firefox" << QStringList{"$(touch x)`id`"};
    // Control characters are percent-encoded as UTF-8 bytes: CR LF becomes %0D%0A, ESC becomes %1B
    // and U+2028 becomes %E2%80%A8, so they cannot break the argument into lines.
    QTest::newRow("hostile: line breaks and escapes")
        << false << "firefox %1" << QString::fromUtf8("http://a.de/x\r\n--new\x1b[2J\u2028y")
        << "firefox" << QStringList{"http://a.de/x%0D%0A--new%1B[2J%E2%80%A8y"};
    // The same applies to addresses: the tab becomes %09 and U+0085 becomes %C2%85.
    QTest::newRow("hostile: control character in an address")
        << true << "mutt %1" << QString::fromUtf8("anna\t@b\u0085.de") << "mutt"
        << QStringList{"anna%09@b%C2%85.de"};
    // Printable non-ASCII characters, including characters outside the BMP, are passed on without
    // encoding.
    QTest::newRow("umlauts and emoji stay")
        << false << "firefox %1" << QString::fromUtf8("https://bücher.de/€/東京/🙂")
        << "firefox" << QStringList{QString::fromUtf8("https://bücher.de/€/東京/🙂")};
    // A quote in the address does not close the template's quoted word, because the address is put
    // in after the template has been split.
    QTest::newRow("hostile: quote closing the word")
        << true << R"(thunderbird -compose "to=%1")"
        << R"(a@b.de" -P evil ")"
        << "thunderbird" << QStringList{"-compose", R"(to=a@b.de" -P evil ")"};
    // A "%1" inside the address is not replaced again; only the template's second placeholder
    // stays as it is.
    QTest::newRow("hostile: placeholder in the address") << false << "browse %1 %1"
                                                         << "a%1b"
                                                         << "browse" << QStringList{"a%1b", "%1"};
}

void tst_Launcher::addressIsOneUntouchedArgument() {
    QFETCH(bool, mail);
    QFETCH(QString, commandTemplate);
    QFETCH(QString, address);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    LaunchFixture f;
    // Another program is added first, so the chosen one is not the first row and must be found by
    // its index.
    f.addProgram(mail, QStringLiteral("other"), QStringLiteral("other %1"));
    const qint64 chosen = f.addProgram(mail, QStringLiteral("chosen"), commandTemplate);
    f.open(mail, f.addEntry(mail, address, chosen));
    QCOMPARE(f.desktop.started.size(), 1);
    QCOMPARE(f.desktop.started.first().program, program);
    QCOMPARE(f.desktop.started.first().arguments, arguments);
    // A named program is started directly; nothing goes to the default handler, and no prompt
    // appears.
    QVERIFY(f.desktop.opened.isEmpty());
    QVERIFY(f.prompter.prompts().isEmpty());
}

void tst_Launcher::defaultHandlerWhenNoProgramIsNamed_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<bool>("programDeleted");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::newRow("site, browser 0") << false << false << "www.heise.de"
                                     << "http://www.heise.de";
    QTest::newRow("site, deleted browser") << false << true << "https://a.de/"
                                           << "https://a.de/";
    QTest::newRow("contact, program 0") << true << false << "anna@example.org"
                                        << "mailto:anna@example.org";
    // The default mail handler gets the percent-encoded mailto URL.
    QTest::newRow("contact, deleted program") << true << true << "a b?c@x.de"
                                              << "mailto:a%20b%3Fc@x.de";
}

void tst_Launcher::defaultHandlerWhenNoProgramIsNamed() {
    QFETCH(bool, mail);
    QFETCH(bool, programDeleted);
    QFETCH(QString, address);
    QFETCH(QString, opened);
    LaunchFixture f;
    // This row exists so that the shared cursor can stand on a row other than the deleted one.
    const qint64 other = f.addProgram(mail, QStringLiteral("other"), QStringLiteral("other %1"));
    qint64 program = 0;
    if (programDeleted) {
        program = f.addProgram(mail, QStringLiteral("gone"), QStringLiteral("gone %1"));
        // After the delete, the cursor is moved onto the other row. The launcher must find that
        // the referenced program is gone and not use whatever row the cursor is on.
        f.db.DeleteEntry(mail ? tblEmailPrograms : tblWebBrowser, program);
        // The shared cursor stands on another program: it must not be taken.
        QVERIFY(f.db.cursor(mail ? tblEmailPrograms : tblWebBrowser).findFirst("Index", other));
    }
    // program is either 0 or the index of a deleted row; both must lead to the default handler.
    f.open(mail, f.addEntry(mail, address, program));
    QCOMPARE(f.desktop.opened, QStringList{opened});
    QVERIFY(f.desktop.started.isEmpty());
}

void tst_Launcher::protectedSiteAsksEveryTime() {
    LaunchFixture f;
    // The site names no browser but has a password, so every visit goes through the password
    // prompt first.
    const qint64 site = f.addSite(QStringLiteral("http://s.de/"), 0, QStringLiteral("geheim"));
    for (int visit = 1; visit <= 2; ++visit) {
        // One answer is queued for each visit, because the password is asked again every time
        // rather than remembered.
        f.prompter.answerInput(QStringLiteral("geheim"));
        f.open(false, site);
        QCOMPARE(f.prompter.prompts().size(), visit);
        QVERIFY(f.prompter.last().masked);
        // The masked prompt's text names the entry, using the fixed site name the fixture stores.
        QCOMPARE(f.prompter.last().text, f.texts.ResString(53, QStringLiteral("site")));
    }
    QCOMPARE(f.desktop.opened, (QStringList{"http://s.de/", "http://s.de/"}));
}

void tst_Launcher::refusedPasswordOpensNothing_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("prompts");
    // Cancelling gives only the password prompt. A wrong answer, which differs from the stored
    // password only in letter case, gives the password prompt and then a refusal message.
    QTest::newRow("cancelled") << std::optional<QString>() << 1;
    QTest::newRow("wrong, then the refusal") << std::optional<QString>("GEHEIM") << 2;
}

void tst_Launcher::refusedPasswordOpensNothing() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, prompts);
    LaunchFixture f;
    const qint64 browser = f.addProgram(false, QStringLiteral("ff"), QStringLiteral("ff %1"));
    const qint64 site = f.addSite(QStringLiteral("http://s.de/"), browser, "geheim");
    f.prompter.answerInput(answer);
    // The refusal message needs a queued answer of its own.
    if (prompts == 2)
        f.prompter.answerMessage(MsgAnswer::OK);
    f.open(false, site);
    QCOMPARE(f.prompter.prompts().size(), prompts);
    QVERIFY(f.desktop.started.isEmpty());
    QVERIFY(f.desktop.opened.isEmpty());
}

void tst_Launcher::emptyAddressIsAProblem_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("text");
    // Each row names the ResString id that the problem message must match; an address of blanks
    // counts as empty.
    QTest::newRow("site without URL") << false << "" << 15;
    QTest::newRow("site URL of blanks") << false << "    " << 15;
    QTest::newRow("contact without address") << true << "" << 21;
}

void tst_Launcher::emptyAddressIsAProblem() {
    QFETCH(bool, mail);
    QFETCH(QString, address);
    QFETCH(int, text);
    LaunchFixture f;
    // The site also has a password, so a single prompt proves that the password was never asked.
    const qint64 entry = mail ? f.addContact(address, 0) : f.addSite(address, 0, "geheim");
    f.prompter.answerMessage(MsgAnswer::OK);
    f.open(mail, entry);
    // The address is checked before the password is asked.
    QCOMPARE(f.prompter.prompts().size(), 1);
    QCOMPARE(f.prompter.last().text, f.texts.ResString(text));
    QCOMPARE(f.prompter.last().title, QStringLiteral("Problem"));
    QCOMPARE(f.prompter.last().icon, MsgIcon::Critical);
    QVERIFY(f.desktop.opened.isEmpty() && f.desktop.started.isEmpty());
}

void tst_Launcher::addressThatIsAnOptionIsRefused_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<qint64>("program"); // 1: a program of the list, 0: the default handler
    QTest::addColumn<QString>("address");
    // Each address begins with '-', after leading blanks and tabs in one row, so a program could
    // read it as an option. The last row routes the contact to the default mail handler.
    QTest::newRow("browser option") << false << qint64(1) << "--gpu-launcher=touch pwned";
    QTest::newRow("mail program option") << true << qint64(1) << "-Fevilrc";
    QTest::newRow("after blanks") << false << qint64(1) << "  \t-P evil";
    QTest::newRow("default mail handler") << true << qint64(0) << "-Fevilrc";
}

// The program would take the address as an option: it is not started, and the message
// names the entry.
void tst_Launcher::addressThatIsAnOptionIsRefused() {
    QFETCH(bool, mail);
    QFETCH(qint64, program);
    QFETCH(QString, address);
    LaunchFixture f;
    if (program)
        program = f.addProgram(mail, QStringLiteral("Fox"), QStringLiteral("fox %1"));
    const qint64 entry = f.addEntry(mail, address, program);
    f.prompter.answerMessage(MsgAnswer::OK);
    f.open(mail, entry);
    QVERIFY(f.desktop.opened.isEmpty() && f.desktop.started.isEmpty());
    QCOMPARE(f.prompter.prompts().size(), 1);
    QCOMPARE(f.prompter.last().text,
             f.texts.ResString(2305, mail ? QStringLiteral("contact") : QStringLiteral("site")));
    QCOMPARE(f.prompter.last().icon, MsgIcon::Critical);
}

void tst_Launcher::faultyTemplateIsExplained_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<QString>("commandTemplate");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("message");
    // Each row sets a language and gives the full message: the program's name 'Fox' is filled in,
    // followed by an example template.
    QTest::newRow("browser without placeholder")
        << false << "firefox" << int(Texts::kEnglish)
        << "The command-line of the web-browser 'Fox' is faulty.\r\nExample: 'firefox %1'";
    QTest::newRow("mail program without placeholder, German")
        << true << "thunderbird -compose" << int(Texts::kGerman)
        << QString::fromUtf8("Die Befehlszeile des Email-Programms 'Fox' ist nicht korrekt.\r\n"
                             "Bsp.: 'thunderbird -compose \"to=%1\"'.");
    // A placeholder used as the program gets the same explanation as a missing one.
    QTest::newRow("address as the program")
        << false << "%1 --new-tab" << int(Texts::kEnglish)
        << "The command-line of the web-browser 'Fox' is faulty.\r\nExample: 'firefox %1'";
}

void tst_Launcher::faultyTemplateIsExplained() {
    QFETCH(bool, mail);
    QFETCH(QString, commandTemplate);
    QFETCH(int, language);
    QFETCH(QString, message);
    LaunchFixture f;
    f.texts.setLanguage(language);
    const qint64 program = f.addProgram(mail, QStringLiteral("Fox"), commandTemplate);
    f.prompter.answerMessage(MsgAnswer::OK);
    f.open(mail, f.addEntry(mail, QStringLiteral("http://a.de/"), program));
    QCOMPARE(f.prompter.last().text, message);
    QCOMPARE(f.prompter.last().title, f.texts.ResString(60));
    QCOMPARE(f.prompter.last().icon, MsgIcon::Critical);
    QVERIFY(f.desktop.started.isEmpty() && f.desktop.opened.isEmpty());
}

void tst_Launcher::programThatCannotStartIsReported() {
    LaunchFixture f;
    // The fake desktop refuses to start anything, so the launcher has to report the failure.
    f.desktop.canStart = false;
    const qint64 program = f.addProgram(false, QStringLiteral("x"), QStringLiteral("nosuch %1"));
    // Answering Yes to the error message continues the program; terminator.calls staying 0 shows
    // that nothing ended it.
    f.prompter.answerMessage(MsgAnswer::Yes); // go on with the program
    f.open(false, f.addSite(QStringLiteral("http://a.de/"), program));
    QCOMPARE(f.prompter.prompts().size(), 1);
    // The report starts with the place the error happened, and then names the first word of the
    // template as the program.
    QVERIFY(f.prompter.last().text.startsWith(QStringLiteral("Caused in: frmMain.Go\r\n")));
    QVERIFY(f.prompter.last().text.contains(
        QStringLiteral("The program 'nosuch' could not be started.")));
    QCOMPARE(f.terminator.calls, 0);
}

void tst_Launcher::missingDefaultProgramIsReported() {
    LaunchFixture f;
    // The fake desktop has no handler for any URL, so opening the mailto URL fails.
    f.desktop.canOpen = false;
    f.prompter.answerMessage(MsgAnswer::Yes);
    f.open(true, f.addContact(QStringLiteral("anna@example.org"), 0));
    QVERIFY(f.prompter.last().text.startsWith(QStringLiteral("Caused in: frmMain.MailTo\r\n")));
    QVERIFY(f.prompter.last().text.contains(
        QStringLiteral("No default program is set up for 'mailto:anna@example.org'")));
}

void tst_Launcher::unknownKeysOpenNothing_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("mail");
    // Keys with the wrong prefix for the call, a missing number, a missing row or no text at all
    // open nothing and ask nothing.
    QTest::newRow("no such site") << "Site999" << false;
    QTest::newRow("contact key to Go") << "Email1" << false;
    QTest::newRow("folder key") << "Topic1" << false;
    QTest::newRow("no number") << "Sitex" << false;
    QTest::newRow("no such contact") << "Email999" << true;
    QTest::newRow("empty") << "" << true;
}

void tst_Launcher::unknownKeysOpenNothing() {
    QFETCH(QString, key);
    QFETCH(bool, mail);
    LaunchFixture f;
    f.addSite(QStringLiteral("http://a.de/"), 0);
    f.addContact(QStringLiteral("a@b.de"), 0);
    // Go is used for site keys and MailTo for contact keys.
    mail ? f.launcher->MailTo(key) : f.launcher->Go(key);
    QVERIFY(f.desktop.opened.isEmpty() && f.desktop.started.isEmpty());
    QVERIFY(f.prompter.prompts().isEmpty());
}

void tst_Launcher::gotoUrl_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("refused");
    QTest::newRow("cancelled") << std::optional<QString>() << QStringList{} << false;
    QTest::newRow("only blanks") << std::optional<QString>("   ") << QStringList{} << false;
    QTest::newRow("address") << std::optional<QString>(" www.a.de ")
                             << QStringList{"http://www.a.de"} << false;
    QTest::newRow("local path") << std::optional<QString>("/usr/bin/xterm") << QStringList{}
                                << true;
    QTest::newRow("file URL") << std::optional<QString>("file:///etc/passwd") << QStringList{}
                              << true;
}

void tst_Launcher::gotoUrl() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, opened);
    QFETCH(bool, refused);
    LaunchFixture f;
    f.prompter.answerInput(answer);
    if (refused)
        f.prompter.answerMessage(MsgAnswer::OK);
    f.launcher->GotoURL();
    // The first prompt is always the input question, whatever follows.
    const auto& asked = f.prompter.prompts().first();
    QCOMPARE(asked.text, f.texts.ResString(25));
    QCOMPARE(asked.title, QStringLiteral("Go to URL"));
    QCOMPARE(f.desktop.opened, opened);
    if (refused)
        QCOMPARE(f.prompter.last().text, f.texts.ResString(2301, answer->trimmed()));
    // Every queued answer must have been used, so the refusal message was shown exactly when one
    // was queued.
    QVERIFY(f.prompter.allAnswersUsed());
}

void tst_Launcher::sendMailOpensAnEmptyMessage() {
    LaunchFixture f;
    // SendMail opens a mailto URL with no address.
    f.launcher->SendMail();
    QCOMPARE(f.desktop.opened, QStringList{"mailto:"});
    QVERIFY(f.prompter.prompts().isEmpty());
}

void tst_Launcher::listWindowsOpenOnceAndOnTop_data() {
    QTest::addColumn<bool>("mail");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("browsers, on top") << false << true;
    QTest::newRow("mail programs, normal") << true << false;
}

void tst_Launcher::listWindowsOpenOnceAndOnTop() {
    QFETCH(bool, mail);
    QFETCH(bool, onTop);
    LaunchFixture f;
    // The always-on-top setting from the settings file decides whether the list windows get the
    // stays-on-top hint.
    f.ini.setAlwaysOnTop(onTop);
    const char* name = mail ? "frmEmailPrograms" : "frmWebBrowser";
    // The second call must bring back the window that is already open, not create another.
    for (int i = 0; i < 2; ++i)
        mail ? f.launcher->ShowEmailPrograms() : f.launcher->ShowWebBrowsers();
    const auto windows = f.host.findChildren<ProgramListWindow*>(name);
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first()->isVisible());
    // The list window blocks the rest of the application while it is open.
    QCOMPARE(windows.first()->windowModality(), Qt::ApplicationModal);
    QCOMPARE(windows.first()->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    QCOMPARE(windows.first()->windowTitle(),
             mail ? f.texts.ResString(1105) : QStringLiteral("Web-Browser"));
    // After close the window must disappear from host's children; QTRY_VERIFY runs the event loop
    // until it is gone.
    windows.first()->close();
    QTRY_VERIFY(f.host.findChildren<ProgramListWindow*>(name).isEmpty());
}

// QTEST_MAIN, unlike the appless tests, creates the QApplication that the widgets need.
QTEST_MAIN(tst_Launcher)
#include "tst_Launcher.moc"
