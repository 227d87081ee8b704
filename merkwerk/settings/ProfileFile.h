#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace mw {

// A settings file read the way the system's private-profile reader does it: section
// and key names without regard to case, blanks around names and values dropped, the
// first of duplicate sections or keys wins, a missing file reads as empty. Sections and
// values past a number no settings file comes near are passed over, so that a hostile
// file costs neither much time nor memory.
class ProfileFile {
public:
    static constexpr int kValueLimit = 511;         // what a 512-character buffer holds
    static constexpr qsizetype kMaxSections = 1000; // the program writes four
    static constexpr qsizetype kMaxValues = 10000;  // and about sixty values

    static ProfileFile load(const QString& path);
    static ProfileFile parse(const QByteArray& data);

    // The value, or the empty text when the section or key is missing.
    QString value(const QString& section, const QString& key) const;

    // The number formed by the leading characters (sign, digits, one decimal point);
    // 0 when there is none.
    static double leadingNumber(const QString& text);

private:
    // One table for all values, keyed "section\nkey" (a name holds no line break): a table
    // for each section would cost kilobytes for each of a hostile file's tiny sections.
    QSet<QString> sections_;
    QHash<QString, QString> values_;
};

} // namespace mw
