/*
 * Checks the words, the amount split and the decimal rounding with data-driven QtTest cases, run
 * without a GUI. Each _data function adds the input columns and the expected text, and its partner
 * fetches one row and compares one computed result. The split and kept-words cases start from "old
 * words" or "kept" to show when the words field is left alone.
 */
#include "AmountComputation.h"
#include "AmountInWords.h"
#include "Decimal.h"

#include <QTest>

class TestWords : public QObject {
    Q_OBJECT
private slots:
    void words_data();
    void words();
    void split_data();
    void split();
    void rateZeroKeepsEarlierFields();
    void emptyMarksBecomeZeros();
    void tooLongOrOddKeepsWords_data();
    void tooLongOrOddKeepsWords();
    void decimalRounding_data();
    void decimalRounding();
};

// The rows cover each length from one to five digits, the "Eine" and "eins" forms, teens, tens and
// a zero hundreds digit. They also cover leading zeros, which give lower-case words.
void TestWords::words_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << "0"
                          << "Null -----";
    QTest::newRow("one is Eine") << "1"
                                 << "Eine -----";
    QTest::newRow("five") << "5"
                          << "Fünf -----";
    QTest::newRow("ten") << "10"
                         << "Zehn -----";
    QTest::newRow("twelve") << "12"
                            << "Zwölf -----";
    QTest::newRow("twenty-one") << "21"
                                << "Einundzwanzig -----";
    QTest::newRow("fifty-three") << "53"
                                 << "Dreiundfünfzig -----";
    QTest::newRow("ninety-nine") << "99"
                                 << "Neunundneunzig -----";
    QTest::newRow("hundred") << "100"
                             << "Einhundert -----";
    QTest::newRow("hundred five") << "105"
                                  << "Einhundertfünf -----";
    QTest::newRow("hundred one is eins") << "101"
                                         << "Einhunderteins -----";
    QTest::newRow("hundred sixteen") << "116"
                                     << "Einhundertsechzehn -----";
    QTest::newRow("thousand") << "1000"
                              << "Eintausend -----";
    QTest::newRow("1053 skips zero hundreds") << "1053"
                                              << "Eintausenddreiundfünfzig -----";
    QTest::newRow("1234") << "1234"
                          << "Eintausendzweihundertvierunddreißig -----";
    QTest::newRow("7000") << "7000"
                          << "Siebentausend -----";
    QTest::newRow("12000") << "12000"
                           << "Zwölftausend -----";
    QTest::newRow("20100") << "20100"
                           << "Zwanzigtausendeinhundert -----";
    QTest::newRow("21007") << "21007"
                           << "Einundzwanzigtausendsieben -----";
    QTest::newRow("99999") << "99999"
                           << "Neunundneunzigtausendneunhundertneunundneunzig -----";
    QTest::newRow("leading zero in four digits") << "0123"
                                                 << "einhundertdreiundzwanzig -----";
    QTest::newRow("first pair below ten") << "05123"
                                          << "einhundertdreiundzwanzig -----";
}

void TestWords::words() {
    QFETCH(QString, digits);
    QFETCH(QString, expected);
    QCOMPARE(AmountInWords::words(digits).value_or("<none>"), expected);
}

void TestWords::split_data() {
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("pfennigs");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("expected"); // Text2..Text7, Text9
    // 116 / 1.16 is exactly 100.00 with VAT 16.00, and the empty pfennig text becomes "00".
    QTest::newRow("116 at 16")
        << "116"
        << ""
        << "16" << QStringList{"100", "00", "16", "00", "116", "00", "Einhundertsechzehn -----"};
    // 100 / 1.16 = 86.2068..., which rounds up to 86.21; VAT is 100.00 - 86.21 = 13.79.
    QTest::newRow("100 at 16 rounds net")
        << "100"
        << ""
        << "16" << QStringList{"86", "21", "13", "79", "100", "00", "Einhundert -----"};
    // The rate "7" is padded to factor 1.07: 1.05 / 1.07 = 0.9813... gives 0.98 and VAT 0.07.
    QTest::newRow("1,05 at 7 (single-digit rate)")
        << "1"
        << "05"
        << "7" << QStringList{"0", "98", "0", "07", "1", "05", "Eine -----"};
    // 1.07 / 1.07 is exactly 1.00, leaving 0.07 as VAT.
    QTest::newRow("half cent rounds up")
        << "1"
        << "07"
        << "7" << QStringList{"1", "00", "0", "07", "1", "07", "Eine -----"};
    // The pfennig text "5" joins as 116.5: 116.5 / 1.16 = 100.431... gives 100.43 and VAT 16.07,
    // while the field keeps "5".
    QTest::newRow("pfennig 5 means 50")
        << "116"
        << "5"
        << "16" << QStringList{"100", "43", "16", "07", "116", "5", "Einhundertsechzehn -----"};
    // Marks and rate are trimmed but the pfennig field stays as typed; 53 / 1.16 = 45.689... gives
    // 45.69 and VAT 7.31.
    QTest::newRow("blanks trimmed, pfennig text kept")
        << " 53 "
        << " 00 "
        << " 16 " << QStringList{"45", "69", "7", "31", "53", " 00 ", "Dreiundfünfzig -----"};
    // With "abc" only "1." is numeric, so the factor is 1, net equals gross and VAT is 0,00.
    QTest::newRow("rate not a number gives no VAT")
        << "50"
        << "00"
        << "abc" << QStringList{"50", "00", "0", "00", "50", "00", "Fünfzig -----"};
    // The rate text follows "1.", so "100" gives 1.100, and 11 / 1.1 = 10.
    QTest::newRow("rate 100 reads as factor 1.1")
        << "11"
        << "00"
        << "100" << QStringList{"10", "00", "1", "00", "11", "00", "Elf -----"};
    // Reading stops at the comma, so "7,5" gives 1.7, and 17 / 1.7 = 10.
    QTest::newRow("rate 7,5 reads as factor 1.7")
        << "17"
        << "00"
        << "7,5" << QStringList{"10", "00", "7", "00", "17", "00", "Siebzehn -----"};
    // Six digits are still split (120000 / 1.16 = 103448.2758... gives 103448.28) but get no
    // words, so "old words" stays.
    QTest::newRow("large amount, no words")
        << "120000"
        << ""
        << "16" << QStringList{"103448", "28", "16551", "72", "120000", "00", "old words"};
    // Twenty digits pass through the string arithmetic with no loss of digits.
    QTest::newRow("twenty digits, exact") << "11600000000000000000"
                                          << "00"
                                          << "16"
                                          << QStringList{"10000000000000000000",
                                                         "00",
                                                         "1600000000000000000",
                                                         "00",
                                                         "11600000000000000000",
                                                         "00",
                                                         "old words"};
}

void TestWords::split() {
    QFETCH(QString, marks);
    QFETCH(QString, pfennigs);
    QFETCH(QString, rate);
    QFETCH(QStringList, expected);
    Amounts in;
    in.grossMarks = marks;
    in.grossPfennigs = pfennigs;
    in.words = "old words";
    const Amounts out = AmountComputation::run(in, rate, u',');
    QCOMPARE((QStringList{out.netMarks, out.netPfennigs, out.vatMarks, out.vatPfennigs,
                          out.grossMarks, out.grossPfennigs, out.words}),
             expected);
}

void TestWords::rateZeroKeepsEarlierFields() {
    // After trimming and padding, each form of a zero rate is "00": the VAT marks are cleared, the
    // other split fields keep their inputs, and the words are still written.
    for (const QString rate : {"0", "00", " 0 "}) {
        Amounts in;
        in.grossMarks = "116";
        in.grossPfennigs = "00";
        in.netMarks = "n";
        in.netPfennigs = "p";
        in.vatMarks = "v";
        in.vatPfennigs = "q";
        const Amounts out = AmountComputation::run(in, rate, u',');
        QCOMPARE(out.vatMarks, QString());
        QCOMPARE(out.netMarks, "n");
        QCOMPARE(out.netPfennigs, "p");
        QCOMPARE(out.vatPfennigs, "q");
        QCOMPARE(out.words, "Einhundertsechzehn -----");
    }
}

// Blank marks zero every amount, including the given pfennigs "45", and the words become "Null".
void TestWords::emptyMarksBecomeZeros() {
    Amounts in;
    in.grossMarks = "  ";
    in.grossPfennigs = "45";
    const Amounts out = AmountComputation::run(in, "16", u',');
    QCOMPARE((QStringList{out.netMarks, out.netPfennigs, out.vatMarks, out.vatPfennigs,
                          out.grossMarks, out.grossPfennigs, out.words}),
             (QStringList{"0", "00", "0", "00", "0", "00", "Null -----"}));
}

// Each row is a text AmountInWords rejects: too long, two digits below 10, or non-digits.
void TestWords::tooLongOrOddKeepsWords_data() {
    QTest::addColumn<QString>("marks");
    QTest::newRow("six digits") << "120000";
    QTest::newRow("07 is below ten") << "07";
    QTest::newRow("letter") << "x";
    QTest::newRow("letters") << "1a";
}

void TestWords::tooLongOrOddKeepsWords() {
    QFETCH(QString, marks);
    Amounts in;
    in.grossMarks = marks;
    in.words = "kept";
    QCOMPARE(AmountComputation::run(in, "16", u',').words, "kept");
}

// Each row divides and prints with '.', checking that halves round away from zero and that carries
// work.
void TestWords::decimalRounding_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<QString>("expected");
    // 0.285 / 1 and 1.005 are classic binary-float traps.
    QTest::newRow("1.005 rounds up") << "1.005"
                                     << "1"
                                     << "1.01";
    QTest::newRow("0.285 rounds up") << "0.285"
                                     << "1"
                                     << "0.29";
    // The remainder is 0.4999 of a cent, below half, so the result stays 0.00.
    QTest::newRow("0.004999 rounds down") << "0.004999"
                                          << "1"
                                          << "0.00";
    // The tail "500" is a half, so "999" carries through to 10.00.
    QTest::newRow("9.995 carries") << "9.995"
                                   << "1"
                                   << "10.00";
    QTest::newRow("negative halves away from zero") << "-1.005"
                                                    << "1"
                                                    << "-1.01";
    // 2.01 / 2 = 1.005 exactly: the fraction 100 is exactly half of 200, so it rounds up.
    QTest::newRow("division exact half") << "2.01"
                                         << "2"
                                         << "1.01";
    QTest::newRow("1.07 / 1.07") << "1.07"
                                 << "1.07"
                                 << "1.00";
    // Parsing stops at the first letter, so "12abc" is 12 and "abc" is zero.
    QTest::newRow("leading text") << "12abc"
                                  << "1"
                                  << "12.00";
    QTest::newRow("no number") << "abc"
                               << "1"
                               << "0.00";
}

void TestWords::decimalRounding() {
    QFETCH(QString, value);
    QFETCH(QString, divisor);
    QFETCH(QString, expected);
    QCOMPARE(
        Decimal::numericValue(value).dividedToCents(Decimal::numericValue(divisor)).toFixed2(u'.'),
        expected);
}

QTEST_GUILESS_MAIN(TestWords)
#include "tst_words.moc"
