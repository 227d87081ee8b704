#include "ExchangeFixture.h"
#include "exchange/logic/BookmarkHtml.h"

#include <QStringDecoder>
#include <QTest>

using namespace mw;
using namespace mw::test;

// Ahead of the raw-string files below, which moc does not read past.
class tst_BookmarkHtml : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void hostileInputStaysBounded_data();
    void hostileInputStaysBounded();
    void looksLikeBookmarks_data();
    void looksLikeBookmarks();
    void ownExportReadsBack();
};

namespace {

// Folders as "Title{...}", links as "[Title|URL]", in file order.
QString Tree(const QList<BookmarkNode>& nodes) {
    QStringList parts;
    for (const BookmarkNode& node : nodes)
        parts << (node.folder
                      ? node.title + QLatin1Char('{') + Tree(node.children) + QLatin1Char('}')
                      : QLatin1Char('[') + node.title + QLatin1Char('|') + node.url +
                            QLatin1Char(']'));
    return parts.join(QLatin1Char(' '));
}

const QByteArray kChromium = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000100" PERSONAL_TOOLBAR_FOLDER="true">Lesezeichenleiste</H3>
    <DL><p>
        <DT><A HREF="https://www.beispiel.test/" ADD_DATE="1700000001" ICON="data:image/png;base64,iVBORw0KGgo=">Beispiel</A>
        <DT><H3 ADD_DATE="1700000002" LAST_MODIFIED="1700000003">Bücher</H3>
        <DL><p>
            <DT><H3 ADD_DATE="1700000004" LAST_MODIFIED="0">Leer</H3>
            <DL><p>
            </DL><p>
            <DT><A HREF="https://buch.test/a?b=1&amp;c=2" ADD_DATE="1700000005">Ein Buch</A>
        </DL><p>
    </DL><p>
    <DT><A HREF="https://oben.test/" ADD_DATE="1700000006">Oben</A>
    <DT><H3 ADD_DATE="1700000007" LAST_MODIFIED="1700000008">Weitere Lesezeichen</H3>
    <DL><p>
        <DT><A HREF="https://wiki.test/" ADD_DATE="1700000009">Wiki</A>
    </DL><p>
</DL><p>
)";

const QByteArray kFirefox = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<meta http-equiv="Content-Security-Policy"
      content="default-src 'self'; script-src 'none'; img-src data: *; object-src 'none'"></meta>
<TITLE>Bookmarks</TITLE>
<H1>Lesezeichen-Menü</H1>

<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000100">Mozilla Firefox</H3>
    <DD>Links rund um Firefox
    <DL><p>
        <DT><A HREF="https://hilfe.mozilla.test/" ADD_DATE="1" LAST_MODIFIED="2" ICON_URI="https://hilfe.mozilla.test/favicon.ico" ICON="data:image/png;base64,AAAA">Hilfe</A>
        <DD>Antworten &amp; Anleitungen
        <DT><A HREF="https://www.mozilla.test/about/" ADD_DATE="3" SHORTCUTURL="moz" TAGS="a,b">Über uns</A>
    </DL><p>
    <HR>
    <DT><H3 ADD_DATE="4" LAST_MODIFIED="5" PERSONAL_TOOLBAR_FOLDER="true">Lesezeichen-Symbolleiste</H3>
    <DL><p>
        <DT><A HREF="place:sort=8&amp;maxResults=10" ADD_DATE="6">Meistbesucht</A>
    </DL><p>
    <DT><H3 ADD_DATE="7" LAST_MODIFIED="8" UNFILED_BOOKMARKS_FOLDER="true">Weitere Lesezeichen</H3>
    <DL><p>
    </DL><p>
</DL>
)";

const QByteArray kLink = R"(<DT><A HREF="https://tief.test/">Tief</A>)";

} // namespace

void tst_BookmarkHtml::reads_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("unsafe");
    QTest::addColumn<int>("empty");

    QTest::newRow("chromium") << kChromium
                              << QString::fromUtf8(
                                     "Lesezeichenleiste{[Beispiel|https://www.beispiel.test/] "
                                     "Bücher{Leer{} [Ein Buch|https://buch.test/a?b=1&c=2]}} "
                                     "[Oben|https://oben.test/] "
                                     "Weitere Lesezeichen{[Wiki|https://wiki.test/]}")
                              << 0 << 0;
    QTest::newRow("firefox") << kFirefox
                             << QString::fromUtf8(
                                    "Mozilla Firefox{[Hilfe|https://hilfe.mozilla.test/] "
                                    "[Über uns|https://www.mozilla.test/about/]} "
                                    "Lesezeichen-Symbolleiste{[Meistbesucht|place:sort=8&"
                                    "maxResults=10]} Weitere Lesezeichen{}")
                             << 0 << 0;
    QTest::newRow("entities, quoting, blanks")
        << QByteArray("<dl><p>\n"
                      "<dt><a href='https://q.test/?a=1&amp;b=2'>Single &amp; quoted</a>\n"
                      "<DT><A HREF=https://u.test/x?y=1 ADD_DATE=17>Unquoted</A>\n"
                      "<Dt><a HrEf = \"https://s.test/\" >  Viel \n   Raum\t </a>\n"
                      "<DT><A HREF=\"https://e.test/\">&lt;b&gt; &quot;x&quot; &#39;y&apos; "
                      "a&nbsp;b &#228;&#xE4;&#x1F600;&#150; &copy; &amp &#; &#0;</A>\n"
                      "<DT><A HREF=\"https://leer.test/\"> </A>\n"
                      "<DT><H3></H3>\n"
                      "<DL><p><DT><A HREF=\"https://&#x6B;.test/\">K</A></DL>\n"
                      "</dl>\n")
        << QString::fromUtf8("[Single & quoted|https://q.test/?a=1&b=2] "
                             "[Unquoted|https://u.test/x?y=1] [Viel Raum|https://s.test/] "
                             "[<b> \"x\" 'y' a\u00A0b ää😀– &copy; &amp &#; \uFFFD|https://e.test/] "
                             "[https://leer.test/|https://leer.test/] {[K|https://k.test/]}")
        << 0 << 0;
    QTest::newRow("unsafe and empty links")
        << QByteArray("<DL><p>\n"
                      "<DT><A HREF=\"javascript:alert(1)\">JS</A>\n"
                      "<DT><A HREF=\"  JavaScript:void(0)\">Bookmarklet</A>\n"
                      "<DT><A HREF=\"java&#x09;script:alert(1)\">Tab</A>\n"
                      "<DT><A HREF=\"&#106;avascript:alert(1)\">Encoded</A>\n"
                      "<DT><A HREF=\"DATA:text/html,<b>x</b>\">Data</A>\n"
                      "<DT><A HREF=' data:image/png;base64,AA'>Picture</A>\n"
                      "<DT><A>No address</A>\n"
                      "<DT><A HREF=\"\">Empty</A>\n"
                      "<DT><A HREF=\"   \">Blank</A>\n"
                      "<DT><A HREF=\"https://javascript.test/?u=javascript:x\">Kept</A>\n"
                      "</DL>\n")
        << QStringLiteral("[Kept|https://javascript.test/?u=javascript:x]") << 6 << 3;
    QTest::newRow("missing and extra tags")
        << QByteArray("<H1>Oben</H1>\n<DL><p>\n"
                      "<DT><A HREF=\"https://a.test/\">A ohne Ende\n"
                      "<DT><A HREF=\"https://b.test/\">B vor Beschreibung\n"
                      "<DD>Beschreibung\n"
                      "<DT><H3>Ordner\n"
                      "<DL><p>\n"
                      "  <DT><A HREF=\"https://c.test/\">C vor Listenende\n"
                      "</DL>\n"
                      "<DT><A HREF=\"https://d.test/\">D nach Ordner</A></DT>\n"
                      "</DL></DL></DL>\n"
                      "<!-- nie geschlossen>\n"
                      "<DT<A HREF=\"https://e.test/\">E nach Extra-Ende</A>\n"
                      "<DT><A HREF=\"https://q.test/>Q offen</A>\n"
                      "<DT><H3>Ohne Liste</H3>\n"
                      "<DT><A HREF=\"https://g.test/\">G</A>\n"
                      "<DL><p><DT><A HREF=\"https://h.test/\">H</A></DL>\n"
                      "<DT><H3>Offen</H3>\n<DL><p>\n<DT><H3>Innen</H3>\n<DL><p>\n"
                      "<DT><A HREF=\"https://f.test/\">F am Dateiende")
        << QStringLiteral("[A ohne Ende|https://a.test/] [B vor Beschreibung|https://b.test/] "
                          "Ordner{[C vor Listenende|https://c.test/]} "
                          "[D nach Ordner|https://d.test/] [E nach Extra-Ende|https://e.test/] "
                          "[Q offen|https://q.test/] Ohne Liste{} [G|https://g.test/] "
                          "[H|https://h.test/] Offen{Innen{[F am Dateiende|https://f.test/]}}")
        << 0 << 0;

    // Code pages: a META charset decides, a byte order mark overrides it, and without
    // either invalid UTF-8 is Windows-1252.
    const QByteArray link = "<DL><DT><A HREF=\"https://x.test/\">";
    const QByteArray meta1252 = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                "charset=windows-1252\">";
    QTest::newRow("utf-8") << link + "B\xC3\xBC"
                                     "cher \xE2\x82\xAC</A></DL>"
                           << QString::fromUtf8("[Bücher €|https://x.test/]") << 0 << 0;
    QTest::newRow("invalid utf-8 is windows-1252")
        << link + "B\xFC"
                  "cher \x80</A></DL>"
        << QString::fromUtf8("[Bücher €|https://x.test/]") << 0 << 0;
    QTest::newRow("meta windows-1252 over valid utf-8")
        << meta1252 + link + "Caf\xC3\xA9</A></DL>" << QString::fromUtf8("[CafÃ©|https://x.test/]")
        << 0 << 0;
    QTest::newRow("meta iso-8859-1 is windows-1252")
        << "<meta charset='ISO-8859-1'>" + link + "\x93Zitat\x94</A></DL>"
        << QString::fromUtf8("[“Zitat”|https://x.test/]") << 0 << 0;
    QTest::newRow("byte order mark over meta")
        << "\xEF\xBB\xBF" + meta1252 + link + "Caf\xC3\xA9</A></DL>"
        << QString::fromUtf8("[Café|https://x.test/]") << 0 << 0;
    QTest::newRow("meta utf-8 on windows-1252")
        << "<META CONTENT=\"text/html; charset=UTF-8\">" + link + "B\xE4r</A></DL>"
        << QString::fromUtf8("[Bär|https://x.test/]") << 0 << 0;
    QTest::newRow("meta windows-1251")
        << "<META CONTENT=\"text/html; charset=windows-1251\">" + link + "\xCC\xE8\xF0</A></DL>"
        << QString::fromUtf8("[Мир|https://x.test/]") << 0 << 0;
}

void tst_BookmarkHtml::reads() {
    QFETCH(QByteArray, html);
    QFETCH(QString, tree);
    QFETCH(int, unsafe);
    QFETCH(int, empty);
    if (QByteArray(QTest::currentDataTag()) == "meta windows-1251" &&
        !QStringDecoder("windows-1251").isValid())
        QSKIP("this Qt has no windows-1251 codec");
    const BookmarkFile file = ReadBookmarkHtml(html);
    QCOMPARE(Tree(file.items), tree);
    QCOMPARE(file.skippedUnsafe, unsafe);
    QCOMPARE(file.skippedEmpty, empty);
}

void tst_BookmarkHtml::hostileInputStaysBounded_data() {
    // Each ends in kLink; depth is how many single folders lead to the list holding it,
    // items how many that list holds.
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("items");
    QTest::newRow("nested lists") << QByteArray("<DL><p>").repeated(100000) + kLink << 0 << 1;
    // The first 200 folders nest, the deeper ones stay empty beside their content.
    QTest::newRow("nested folders")
        << QByteArray("<DT><H3>F</H3><DL><p>").repeated(100000) + kLink << 200 << 100000 - 200 + 1;
    // Every search for the closing quote or comment must not run over the whole rest.
    QTest::newRow("open quotes and comments")
        << QByteArray("<!-- x>\n<DT><A HREF=\"https://x.test/>X\n").repeated(100000) + kLink << 0
        << 100001;
    QTest::newRow("ampersands") << "<DT><A HREF=\"https://x.test/\">" +
                                       QByteArray("&").repeated(1000000) + kLink
                                << 0 << 2;
}

void tst_BookmarkHtml::hostileInputStaysBounded() {
    QFETCH(QByteArray, html);
    QFETCH(int, depth);
    QFETCH(int, items);
    const BookmarkFile file = ReadBookmarkHtml(html);
    const QList<BookmarkNode>* list = &file.items;
    int found = 0;
    while (list->size() == 1 && list->first().folder) {
        list = &list->first().children;
        ++found;
    }
    QCOMPARE(found, depth);
    QCOMPARE(list->size(), items);
    QCOMPARE(list->last().url, QStringLiteral("https://tief.test/"));
}

void tst_BookmarkHtml::looksLikeBookmarks_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("bookmarks");
    QTest::newRow("chromium") << kChromium << true;
    QTest::newRow("lower-case doctype after a byte order mark")
        << QByteArray("\xEF\xBB\xBF<!doctype  netscape-bookmark-file-1>\n") << true;
    QTest::newRow("folders without doctype")
        << QByteArray("<html><body><h1>x</h1><dl><p><dt><h3>Ordner</h3><dl><p>"
                      "<dt><a href=\"https://a.test/\">A</a></dl></dl>")
        << true;
    QTest::newRow("links without doctype")
        << QByteArray("<DL><p>\n  <DT> <A HREF=\"https://a.test/\">A</A>\n</DL>") << true;
    QTest::newRow("plain text") << QByteArray("Meine Seiten\nhttps://a.test/\n") << false;
    QTest::newRow("text naming the tags")
        << QByteArray("Use <DL> lists; a <DT> holds an <H3> title.") << false;
    // Links in <DT> but in no list: the program's own HTML page, not a bookmark file.
    QTest::newRow("site page") << QByteArray("<HTML>\n <BODY>\n  <FONT FACE=\"Arial\" SIZE=2>\n"
                                             "   <DT><A HREF=\"https://a.test/\">A</A>\n"
                                             "  </FONT><BR>\n </BODY>\n</HTML>\n")
                               << false;
    QTest::newRow("web page") << QByteArray("<html><ul><li><a href=\"https://a.test/\">A</a>"
                                            "</li></ul></html>")
                              << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_BookmarkHtml::looksLikeBookmarks() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, bookmarks);
    QCOMPARE(LooksLikeBookmarkHtml(bytes), bookmarks);
}

// What the export writes (Windows-1252, escaped names and addresses) reads back to the
// same folders and links.
void tst_BookmarkHtml::ownExportReadsBack() {
    ExchangeFixture f;
    const qint64 bar = f.rows.folder(1, 0, QStringLiteral("Bär"));
    const qint64 under = f.rows.folder(1, bar, QStringLiteral("Unter"));
    const qint64 quotes = f.rows.folder(1, 0, QStringLiteral("Q & \"A\" <i>"));
    const qint64 empty = f.rows.folder(1, 0, QStringLiteral("Leer"));
    f.site(under, QStringLiteral("Tief"), QStringLiteral("https://tief.test/"));
    f.site(bar, QStringLiteral("Café <b>"), QStringLiteral(" https://cafe.test/?a=1&b=2 "));
    f.site(quotes, QStringLiteral("Preis 5 €"),
           QStringLiteral("https://preis.test/?q=\"x\"&r=<y>"));
    EntryExport(f.db(), 1, GrantAll())
        .writeBookmarks({{}, {bar, quotes, empty}}, f.file(QStringLiteral("bookmarks.html")));

    const QByteArray bytes = ReadAll(f.file(QStringLiteral("bookmarks.html")));
    QVERIFY(LooksLikeBookmarkHtml(bytes));
    const BookmarkFile file = ReadBookmarkHtml(bytes);
    QCOMPARE(Tree(file.items),
             QString::fromUtf8("Bär{Unter{[Tief|https://tief.test/]} "
                               "[Café <b>| https://cafe.test/?a=1&b=2 ]} Leer{} "
                               "Q & \"A\" <i>{[Preis 5 €|https://preis.test/?q=\"x\"&r=<y>]}"));
    QCOMPARE(file.skippedUnsafe + file.skippedEmpty, 0);
}

QTEST_GUILESS_MAIN(tst_BookmarkHtml)
#include "tst_BookmarkHtml.moc"
