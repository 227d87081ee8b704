// The readers of foreign files on hostile input: each case is one file of 10 MB (or the size
// given) built to make a reader slow, read three times; the median processor time counts, and
// should stay under a second.
//
//   bench_merkwerk_readers [MEGABYTES] [CASE...]   the cases whose names contain a CASE word
//
// Median processor ms at 10 MB on a shared two-core machine under heavy load (its figures vary
// by half), before the readers went line by line with one look at each line's head, and after:
//
//   vcard     folded, unclosed quote     ~3,400,000 *    138      * quadratic: 8,425 ms at 0.5 MB
//   vcard     folded, no colon           ~1,900,000 *     39        (4,720 ms), 1 MB about 31 s
//   vcard     quotes and semicolons           1,968       10
//   vcard     tiny lines / empty lines    1,041 / 758   323 / 28
//   vcard     tiny cards                      1,553      876
//   vcard     many parameters                   742       17
//   shortcut  empty lines                       945       97
//   settings  many sections                   5,893       16  (and close to a gigabyte less)
//   settings  many keys / empty lines   2,500 / 1,627   22 / 100
//
// Every other case took under 600 ms before and after; the bookmark reader was linear already.
#include "common/Cp1252.h"
#include "exchange/logic/BookmarkHtml.h"
#include "exchange/logic/ShortcutFile.h"
#include "exchange/logic/VCard.h"
#include "settings/ProfileFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace mw;

namespace {

constexpr double kGoalMs = 1000;
constexpr int kRuns = 3; // the median counts

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// head, then unit repeated until the file is size bytes long (cut inside the last unit), tail.
QByteArray Fill(const QByteArray& head, const QByteArray& unit, qsizetype size,
                const QByteArray& tail = {}) {
    QByteArray out;
    out.reserve(size);
    out += head;
    const qsizetype body = qMax<qsizetype>(0, size - head.size() - tail.size());
    while (out.size() - head.size() < body)
        out += unit;
    out.truncate(head.size() + body);
    return out + tail;
}

QByteArray Noise(qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator random(4711);
    for (char& c : out)
        c = char(random.bounded(256));
    return out;
}

struct Case {
    const char* reader;
    const char* name;
    std::function<QByteArray(qsizetype)> make;
};

std::vector<Case> Cases() {
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    const QByteArray end = "\r\nEND:VCARD\r\n";
    const QByteArray list = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    const QByteArray shortcut = "[InternetShortcut]\r\n";
    return {
        {"vcard", "folded, unclosed quote",
         [=](qsizetype n) { return Fill(card + "NOTE;X=\"a:b=", "\r\n b=", n, end); }},
        {"vcard", "folded, no colon",
         [=](qsizetype n) {
             return Fill(card + "NOTE;ENCODING=QUOTED-PRINTABLE=", "\r\n b=", n, end);
         }},
        {"vcard", "soft breaks",
         [=](qsizetype n) {
             return Fill(card + "NOTE;ENCODING=QUOTED-PRINTABLE:", "=C3=BC=\r\n", n, end);
         }},
        {"vcard", "quotes and semicolons in the head",
         [=](qsizetype n) { return Fill(card + "NOTE", ";\";\"\"", n, ":x" + end); }},
        {"vcard", "one huge line",
         [=](qsizetype n) { return Fill(card + "NOTE:", "\xE2\x82\xAC\\n", n, end); }},
        {"vcard", "tiny lines", [=](qsizetype n) { return Fill(card, "N:a\r\n", n, end); }},
        {"vcard", "empty lines", [=](qsizetype n) { return Fill(card, "\r\n", n, end); }},
        {"vcard", "tiny cards",
         [=](qsizetype n) { return Fill({}, "BEGIN:VCARD\nFN:a\nEND:VCARD\n", n); }},
        {"vcard", "nested agents",
         [=](qsizetype n) { return Fill(card, "AGENT:\r\nBEGIN:VCARD\r\n", n, end); }},
        {"vcard", "many parameters",
         [=](qsizetype n) { return Fill(card + "TEL", ";TYPE=pref", n, ":1" + end); }},
        {"vcard", "random bytes", [](qsizetype n) { return Noise(n); }},
        {"bookmarks", "nested lists", [=](qsizetype n) { return Fill(list, "<DL><p>", n); }},
        {"bookmarks", "nested folders",
         [=](qsizetype n) { return Fill(list, "<DT><H3>F</H3><DL><p>", n); }},
        {"bookmarks", "tiny links",
         [=](qsizetype n) { return Fill(list, "<DT><A HREF=\"u\">t</A>\n", n); }},
        {"bookmarks", "open quotes and comments",
         [=](qsizetype n) { return Fill(list, "<!-- x>\n<DT><A HREF=\"https://x.test/>X ", n); }},
        {"bookmarks", "one huge title",
         [=](qsizetype n) { return Fill(list + "<DT><A HREF=\"u\">", "&#x20AC;&amp&<\t", n); }},
        {"bookmarks", "unclosed tag",
         [=](qsizetype n) { return Fill(list + "<A", " HREF=\"u\" x='", n); }},
        {"bookmarks", "random bytes", [](qsizetype n) { return Noise(n); }},
        {"shortcut", "tiny lines", [=](qsizetype n) { return Fill(shortcut, "a\r\n", n); }},
        {"shortcut", "empty lines", [=](qsizetype n) { return Fill(shortcut, "\n", n); }},
        {"shortcut", "one huge line", [=](qsizetype n) { return Fill(shortcut + "URL", " ", n); }},
        {"shortcut", "sections", [=](qsizetype n) { return Fill({}, "[x]\r\n", n); }},
        {"shortcut", "random bytes", [](qsizetype n) { return Noise(n); }},
        {"settings", "tiny lines", [](qsizetype n) { return Fill("[Options]\n", "a=b\n", n); }},
        {"settings", "empty lines", [](qsizetype n) { return Fill("[Options]\n", "\n", n); }},
        {"settings", "one huge line", [](qsizetype n) { return Fill("[Options]\nA=", "\"", n); }},
        {"settings", "many sections",
         [](qsizetype n) {
             QByteArray out;
             out.reserve(n);
             for (int i = 0; out.size() < n; ++i)
                 out += "[s" + QByteArray::number(i) + "]\nk=v\n";
             return out;
         }},
        {"settings", "many keys",
         [](qsizetype n) {
             QByteArray out = "[Options]\n";
             out.reserve(n);
             for (int i = 0; out.size() < n; ++i)
                 out += "k" + QByteArray::number(i) + "=v\n";
             return out;
         }},
        {"settings", "random bytes", [](qsizetype n) { return Noise(n); }},
        {"cp1252", "decode random bytes", [](qsizetype n) { return Noise(n); }},
        {"cp1252", "encode characters outside",
         [](qsizetype n) { return Fill({}, "\xE6\x9D\xB1", n); }},
    };
}

// Processor time, so that other work on the machine does not count.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What the program does with each kind of file: read it whole.
qsizetype Read(const QByteArray& reader, const QByteArray& name, const QByteArray& bytes) {
    if (reader == "vcard")
        return ReadVCards(bytes).contacts.size();
    if (reader == "bookmarks")
        return ReadBookmarkHtml(bytes).items.size();
    if (reader == "shortcut")
        return ShortcutUrl(bytes).value_or(QString()).size();
    if (reader == "settings")
        return ProfileFile::parse(bytes)
            .value(QStringLiteral("Options"), QStringLiteral("A"))
            .size();
    if (name.startsWith("encode"))
        return common::cp1252::Encode(QString::fromUtf8(bytes)).size();
    return common::cp1252::Decode(bytes).size();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    double megabytes = 10;
    if (!args.isEmpty()) {
        bool ok = false;
        megabytes = args.first().toDouble(&ok);
        if (!ok || megabytes <= 0) {
            std::fprintf(stderr, "usage: bench_merkwerk_readers [MEGABYTES] [CASE...]\n");
            return 2;
        }
        args.removeFirst();
    }
    const auto size = qsizetype(megabytes * 1024 * 1024);
    std::printf("%-10s %-34s %10s %10s %10s\n", "reader", "hostile file", "cpu ms", "wall ms",
                "goal ms");
    bool met = true;
    for (const Case& c : Cases()) {
        const QString title = QLatin1String(c.reader) + QLatin1Char(' ') + QLatin1String(c.name);
        if (!args.isEmpty() && std::none_of(args.cbegin(), args.cend(), [&](const QString& word) {
                return title.contains(word, Qt::CaseInsensitive);
            }))
            continue;
        const QByteArray bytes = c.make(size);
        std::vector<double> cpus, walls;
        qsizetype found = 0;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = CpuMs();
            found = Read(c.reader, c.name, bytes);
            cpus.push_back(CpuMs() - cpuStart);
            walls.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        const double cpu = Median(cpus);
        const double wall = Median(walls);
        std::printf("%-10s %-34s %10.1f %10.1f %10.0f  (%lld)\n", c.reader, c.name, cpu, wall,
                    kGoalMs, static_cast<long long>(found));
        std::fflush(stdout);
        met = met && cpu <= kGoalMs;
    }
    return met ? 0 : 1;
}
