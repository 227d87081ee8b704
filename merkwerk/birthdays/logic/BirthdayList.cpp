/*
 * Matches birthdays by their first five characters against day keys. BirthdayKeys gives the keys
 * for a date, IsBirthday tests one text against them, and BirthdaysOn puts the same keys into an
 * SQL query, so the list and the rule agree. ContactEmail looks one address up by Index.
 */
#include "BirthdayList.h"

#include "database/Connection.h"
#include "database/Statement.h"

namespace mw {

QStringList BirthdayKeys(QDate day) {
    // An invalid date gives no keys, and BirthdaysOn then returns no rows without a query.
    if (!day.isValid())
        return {};
    QStringList keys{day.toString(QStringLiteral("dd.MM"))};
    if (day.month() == 2 && day.day() == 28 && !QDate::isLeapYear(day.year()))
        keys << QStringLiteral("29.02");
    return keys;
}

bool IsBirthday(const QString& birthday, QDate day) {
    return BirthdayKeys(day).contains(birthday.left(5));
}

std::vector<BirthdayRow> BirthdaysOn(Connection& db, QDate day) {
    std::vector<BirthdayRow> rows;
    const QStringList keys = BirthdayKeys(day);
    if (keys.isEmpty())
        return rows;
    // substr counts characters, as the key does; a NULL birthday never matches.
    Statement query(db.handle(), QStringLiteral("SELECT \"Index\", Name FROM Emails "
                                                "WHERE substr(Birthday, 1, 5) IN (?, ?) "
                                                "ORDER BY Name COLLATE ") +
                                     QLatin1String(Connection::nameCollation()) +
                                     QStringLiteral(", \"Index\""));
    // With a single key, first and last are the same text, so the IN list still gets two values.
    query.bind(1, keys.first());
    query.bind(2, keys.last());
    while (query.step())
        rows.push_back({query.int64(0), query.text(1)});
    return rows;
}

std::optional<QString> ContactEmail(Connection& db, qint64 index) {
    Statement query(db.handle(), QStringLiteral("SELECT Email FROM Emails WHERE \"Index\" = ?"));
    query.bind(1, index);
    if (!query.step())
        return std::nullopt;
    return query.text(0);
}

} // namespace mw
