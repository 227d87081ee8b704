#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace mw {

class Connection;

// A contact whose birthday is today.
struct BirthdayRow {
    qint64 index = 0;
    QString name;
};

// The day keys a birthday text must begin with to fall on that day: "24.12" for
// 24 December. Someone born on 29 February is also remembered on 28 February of a
// year without one, so the day is never skipped.
QStringList BirthdayKeys(QDate day);

// Whether the text, as typed in the contact dialog (day and month first, two digits
// each), names that day. The year and whatever follows the fifth character do not count.
bool IsBirthday(const QString& birthday, QDate day);

// The contacts born on that day, in name order.
std::vector<BirthdayRow> BirthdaysOn(Connection& db, QDate day);

// The e-mail address of a contact; nullopt when the contact is gone.
std::optional<QString> ContactEmail(Connection& db, qint64 index);

} // namespace mw
