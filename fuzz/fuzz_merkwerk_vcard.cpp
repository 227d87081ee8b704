// A vCard file as the import reads it, and contacts written by the export and read back. The input
// is read as a file; cut at each 0xFF byte (never part of UTF-8) it also gives the fields of
// contacts, ten to a contact, which the export writes and the reader must give back.
#include "exchange/logic/VCard.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <stdint.h>
#include <stdio.h>

namespace {

using namespace mw;

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

QString Lines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// What a card keeps of a field: line breaks as "\n"; a field of blanks alone is no field.
QString Kept(const QString& field) {
    const QString text = Lines(field);
    return text.trimmed().isEmpty() ? QString() : text;
}

// Only a real date is written: "dd.mm.yyyy", or "dd.mm." without a year.
QString KeptBirthday(const QString& field) {
    static const QRegularExpression full(QStringLiteral("^([0-9]{2})\\.([0-9]{2})\\.([0-9]{4})$"));
    static const QRegularExpression dayMonth(QStringLiteral("^([0-9]{2})\\.([0-9]{2})\\.$"));
    if (const auto m = full.match(field); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid()
                   ? field
                   : QString();
    if (const auto m = dayMonth.match(field); m.hasMatch())
        return QDate(2000, m.captured(2).toInt(), m.captured(1).toInt()).isValid() ? field
                                                                                   : QString();
    return {};
}

QStringList Fields(const VCardContact& c) {
    return {c.name,      c.email, c.company,  c.address, c.birthday,
            c.telephone, c.fax,   c.homepage, c.comment, c.uid};
}

VCardContact Contact(const QStringList& f) {
    return {.name = f[0],
            .email = f[1],
            .company = f[2],
            .address = f[3],
            .birthday = f[4],
            .telephone = f[5],
            .fax = f[6],
            .homepage = f[7],
            .comment = f[8],
            .uid = f[9]};
}

VCardContact Expected(const VCardContact& c) {
    VCardContact e;
    e.name = Kept(c.name);
    e.email = Kept(c.email);
    e.company = Kept(c.company);
    e.address = Kept(c.address);
    e.birthday = KeptBirthday(c.birthday);
    e.telephone = Kept(c.telephone);
    e.fax = Kept(c.fax);
    e.homepage = Kept(c.homepage);
    e.comment = Lines(c.comment); // every note is kept, blanks too
    e.uid = Kept(c.uid);
    return e;
}

void Report(const QStringList& want, const QStringList& got, const QByteArray& file) {
    fprintf(stderr, "round trip lost a field\nfile:\n%s\n", file.constData());
    for (qsizetype i = 0; i < want.size(); ++i)
        if (i >= got.size() || want[i] != got[i])
            fprintf(stderr, "field %lld: want [%s] got [%s]\n", static_cast<long long>(i),
                    qPrintable(want[i]), i < got.size() ? qPrintable(got[i]) : "(none)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Any file: what is read is a card with a name or an address.
    const VCardReadResult read = ReadVCards(bytes);
    Check(read.skipped >= 0 && read.contacts.size() + read.skipped <= bytes.size());
    for (const VCardContact& c : read.contacts)
        Check(!c.name.trimmed().isEmpty() || !c.email.trimmed().isEmpty());

    // Contacts through the export and back.
    QStringList parts;
    for (const QByteArray& part : bytes.split('\xFF')) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        parts << utf8.decode(part); // a U+FEFF first is text too
    }
    while (parts.size() % 10 != 0)
        parts << QString();
    QList<VCardContact> contacts;
    QList<VCardContact> expected;
    for (qsizetype i = 0; i < parts.size(); i += 10) {
        contacts << Contact(parts.mid(i, 10));
        const VCardContact e = Expected(contacts.last());
        if (!e.name.isEmpty() || !e.email.isEmpty())
            expected << e; // a card without both is passed over
    }
    const QByteArray file = WriteVCards(contacts);
    const VCardReadResult back = ReadVCards(file);
    Check(back.skipped == contacts.size() - expected.size());
    Check(back.contacts.size() == expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QStringList want = Fields(expected[i]);
        const QStringList got = Fields(back.contacts[i]);
        if (want != got) {
            Report(want, got, file);
            __builtin_trap();
        }
    }
    return 0;
}
