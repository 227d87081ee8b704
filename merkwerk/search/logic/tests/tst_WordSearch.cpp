/*
 * Checks the word search: CompareWords on strings, WordMatch on raw UTF-8 bytes against it, and
 * EntrySearch::findWords, which takes a WordQuery and returns a WordResult. A WordQuery names the
 * word, the field numbers to look in, a folder path in searchIn, whether to descend into
 * subfolders, and whole-word and case flags. The WordResult holds an outcome, the path as it was
 * read, and the rows found. Each test builds its own folders and entries in a SearchDatabase made
 * fresh in init. Rows come back folders first, each with its path, columns and parent; protected
 * folders and broken parent links are covered too.
 */
#include "SearchFixture.h"
#include "search/logic/WordMatch.h"

#include <QTest>

using namespace mw;
using namespace mw::test;

namespace {

// Every row in scope: the empty word matches every Name.
WordQuery everything(const QString& searchIn, bool subfolders) {
    WordQuery query;
    query.searchIn = searchIn;
    query.fields = {1};
    query.subfolders = subfolders;
    return query;
}

// searchIn stays empty, meaning the whole part, and subfolders is on, so the word is looked for in
// every visible row.
WordQuery wordIn(const QString& word, QList<int> fields) {
    WordQuery query;
    query.word = word;
    query.fields = std::move(fields);
    query.subfolders = true;
    return query;
}

} // namespace

class tst_WordSearch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void compareWords_data();
    void compareWords();
    void latin1UpperCaseAsText();
    void fieldBytesMatchAsText();
    void scope_data();
    void scope();
    void pathComponentIsTakenAsText_data();
    void pathComponentIsTakenAsText();
    void wholeWordAndCase_data();
    void wholeWordAndCase();
    void chosenSiteFields_data();
    void chosenSiteFields();
    void contactFieldsAndColumns();
    void siteColumnsPathsAndOrder();
    void protectedFolderHidesItsSubtree();
    void brokenLinksEnd();

private:
    std::unique_ptr<SearchDatabase> d;
};

void tst_WordSearch::init() {
    d = std::make_unique<SearchDatabase>();
}

void tst_WordSearch::cleanup() {
    d.reset();
}

void tst_WordSearch::compareWords_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("match");

    QTest::newRow("part, any case") << "Wetterbericht"
                                    << "WETTER" << false << false << true;
    QTest::newRow("part, case differs") << "Wetterbericht"
                                        << "wetter" << false << true << false;
    QTest::newRow("part, same case") << "Wetterbericht"
                                     << "bericht" << false << true << true;
    // With case ignored only the field is upper-cased, so CompareWords finds a lower-case word in
    // no field at all.
    QTest::newRow("word taken as given") << "Wetter"
                                         << "wetter" << false << false << false;
    QTest::newRow("whole, any case") << "wetter"
                                     << "WETTER" << true << false << true;
    QTest::newRow("whole, more text") << "Wetter heute"
                                      << "WETTER" << true << false << false;
    QTest::newRow("whole, case differs") << "wetter"
                                         << "Wetter" << true << true << false;
    QTest::newRow("umlaut") << "Grüße aus Köln"
                            << "KÖLN" << false << false << true;
    QTest::newRow("umlaut, case differs") << "köln"
                                          << "Köln" << false << true << false;
    // ß upper-cases to SS, so Straße becomes STRASSE and matches as a whole word.
    QTest::newRow("sharp s upper-cased") << "Straße"
                                         << "STRASSE" << true << false << true;
    // An empty word is part of any field, but as a whole word it matches only an empty or null
    // field.
    QTest::newRow("empty word, part") << "abc"
                                      << "" << false << false << true;
    QTest::newRow("empty word, empty field") << ""
                                             << "" << false << true << true;
    QTest::newRow("empty word, whole") << "abc"
                                       << "" << true << false << false;
    QTest::newRow("empty word, whole empty") << ""
                                             << "" << true << false << true;
    QTest::newRow("empty word, whole null") << QString() << "" << true << true << true;
}

void tst_WordSearch::compareWords() {
    QFETCH(QString, field);
    QFETCH(QString, word);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(bool, match);
    QCOMPARE(CompareWords(field, word, wholeWord, matchCase), match);
}

void tst_WordSearch::latin1UpperCaseAsText() {
    QByteArray upper;
    // Every code point from 1 to 0xFF is put between a and z, so its UTF-8 form sits inside a
    // longer text; UpperLatin1 must accept each and write the bytes QString::toUpper gives, even
    // where those fall outside Latin-1.
    for (char16_t code = 1; code <= 0xFF; ++code) {
        const QString field = QStringLiteral("a") + QChar(code) + QStringLiteral("z");
        QVERIFY(WordMatch::UpperLatin1(field.toUtf8().constData(), field.toUtf8().size(), upper));
        QCOMPARE(upper, field.toUpper().toUtf8());
    }
}

// Fields as the engine stores them are matched as the same text would be.
void tst_WordSearch::fieldBytesMatchAsText() {
    QList<QByteArray> fields;
    for (const char* text : {"", "Wetter", "Grüße", "GRÜSSE", "ÿµ", "ﬀect", "ıstanbul", "Ωmega"})
        fields << QByteArray(text);
    fields << QByteArray("broken \xC3") << QByteArray("\xFF");
    const QStringList words{"",         "WETTER", "GRÜSSE", "SS",     "ŸΜ", "FFECT",
                            "ISTANBUL", "Ω",      "üß",     "\uFFFD", "e"};
    // Every combination of field, word and the two flags is tried, including fields whose upper
    // case grows, such as the ligature becoming FF.
    for (const QByteArray& field : fields)
        for (const QString& word : words)
            for (const bool wholeWord : {false, true})
                for (const bool matchCase : {false, true})
                    QVERIFY2(WordMatch(word, wholeWord, matchCase)
                                     .matchesUtf8(field.constData(), field.size()) ==
                                 CompareWords(QString::fromUtf8(field), word, wholeWord, matchCase),
                             qPrintable(QString::fromUtf8(field) + " / " + word));
}

void tst_WordSearch::scope_data() {
    QTest::addColumn<QString>("searchIn");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QStringList>("found");

    // With an empty path and no subfolders, only what sits at the top level is listed.
    const QStringList topLevel{"F Other", "F Top", "E r-site"};
    QTest::newRow("whole part, top level")
        << "" << false << int(WordResult::Found) << "" << topLevel;
    // Blanks are kept in searched as given and act like the empty path.
    QTest::newRow("blank, kept as given")
        << "  " << false << int(WordResult::Found) << "  " << topLevel;
    // Folders come first, each group sorted by name: Deep, Other, Sub, Top, Top, then d-site
    // through t-site.
    QTest::newRow("whole part, subfolders") << "" << true << int(WordResult::Found) << ""
                                            << QStringList{"F Top\\Sub\\Deep",
                                                           "F Other",
                                                           "F Top\\Sub",
                                                           "F Top",
                                                           "F Other\\Top",
                                                           "E Top\\Sub\\Deep\\d-site",
                                                           "E Other\\Top\\inner-site",
                                                           "E Other\\o-site",
                                                           "E r-site",
                                                           "E Top\\Sub\\s-site",
                                                           "E Top\\t-site"};
    // A path gets a trailing backslash in searched; components match folder names ignoring case,
    // and Top here means the top-level one, since the other Top sits inside Other.
    QTest::newRow("one component, other case")
        << "top" << false << int(WordResult::Found) << "top\\"
        << QStringList{"F Top\\Sub", "E Top\\t-site"};
    QTest::newRow("one component, subfolders")
        << "TOP\\" << true << int(WordResult::Found) << "TOP\\"
        << QStringList{"F Top\\Sub\\Deep", "F Top\\Sub", "E Top\\Sub\\Deep\\d-site",
                       "E Top\\Sub\\s-site", "E Top\\t-site"};
    // The path is walked from its last component up: the inner Top's parent is Other, which is
    // top-level, so that Top is chosen and the outer one is not.
    QTest::newRow("two components, inner namesake")
        << "Other\\Top" << true << int(WordResult::Found) << "Other\\Top\\"
        << QStringList{"E Other\\Top\\inner-site"};
    // Once the walk reaches a top-level folder, leading components such as Elsewhere are not
    // checked, so this still picks the inner Top.
    QTest::newRow("above the top level not compared")
        << "Elsewhere\\Other\\Top" << false << int(WordResult::Found) << "Elsewhere\\Other\\Top\\"
        << QStringList{"E Other\\Top\\inner-site"};
    QTest::newRow("leading backslash, top level")
        << "\\Top" << false << int(WordResult::Found) << "\\Top\\"
        << QStringList{"F Top\\Sub", "E Top\\t-site"};
    QTest::newRow("leading backslash, second level")
        << "\\Top\\Sub" << false << int(WordResult::Found) << "\\Top\\Sub\\"
        << QStringList{"F Top\\Sub\\Deep", "E Top\\Sub\\s-site"};
    // Deep's parent Sub matches, but the path ends while Sub's parent Top is not at the top level,
    // so no folder is found.
    QTest::newRow("components run out below the top")
        << "Sub\\Deep" << false << int(WordResult::NoSuchFolder) << "Sub\\Deep\\" << QStringList{};
    QTest::newRow("missing folder")
        << "Nowhere" << true << int(WordResult::NoSuchFolder) << "Nowhere\\" << QStringList{};
}

// Top holds Sub holds Deep; Other holds a folder named Top as well.
void tst_WordSearch::scope() {
    QFETCH(QString, searchIn);
    QFETCH(bool, subfolders);
    QFETCH(int, outcome);
    QFETCH(QString, searched);
    QFETCH(QStringList, found);

    const qint64 top = d->folder(1, 0, "Top");
    const qint64 sub = d->folder(1, top, "Sub");
    const qint64 deep = d->folder(1, sub, "Deep");
    const qint64 other = d->folder(1, 0, "Other");
    const qint64 innerTop = d->folder(1, other, "Top");
    d->site(top, "t-site");
    d->site(sub, "s-site");
    d->site(deep, "d-site");
    d->site(other, "o-site");
    d->site(innerTop, "inner-site");
    d->site(0, "r-site");

    const WordResult result =
        EntrySearch(d->connection(), 1).findWords(everything(searchIn, subfolders));
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.searchIn, searched);
    QCOMPARE(Listed(result.rows), found);
}

void tst_WordSearch::pathComponentIsTakenAsText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("searchIn");

    // Names are compared as text: case is ignored for the umlaut, while the quote, % and _ carry
    // no special meaning.
    QTest::newRow("umlaut in other case") << "Äpfel"
                                          << "äPFEL";
    QTest::newRow("quote") << "O'Brien"
                           << "o'brien";
    QTest::newRow("pattern characters") << "50% _alt_"
                                        << "50% _ALT_";
}

void tst_WordSearch::pathComponentIsTakenAsText() {
    QFETCH(QString, name);
    QFETCH(QString, searchIn);
    d->site(d->folder(1, 0, name), "inside");
    // 50x Xalt_ would match 50% _ALT_ if % and _ were LIKE wildcards: % takes x, _ takes X and the
    // last _ takes the underscore; only the folder with the exact name may be found.
    d->site(d->folder(1, 0, "50x Xalt_"), "lookalike");

    const WordResult result =
        EntrySearch(d->connection(), 1).findWords(everything(searchIn, false));
    QCOMPARE(int(result.outcome), int(WordResult::Found));
    QCOMPARE(Listed(result.rows), QStringList{"E " + name + "\\inside"});
}

void tst_WordSearch::wholeWordAndCase_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QStringList>("found");

    // findWords finds the lower-case word in any case, unlike CompareWords, which takes the word
    // as given.
    QTest::newRow("whole, any case") << "wetter" << true << false << QStringList{"E Wetter"};
    QTest::newRow("whole, same case") << "wetter" << true << true << QStringList{};
    QTest::newRow("part, same case") << "wetter" << false << true << QStringList{"E wetterfest"};
    QTest::newRow("part, any case")
        << "wetter" << false << false << QStringList{"E Wetter", "E Wetter heute", "E wetterfest"};
}

void tst_WordSearch::wholeWordAndCase() {
    QFETCH(QString, word);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(QStringList, found);
    // One name holds the word followed by more text, one holds it in lower case inside a longer
    // word, and one is exactly the word.
    for (const char* name : {"Wetter heute", "wetterfest", "Wetter"})
        d->site(0, name);

    WordQuery query = wordIn(word, {1});
    query.wholeWord = wholeWord;
    query.matchCase = matchCase;
    QCOMPARE(Listed(EntrySearch(d->connection(), 1).findWords(query).rows), found);
}

void tst_WordSearch::chosenSiteFields_data() {
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("found");

    // Site field numbers are 1 Name, 2 URL, 3 Owner and 4 Comment; folders take part through Name
    // and Comment only.
    QTest::newRow("name") << QList<int>{1} << int(WordResult::Found)
                          << QStringList{"F Wetterkarten", "E Wetter.com"};
    QTest::newRow("URL") << QList<int>{2} << int(WordResult::Found) << QStringList{"E Wetter.com"};
    QTest::newRow("owner") << QList<int>{3} << int(WordResult::Found) << QStringList{"E Radar"};
    QTest::newRow("comment") << QList<int>{4} << int(WordResult::Found)
                             << QStringList{"F Archiv", "E Notizen"};
    // Field order does not matter, and Wetter.com, matching by both name and URL, is listed once.
    QTest::newRow("all") << QList<int>{4, 3, 2, 1} << int(WordResult::Found)
                         << QStringList{"F Archiv", "F Wetterkarten", "E Notizen", "E Radar",
                                        "E Wetter.com"};
    QTest::newRow("none") << QList<int>{} << int(WordResult::NoField) << QStringList{};
    // Numbers that name no site field count as no field, giving NoField rather than an empty
    // Found.
    QTest::newRow("none of this part")
        << QList<int>{0, 5, 9} << int(WordResult::NoField) << QStringList{};
}

void tst_WordSearch::chosenSiteFields() {
    QFETCH(QList<int>, fields);
    QFETCH(int, outcome);
    QFETCH(QStringList, found);
    d->folder(1, 0, "Wetterkarten", {{"Comment", "Archiv"}});
    d->folder(1, 0, "Archiv", {{"Comment", "alte Wetterdaten"}});
    d->site(0, "Wetter.com", {{"URL", "https://wetter.com/"}, {"Owner", "Klaus"}});
    d->site(0, "Radar", {{"URL", "https://radar.test/"}, {"Owner", "Wettermann"}});
    d->site(0, "Notizen", {{"Comment", "Wetter morgen"}});

    const WordResult result = EntrySearch(d->connection(), 1).findWords(wordIn("WETTER", fields));
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(Listed(result.rows), found);
}

void tst_WordSearch::contactFieldsAndColumns() {
    const qint64 friends = d->folder(2, 0, "Freunde", {{"Comment", "nur privat"}});
    d->contact(friends, "Anna",
               {{"Company", "Wetteramt"},
                {"Email", "anna@example.org"},
                {"Homepage", "https://anna.test/"},
                {"Telephone", "0711 1"},
                {"Birthday", "01.02.1980"}});
    d->contact(friends, "Bert", {{"Address", "Wetterweg 1"}, {"Fax", "0711 9"}});
    EntrySearch search(d->connection(), 2);

    // For contacts, 2 is Company, 4 Address, 7 Fax and 9 the folder comment, which finds the
    // folder only; 10 names no field.
    QCOMPARE(Listed(search.findWords(wordIn("WETTER", {2})).rows), QStringList{"E Freunde\\Anna"});
    QCOMPARE(Listed(search.findWords(wordIn("WETTER", {4})).rows), QStringList{"E Freunde\\Bert"});
    QCOMPARE(Listed(search.findWords(wordIn("0711 9", {7})).rows), QStringList{"E Freunde\\Bert"});
    QCOMPARE(Listed(search.findWords(wordIn("PRIVAT", {9})).rows), QStringList{"F Freunde"});
    QCOMPARE(int(search.findWords(wordIn("X", {10})).outcome), int(WordResult::NoField));

    const WordResult all = search.findWords(wordIn("", {1}));
    QCOMPARE(Listed(all.rows), (QStringList{"F Freunde", "E Freunde\\Anna", "E Freunde\\Bert"}));
    // Folder rows carry no columns.
    QCOMPARE(all.rows[0].columns, QStringList{});
    // Contact columns are Email, Company, Homepage, Telephone and Birthday; Bert's Address and Fax
    // are not among them, so all five of his are empty.
    QCOMPARE(all.rows[1].columns, (QStringList{"anna@example.org", "Wetteramt",
                                               "https://anna.test/", "0711 1", "01.02.1980"}));
    QCOMPARE(all.rows[2].columns, (QStringList{"", "", "", "", ""}));
    QCOMPARE(all.rows[2].parent, friends);
}

void tst_WordSearch::siteColumnsPathsAndOrder() {
    const qint64 top = d->folder(1, 0, "Top");
    const qint64 sub = d->folder(1, top, "sub");
    const qint64 gamma = d->site(sub, "Gamma", {{"URL", "https://g.test/"}});
    d->site(sub, "alpha", {{"URL", "https://a.test/"}, {"Owner", "Ida"}});
    d->site(top, "Beta");
    d->site(0, "Äther");
    d->folder(1, sub, "Alpha-Ordner");

    const WordResult result = EntrySearch(d->connection(), 1).findWords(wordIn("", {1}));
    // Names sort ignoring case, with Ä beside A, so alpha, Äther, Beta, Gamma; paths join the
    // parents' names with backslashes.
    QCOMPARE(Listed(result.rows),
             (QStringList{"F Top\\sub\\Alpha-Ordner", "F Top\\sub", "F Top", "E Top\\sub\\alpha",
                          "E Äther", "E Top\\Beta", "E Top\\sub\\Gamma"}));
    const FoundRow& alpha = result.rows[3];
    QCOMPARE(alpha.name, "alpha");
    QCOMPARE(alpha.parent, sub);
    QCOMPARE(alpha.columns, (QStringList{"https://a.test/", "Ida"}));
    const FoundRow& found = result.rows[6];
    QCOMPARE(found.index, gamma);
    QCOMPARE(found.folder, false);
    // A missing Owner gives an empty column, keeping two columns on every site row.
    QCOMPARE(found.columns, (QStringList{"https://g.test/", ""}));
    QCOMPARE(result.rows[1].parent, top);
    QVERIFY(result.rows[1].folder);
}

// Safe is locked: nothing inside it shows, however it is searched for.
void tst_WordSearch::protectedFolderHidesItsSubtree() {
    const qint64 safe = d->folder(1, 0, "Safe", {{"Password", "pw"}});
    const qint64 inner = d->folder(1, safe, "Inner");
    d->site(safe, "hidden-a");
    d->site(inner, "hidden-b");
    // An empty Password leaves Open unlocked, while own-lock's own password hides just that site.
    const qint64 open = d->folder(1, 0, "Open", {{"Password", ""}});
    d->site(open, "visible");
    d->site(open, "own-lock", {{"Password", "pw"}});
    EntrySearch search(d->connection(), 1);

    QCOMPARE(Listed(search.findWords(everything("", true)).rows),
             (QStringList{"F Open", "E Open\\visible"}));
    // Searching inside Safe resolves the folder, hence Found rather than NoSuchFolder, but nothing
    // in it is listed.
    const WordResult inSafe = search.findWords(everything("Safe", true));
    QCOMPARE(int(inSafe.outcome), int(WordResult::Found));
    QCOMPARE(Listed(inSafe.rows), QStringList{});
}

// An orphan folder and two folders linked in a cycle: every walk ends, and paths are
// what could be walked.
void tst_WordSearch::brokenLinksEnd() {
    const qint64 lost = d->folder(1, 0, "Lost");
    // No folder here has index 999, so Lost's parent is missing.
    d->setParent(1, lost, 999);
    const qint64 a = d->folder(1, 0, "A");
    // B is made under A and then A is moved under B, so each is the other's parent; B's empty
    // password leaves it open.
    const qint64 b = d->folder(1, a, "B", {{"Password", ""}});
    d->setParent(1, a, b);
    d->site(lost, "lost-site");
    d->site(a, "a-site");
    // No folder has index 777, so this site's parent is missing.
    d->site(777, "stray-site");
    EntrySearch search(d->connection(), 1);

    // Path walks stop at a missing parent or at a folder already passed, so A reads B\A and B
    // reads A\B, while the stray site shows no path.
    QCOMPARE(Listed(search.findWords(everything("", true)).rows),
             (QStringList{"F B\\A", "F A\\B", "F Lost", "E B\\A\\a-site", "E Lost\\lost-site",
                          "E stray-site"}));
    // None of these walks reaches the top level, Lost's because its parent is missing and A's and
    // B's because they lead only to each other, so each path gives NoSuchFolder.
    for (const char* path : {"A", "B\\A", "X\\A\\B\\A", "Lost"})
        QCOMPARE(int(search.findWords(everything(path, true)).outcome),
                 int(WordResult::NoSuchFolder));
}

QTEST_GUILESS_MAIN(tst_WordSearch)
#include "tst_WordSearch.moc"
