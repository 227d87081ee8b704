#include "ExchangeFixture.h"
#include "core/Error.h"
#include "exchange/logic/EntryImport.h"

#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace mw;
using namespace mw::test;

namespace {

const QString kLongName = QStringLiteral("Lang") + QString(35, QLatin1Char('g')) +
                          QStringLiteral(" Ende"); // a blank as its 40th character
const QByteArray kLongCut = "Lang" + QByteArray(35, 'g');

ExportTexts Texts() {
    return {QStringLiteral("4.0"), QStringLiteral(" - Liste"),
            QStringLiteral("Seiten <alle> \u2013 "),
            QStringLiteral("https://merkwerk.test/?a=1&b=2")};
}

HtmlLook Look() {
    HtmlLook look;
    look.font[1] = QStringLiteral("Arial");
    look.bold[1] = true;
    look.underlined[1] = true;
    look.font[2] = QStringLiteral("Verdana & Co");
    look.fontSize[2] = 2;
    look.italic[2] = true;
    look.strikethrough[2] = true;
    look.color = {0, 1, 10, 0, 17};
    return look;
}

// Bär { Unter { Tief }, Café <b> }, Leer {}, and two sites at the top.
struct SmallTree {
    ExportSelection selection;

    explicit SmallTree(ExchangeFixture& f) {
        const qint64 bar = f.rows.folder(1, 0, QStringLiteral("Bär"));
        const qint64 under = f.rows.folder(1, bar, QStringLiteral("Unter"));
        const qint64 empty = f.rows.folder(1, 0, QStringLiteral("Leer"));
        f.site(under, QStringLiteral("Tief"), QStringLiteral("https://tief.test/"));
        f.site(bar, QStringLiteral("Café <b>"), QStringLiteral(" https://cafe.test/?a=1&b=2 "));
        f.site(0, QStringLiteral("Nicht gewählt"), QStringLiteral("https://nicht.test/"));
        selection.entries = {
            f.site(0, QStringLiteral("Preis 5 €"), QStringLiteral("https://preis.test/")),
            f.site(0, kLongName, QStringLiteral("https://lang.test/"))};
        selection.folders = {empty, bar};
    }
};

// A link and a folder heading as any name or address must leave them: nothing in
// them ends the attribute or opens a tag.
const QRegularExpression kSafeLink(QStringLiteral("^ +<DT><A HREF=\"[^\"<>]*\">[^\"<>]*</A>$"));
const QRegularExpression kSafeHeading(QStringLiteral("^ +<DT><H3>[^\"<>]*</H3>$"));

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

mode_t ModeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// A file system that takes no more than bytes per file: stands in for a full disk,
// and holds for root too, whom a folder without write rights does not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit tight = saved_;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

QStringList Lines(const QByteArray& file) {
    return QString::fromLatin1(file).split(QStringLiteral("\r\n"));
}

} // namespace

class tst_EntryExport : public QObject {
    Q_OBJECT

private slots:
    void init() { f = std::make_unique<ExchangeFixture>(); }
    void cleanup() { f.reset(); }

    void textListIsExact();
    void pageIsExact();
    void bookmarksAreExact();
    void bookmarksWithoutFoldersHoldOnlyTheFrame();
    void bodyColours_data();
    void bodyColours();
    void folderStyle_data();
    void folderStyle();

    void hostileNamesStayText_data();
    void hostileNamesStayText();
    void hostileNamesStayInsideTheFolder();
    void plantedLinksAreNotFollowed();
    void takenShortcutNamesAreNumbered();
    void shortcutFileNames_data();
    void shortcutFileNames();

    void passwordsAreAskedOnceBeforeWriting_data();
    void passwordsAreAskedOnceBeforeWriting();
    void refusedFolderLeavesOutItsContent();

    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void shortcutThatCannotBeWrittenIsRemoved();
    void ownDatabaseIsNotOverwritten_data();
    void ownDatabaseIsNotOverwritten();

private:
    EntryExport exporter(PasswordGate gate = GrantAll()) {
        return EntryExport(f->db(), 1, std::move(gate));
    }
    void addFormats(bool withShortcuts = true);
    void write(const QString& format, const ExportSelection& selection, const QString& path,
               PasswordGate gate = GrantAll());

    std::unique_ptr<ExchangeFixture> f;
};

void tst_EntryExport::addFormats(bool withShortcuts) {
    QTest::addColumn<QString>("format");
    for (const char* format : {"text", "html", "bookmarks", "database"})
        QTest::newRow(format) << QString::fromLatin1(format);
    if (withShortcuts)
        QTest::newRow("shortcuts") << QStringLiteral("shortcuts");
}

void tst_EntryExport::write(const QString& format, const ExportSelection& selection,
                            const QString& path, PasswordGate gate) {
    EntryExport e = exporter(std::move(gate));
    if (format == QLatin1String("text"))
        e.writeText(selection, path, Texts());
    else if (format == QLatin1String("html"))
        e.writeHtml(selection, path, Look(), Texts());
    else if (format == QLatin1String("bookmarks"))
        e.writeBookmarks(selection, path);
    else if (format == QLatin1String("database"))
        e.writeDatabase(selection, path, QStringLiteral("export-pw"));
    else
        e.writeShortcuts(selection, path);
}

void tst_EntryExport::textListIsExact() {
    const SmallTree tree(*f);
    exporter().writeText(tree.selection, f->file("list.txt"), Texts());
    const QByteArray rule = ' ' + QByteArray(71, '-') + ' ';
    QCOMPARE(ReadAll(f->file("list.txt")),
             CrLf({"", rule, QByteArray(15, ' ') + "Merkwerk 4.0 - Liste", rule, "",
                   "-" + kLongCut + " " + "  https://lang.test/",
                   "-Preis 5 \x80" + QByteArray(31, ' ') + "  https://preis.test/", "", "B\xE4r",
                   "-Caf\xE9 <b>" + QByteArray(32, ' ') + "   https://cafe.test/?a=1&b=2 ", "",
                   "Leer", "", "Unter", "-Tief" + QByteArray(36, ' ') + "  https://tief.test/", "",
                   QByteArray(73, '-'), "Merkwerk 4.0 - exported with Merkwerk"}));
}

void tst_EntryExport::pageIsExact() {
    const SmallTree tree(*f);
    exporter().writeHtml(tree.selection, f->file("page.html"), Look(), Texts());
    const QByteArray folderFont = "  <FONT FACE=\"Arial\" Size=3><B><U><DT>";
    const QByteArray siteFont = "   <FONT FACE=\"Verdana &amp; Co\" Size=2><I><S>";
    QCOMPARE(ReadAll(f->file("page.html")),
             CrLf({"<! Created By Merkwerk 4.0 !>",
                   "",
                   "<HTML>",
                   " <HEAD>",
                   "  <TITLE>Seiten &lt;alle&gt; \x96 Merkwerk 4.0</TITLE>",
                   " </HEAD>",
                   " <BODY TEXT=BLACK LINK=BLUE>",
                   "  <FONT FACE=\"Verdana &amp; Co\" SIZE=2><I><S>",
                   "   <DT><A HREF=\"https://lang.test/\">" + kLongCut + "</A>",
                   "   <DT><A HREF=\"https://preis.test/\">Preis 5 \x80</A>",
                   "  </I></S></FONT><BR>",
                   folderFont + "B\xE4r</B></U></FONT>",
                   siteFont,
                   "    <DT><A HREF=\"https://cafe.test/?a=1&amp;b=2\">Caf\xE9 &lt;b&gt;</A>",
                   "   </I></S></FONT>",
                   "  <BR>",
                   folderFont + "Leer</B></U></FONT>",
                   "  <BR>",
                   folderFont + "Unter</B></U></FONT>",
                   siteFont,
                   "    <DT><A HREF=\"https://tief.test/\">Tief</A>",
                   "   </I></S></FONT>",
                   "  <BR>",
                   "  <HR><CENTER><FONT FACE=\"Arial\" Size=3><B><U>Made with Merkwerk "
                   "4.0</B></U></FONT></CENTER>",
                   "  <HR><CENTER><A HREF=\"https://merkwerk.test/?a=1&amp;b=2\">Merkwerk on "
                   "the web</A></CENTER>",
                   " </BODY>",
                   "</HTML>"}));

    ExportTexts noHomepage = Texts();
    noHomepage.homepage.clear();
    exporter().writeHtml(tree.selection, f->file("bare.html"), Look(), noHomepage);
    const QByteArray bare = ReadAll(f->file("bare.html"));
    QVERIFY(!bare.contains("on the web"));
    QVERIFY(bare.endsWith("4.0</B></U></FONT></CENTER>\r\n </BODY>\r\n</HTML>\r\n"));
}

void tst_EntryExport::bookmarksAreExact() {
    const SmallTree tree(*f);
    exporter().writeBookmarks(tree.selection, f->file("bookmarks.html"));
    QCOMPARE(
        ReadAll(f->file("bookmarks.html")),
        CrLf({"<!DOCTYPE NETSCAPE-Bookmark-file-1>",
              "<!-- This is an automatically generated file.", "It will be read and overwritten.",
              "Do Not Edit! -->", "<TITLE>Bookmarks from Merkwerk</TITLE>",
              "<H1>Bookmarks from Merkwerk</H1>", "<DL><p>", "    <DT><H3>B\xE4r</H3>",
              "    <DL><p>", "        <DT><H3>Unter</H3>", "        <DL><p>",
              "            <DT><A HREF=\"https://tief.test/\">Tief</A>", "        </DL><P>",
              "        <DT><A HREF=\" https://cafe.test/?a=1&amp;b=2 \">Caf\xE9 &lt;b&gt;</A>",
              "    </DL><P>", "    <DT><H3>Leer</H3>", "    <DL><p>", "    </DL><P>", "</DL><p>"}));
}

void tst_EntryExport::bookmarksWithoutFoldersHoldOnlyTheFrame() {
    const SmallTree tree(*f);
    exporter().writeBookmarks({tree.selection.entries, {}}, f->file("bookmarks.html"));
    const QStringList lines = Lines(ReadAll(f->file("bookmarks.html")));
    QCOMPARE(lines.mid(6), QStringList({"<DL><p>", "</DL><p>", ""}));
}

void tst_EntryExport::bodyColours_data() {
    QTest::addColumn<QList<int>>("colors");
    QTest::addColumn<QString>("body");
    QTest::newRow("none") << QList<int>{0, 0, 0, 0} << " <BODY>";
    QTest::newRow("background only") << QList<int>{0, 0, 0, 16} << " <BODY BGCOLOR=WHITE>";
    QTest::newRow("all four") << QList<int>{16, 15, 14, 13}
                              << " <BODY TEXT=WHITE LINK=YELLOW VLINK=FUCHSIA BGCOLOR=RED>";
    QTest::newRow("out of range") << QList<int>{-1, 17, 0, 5} << " <BODY BGCOLOR=MAROON>";
}

void tst_EntryExport::bodyColours() {
    QFETCH(QList<int>, colors);
    QFETCH(QString, body);
    HtmlLook look;
    for (int i = 0; i < 4; ++i)
        look.color[size_t(i) + 1] = colors.at(i);
    exporter().writeHtml({}, f->file("page.html"), look, Texts());
    QCOMPARE(Lines(ReadAll(f->file("page.html"))).at(6), body);
}

void tst_EntryExport::folderStyle_data() {
    QTest::addColumn<QList<bool>>("styles"); // bold, italic, strikethrough, underlined
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain, size 8 is normal") << QList<bool>{false, false, false, false} << 8
                                             << "  <FONT FACE=\"Mono\" Size=3><DT>Ordner</FONT>";
    QTest::newRow("all four, size 7") << QList<bool>{true, true, true, true} << 7
                                      << "  <FONT FACE=\"Mono\" Size=7><B><I><S><U><DT>Ordner"
                                         "</B></I></S></U></FONT>";
    QTest::newRow("italic, size 1") << QList<bool>{false, true, false, false} << 1
                                    << "  <FONT FACE=\"Mono\" Size=1><I><DT>Ordner</I></FONT>";
}

void tst_EntryExport::folderStyle() {
    QFETCH(QList<bool>, styles);
    QFETCH(int, size);
    QFETCH(QString, line);
    HtmlLook look;
    look.font[1] = QStringLiteral("Mono");
    look.fontSize[1] = size;
    look.bold[1] = styles[0];
    look.italic[1] = styles[1];
    look.strikethrough[1] = styles[2];
    look.underlined[1] = styles[3];
    const qint64 folder = f->rows.folder(1, 0, QStringLiteral("Ordner"));
    exporter().writeHtml({{}, {folder}}, f->file("page.html"), look, Texts());
    QCOMPARE(Lines(ReadAll(f->file("page.html"))).at(7), line);
}

void tst_EntryExport::hostileNamesStayText_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("html") << "html";
    QTest::newRow("bookmarks") << "bookmarks";
}

// Names and addresses that would end an attribute, open a tag or start an entity.
void tst_EntryExport::hostileNamesStayText() {
    QFETCH(QString, format);
    const QStringList names = {
        "<script>", "\"", "&", "../../x", "/", QString(100, 'n'), "\"><script>alert(1)</script>"};
    const qint64 folder = f->rows.folder(1, 0, QStringLiteral("<script>\"&"));
    ExportSelection selection{{}, {folder}};
    for (const QString& name : names) {
        f->site(folder, name, QStringLiteral("https://x.test/\"><script>") + name);
        selection.entries << f->site(0, name, QStringLiteral("\" onclick=\"") + name);
    }
    write(format, selection, f->file("out.html"));

    const QString page = QString::fromLatin1(ReadAll(f->file("out.html")));
    QVERIFY(!page.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    QVERIFY(page.contains(format == QLatin1String("html")
                              ? QStringLiteral("<DT>&lt;script&gt;&quot;&amp;</B></U></FONT>")
                              : QStringLiteral("<H3>&lt;script&gt;&quot;&amp;</H3>")));
    int links = 0;
    for (const QString& line : page.split(QStringLiteral("\r\n"))) {
        if (line.contains(QStringLiteral("<DT><A HREF"))) {
            QVERIFY2(kSafeLink.match(line).hasMatch(), qPrintable(line));
            ++links;
        }
        if (line.contains(QStringLiteral("<H3>")))
            QVERIFY2(kSafeHeading.match(line).hasMatch(), qPrintable(line));
    }
    QCOMPARE(links, format == QLatin1String("html") ? 2 * names.size() : names.size());
}

void tst_EntryExport::hostileNamesStayInsideTheFolder() {
    QTemporaryDir outer;
    const QString dir = outer.filePath(QStringLiteral("in"));
    QVERIFY(QDir().mkdir(dir));
    const qint64 folder = f->rows.folder(1, 0, QStringLiteral("../../x"));
    const qint64 slash = f->rows.folder(1, folder, QStringLiteral("/"));
    const qint64 dots = f->rows.folder(1, 0, QStringLiteral(".."));
    ExportSelection selection{{}, {folder, dots}};
    for (const QString& name :
         {QStringLiteral("<script>"), QStringLiteral("\""), QStringLiteral("&"),
          QStringLiteral("../../x"), QStringLiteral("/"), QString(100, 'n')})
        selection.entries << f->site(0, name, QStringLiteral("https://x.test/"));
    f->site(slash, QStringLiteral("../../../etc/passwd"), QStringLiteral("https://x.test/"));
    f->site(dots, QStringLiteral(".."), QStringLiteral("https://x.test/"));
    exporter().writeShortcuts(selection, dir);

    QCOMPARE(Listing(outer.path()),
             Sorted({"in/", "in/&.URL", "in/.._.._x.URL", "in/.._.._x/", "in/.._.._x/_/",
                     "in/.._.._x/_/.._.._.._etc_passwd.URL", "in/_/", "in/_.URL", "in/_/_.URL",
                     "in/_1.URL", "in/_script_.URL", "in/" + QString(100, 'n') + ".URL"}));
    QCOMPARE(ModeOf(dir + QStringLiteral("/.._.._x/_")), mode_t(0700));
}

// A link inside the folder, planted under the name a folder or a shortcut would
// take, points outside: neither is followed, both names count as taken.
void tst_EntryExport::plantedLinksAreNotFollowed() {
    QTemporaryDir outer;
    const QString dir = outer.filePath(QStringLiteral("in"));
    const QString elsewhere = outer.filePath(QStringLiteral("elsewhere"));
    const QString victim = outer.filePath(QStringLiteral("victim"));
    QVERIFY(QDir().mkdir(dir) && QDir().mkdir(elsewhere));
    QVERIFY(QFile(victim).open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(elsewhere, dir + QStringLiteral("/Ordner")));
    QVERIFY(QFile::link(victim, dir + QStringLiteral("/Seite.URL")));
    const qint64 folder = f->rows.folder(1, 0, QStringLiteral("Ordner"));
    f->site(folder, QStringLiteral("Seite"), QStringLiteral("https://x.test/"));
    const qint64 top = f->site(0, QStringLiteral("Seite"), QStringLiteral("https://x.test/"));

    exporter().writeShortcuts({{top}, {folder}}, dir);

    QCOMPARE(Listing(outer.path()),
             Sorted({"elsewhere/", "in/", "in/Ordner1/", "in/Ordner1/Seite.URL", "in/Ordner@",
                     "in/Seite.URL@", "in/Seite1.URL", "victim"}));
    QCOMPARE(ReadAll(victim), QByteArray());
}

void tst_EntryExport::takenShortcutNamesAreNumbered() {
    const QString dir = f->out.path();
    QList<qint64> sites;
    for (int i = 0; i < 3; ++i)
        sites << f->site(0, QStringLiteral("Dup"), QStringLiteral("https://dup.test/%1").arg(i));
    sites << f->site(0, QStringLiteral("Euro"), QStringLiteral("https://x.test/€,%20@"));
    exporter().writeShortcuts({sites, {}}, dir);

    QCOMPARE(Listing(dir), QStringList({"Dup.URL", "Dup1.URL", "Dup2.URL", "Euro.URL"}));
    QCOMPARE(ReadAll(dir + QStringLiteral("/Dup2.URL")),
             QByteArray("[InternetShortcut]\r\nURL=https://dup.test/2\r\n"));
    QCOMPARE(ReadAll(dir + QStringLiteral("/Euro.URL")),
             QByteArray("[InternetShortcut]\r\nURL=https://x.test/\x80,%20@\r\n"));
    QCOMPARE(ModeOf(dir + QStringLiteral("/Dup.URL")), mode_t(0600));
}

void tst_EntryExport::shortcutFileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("slash") << "a/b"
                           << "a_b.URL";
    QTest::newRow("dot dot") << ".."
                             << "_.URL";
    QTest::newRow("dot") << "."
                         << "_.URL";
    QTest::newRow("empty") << ""
                           << "_.URL";
    QTest::newRow("blanks") << "   "
                            << "_.URL";
    QTest::newRow("Windows reserved characters") << "x:*?\"<>|\\"
                                                 << "x________.URL";
    QTest::newRow("controls") << "tab\there\x7f"
                              << "tab_here_.URL";
    QTest::newRow("trailing dots and blanks") << "Ende. . "
                                              << "Ende.URL";
    // 83 times three bytes and ".URL" is 253; one more would pass 255.
    QTest::newRow("cut on a character")
        << QString(100, QChar(0x20AC)) << QString(83, QChar(0x20AC)) + ".URL";
}

void tst_EntryExport::shortcutFileNames() {
    QFETCH(QString, name);
    QFETCH(QString, file);
    const qint64 site = f->site(0, name, QStringLiteral("https://x.test/"));
    exporter().writeShortcuts({{site}, {}}, f->out.path());
    QCOMPARE(Listing(f->out.path()), QStringList{file});
}

void tst_EntryExport::passwordsAreAskedOnceBeforeWriting_data() {
    addFormats();
}

// Offen { Zu (z), Auch (a) { Da }, Geheim (g) { Drin } }, Einzeln (e) at the top;
// Zu is also chosen itself.
void tst_EntryExport::passwordsAreAskedOnceBeforeWriting() {
    QFETCH(QString, format);
    const qint64 open = f->rows.folder(1, 0, QStringLiteral("Offen"));
    const qint64 also = f->rows.folder(1, open, QStringLiteral("Auch"), QStringLiteral("a"));
    const qint64 secret = f->rows.folder(1, open, QStringLiteral("Geheim"), QStringLiteral("g"));
    f->site(also, QStringLiteral("Da"), QStringLiteral("https://da.test/"));
    f->site(secret, QStringLiteral("Drin"), QStringLiteral("https://drin.test/"),
            QStringLiteral("d"));
    const qint64 closed = f->site(open, QStringLiteral("Zu"), QStringLiteral("https://zu.test/"),
                                  QStringLiteral("z"));
    const qint64 single = f->site(0, QStringLiteral("Einzeln"), QStringLiteral("https://e.test/"),
                                  QStringLiteral("e"));
    const QString path = f->file(QStringLiteral("export"));
    if (format == QLatin1String("shortcuts"))
        QVERIFY(QDir().mkdir(path));

    QStringList asked;
    write(format, {{closed, single}, {open}}, path,
          [&](const QString& stored, const QString& name, int style) {
              asked << QStringLiteral("%1 %2 %3").arg(name).arg(style).arg(stored);
              [&] {
                  QCOMPARE(Listing(f->out.path()), format == QLatin1String("shortcuts")
                                                       ? QStringList{"export/"}
                                                       : QStringList());
              }();
              return name != QLatin1String("Geheim");
          });

    // Bookmarks leave the chosen entries out and so do not ask about Einzeln.
    QStringList expected{"Einzeln 6 e", "Zu 6 z", "Auch 5 a", "Geheim 5 g"};
    if (format == QLatin1String("bookmarks"))
        expected.removeFirst();
    QCOMPARE(asked, expected);
}

void tst_EntryExport::refusedFolderLeavesOutItsContent() {
    const qint64 open = f->rows.folder(1, 0, QStringLiteral("Offen"));
    const qint64 secret = f->rows.folder(1, open, QStringLiteral("Geheim"), QStringLiteral("g"));
    const qint64 deeper = f->rows.folder(1, secret, QStringLiteral("Tiefer"));
    f->site(secret, QStringLiteral("Drin"), QStringLiteral("https://drin.test/"),
            QStringLiteral("d"));
    f->site(deeper, QStringLiteral("Ganz unten"), QStringLiteral("https://unten.test/"));
    f->site(open, QStringLiteral("Zu"), QStringLiteral("https://zu.test/"), QStringLiteral("z"));
    f->site(open, QStringLiteral("Frei"), QStringLiteral("https://frei.test/"));
    QStringList asked;
    exporter([&](const QString&, const QString& name, int) {
        asked << name;
        return false;
    }).writeText({{}, {open}}, f->file("list.txt"), Texts());

    QCOMPARE(asked, QStringList({"Zu", "Geheim"}));
    const QStringList lines = Lines(ReadAll(f->file("list.txt")));
    QCOMPARE(lines.mid(5, 3),
             QStringList({"Offen", "-Frei" + QString(36, ' ') + "  https://frei.test/", ""}));
    QCOMPARE(lines.at(8), QString(73, '-'));
}

void tst_EntryExport::failedWriteKeepsTheOldFile_data() {
    addFormats(false);
}

void tst_EntryExport::failedWriteKeepsTheOldFile() {
    QFETCH(QString, format);
    const SmallTree tree(*f);
    const QString path = f->file(QStringLiteral("old.file"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    std::optional<int> number;
    try {
        const FileSizeLimit full(64);
        write(format, tree.selection, path);
    } catch (const Error& e) {
        number = e.number();
    }
    QCOMPARE(number, std::optional<int>(75));
    QCOMPARE(ReadAll(path), QByteArray("old"));
    QCOMPARE(Listing(f->out.path()), QStringList{"old.file"});
}

void tst_EntryExport::shortcutThatCannotBeWrittenIsRemoved() {
    const qint64 first = f->site(0, QStringLiteral("A"), QStringLiteral("https://a.test/"));
    const qint64 second = f->site(
        0, QStringLiteral("B"), QStringLiteral("https://b.test/") + QString(100, QLatin1Char('b')));
    std::optional<int> number;
    try {
        const FileSizeLimit full(64);
        exporter().writeShortcuts({{first, second}, {}}, f->out.path());
    } catch (const Error& e) {
        number = e.number();
    }
    QCOMPARE(number, std::optional<int>(75));
    QCOMPARE(Listing(f->out.path()), QStringList{"A.URL"});
}

void tst_EntryExport::ownDatabaseIsNotOverwritten_data() {
    addFormats(false);
}

void tst_EntryExport::ownDatabaseIsNotOverwritten() {
    QFETCH(QString, format);
    const SmallTree tree(*f);
    const QByteArray before = ReadAll(f->program.dbPath());
    QVERIFY_THROWS_EXCEPTION(Error, write(format, tree.selection, f->program.dbPath()));
    QCOMPARE(ReadAll(f->program.dbPath()), before);
    QCOMPARE(f->rows.count(QStringLiteral("Sites")), 5);
}

QTEST_GUILESS_MAIN(tst_EntryExport)
#include "tst_EntryExport.moc"
