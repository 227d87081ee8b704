/*
 * Tests three pure helpers that prepare what is handed to the desktop. MailtoUrl builds a mailto
 * URL with the address percent-encoded, DefaultHandlerUrl lets only internet addresses through to
 * the default handler and returns an empty string for all others, and FileDialogFilter converts a
 * "|"-separated filter list into the filter format the Qt file dialog expects. No widgets are
 * needed, so the test runs without an application object.
 */
#include "launch/logic/DesktopTarget.h"

#include <QTest>

using namespace mw;

class tst_DesktopTarget : public QObject {
    Q_OBJECT

private slots:
    void mailtoEncodesTheAddress_data();
    void mailtoEncodesTheAddress();
    void onlyInternetAddressesReachTheHandler_data();
    void onlyInternetAddressesReachTheHandler();
    void fileFilterFindsProgramsWithoutExtension_data();
    void fileFilterFindsProgramsWithoutExtension();
};

void tst_DesktopTarget::mailtoEncodesTheAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    // The '@' is kept as it is, and everything after "mailto:" is the address alone.
    QTest::newRow("plain") << "anna@example.org"
                           << "mailto:anna@example.org";
    // An empty address gives a bare "mailto:", which opens an empty message.
    QTest::newRow("nothing: an empty message") << ""
                                               << "mailto:";
    // Blank, '?' and '&' are encoded (%20, %3F, %26), so none of them can start a header or a
    // second field.
    QTest::newRow("question mark, ampersand, blank") << "a b?c&d@x.de"
                                                     << "mailto:a%20b%3Fc%26d@x.de";
    // '=' and '/' are encoded as well, so the whole text stays part of the address instead of
    // becoming headers.
    QTest::newRow("no headers smuggled in")
        << "x@y.de?attach=/etc/passwd&cc=z@w.de"
        << "mailto:x@y.de%3Fattach%3D%2Fetc%2Fpasswd%26cc%3Dz@w.de";
    // The comma becomes %2C, so the text is one recipient rather than a list.
    QTest::newRow("no second recipient") << "a@b.de,c@d.de"
                                         << "mailto:a@b.de%2Cc@d.de";
}

void tst_DesktopTarget::mailtoEncodesTheAddress() {
    QFETCH(QString, address);
    QFETCH(QString, url);
    QCOMPARE(MailtoUrl(address), url);
}

void tst_DesktopTarget::onlyInternetAddressesReachTheHandler_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::newRow("host only becomes http") << "www.heise.de"
                                            << "http://www.heise.de";
    // The scheme is kept and the blank in the path is percent-encoded.
    QTest::newRow("https kept") << "https://a.de/x y"
                                << "https://a.de/x%20y";
    QTest::newRow("ftp") << "ftp://ftp.a.de/f"
                         << "ftp://ftp.a.de/f";
    QTest::newRow("mailto") << "mailto:a@b.de"
                            << "mailto:a@b.de";
    // An empty result means the address is refused; every row from here on is refused: local and
    // home paths, file and script URLs, other schemes, a URL without a host, and blanks.
    QTest::newRow("local path") << "/etc/passwd"
                                << "";
    QTest::newRow("home path") << "~/bin/run"
                               << "";
    QTest::newRow("file URL") << "file:///usr/bin/xterm"
                              << "";
    QTest::newRow("script") << "javascript:alert(1)"
                            << "";
    QTest::newRow("other scheme") << "smb://host/share"
                                  << "";
    QTest::newRow("no host") << "http://"
                             << "";
    QTest::newRow("blanks") << "   "
                            << "";
}

void tst_DesktopTarget::onlyInternetAddressesReachTheHandler() {
    QFETCH(QString, address);
    QFETCH(QString, url);
    QCOMPARE(DefaultHandlerUrl(address), url);
}

void tst_DesktopTarget::fileFilterFindsProgramsWithoutExtension_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("preselected");
    QTest::addColumn<QString>("filter");
    // Description and pattern alternate, separated by "|". The 1-based preselected index picks the
    // pair that is moved to the front. Both "*.*" and "*.Exe" become "*", so programs without an
    // extension can be found.
    const QString programs = QString::fromUtf8("Alle Dateien (*.*)|*.*|Anwendungen (*.Exe)|*.Exe");
    // Worked example: preselected 2 moves "Anwendungen" before "Alle Dateien", and the two are
    // joined with ";;".
    QTest::newRow("programs preselected") << programs << 2 << "Anwendungen (*);;Alle Dateien (*)";
    QTest::newRow("order kept") << programs << 1 << "Alle Dateien (*);;Anwendungen (*)";
    // A pattern other than those two is kept as it is.
    QTest::newRow("other patterns stay") << "Text (*.txt)|*.txt" << 1 << "Text (*.txt)";
    // A description that has no pattern in parentheses gets its pattern appended, as in "Bilder
    // (*.png)".
    QTest::newRow("pattern added to a bare description") << "Bilder|*.png" << 1 << "Bilder (*.png)";
}

void tst_DesktopTarget::fileFilterFindsProgramsWithoutExtension() {
    QFETCH(QString, text);
    QFETCH(int, preselected);
    QFETCH(QString, filter);
    QCOMPARE(FileDialogFilter(text, preselected), filter);
}

QTEST_APPLESS_MAIN(tst_DesktopTarget)
#include "tst_DesktopTarget.moc"
