#include "VCard.h"

#include "common/Cp1252.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QUuid>
#include <climits>
#include <optional>
#include <utility>

namespace mw {

namespace {

// Fixed for good: a new namespace would give every exported contact a new identity.
constexpr QUuid kUidNamespace(0xdd89341f, 0x7319, 0x46aa, 0xb5, 0xd9, 0xbb, 0xd1, 0x07, 0x9a, 0x99,
                              0x36);

constexpr qsizetype kLineOctets = 75;
// Real cards give a property a handful of parameters; a line with millions is built to
// waste time, and the ones past these are passed over.
constexpr qsizetype kMaxParameters = 100;

// -- Writing ----------------------------------------------------------------------------

// Free text escapes its separators too; telephone numbers and addresses of web pages keep
// commas and semicolons as they are, since they belong to the value there.
QString Escape(const QString& text, bool separators = true) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') ||
            (separators && (c == QLatin1Char(',') || c == QLatin1Char(';')))) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

// Continuation lines begin with a space, which counts towards their length. A cut only
// falls before the first byte of a character, so no line holds a broken UTF-8 sequence.
void AppendFolded(QByteArray& out, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    qsizetype pos = 0;
    qsizetype room = kLineOctets;
    while (bytes.size() - pos > room) {
        qsizetype cut = pos + room;
        while (cut > pos + 1 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += QByteArrayView(bytes).sliced(pos, cut - pos);
        out += "\r\n ";
        pos = cut;
        room = kLineOctets - 1;
    }
    out += QByteArrayView(bytes).sliced(pos);
    out += "\r\n";
}

// "yyyy-mm-dd" for a stored "dd.mm.yyyy", "--mmdd" for "dd.mm." (no year known), nothing
// for any other text, which cannot be told apart from a typing slip.
std::optional<QString> BirthdayValue(const QString& stored) {
    static const QRegularExpression full(QStringLiteral("^([0-9]{2})\\.([0-9]{2})\\.([0-9]{4})$"));
    static const QRegularExpression dayMonth(QStringLiteral("^([0-9]{2})\\.([0-9]{2})\\.$"));
    if (const auto m = full.match(stored); m.hasMatch()) {
        if (QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid())
            return m.captured(3) + QLatin1Char('-') + m.captured(2) + QLatin1Char('-') +
                   m.captured(1);
    } else if (const auto d = dayMonth.match(stored); d.hasMatch()) {
        // 2000 was a leap year, so 29.02. passes.
        if (QDate(2000, d.captured(2).toInt(), d.captured(1).toInt()).isValid())
            return QLatin1String("--") + d.captured(2) + d.captured(1);
    }
    return std::nullopt;
}

// Last word family name, the words before it given names.
QString StructuredName(const QString& name) {
    QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString family = words.isEmpty() ? QString() : words.takeLast();
    return Escape(family) + QLatin1Char(';') + Escape(words.join(QLatin1Char(' '))) +
           QLatin1String(";;;");
}

void AppendCard(QByteArray& out, const VCardContact& c) {
    const auto put = [&out](const QString& line) { AppendFolded(out, line); };
    const auto putIf = [&put](const char* head, const QString& value) {
        if (!value.isEmpty())
            put(QLatin1String(head) + value);
    };
    // Readers drop one "mailto:" from an address; an address that has one keeps it this way.
    const QString mailto = QStringLiteral("mailto:");
    const QString email =
        c.email.startsWith(mailto, Qt::CaseInsensitive) ? mailto + c.email : c.email;
    put(QStringLiteral("BEGIN:VCARD"));
    put(QStringLiteral("VERSION:3.0"));
    put(QLatin1String("FN:") + Escape(c.name));
    put(QLatin1String("N:") + StructuredName(c.name));
    putIf("EMAIL;TYPE=internet:", Escape(email));
    putIf("ORG:", Escape(c.company));
    if (!c.address.isEmpty())
        put(QLatin1String("ADR;TYPE=home:;;") + Escape(c.address) + QLatin1String(";;;;"));
    if (const auto bday = BirthdayValue(c.birthday))
        put(QLatin1String("BDAY:") + *bday);
    putIf("TEL;TYPE=voice:", Escape(c.telephone, false));
    putIf("TEL;TYPE=fax:", Escape(c.fax, false));
    putIf("URL:", Escape(c.homepage, false));
    putIf("NOTE:", Escape(c.comment));
    putIf("UID:", Escape(c.uid));
    put(QStringLiteral("END:VCARD"));
}

// -- Reading ----------------------------------------------------------------------------

struct Property {
    QByteArray name;                             // upper case, without group
    QList<QPair<QByteArray, QByteArray>> params; // upper-case key, value without quotes
    QByteArray value;
};

// Quoted parameter values may hold ':' and ';'. With an unclosed quote the plain
// first occurrence counts, so the line is still read.
qsizetype IndexOutsideQuotes(QByteArrayView text, char wanted) {
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '"')
            quoted = !quoted;
        else if (!quoted && text.at(i) == wanted)
            return i;
    }
    return text.indexOf(wanted);
}

// At most limit parts; any after them are passed over.
QList<QByteArrayView> SplitOutsideQuotes(QByteArrayView text, char separator, qsizetype limit) {
    QList<QByteArrayView> parts;
    while (parts.size() < limit) {
        const qsizetype at = IndexOutsideQuotes(text, separator);
        parts.append(at < 0 ? text : text.first(at));
        if (at < 0)
            break;
        text = text.sliced(at + 1);
    }
    return parts;
}

bool IsEncodingName(const QByteArray& upper) {
    return upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "B" || upper == "8BIT" ||
           upper == "7BIT";
}

std::optional<Property> ParseLine(const QByteArray& line) {
    const qsizetype colon = IndexOutsideQuotes(line, ':');
    if (colon < 0)
        return std::nullopt;
    Property p;
    p.value = line.sliced(colon + 1);
    const QList<QByteArrayView> head =
        SplitOutsideQuotes(QByteArrayView(line).first(colon), ';', kMaxParameters + 1);
    QByteArray name = head.first().trimmed().toByteArray().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.sliced(dot + 1); // "item1.EMAIL"
    p.name = name;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray part = head.at(i).trimmed().toByteArray();
        if (part.isEmpty())
            continue;
        const qsizetype equals = part.indexOf('=');
        QByteArray key = equals < 0 ? QByteArray() : part.first(equals).trimmed().toUpper();
        QByteArray value = equals < 0 ? part : part.sliced(equals + 1).trimmed();
        if (equals < 0) // older cards name the value alone: "TEL;FAX;WORK"
            key = IsEncodingName(value.toUpper()) ? QByteArray("ENCODING") : QByteArray("TYPE");
        value.replace('"', QByteArray());
        p.params.append({key, value});
    }
    return p;
}

QByteArray Param(const Property& p, const char* key) {
    for (const auto& [k, v] : p.params)
        if (k == key)
            return v;
    return {};
}

bool HasType(const Property& p, const char* type) {
    for (const auto& [k, v] : p.params)
        if (k == "TYPE")
            for (const QByteArray& t : v.split(','))
                if (t.trimmed().compare(type, Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

// Lower is preferred; cards without any preference rank behind all with one.
int PrefRank(const Property& p) {
    if (HasType(p, "pref"))
        return 1;
    bool ok = false;
    const int pref = Param(p, "PREF").toInt(&ok);
    return ok ? qBound(1, pref, 100) : 101;
}

// Whether a logical line is quoted-printable, asked again each time a physical line is added to
// it. Its head ends at the colon IndexOutsideQuotes finds; the bytes are scanned once, and the
// head looked at only when that colon moves (at most twice), so that a long folded value whose
// head has an unclosed quote or no colon still takes linear time.
class QuotedPrintableLine {
public:
    bool decide(QByteArrayView line) {
        const qsizetype colon = headEnd(line);
        if (colon != decidedAt_) {
            decidedAt_ = colon;
            quotedPrintable_ =
                colon > 0 && line.first(colon).toByteArray().toUpper().contains("QUOTED-PRINTABLE");
        }
        return quotedPrintable_;
    }

    // The line lost its last bytes (a soft break's "="), which held no quote and no colon.
    void cutTo(qsizetype size) { scanned_ = qMin(scanned_, size); }

private:
    qsizetype headEnd(QByteArrayView line) {
        for (; outside_ < 0 && scanned_ < line.size(); ++scanned_) {
            const char c = line.at(scanned_);
            if (c == '"')
                quoted_ = !quoted_;
            else if (c == ':' && !quoted_)
                outside_ = scanned_;
            else if (c == ':' && first_ < 0)
                first_ = scanned_;
        }
        return outside_ >= 0 ? outside_ : first_;
    }

    qsizetype scanned_ = 0;
    qsizetype outside_ = -1; // the first colon outside quotes
    qsizetype first_ = -1;   // the first colon inside them
    bool quoted_ = false;
    qsizetype decidedAt_ = -2;
    bool quotedPrintable_ = false;
};

bool IsCardEnd(QByteArrayView line) {
    return line.trimmed().compare("END:VCARD", Qt::CaseInsensitive) == 0;
}

// Physical lines joined back: folded lines (leading space or tab) and the soft line
// breaks of quoted-printable values ("=" at the line end). One at a time, so that a file
// of many short lines is never held as a list of them.
class LogicalLines {
public:
    explicit LogicalLines(QByteArray bytes) : bytes_(std::move(bytes)) {
        if (bytes_.startsWith("\xFF\xFE") || bytes_.startsWith("\xFE\xFF")) {
            QStringDecoder utf16(bytes_.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                               : QStringDecoder::Utf16BE);
            bytes_ = QString(utf16.decode(QByteArrayView(bytes_).sliced(2))).toUtf8();
        }
        if (bytes_.startsWith("\xEF\xBB\xBF"))
            pos_ = 3;
    }

    bool next(QByteArray& line) {
        QByteArrayView physical;
        while (nextPhysical(physical)) {
            if (softBreak_ && !IsCardEnd(physical)) {
                pending_.chop(1);
                quotedPrintable_.cutTo(pending_.size());
                pending_ += physical;
            } else if (hasPending_ && (physical.startsWith(' ') || physical.startsWith('\t'))) {
                pending_ += physical.sliced(1);
            } else if (physical.trimmed().isEmpty()) {
                softBreak_ = false;
                continue;
            } else { // a new line: the one before is complete
                const bool complete = std::exchange(hasPending_, true);
                line = std::exchange(pending_, physical.toByteArray());
                quotedPrintable_ = {};
                softBreak_ = pending_.endsWith('=') && quotedPrintable_.decide(pending_);
                if (complete)
                    return true;
                continue;
            }
            softBreak_ = pending_.endsWith('=') && quotedPrintable_.decide(pending_);
        }
        if (!std::exchange(hasPending_, false))
            return false;
        line = std::exchange(pending_, QByteArray());
        return true;
    }

private:
    // Up to the next CR LF, CR or LF.
    bool nextPhysical(QByteArrayView& physical) {
        const qsizetype n = bytes_.size();
        if (pos_ > n)
            return false;
        qsizetype end = pos_;
        while (end < n && bytes_.at(end) != '\n' && bytes_.at(end) != '\r')
            ++end;
        physical = QByteArrayView(bytes_).sliced(pos_, end - pos_);
        pos_ = end + (end + 1 < n && bytes_.at(end) == '\r' && bytes_.at(end + 1) == '\n' ? 2 : 1);
        return true;
    }

    QByteArray bytes_;
    qsizetype pos_ = 0;
    QByteArray pending_; // the logical line being joined
    bool hasPending_ = false;
    bool softBreak_ = false;
    QuotedPrintableLine quotedPrintable_;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A broken "=" sequence stays as it is rather than losing the characters.
QByteArray DecodeQuotedPrintable(QByteArrayView in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '=') {
            out += in.at(i);
            continue;
        }
        if (i + 1 == in.size())
            break; // a soft break at the very end
        const int high = i + 2 < in.size() ? HexDigit(in.at(i + 1)) : -1;
        const int low = i + 2 < in.size() ? HexDigit(in.at(i + 2)) : -1;
        if (high < 0 || low < 0) {
            out += '=';
            continue;
        }
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

// The raw value as text, before vCard escapes are resolved. Without a charset (or with an
// unknown one) UTF-8 when the bytes are UTF-8, else Windows-1252, which older programs
// wrote and labelled as ISO-8859-1 as often as not.
QString DecodeValue(const Property& p) {
    QByteArray raw = p.value;
    const QByteArray encoding = Param(p, "ENCODING").toUpper();
    if (encoding == "QUOTED-PRINTABLE")
        raw = DecodeQuotedPrintable(raw);
    else if (encoding == "B" || encoding == "BASE64")
        raw = QByteArray::fromBase64(raw);
    const QByteArray charset = Param(p, "CHARSET").toLower();
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "iso8859-1" ||
        charset == "windows-1252" || charset == "cp1252")
        return common::cp1252::Decode(raw);
    // Unlike a file's byte order mark, a U+FEFF starting a value is part of the text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(raw);
    return utf8.hasError() ? common::cp1252::Decode(raw) : text;
}

// Unknown escapes keep their backslash: older cards use it literally, as in file paths.
QString Unescape(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\\') || i + 1 == s.size()) {
            out += c;
            continue;
        }
        const QChar next = s.at(++i);
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char(',') || next == QLatin1Char(';') ||
                 next == QLatin1Char('\\') || next == QLatin1Char(':'))
            out += next;
        else
            out += s.sliced(i - 1, 2);
    }
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString Text(const Property& p) {
    return Unescape(DecodeValue(p));
}

// The parts of N, ADR and ORG, split at semicolons that are not escaped.
QStringList Components(const Property& p) {
    const QString value = DecodeValue(p);
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\'))
            ++i;
        else if (value.at(i) == QLatin1Char(';')) {
            parts << Unescape(QStringView(value).sliced(start, i - start));
            start = i + 1;
        }
    }
    parts << Unescape(QStringView(value).sliced(qMin(start, value.size())));
    return parts;
}

// Into the stored form "dd.mm.yyyy", or "dd.mm." without a year; text that is no date
// is kept as it is.
QString Birthday(const QString& text, const QByteArray& omittedYear) {
    static const QRegularExpression full(
        QStringLiteral("^([0-9]{4})-?([0-9]{2})-?([0-9]{2})(T[0-9:.+\\-Z]*)?$"));
    static const QRegularExpression noYear(QStringLiteral("^--([0-9]{2})-?([0-9]{2})$"));
    const QString value = text.trimmed();
    if (const auto m = full.match(value); m.hasMatch()) {
        if (QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid()) {
            const QString dayMonth =
                m.captured(3) + QLatin1Char('.') + m.captured(2) + QLatin1Char('.');
            // Some address books mark an unknown year with a placeholder year.
            return m.captured(1).toLatin1() == omittedYear ? dayMonth : dayMonth + m.captured(1);
        }
    } else if (const auto d = noYear.match(value); d.hasMatch()) {
        if (QDate(2000, d.captured(1).toInt(), d.captured(2).toInt()).isValid())
            return d.captured(2) + QLatin1Char('.') + d.captured(1) + QLatin1Char('.');
    }
    return value;
}

QString JoinNonEmpty(const QStringList& parts, QChar separator) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part;
    return kept.join(separator);
}

class CardBuilder {
public:
    void add(const Property& p) {
        const QByteArray& n = p.name;
        if (n == "FN") {
            setFirst(c_.name, Text(p));
        } else if (n == "N") {
            if (structuredName_.isEmpty())
                structuredName_ = Components(p);
        } else if (n == "EMAIL") {
            QString email = Text(p);
            if (email.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                email.remove(0, 7);
            const int rank = PrefRank(p);
            if (!email.trimmed().isEmpty() && rank < emailRank_) {
                c_.email = email;
                emailRank_ = rank;
            }
        } else if (n == "ORG") {
            setFirst(c_.company, Components(p).constFirst());
        } else if (n == "ADR") {
            setFirst(c_.address, JoinNonEmpty(Components(p), QLatin1Char('\n')));
        } else if (n == "BDAY") {
            setFirst(c_.birthday, Birthday(Text(p), Param(p, "X-APPLE-OMIT-YEAR")));
        } else if (n == "VERSION") {
            version3_ = p.value.trimmed() == "2.1" || p.value.trimmed() == "3.0";
        } else if (n == "TEL") {
            // A tel: URI where the card says the value is one; 4.0 writers often leave that
            // out. In older cards a telephone number is text, and "tel:" is part of it.
            QString number = Text(p);
            const bool uri = Param(p, "VALUE").compare("uri", Qt::CaseInsensitive) == 0;
            if ((uri || !version3_) &&
                number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number.remove(0, 4);
            setFirst(HasType(p, "fax") ? c_.fax : c_.telephone, number);
        } else if (n == "URL") {
            setFirst(c_.homepage, Text(p));
        } else if (n == "NOTE") {
            if (const QString note = Text(p); !note.isEmpty())
                notes_ << note; // all of them: the comment is the only place for each
        } else if (n == "UID") {
            setFirst(c_.uid, Text(p));
        }
    }

    // Nothing when the card has neither a name nor an e-mail address.
    std::optional<VCardContact> finish() {
        if (c_.name.trimmed().isEmpty()) {
            // family;given;additional;prefix;suffix
            QStringList parts = structuredName_;
            parts.resize(5);
            const QString built =
                JoinNonEmpty({parts[3], parts[1], parts[2], parts[0], parts[4]}, QLatin1Char(' '));
            if (!built.isEmpty())
                c_.name = built;
        }
        c_.comment = notes_.join(QLatin1Char('\n'));
        if (c_.name.trimmed().isEmpty() && c_.email.trimmed().isEmpty())
            return std::nullopt;
        return std::move(c_); // the builder is done with it
    }

private:
    static void setFirst(QString& field, const QString& value) {
        if (field.trimmed().isEmpty() && !value.trimmed().isEmpty())
            field = value;
    }

    VCardContact c_;
    QStringList structuredName_;
    QStringList notes_;
    int emailRank_ = INT_MAX;
    bool version3_ = false; // VERSION 2.1 or 3.0
};

} // namespace

QByteArray WriteVCards(const QList<VCardContact>& contacts) {
    QByteArray out;
    for (const VCardContact& contact : contacts)
        AppendCard(out, contact);
    return out;
}

QString ContactUid(const QString& databaseIdentity, qint64 index) {
    // The index has no "/", so the last one separates the two parts unambiguously.
    const QUuid uuid = QUuid::createUuidV5(kUidNamespace, databaseIdentity + QLatin1Char('/') +
                                                              QString::number(index));
    return QLatin1String("urn:uuid:") + uuid.toString(QUuid::WithoutBraces);
}

VCardReadResult ReadVCards(const QByteArray& bytes) {
    VCardReadResult result;
    std::optional<CardBuilder> card;
    QByteArray foreign; // a block of another kind being passed over
    int embedded = 0;   // depth inside a card carried by an AGENT property
    bool agentOpen = false;
    const auto finish = [&] {
        if (!card)
            return;
        if (auto contact = card->finish())
            result.contacts.append(std::move(*contact));
        else
            ++result.skipped;
        card.reset();
        embedded = 0;
    };
    LogicalLines lines(bytes);
    QByteArray line;
    while (lines.next(line)) {
        const std::optional<Property> p = ParseLine(line);
        if (!p)
            continue;
        const bool afterAgent = std::exchange(agentOpen, false);
        const bool begin = p->name == "BEGIN";
        const bool end = p->name == "END";
        const QByteArray block = begin || end ? p->value.trimmed().toUpper() : QByteArray();
        if (card) {
            if (begin && block == "VCARD") {
                if (afterAgent || embedded > 0) {
                    ++embedded;
                } else { // the previous card lacks its END: keep it, start the next
                    finish();
                    card.emplace();
                }
            } else if (end && block == "VCARD") {
                if (embedded > 0)
                    --embedded;
                else
                    finish();
            } else if (embedded == 0 && !begin && !end) {
                card->add(*p);
                agentOpen = p->name == "AGENT" && p->value.trimmed().isEmpty();
            }
            continue;
        }
        if (begin && block == "VCARD") {
            foreign.clear();
            card.emplace();
        } else if (!foreign.isEmpty()) {
            if (end && block == foreign)
                foreign.clear();
        } else if (begin && !block.isEmpty()) {
            foreign = block;
            ++result.skipped;
        }
    }
    finish(); // a card cut off at the end of the file still counts
    return result;
}

} // namespace mw
