#pragma once

#include <QByteArray>
#include <QString>

namespace mw {

// The match rule of CompareWords for one word, applied to many fields. Fields can be
// given as the engine stores them (UTF-8): as long as they hold only Latin-1
// characters, which covers German text, they are upper-cased and compared as bytes
// with no text object made; any other field takes the way through QString. One
// search at a time: the upper-case buffer is reused.
class WordMatch {
public:
    WordMatch(const QString& word, bool wholeWord, bool matchCase);

    bool matches(QString field) const;
    bool matchesUtf8(const char* data, qsizetype size) const;

    // The UTF-8 of QString::toUpper of a field into out, which has as many bytes as the
    // field; false (out undefined) when the field is anything but valid UTF-8 of
    // Latin-1 characters.
    static bool UpperLatin1(const char* data, qsizetype size, QByteArray& out);

private:
    bool matchesBytes(const char* data, qsizetype size) const;

    QString word_;
    QByteArray wordUtf8_;
    bool wordAsBytes_; // the word survives the trip to UTF-8 unchanged
    bool wholeWord_;
    bool matchCase_;
    mutable QByteArray upper_; // reused from field to field
};

} // namespace mw
