#pragma once

#include <QHash>
#include <QString>

namespace mw {

// A settings file read the way the system's private-profile reader does it: section
// and key names without regard to case, blanks around names and values dropped, the
// first of duplicate sections or keys wins, a missing file reads as empty.
class ProfileFile {
public:
    static constexpr int kValueLimit = 511; // what a 512-character buffer holds

    static ProfileFile load(const QString& path);
    static ProfileFile parse(const QByteArray& data);

    // The value, or the empty text when the section or key is missing.
    QString value(const QString& section, const QString& key) const;

    // The number formed by the leading characters (sign, digits, one decimal point);
    // 0 when there is none.
    static double leadingNumber(const QString& text);

private:
    QHash<QString, QHash<QString, QString>> sections_;
};

} // namespace mw
