#include "BookmarkHtml.h"

#include "common/Cp1252.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace mw {

namespace {

// Deeper folders would only serve a file built to exhaust the stack of whoever walks
// the tree.
constexpr int kMaxDepth = 200;
// The DOCTYPE, a META charset and the first folders all come early in a real file.
constexpr qsizetype kHeadBytes = 64 * 1024;

bool isSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// ---- entities

void appendCodePoint(QString& out, char32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        out += QChar(QChar::ReplacementCharacter);
    else if (code >= 0x80 && code <= 0x9F) // as browsers do: the Windows-1252 character
        out += common::cp1252::Decode(QByteArray(1, char(code)));
    else
        out += QString::fromUcs4(&code, 1);
}

// "&#228;", "&#xE4;" (the ';' may be missing, as browsers allow) at text[i]; the end
// of the reference, or i when it is none.
qsizetype numericReference(QStringView text, qsizetype i, QString& out) {
    qsizetype p = i + 2; // past "&#"
    const bool hex = p < text.size() && (text[p] == u'x' || text[p] == u'X');
    if (hex)
        ++p;
    const qsizetype digits = p;
    char32_t code = 0;
    for (; p < text.size(); ++p) {
        const int digit =
            hex ? hexValue(text[p]) : (isAsciiDigit(text[p]) ? text[p].unicode() - '0' : -1);
        if (digit < 0)
            break;
        code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(digit), 0x110000);
    }
    if (p == digits)
        return i;
    appendCodePoint(out, code);
    return p < text.size() && text[p] == u';' ? p + 1 : p;
}

struct NamedEntity {
    const char* name;
    char16_t character;
};

constexpr NamedEntity kEntities[] = {{"amp", u'&'},  {"lt", u'<'},    {"gt", u'>'},
                                     {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00A0'}};

// "&amp;" and the like at text[i], only with their ';': a bare "&lt" is often part of
// a query string.
qsizetype namedReference(QStringView text, qsizetype i, QString& out) {
    const qsizetype semicolon =
        text.sliced(i, std::min<qsizetype>(text.size() - i, 6)).indexOf(u';') + i;
    if (semicolon <= i)
        return i;
    const QStringView name = text.sliced(i + 1, semicolon - i - 1);
    for (const NamedEntity& entity : kEntities)
        if (name.compare(QLatin1String(entity.name), Qt::CaseInsensitive) == 0) {
            out += QChar(entity.character);
            return semicolon + 1;
        }
    return i;
}

QString decodeEntities(QStringView text) {
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != u'&') {
            out += text[i++];
            continue;
        }
        const bool numeric = i + 1 < text.size() && text[i + 1] == u'#';
        const qsizetype end =
            numeric ? numericReference(text, i, out) : namedReference(text, i, out);
        if (end == i)
            out += text[i++];
        else
            i = end;
    }
    return out;
}

// Runs of blanks and line breaks as one blank, none at either end.
QString collapsed(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (isSpace(c)) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

// ---- tokens

// The next position of a needle at or after from. The tokenizer only moves forward,
// so a search never covers the same text twice, and the whole file takes linear time
// however many tags leave a quote or a comment open.
class NextOf {
public:
    explicit NextOf(QLatin1String needle) : needle_(needle) {}
    qsizetype find(QStringView text, qsizetype from) {
        if (at_ != -1 && at_ < from)
            at_ = text.indexOf(needle_, from);
        return at_;
    }

private:
    QLatin1String needle_;
    qsizetype at_ = -2; // -1: none left
};

struct Attribute {
    QStringView name;
    QStringView value;
};

struct Token {
    enum Kind { Text, Start, End };
    Kind kind = Text;
    QStringView name; // tags
    QStringView text; // text
    QVarLengthArray<Attribute, 8> attributes;

    bool is(Kind k, const char* tag) const {
        return kind == k && name.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
    }
    // The first attribute of that name, as browsers take it.
    const Attribute* attribute(const char* wanted) const {
        for (const Attribute& a : attributes)
            if (a.name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0)
                return &a;
        return nullptr;
    }
};

class Tokenizer {
public:
    explicit Tokenizer(QStringView text) : text_(text) {}

    bool next(Token& token) {
        const qsizetype n = text_.size();
        while (pos_ < n) {
            if (text_[pos_] != u'<') {
                qsizetype end = lt_.find(text_, pos_);
                if (end < 0)
                    end = n;
                setText(token, end);
                return true;
            }
            const QChar c = pos_ + 1 < n ? text_[pos_ + 1] : QChar();
            if (c == u'!' || c == u'?') {
                skipMarkup();
                continue;
            }
            if (c == u'/' && pos_ + 2 < n && isAsciiLetter(text_[pos_ + 2])) {
                endTag(token);
                return true;
            }
            if (isAsciiLetter(c)) {
                startTag(token);
                return true;
            }
            setText(token, pos_ + 1); // a '<' that opens no tag is text
            return true;
        }
        return false;
    }

private:
    void setText(Token& token, qsizetype end) {
        token.kind = Token::Text;
        token.text = text_.sliced(pos_, end - pos_);
        pos_ = end;
    }

    // Comments, DOCTYPE and processing instructions. A comment never closed ends at
    // the next '>', so that it does not swallow the rest of the file.
    void skipMarkup() {
        if (text_.sliced(pos_).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = commentEnd_.find(text_, pos_ + 4);
            if (end >= 0) {
                pos_ = end + 3;
                return;
            }
        }
        const qsizetype gt = gt_.find(text_, pos_ + 2);
        pos_ = gt < 0 ? text_.size() : gt + 1;
    }

    QStringView name() {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_]) && text_[pos_] != u'/' &&
               text_[pos_] != u'>' && text_[pos_] != u'<')
            ++pos_;
        return text_.sliced(start, pos_ - start);
    }

    void skipSpaces() {
        while (pos_ < text_.size() && isSpace(text_[pos_]))
            ++pos_;
    }

    // Up to and past the tag's '>'; a '<' first means the '>' is missing and the next
    // tag starts there.
    void endTag(Token& token) {
        pos_ += 2;
        token.kind = Token::End;
        token.name = name();
        while (pos_ < text_.size() && text_[pos_] != u'<')
            if (text_[pos_++] == u'>')
                break;
    }

    void startTag(Token& token) {
        ++pos_;
        token.kind = Token::Start;
        token.name = name();
        token.attributes.clear();
        const qsizetype n = text_.size();
        while (pos_ < n) {
            while (pos_ < n && (isSpace(text_[pos_]) || text_[pos_] == u'/'))
                ++pos_;
            if (pos_ >= n || text_[pos_] == u'<')
                break;
            if (text_[pos_] == u'>') {
                ++pos_;
                break;
            }
            const qsizetype start = pos_++; // a name is at least one character, even '='
            while (pos_ < n && !isSpace(text_[pos_]) && text_[pos_] != u'=' &&
                   text_[pos_] != u'>' && text_[pos_] != u'<' && text_[pos_] != u'/')
                ++pos_;
            Attribute attribute{text_.sliced(start, pos_ - start), {}};
            skipSpaces();
            if (pos_ < n && text_[pos_] == u'=') {
                ++pos_;
                skipSpaces();
                attribute.value = value();
            }
            token.attributes.append(attribute);
        }
    }

    QStringView value() {
        const qsizetype n = text_.size();
        if (pos_ >= n)
            return {};
        const QChar quote = text_[pos_];
        if (quote != u'"' && quote != u'\'') {
            const qsizetype start = pos_;
            while (pos_ < n && !isSpace(text_[pos_]) && text_[pos_] != u'>' && text_[pos_] != u'<')
                ++pos_;
            return text_.sliced(start, pos_ - start);
        }
        const qsizetype start = pos_ + 1;
        const qsizetype lineEnd =
            std::min(endOrSize(lf_.find(text_, start)), endOrSize(cr_.find(text_, start)));
        const qsizetype close = (quote == u'"' ? doubleQuote_ : singleQuote_).find(text_, start);
        if (close >= 0 && close < lineEnd) {
            pos_ = close + 1;
            return text_.sliced(start, close - start);
        }
        // A quote left open on its line: the value ends where the tag seems to, rather
        // than running on over the following items.
        const qsizetype end = std::min(
            {lineEnd, endOrSize(gt_.find(text_, start)), endOrSize(lt_.find(text_, start))});
        pos_ = end;
        return text_.sliced(start, end - start);
    }

    qsizetype endOrSize(qsizetype at) const { return at < 0 ? text_.size() : at; }

    QStringView text_;
    qsizetype pos_ = 0;
    NextOf lt_{QLatin1String("<")};
    NextOf gt_{QLatin1String(">")};
    NextOf lf_{QLatin1String("\n")};
    NextOf cr_{QLatin1String("\r")};
    NextOf doubleQuote_{QLatin1String("\"")};
    NextOf singleQuote_{QLatin1String("'")};
    NextOf commentEnd_{QLatin1String("-->")};
};

// ---- code page

// The charset a META tag in the head names, in lower case; empty when none does.
QByteArray metaCharset(const QByteArray& bytes) {
    const QByteArray head = bytes.left(kHeadBytes).toLower();
    for (qsizetype at = head.indexOf("<meta"), end = 0; at >= 0; at = head.indexOf("<meta", end)) {
        end = head.indexOf('>', at);
        if (end < 0)
            end = head.size();
        const QByteArray tag = head.mid(at, end - at);
        qsizetype p = tag.indexOf("charset");
        if (p < 0)
            continue;
        p += 7;
        while (p < tag.size() &&
               (tag[p] == ' ' || tag[p] == '=' || tag[p] == '"' || tag[p] == '\''))
            ++p;
        qsizetype q = p;
        while (q < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[q])) ||
                                  tag[q] == '-' || tag[q] == '_' || tag[q] == ':' || tag[q] == '.'))
            ++q;
        if (q > p)
            return tag.mid(p, q - p);
    }
    return {};
}

// The names browsers read as Windows-1252, which is a superset of Latin-1 there.
bool namesWindows1252(const QByteArray& charset) {
    static const char* const kNames[] = {"windows-1252", "cp1252",     "x-cp1252", "iso-8859-1",
                                         "iso8859-1",    "iso_8859-1", "latin1",   "l1",
                                         "us-ascii",     "ascii",      "cp819",    "ibm819"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* name) { return charset == name; });
}

QString decodeFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return common::cp1252::DecodeTextFile(bytes);
    const QByteArray charset = metaCharset(bytes);
    if (namesWindows1252(charset))
        return common::cp1252::Decode(bytes);
    // Another single- or multi-byte code page an older browser wrote; a UTF-16 label on
    // bytes read as ASCII cannot be right, and browsers ignore it too.
    if (!charset.isEmpty() && !charset.startsWith("utf")) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return common::cp1252::DecodeTextFile(bytes);
}

// ---- tree

// "javascript:" and "data:" run code or show made-up pages under a harmless title. A
// browser drops tabs and line breaks anywhere in a URL and blanks and control
// characters at its start, so they must not hide the scheme either.
bool isUnsafe(const QString& url) {
    QString scheme;
    for (const QChar c : url) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || (scheme.isEmpty() && c.unicode() <= 0x20))
            continue;
        if (c == u':' || scheme.size() > 10)
            break;
        scheme += c.toLower();
    }
    return scheme == QLatin1String("javascript") || scheme == QLatin1String("data");
}

class Reader {
public:
    explicit Reader(BookmarkFile& file) : file_(file) { levels_.push_back({&file_.items, false}); }

    void take(const Token& token) {
        if (token.kind == Token::Text) {
            if (capture_ != Capture::None)
                title_ += decodeEntities(token.text);
        } else if (token.is(Token::Start, "a")) {
            finish();
            capture_ = Capture::Link;
            const Attribute* href = token.attribute("href");
            url_ = href ? decodeEntities(href->value) : QString();
        } else if (token.is(Token::Start, "h3")) {
            finish();
            capture_ = Capture::Folder;
        } else if (token.is(Token::Start, "dl")) {
            finish();
            open();
        } else if (token.is(Token::End, "dl")) {
            finish();
            close();
        } else if (token.is(Token::End, "a")) {
            if (capture_ == Capture::Link)
                finish();
        } else if (token.is(Token::End, "h3")) {
            if (capture_ == Capture::Folder)
                finish();
        } else if (token.is(Token::Start, "dt") || token.is(Token::Start, "dd") ||
                   token.is(Token::End, "dt")) {
            // An item or a description starts: whatever came before has ended.
            finish();
        }
    }

    void finish() {
        const Capture capture = std::exchange(capture_, Capture::None);
        if (capture == Capture::None)
            return;
        const QString title = collapsed(std::exchange(title_, QString()));
        QList<BookmarkNode>& list = *levels_.back().list;
        if (capture == Capture::Folder) {
            list.append({title, {}, true, {}});
            pending_ = true;
            return;
        }
        pending_ = false;
        if (url_.trimmed().isEmpty())
            ++file_.skippedEmpty;
        else if (isUnsafe(url_))
            ++file_.skippedUnsafe;
        else
            list.append({title.isEmpty() ? url_.trimmed() : title, url_, false, {}});
    }

private:
    enum class Capture { None, Folder, Link };

    // A level of <DL>: the list its items go into. One that does not follow a folder
    // title (the frame around the whole file, or beyond the depth kept) adds its items
    // to the enclosing list.
    struct Level {
        QList<BookmarkNode>* list;
        bool folder;
    };

    void open() {
        const bool folder = pending_ && depth_ < kMaxDepth;
        pending_ = false;
        if (folder) {
            ++depth_;
            levels_.push_back({&levels_.back().list->last().children, true});
        } else {
            levels_.push_back({levels_.back().list, false});
        }
    }

    // An extra </DL> stays at the top level.
    void close() {
        pending_ = false;
        if (levels_.size() == 1)
            return;
        if (levels_.back().folder)
            --depth_;
        levels_.pop_back();
    }

    BookmarkFile& file_;
    std::vector<Level> levels_;
    int depth_ = 0;        // folders open
    bool pending_ = false; // the last item was a folder title, whose <DL> may follow
    Capture capture_ = Capture::None;
    QString title_;
    QString url_;
};

} // namespace

bool LooksLikeBookmarkHtml(const QByteArray& bytes) {
    const QByteArray head = bytes.left(kHeadBytes);
    const QByteArray lower = head.toLower();
    const qsizetype doctype = lower.indexOf("<!doctype");
    if (doctype >= 0) {
        qsizetype p = doctype + 9;
        while (p < lower.size() && isSpace(QLatin1Char(lower[p])))
            ++p;
        if (lower.mid(p).startsWith("netscape-bookmark-file-1"))
            return true;
    }
    // Without the DOCTYPE: a folder title or a link right after a <DT>, inside a <DL>.
    const QString text = QString::fromLatin1(head);
    Tokenizer tokens(text);
    Token token;
    bool inList = false;
    bool afterItem = false;
    while (tokens.next(token)) {
        if (token.kind == Token::Text) {
            afterItem = afterItem && token.text.trimmed().isEmpty();
            continue;
        }
        if (afterItem && inList &&
            (token.is(Token::Start, "h3") ||
             (token.is(Token::Start, "a") && token.attribute("href"))))
            return true;
        afterItem = token.is(Token::Start, "dt");
        inList = inList || token.is(Token::Start, "dl");
    }
    return false;
}

BookmarkFile ReadBookmarkHtml(const QByteArray& bytes) {
    BookmarkFile file;
    const QString text = decodeFile(bytes);
    Tokenizer tokens(text);
    Reader reader(file);
    Token token;
    while (tokens.next(token))
        reader.take(token);
    reader.finish(); // a link or title the file ends in
    return file;
}

} // namespace mw
