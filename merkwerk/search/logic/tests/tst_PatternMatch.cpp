// Our LIKE and GLOB against the engine's own, and on patterns the engine's take
// exponential time on.
#include "search/logic/ConditionStatement.h"
#include "search/logic/PatternMatch.h"

#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace mw;

namespace {

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// Opens a fresh in-memory database that sqlite3_close frees when the pointer goes; each call gives
// an independent one.
Database memory() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    return Database(db, sqlite3_close);
}

// The answer of one expression with bound texts: 0, 1, Null or the engine's error.
QString answer(sqlite3* db, const char* sql, const QList<QByteArray>& values) {
    sqlite3_stmt* s = nullptr;
    // A statement that fails to compile is reported with a compile: prefix, distinct from errors
    // raised while stepping.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        return QStringLiteral("compile: ") + QString::fromUtf8(sqlite3_errmsg(db));
    for (int i = 0; i < values.size(); ++i)
        sqlite3_bind_text(s, i + 1, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT);
    QString out;
    // Only the first row is read, as an integer, which is enough for the 0, 1 or NULL a LIKE or
    // GLOB gives.
    if (sqlite3_step(s) == SQLITE_ROW)
        out = sqlite3_column_type(s, 0) == SQLITE_NULL ? QStringLiteral("null")
                                                       : QString::number(sqlite3_column_int(s, 0));
    else
        out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    return out;
}

// Texts with umlauts, the euro sign, characters outside Latin-1 and outside the basic
// plane, the wildcards themselves, controls, a NUL, and bytes that are no UTF-8.
const QList<QByteArray>& texts() {
    static const QList<QByteArray> list{
        "",
        "a",
        "abc",
        "ABC",
        "aBc",
        "Straße",
        "STRASSE",
        "äöü",
        "ÄÖÜ",
        "Äpfel",
        "€",
        "5 €",
        "€€",
        "東京",
        "東京タワー",
        "😀",
        "a😀b",
        "😀😀",
        "a_b",
        "a%b",
        "a*b",
        "a?b",
        "x[y]z",
        "[",
        "]",
        "-",
        "^",
        "a-c",
        "a\\b",
        "a\tb\nc",
        QByteArray("a\0b", 3),
        "\xff",
        "a\x80z",
        "\xc3",
        "\xe2\x82",
        "\xed\xa0\x80",
        "\xef\xbf\xbe",
        "\xc0\xaf",
        "aaaaaaaaab",
        "abababab",
        "mississippi",
    };
    return list;
}

// Escape characters tried with every text and pattern: ASCII ones, the LIKE wildcards themselves,
// a letter, a bracket, and characters of three and four UTF-8 bytes.
const QList<QByteArray> kEscapes{"\\", "!", "%", "_", "€", "a", "[", "😀"};

} // namespace

// Checks the LIKE and GLOB that PatternMatch::Register installs against SQLite's built-in ones,
// each on its own connection.
class tst_PatternMatch : public QObject {
    Q_OBJECT

private slots:
    void sameAnswersAsTheEngine_data();
    void sameAnswersAsTheEngine();
    void escapeMustBeOneCharacter();
    void exponentialPatternsEndAtOnce_data();
    void exponentialPatternsEndAtOnce();
    void aLongCallAsksWhetherToStop();
    void everyAllowedFunctionExists();
};

void tst_PatternMatch::sameAnswersAsTheEngine_data() {
    QTest::addColumn<QByteArray>("pattern");
    // Each pattern is tried with both LIKE and GLOB, so % and _ are wildcards for one and * ? [ ]
    // for the other; malformed sets, bracket edge cases and invalid UTF-8 are included.
    const char* patterns[] = {
        "",         "%",
        "%%",       "_",
        "__",       "a",
        "A",        "a%",
        "%c",       "%b%",
        "a_c",      "A_C",
        "_b_",      "%_%",
        "%__",      "__%",
        "%a%b%",    "a%b%",
        "%a%a%a%b", "%s%s%p%",
        "m%i%i%i%", "ä%",
        "Ä%",       "%ö%",
        "_ö_",      "stra_e",
        "STRA%E",   "€",
        "_€",       "% €",
        "€_",       "東_",
        "%京%",     "東京%",
        "😀",        "a_b",
        "%😀%",      "a😀b",
        "_😀",       "a\\_b",
        "a\\%b",    "a!_b",
        "a!%b",     "a%%b",
        "a__b",     "!",
        "a\\",      "%!",
        "*",        "?",
        "a*",       "*c",
        "a?c",      "??",
        "*a*b*",    "*😀*",
        "?😀?",      "[a-c]*",
        "[^a]*",    "[]]",
        "[^]]",     "[a-]",
        "[-a]",     "[a-c-e]",
        "*[€]*",    "[ä-ü]*",
        "[Ä-Ü]??",  "[",
        "[a",       "a[",
        "*[",       "[^",
        "[]",       "[]a]",
        "[!a]*",    "[z-a]",
        "*[b]",     "*[b]*",
        "x[[]y*",   "x[y]z",
        "x\\[y]z",  "[😀]*",
        "[东-京]",  "[東-東]?",
        "a?b",      "a*b",
        "*?",       "?*",
        "*a*a*a*b", "[a-c][a-c][a-c]",
        "\xff",     "a\x80z",
        "%\xc3",    "_\xed\xa0\x80",
        "€€",       "\xc0\xaf",
        "%\t%",     "a%c%",
        "a%\n%",
    };
    for (const char* pattern : patterns)
        QTest::newRow(pattern) << QByteArray(pattern);
}

void tst_PatternMatch::sameAnswersAsTheEngine() {
    QFETCH(QByteArray, pattern);
    const Database engine = memory();
    const Database ours = memory();
    // Only the second connection gets the replacement functions; a null stop means they are never
    // asked to stop.
    PatternMatch::Register(ours.get(), nullptr);
    QStringList differences;
    // Differences are collected rather than failing at the first, so one failing pattern reports
    // every text and form it differs on.
    const auto compare = [&](const char* sql, const QList<QByteArray>& values) {
        const QString expected = answer(engine.get(), sql, values);
        const QString actual = answer(ours.get(), sql, values);
        if (actual != expected)
            differences << QStringLiteral("%1 [%2]: engine %3, ours %4")
                               .arg(QString::fromUtf8(sql),
                                    QString::fromUtf8(values.value(0).toPercentEncoding()),
                                    expected, actual);
    };
    for (const QByteArray& text : texts()) {
        compare("SELECT ?1 LIKE ?2", {text, pattern});
        compare("SELECT ?1 GLOB ?2", {text, pattern});
        // The function forms take the pattern first, like(Y, X) being X LIKE Y, so both argument
        // orders reach the replacement.
        compare("SELECT like(?2, ?1)", {text, pattern});
        compare("SELECT glob(?2, ?1)", {text, pattern});
        for (const QByteArray& escape : kEscapes)
            compare("SELECT ?1 LIKE ?2 ESCAPE ?3", {text, pattern, escape});
    }
    // NULL as text, pattern or escape must give the same NULL or error as the engine.
    compare("SELECT NULL LIKE ?1", {pattern});
    compare("SELECT ?1 GLOB NULL", {pattern});
    compare("SELECT 'a' LIKE ?1 ESCAPE NULL", {pattern});
    QCOMPARE(differences, QStringList());
}

void tst_PatternMatch::escapeMustBeOneCharacter() {
    const Database engine = memory();
    const Database ours = memory();
    PatternMatch::Register(ours.get(), nullptr);
    // An empty escape, two ASCII characters and two three-byte characters must all fail exactly as
    // in the engine, message included.
    for (const QByteArray& escape : {QByteArray(""), QByteArray("ab"), QByteArray("€€")}) {
        const QString expected = answer(engine.get(), "SELECT 'a' LIKE 'a' ESCAPE ?1", {escape});
        QVERIFY(expected.startsWith("error"));
        QCOMPARE(answer(ours.get(), "SELECT 'a' LIKE 'a' ESCAPE ?1", {escape}), expected);
    }
    // Numbers are compared as their text, as the engine does.
    for (const char* sql :
         {"SELECT 123 LIKE '1%'", "SELECT 1.5 GLOB '1.?'", "SELECT x'41' LIKE 'a'"})
        QCOMPARE(answer(ours.get(), sql, {}), answer(engine.get(), sql, {}));
}

void tst_PatternMatch::exponentialPatternsEndAtOnce_data() {
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<int>("expected");
    // expected is the 0 or 1 the replacement must return; the first three can never match, since
    // their texts hold no b.
    QTest::newRow("like, 60 letters, ten %")
        << QByteArray("SELECT printf('%.*c', 60, 'a') LIKE '%a%a%a%a%a%a%a%a%a%a%b'") << 0;
    QTest::newRow("glob, 200 letters, five *")
        << QByteArray("SELECT printf('%.200c','a') GLOB '*a*a*a*a*a*b'") << 0;
    QTest::newRow("glob, a set after each *")
        << QByteArray("SELECT printf('%.300c','a') GLOB '*[a]*[a]*[a]*[a]*[a]*b'") << 0;
    // 2000 ä followed by b does match, so the quick path must still find a real match in
    // multi-byte text.
    QTest::newRow("like, umlauts, matching")
        << QByteArray("SELECT replace(printf('%.2000c', 'x'), 'x', 'ä') || 'b' "
                      "LIKE '%ä%ä%ä%ä%ä%ä%ä%ä%ä%b'")
        << 1;
    // The escaped % stands for a literal percent sign, which the 5000 x's lack, so the answer is
    // 0.
    QTest::newRow("like, escaped percent at the end")
        << QByteArray("SELECT printf('%.*c', 5000, 'x') LIKE '%x%x%x%x%x%x%x%x!%' ESCAPE '!'") << 0;
}

// The engine's own functions would not end within the test's lifetime here.
void tst_PatternMatch::exponentialPatternsEndAtOnce() {
    QFETCH(QByteArray, sql);
    QFETCH(int, expected);
    const Database ours = memory();
    PatternMatch::Register(ours.get(), nullptr);
    QCOMPARE(answer(ours.get(), sql.constData(), {}), QString::number(expected));
}

void tst_PatternMatch::aLongCallAsksWhetherToStop() {
    const Database ours = memory();
    int asked = 0;
    // The callback says stop the first time it is asked and counts how often that happens.
    const std::function<bool()> stop = [&asked] { return ++asked > 0; };
    PatternMatch::Register(ours.get(), &stop);
    QCOMPARE(
        answer(ours.get(), "SELECT printf('%.*c', 100000, 'a') LIKE '%a%a%a%a%a%a%a%a%a%a%b'", {}),
        QStringLiteral("error: interrupted"));
    // One question was enough: the long call asks, is told to stop, and ends with the interrupted
    // error.
    QCOMPARE(asked, 1);
    // The stop only ends that call; the next LIKE on the same connection still runs and answers 1.
    QCOMPARE(answer(ours.get(), "SELECT 'abc' LIKE 'a%'", {}), QStringLiteral("1"));
}

// A function on the list that the engine lacks is a broken promise to the user.
void tst_PatternMatch::everyAllowedFunctionExists() {
    const Database engine = memory();
    for (const QString& name : AllowedFunctions()) {
        // Each name is called with no arguments; an unknown name yields no such function, while a
        // known one can fail only on its argument count, which passes here.
        const QByteArray sql = "SELECT \"" + name.toUtf8() + "\"()";
        const QString said = answer(engine.get(), sql.constData(), {});
        QVERIFY2(!said.contains("no such function"), qPrintable(name + ": " + said));
    }
}

QTEST_GUILESS_MAIN(tst_PatternMatch)
#include "tst_PatternMatch.moc"
