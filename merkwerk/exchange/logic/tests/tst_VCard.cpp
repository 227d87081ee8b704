/*
 * Tests the vCard reader and writer from VCard.h with Qt Test. Contacts are written with
 * WriteVCards, read back with ReadVCards, and compared as pipe-joined text built by Describe. Each
 * data-driven slot has a _data method that declares columns and rows, and Qt Test runs the paired
 * method once per row. Writing is checked against exact bytes and line-format rules. Reading is
 * checked against files of several vCard versions, character sets and broken inputs, including the
 * reader's count of skipped blocks, its running time and ContactUid's stability.
 */
#include "exchange/logic/VCard.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>
#include <QUuid>

using namespace mw;

// Lets QTest::addColumn and QFETCH carry VCardContact values in their QVariant-based tables; the
// data-driven slots taking a contact depend on it.
Q_DECLARE_METATYPE(mw::VCardContact)

namespace {

// Joins the fields in a fixed order (name, email, company, address, birthday, telephone, fax,
// homepage, comment, uid), so the expected strings in read_data follow this order. A contact
// holding only the name "Bert" gives "Bert|||||||||".
QString Describe(const VCardContact& c) {
    return QStringList{c.name,      c.email, c.company,  c.address, c.birthday,
                       c.telephone, c.fax,   c.homepage, c.comment, c.uid}
        .join(QLatin1Char('|'));
}

// One string per contact, so a list comparison shows which contact differs and also fails when the
// counts differ.
QStringList Describe(const QList<VCardContact>& contacts) {
    QStringList lines;
    for (const VCardContact& c : contacts)
        lines << Describe(c);
    return lines;
}

// Lets expected files be written with plain \n. An input that already holds "\r\n" would become
// "\r\r\n", so callers pass bare LF only.
QByteArray Crlf(QByteArray text) {
    return text.replace("\n", "\r\n");
}

// Every field used, with the characters vCard escapes, multi-byte characters and the
// longest values the database holds.
QList<VCardContact> Sample() {
    // 16 characters of prefix plus 21 repeats of "€ß😀" at 4 UTF-16 units each (the emoji is a
    // surrogate pair) gives 16 + 84 = 100, which roundTrip checks.
    const QString longName =
        QStringLiteral("Ängström-Öztürk ") + QStringLiteral("€ß😀").repeated(21); // 100 long
    // The first two contacts fill every field, and their uids come from ContactUid. The third has
    // no e-mail and a birthday without a year. The fourth has no name and a comment of a single
    // backslash, so an escape falls at the very end of a value.
    return {
        {.name = QStringLiteral("Jürgen Müller-Lüdenscheidt"),
         .email = QStringLiteral("j.mueller@example.de"),
         .company = QStringLiteral("Müller, Söhne; Co \\ KG"),
         .address = QStringLiteral("Hauptstraße 1\nc/o Bäckerei; Hinterhaus, 2. OG\n50667 Köln"),
         .birthday = QStringLiteral("24.12.1970"),
         .telephone = QStringLiteral("+49 (0)221 12,34;5"),
         .fax = QStringLiteral("+49 221 999"),
         .homepage = QStringLiteral("https://example.de/a,b;c?q=\\x"),
         .comment = QStringLiteral("Erste Zeile\nZweite; mit, Zeichen \\n kein Umbruch\n\n  "
                                   "eingerückt\nC:\\Temp\\"),
         .uid = ContactUid(QStringLiteral("db-1"), 1)},
        {.name = longName,
         .email = QStringLiteral("x@y.example"),
         .company = QStringLiteral("Ä").repeated(50),
         .address = QStringLiteral("Ü").repeated(120) + QLatin1Char('\n') +
                    QStringLiteral("ö;").repeated(67),
         .birthday = QStringLiteral("29.02.2000"),
         .telephone = QStringLiteral("+49 30 123456789012"),
         .fax = QStringLiteral("0"),
         .homepage = QStringLiteral("https://example.org/") + QStringLiteral("ä").repeated(235),
         .comment = QStringLiteral("Grüße 😀 — ").repeated(40),
         .uid = ContactUid(QStringLiteral("db-1"), 2)},
        {.name = QStringLiteral("Cher"),
         .birthday = QStringLiteral("24.12."),
         .telephone = QStringLiteral("030 1"),
         .fax = QStringLiteral("030 2")},
        {.email = QStringLiteral("info@example.org"), .comment = QStringLiteral("\\")},
    };
}

} // namespace

// Each slot ending in _data only builds the rows for the slot of the same name without the suffix.
class tst_VCard : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void roundTripKeeps_data();
    void roundTripKeeps();
    void writtenLines();
    void writtenCard_data();
    void writtenCard();
    void read_data();
    void read();
    void readBirthday_data();
    void readBirthday();
    void badInputIsSurvived();
    void hostileInputTakesLinearTime_data();
    void hostileInputTakesLinearTime();
    void contactUid();
};

void tst_VCard::roundTrip() {
    const QList<VCardContact> sample = Sample();
    // Guards that Sample still reaches the longest name, so the folding and round trip cover that
    // length.
    QCOMPARE(sample.at(1).name.size(), 100);
    // Writes then reads the whole sample in one file, so cards must also separate correctly from
    // their neighbours.
    const VCardReadResult read = ReadVCards(WriteVCards(sample));
    QCOMPARE(Describe(read.contacts), Describe(sample));
    QCOMPARE(read.skipped, 0);
}

// Text that other programs strip from their own values is still the user's text here.
void tst_VCard::roundTripKeeps_data() {
    QTest::addColumn<VCardContact>("contact");
    // A leading U+FEFF inside a value must not be taken for a byte order mark and dropped. The uid
    // here is plain text, not a urn:uuid.
    QTest::newRow("byte order mark starting a value")
        << VCardContact{.name = QStringLiteral("\uFEFFJürgen"),
                        .email = QStringLiteral("\uFEFFj@example.de"),
                        .comment = QStringLiteral("\uFEFF"),
                        .uid = QStringLiteral("\uFEFF東京")};
    // The reader strips tel: and mailto: from addresses in some cases (see the address prefixes
    // row of read_data). Values the user typed with such prefixes must still come back unchanged,
    // in either letter case.
    QTest::newRow("tel: and mailto: prefixes")
        << VCardContact{.name = QStringLiteral("Zoë 😀"),
                        .email = QStringLiteral("mailto:zoe@example.de"),
                        .telephone = QStringLiteral("tel:+49 30 1"),
                        .fax = QStringLiteral("TEL:+49 30 2")};
    // Only one prefix might otherwise be stripped, which would leave a value that still differs
    // from the original.
    QTest::newRow("doubled prefix") << VCardContact{
        .name = QStringLiteral("Ö"), .email = QStringLiteral("MAILTO:mailto:ö@example.de")};
}

void tst_VCard::roundTripKeeps() {
    QFETCH(VCardContact, contact);
    const VCardReadResult read = ReadVCards(WriteVCards({contact}));
    QCOMPARE(Describe(read.contacts), QStringList{Describe(contact)});
}

void tst_VCard::writtenLines() {
    const QList<VCardContact> sample = Sample();
    const QByteArray file = WriteVCards(sample);
    QVERIFY(file.endsWith("END:VCARD\r\n"));
    // Splitting on '\n' leaves one empty element after the final line end, which the next line
    // removes.
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast(); // after the last line end
    int continued = 0;
    QByteArray unfolded;
    for (const QByteArray& line : std::as_const(lines)) {
        // Every physical line must end in exactly one CR before its LF, so no bare CR or LF sits
        // inside a line.
        QVERIFY2(line.endsWith('\r') && line.count('\r') == 1, line.constData());
        const QByteArray content = line.chopped(1);
        // Counted in bytes, not characters, so a line of multi-byte text holds fewer than 75
        // characters.
        QVERIFY2(content.size() <= 75, content.constData());
        // No sequence cut apart: a broken one would not survive decoding.
        QVERIFY2(QString::fromUtf8(content).toUtf8() == content, content.constData());
        // A continuation line starts with one space. Dropping it and appending the rest rebuilds
        // the logical line. Every other line is prefixed with '\n', so each logical line in
        // unfolded is preceded by '\n'.
        if (content.startsWith(' ')) {
            ++continued;
            unfolded += content.sliced(1);
        } else {
            unfolded += '\n' + content;
        }
    }
    // The long sample values must have forced many folds, or the checks above would prove little.
    QVERIFY(continued > 10);
    // Each card must start with BEGIN, VERSION:3.0 and FN in that order, once per contact.
    QCOMPARE(unfolded.count("\nBEGIN:VCARD\nVERSION:3.0\nFN:"), sample.size());
    // The long name and comment need no escaping, so after unfolding they appear byte for byte.
    // The trailing '\n' proves nothing was appended to them.
    QVERIFY(unfolded.contains("\nFN:" + sample.at(1).name.toUtf8() + '\n'));
    QVERIFY(unfolded.contains("\nNOTE:" + sample.at(1).comment.toUtf8() + '\n'));
}

void tst_VCard::writtenCard_data() {
    QTest::addColumn<VCardContact>("contact");
    QTest::addColumn<QByteArray>("expected");

    // Shows the written format. N puts the last word of the name as family name and the rest as
    // given names. Commas and semicolons are escaped in ORG but not in TEL or URL. NOTE doubles
    // backslashes and writes line breaks as \n. The address becomes the street part of ADR, and
    // 24.12.1970 becomes 1970-12-24.
    QTest::newRow("every field")
        << VCardContact{.name = QStringLiteral("Anna Maria Schmidt"),
                        .email = QStringLiteral("anna@example.de"),
                        .company = QStringLiteral("Schmidt, Sohn; Co"),
                        .address = QStringLiteral("Weg 1\nKöln"),
                        .birthday = QStringLiteral("24.12.1970"),
                        .telephone = QStringLiteral("+49 221 1,2;3"),
                        .fax = QStringLiteral("+49 221 9"),
                        .homepage = QStringLiteral("https://example.de/?a=1,2"),
                        .comment = QStringLiteral("a\\b\nc"),
                        .uid = QStringLiteral("urn:uuid:x")}
        << Crlf("BEGIN:VCARD\nVERSION:3.0\nFN:Anna Maria Schmidt\nN:Schmidt;Anna Maria;;;\n"
                "EMAIL;TYPE=internet:anna@example.de\nORG:Schmidt\\, Sohn\\; Co\n"
                "ADR;TYPE=home:;;Weg 1\\nKöln;;;;\nBDAY:1970-12-24\nTEL;TYPE=voice:+49 221 1,2;3\n"
                "TEL;TYPE=fax:+49 221 9\nURL:https://example.de/?a=1,2\nNOTE:a\\\\b\\nc\n"
                "UID:urn:uuid:x\nEND:VCARD\n");
    // FN keeps the surrounding spaces, but N gets the trimmed name. A birthday without a year,
    // 29.02., is written as --0229.
    QTest::newRow("one word, birthday without year")
        << VCardContact{.name = QStringLiteral(" Cher "), .birthday = QStringLiteral("29.02.")}
        << Crlf("BEGIN:VCARD\nVERSION:3.0\nFN: Cher \nN:Cher;;;;\nBDAY:--0229\nEND:VCARD\n");
    // 31.02.1970 is no real date, so no BDAY line is written. CRLF, CR and LF in the comment each
    // become one \n escape.
    QTest::newRow("birthday no date, line breaks of all kinds")
        << VCardContact{.name = QStringLiteral("Bo"),
                        .birthday = QStringLiteral("31.02.1970"),
                        .comment = QStringLiteral("a\r\nb\rc\n")}
        << Crlf("BEGIN:VCARD\nVERSION:3.0\nFN:Bo\nN:Bo;;;;\nNOTE:a\\nb\\nc\\n\nEND:VCARD\n");
    QTest::newRow("birthday typed freely")
        << VCardContact{.name = QStringLiteral("Bo"), .birthday = QStringLiteral("ca. 1970")}
        << Crlf("BEGIN:VCARD\nVERSION:3.0\nFN:Bo\nN:Bo;;;;\nEND:VCARD\n");
    // Even an empty contact gets FN and N lines, while every empty optional field is left out.
    QTest::newRow("empty") << VCardContact{}
                           << Crlf("BEGIN:VCARD\nVERSION:3.0\nFN:\nN:;;;;\nEND:VCARD\n");
}

void tst_VCard::writtenCard() {
    QFETCH(VCardContact, contact);
    QFETCH(QByteArray, expected);
    QCOMPARE(WriteVCards({contact}), expected);
}

void tst_VCard::read_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");
    // Counts blocks in the file that did not become contacts.
    QTest::addColumn<int>("skipped");

    // The 2.1 card uses quoted-printable with soft line breaks, and =0D=0A becomes a newline. The
    // PREF e-mail wins over the first one. The telephone field gets the CELL number rather than
    // the later HOME one. Address parts are joined by newlines, with empty parts dropped. In the
    // 3.0 card, FN is folded inside a UTF-8 sequence, so bytes must be joined before decoding.
    // Only the first ORG part is kept. In the 4.0 card, N parts are ordered as prefix, given,
    // additional, family and suffix. The PREF=1 e-mail wins, and the colon inside the quoted LABEL
    // does not end the parameters.
    QTest::newRow("versions 2.1, 3.0 and 4.0 in one file")
        << Crlf("BEGIN:VCARD\n"
                "VERSION:2.1\n"
                "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen\n"
                "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=\n"
                "=BCller\n"
                "EMAIL;INTERNET:alt@example.de\n"
                "EMAIL;PREF;INTERNET:juergen@example.de\n"
                "TEL;WORK;FAX:+49 30 2\n"
                "TEL;CELL:+49 170 1\n"
                "TEL;HOME:+49 30 3\n"
                "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Stra=C3=9Fe 1=0D=0AHinter=\n"
                "haus;Berlin;;10115;Deutschland\n"
                "NOTE;QUOTED-PRINTABLE:Zeile 1=0D=0AZei=\n"
                "le 2\n"
                "END:VCARD\n"
                "BEGIN:VCARD\n"
                "VERSION:3.0\n"
                "FN:Zo\xC3\n"
                " \xAB Lang\n"
                "ORG:Firma GmbH;Vertrieb\n"
                "NOTE:Eine lange Notiz\\, die über mehrere Zeilen gefaltet\n"
                "  wurde\\; mit Backslash \\\\ und Umbruch\\nEnde\n"
                "\t mit Tab\n"
                "URL:http\\://example.com\n"
                "END:VCARD\n"
                "BEGIN:VCARD\n"
                "VERSION:4.0\n"
                "N:Doe;John;Q.;Dr.;Jr.\n"
                "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+1-555-0100\n"
                "TEL;TYPE=\"work,fax\";VALUE=uri:tel:+1-555-0199\n"
                "EMAIL;TYPE=work:john@work.example\n"
                "EMAIL;PREF=1:john@example.com\n"
                "BDAY:19701224\n"
                "ADR;TYPE=work;LABEL=\"1 Main St.\\nSpringfield: USA\":;;1 Main St.;"
                "Springfield;IL;62701;USA\n"
                "UID:urn:uuid:abc\n"
                "END:VCARD\n")
        << QStringList{QStringLiteral("Jürgen Müller|juergen@example.de||Straße 1\nHinterhaus\n"
                                      "Berlin\n10115\nDeutschland||+49 170 1|+49 30 2||"
                                      "Zeile 1\nZeile 2|"),
                       QStringLiteral("Zoë Lang||Firma GmbH|||||http://example.com|Eine lange "
                                      "Notiz, die über mehrere Zeilen gefaltet wurde; mit "
                                      "Backslash \\ und Umbruch\nEnde mit Tab|"),
                       QStringLiteral("Dr. John Q. Doe Jr.|john@example.com||1 Main St.\n"
                                      "Springfield\nIL\n62701\nUSA|24.12.1970|+1-555-0100|"
                                      "+1-555-0199|||urn:uuid:abc")}
        << 0;
    // Bare LF line ends and a card without VERSION are accepted. Unfolding removes only one space
    // of "  Schmidt". A backslash before T, as in C:\Temp, stays as typed.
    QTest::newRow("LF line ends")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Anna\n  Schmidt\nNOTE:a\\nb C:\\Temp\n"
                      "EMAIL:anna@example.de\nEND:VCARD\nBEGIN:VCARD\nFN:Bert\nEND:VCARD\n")
        << QStringList{QStringLiteral("Anna Schmidt|anna@example.de|||||||a\nb C:\\Temp|"),
                       QStringLiteral("Bert|||||||||")}
        << 0;
    // Group prefixes and letter case are ignored. The FN: inside the X-CUSTOM value is not taken
    // as a name, the folded PHOTO data is skipped, and two NOTE lines are joined with a newline.
    QTest::newRow("groups, unknown properties, any case")
        << Crlf("begin:vcard\n"
                "version:3.0\n"
                "item1.fn:Max Mustermann\n"
                "X-CUSTOM;X-PARAM=1:FN:nicht das\n"
                "item2.EMAIL;type=INTERNET;type=pref:max@example.de\n"
                "item2.X-ABLabel:_$!<Other>!$_\n"
                "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQg\n"
                " Ew8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgNDQ\n"
                "tel;type=HOME:030 123\n"
                "Note;Charset=utf-8:ok\n"
                "NOTE:zwei\n"
                "end:vcard\n")
        << QStringList{QStringLiteral("Max Mustermann|max@example.de||||030 123|||ok\nzwei|")} << 0;
    // Only the card with an e-mail becomes a contact. The FN inside the calendar event is not
    // read, and the card holding just a company and number is dropped. The row expects 2 skipped.
    QTest::newRow("blocks without name or e-mail, other kinds of block")
        << Crlf("BEGIN:VCALENDAR\nBEGIN:VEVENT\nFN:Termin\nEND:VEVENT\nEND:VCALENDAR\n"
                "BEGIN:VCARD\nVERSION:3.0\nFN:\nN:;;;;\nORG:Nur Firma\nTEL:123\nEND:VCARD\n"
                "BEGIN:VCARD\nVERSION:3.0\nN:;;;;\nFN:\nEMAIL:only@example.de\nEND:VCARD\n")
        << QStringList{QStringLiteral("|only@example.de||||||||")} << 2;
    // The card nested after AGENT adds no contact and does not overwrite its parent's fields. A
    // card without END ends where the next BEGIN starts. The last card is still kept at end of
    // file, with its dangling soft line break removed.
    QTest::newRow("embedded agent, cards without end")
        << Crlf("BEGIN:VCARD\nVERSION:2.1\nFN:Chefin\nAGENT:\nBEGIN:VCARD\nVERSION:2.1\n"
                "FN:Assistent\nTEL:111\nEND:VCARD\nEMAIL:chefin@example.de\nEND:VCARD\n"
                "BEGIN:VCARD\nFN:Ohne Ende\nBEGIN:VCARD\nFN:Letzte\nEMAIL:letzte@example.de\n"
                "NOTE;ENCODING=QUOTED-PRINTABLE:abgeschnit=\n")
        << QStringList{QStringLiteral("Chefin|chefin@example.de||||||||"),
                       QStringLiteral("Ohne Ende|||||||||"),
                       QStringLiteral("Letzte|letzte@example.de|||||||abgeschnit|")}
        << 0;
    // A leading UTF-8 byte order mark is skipped. A line that is not valid UTF-8 is decoded with a
    // single-byte fallback, as the expected name shows. =3D is decoded, while the broken escapes
    // =ZZ and a trailing =4 stay literal.
    QTest::newRow("other character sets")
        << Crlf("\xEF\xBB\xBF"
                "BEGIN:VCARD\nVERSION:2.1\nFN:J\xFCrgen \x80\n"
                "ORG;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9\n"
                "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E2=82=AC 5=3D5 =ZZ=4\n"
                "END:VCARD\n")
        // The declared character set wins even where the bytes would be UTF-8.
        << QStringList{QStringLiteral("Jürgen €||CafÃ©||||||€ 5=5 =ZZ=4|")} << 0;
    // Addresses as URIs: a tel: URI when the card says so (or is a 4.0 card), a mailto: always.
    QTest::newRow("address prefixes")
        << Crlf("BEGIN:VCARD\nVERSION:3.0\nFN:Drei\nEMAIL:mailto:drei@example.de\n"
                "TEL;VALUE=uri:tel:+49-30-3\nTEL;TYPE=fax:tel:+49 30 4\nEND:VCARD\n"
                "BEGIN:VCARD\nVERSION:4.0\nFN:Vier\nTEL:tel:+49-30-5\n"
                "EMAIL:MAILTO:mailto:vier@example.de\nEND:VCARD\n")
        << QStringList{QStringLiteral("Drei|drei@example.de||||+49-30-3|tel:+49 30 4|||"),
                       QStringLiteral("Vier|mailto:vier@example.de||||+49-30-5||||")}
        << 0;
    // The FF FE byte order mark selects UTF-16 little-endian, including the surrogate pair of the
    // emoji.
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE") +
                                   QByteArray(
                                       utf16.encode(u"BEGIN:VCARD\r\nFN:Zoë 😀\r\nEND:VCARD\r\n"))
                            << QStringList{QStringLiteral("Zoë 😀|||||||||")} << 0;
}

void tst_VCard::read() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QFETCH(int, skipped);
    const VCardReadResult result = ReadVCards(file);
    QCOMPARE(Describe(result.contacts), expected);
    QCOMPARE(result.skipped, skipped);
}

// Birthdays are stored as dd.mm.yyyy, or dd.mm. without a year. A year equal to the
// X-APPLE-OMIT-YEAR parameter counts as no year. Text values and impossible dates are kept as they
// stand, unlike the writer, which drops an impossible date.
void tst_VCard::readBirthday_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("extended") << QByteArray("BDAY:1970-12-24") << QStringLiteral("24.12.1970");
    QTest::newRow("basic") << QByteArray("BDAY:19701224") << QStringLiteral("24.12.1970");
    QTest::newRow("with time") << QByteArray("BDAY;VALUE=date-time:1970-12-24T00:00:00Z")
                               << QStringLiteral("24.12.1970");
    QTest::newRow("no year") << QByteArray("BDAY:--1224") << QStringLiteral("24.12.");
    QTest::newRow("no year, dashed") << QByteArray("BDAY:--12-24") << QStringLiteral("24.12.");
    QTest::newRow("placeholder year")
        << QByteArray("BDAY;X-APPLE-OMIT-YEAR=1604:1604-12-24") << QStringLiteral("24.12.");
    QTest::newRow("text") << QByteArray("BDAY;VALUE=text:circa 1800")
                          << QStringLiteral("circa 1800");
    QTest::newRow("impossible date")
        << QByteArray("BDAY:1970-02-30") << QStringLiteral("1970-02-30");
}

void tst_VCard::readBirthday() {
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    // The minimal card has no VERSION and no line end after END, so both must be tolerated.
    const VCardReadResult result = ReadVCards("BEGIN:VCARD\r\nFN:X\r\n" + line + "\r\nEND:VCARD");
    QCOMPARE(result.contacts.size(), 1);
    QCOMPARE(result.contacts.first().birthday, expected);
}

void tst_VCard::badInputIsSurvived() {
    // Covers empty input, NUL bytes, unclosed quotes, lone trailing backslashes, soft line breaks
    // at end of file, bad base64, unended nested cards and truncated UTF-16 byte order marks.
    QList<QByteArray> inputs{
        QByteArray(),
        QByteArray("\0\0\0", 3),
        ":",
        ";;;:;;",
        " \r\n\t",
        "BEGIN:VCARD",
        "END:VCARD\r\nEND:VCARD\r\nBEGIN:",
        "BEGIN:VCARD\r\nFN;TYPE=\"x:y\r\nN:\\\r\nADR:\\;\\\r\nORG:;\r\nTEL;TYPE=\"fax:1",
        "BEGIN:VCARD\nNOTE;ENCODING=QUOTED-PRINTABLE:=\n=\n=\nEMAIL;ENCODING=b:!!!*",
        "BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nBEGIN:VCARD\nEND:VCARD",
        "\xFF\xFE\x42",
        QByteArray("\xFE\xFF\xD8\x00\x00:", 6),
    };
    // A fixed seed makes the noise the same on every run, so a failure can be reproduced.
    QRandomGenerator random(4711);
    // Bytes from vCard syntax plus a valid UTF-8 pair and an invalid byte, so random strings reach
    // the parser's branches rather than plain text.
    const QByteArray alphabet("BEGIN:VCARD;END=\\\r\n \t\"QUOTED-PRINTABLE,FN.\xC3\xBC\xFF");
    for (int i = 0; i < 200; ++i) {
        QByteArray noise;
        // Lengths from 0 to 399 bytes.
        for (int n = int(random.bounded(400)); n > 0; --n)
            noise += alphabet.at(random.bounded(int(alphabet.size())));
        inputs << noise;
    }
    for (const QByteArray& input : std::as_const(inputs)) {
        const VCardReadResult result = ReadVCards(input);
        // A loose bound. It mostly proves that ReadVCards returns for every input without crashing
        // or hanging.
        QVERIFY(result.contacts.size() + result.skipped <= input.size());
    }

    // A file cut off anywhere keeps every card it still holds whole.
    const QList<VCardContact> sample = Sample();
    const QByteArray file = WriteVCards(sample);
    // Every prefix length, from the empty file to the whole file.
    for (qsizetype length = 0; length <= file.size(); ++length) {
        const QByteArray part = file.first(length);
        // Cards whose END line arrived complete. A card cut later may still yield a contact from
        // what was read, hence the >= below.
        const auto whole = part.count("END:VCARD\r\n");
        const VCardReadResult result = ReadVCards(part);
        QVERIFY(result.contacts.size() >= whole);
        QCOMPARE(Describe(result.contacts.first(whole)), Describe(sample.first(whole)));
    }
}

// A long folded value whose head has an unclosed quote or no colon: each line used to look at
// the whole value again, so a megabyte took half a minute.
void tst_VCard::hostileInputTakesLinearTime_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("noted"); // whether the value is read
    // The colon inside the unclosed quote still starts the value, and without a declared encoding
    // "=" stays literal. The head adds one "b=" and each fold adds another, giving kLines + 1
    // repeats.
    QTest::newRow("unclosed quote") << QByteArray("NOTE;X=\"a:b=") << true;
    // Without a colon the property never gets a value, so the comment stays empty. The EMAIL line
    // after it must still be read.
    QTest::newRow("no colon") << QByteArray("NOTE;ENCODING=QUOTED-PRINTABLE=") << false;
}

void tst_VCard::hostileInputTakesLinearTime() {
    QFETCH(QByteArray, head);
    QFETCH(bool, noted);
    // 200000 repeats of the 5-byte "\r\n b=" make 1,000,000 bytes.
    constexpr int kLines = 200000; // a megabyte
    const QByteArray file = "BEGIN:VCARD\r\nFN:Jürgen 東京\r\n" + head +
                            QByteArray("\r\n b=").repeated(kLines) +
                            "\r\nEMAIL:j@example.de\r\nEND:VCARD\r\n";
    QElapsedTimer timer;
    timer.start();
    const VCardReadResult read = ReadVCards(file);
    // Generous: a sanitizer build takes well under a second.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    // The reader must resume normally after the huge folded line and still finish the card.
    QCOMPARE(read.contacts.size(), 1);
    QCOMPARE(read.contacts.first().email, QStringLiteral("j@example.de"));
    QCOMPARE(read.contacts.first().comment,
             noted ? QStringLiteral("b=").repeated(kLines + 1) : QString());
}

void tst_VCard::contactUid() {
    const QString database = QStringLiteral("C:/Daten/merkwerk.mwd");
    // Calling it twice with the same database and number must give the same uid.
    const QString uid = ContactUid(database, 7);
    QCOMPARE(uid, ContactUid(database, 7));
    // Fixed: a change would make address books take every re-exported contact as new.
    QCOMPARE(uid, QStringLiteral("urn:uuid:26b4cea3-c5bc-53a9-b295-9d48f9e8e035"));
    QCOMPARE_NE(uid, ContactUid(database, 8));
    // A negative number must not give the same uid as its positive counterpart.
    QCOMPARE_NE(uid, ContactUid(database, -7));
    QCOMPARE_NE(uid, ContactUid(QStringLiteral("C:/Daten/andere.mwd"), 7));
}

// Runs the tests under a QCoreApplication, as no widgets are needed.
QTEST_GUILESS_MAIN(tst_VCard)
#include "tst_VCard.moc"
