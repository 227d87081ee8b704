/*
 * A keyset cursor over one table: the constructor reads the table's columns, filter and order
 * become one SELECT of keys, and each current row is read by its key when the cursor lands on it.
 * Work is put off: after construction or requery the first row comes from a LIMIT 1 query, and the
 * full key list loads only when moving, counting or locating needs it. position_ -1 with a current
 * row means its place in the list is not known yet. Edits go to a buffer opened by addNew or edit
 * and written by update.
 */
#include "Recordset.h"

#include "Connection.h"
#include "Statement.h"
#include "TableCatalog.h"
#include "core/Error.h"
#include "core/PlainText.h"

#include <QRegularExpression>

namespace mw {

namespace {
// The engine's numbers for the cursor errors other code may meet.
} // namespace

Recordset::Recordset(Connection& db, QString table, QString where, QVariantList values,
                     QString orderBy, bool descending)
    : db_(db), table_(std::move(table)), where_(std::move(where)), values_(std::move(values)),
      orderBy_(std::move(orderBy)), descending_(descending) {
    // Reads table_info: column 1 is the name, 2 the declared type, 3 the not-null flag, 5 the
    // place in the primary key. A sized TEXT type gives its size, e.g. "TEXT(50)" gives 50, while
    // "INTEGER" or "TEXT" give 0, no limit.
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    Statement s(db_.handle(), QStringLiteral("PRAGMA table_info(") +
                                  TableCatalog::QuoteName(table_) + QLatin1Char(')'));
    while (s.step()) {
        fields_ << s.text(1);
        const auto match = sized.match(s.text(2));
        textSizes_ << (s.text(2).toUpper().contains(QLatin1String("TEXT")) && match.hasMatch()
                           ? match.captured(1).toInt()
                           : 0);
        required_ << (s.int64(3) != 0);
        if (s.int64(5) == 1)
            keyField_ = int(fields_.size()) - 1;
    }
    if (fields_.isEmpty())
        throw Error(kErrItemNotFound,
                    QStringLiteral("Item not found in this collection: ") + table_);
}

void Recordset::requery() {
    // Drops everything read so far; the next access finds the first row again under the filter
    // then in force.
    keysLoaded_ = false;
    keys_.clear();
    positionOf_.clear();
    addedBeforeLoad_.clear();
    pendingFirst_ = true;
    position_ = -1;
    atEnd_ = false;
    noMatch_ = false;
    current_.reset();
    mode_ = EditMode::None;
}

void Recordset::requery(QString where, QVariantList values) {
    where_ = std::move(where);
    values_ = std::move(values);
    requery();
}

// The filter is put in parentheses so an OR inside it cannot take the extra condition as its own.
// Rows are ordered by orderBy under the connection's name collation, then by key in the same
// direction, so rows with equal names come in key order.
QString Recordset::selectSql(const QString& extraCondition) const {
    QString sql = QStringLiteral("SELECT ") + TableCatalog::QuoteName(fields_.at(keyField_)) +
                  QStringLiteral(" FROM ") + TableCatalog::QuoteName(table_);
    QStringList conditions;
    if (!where_.isEmpty())
        conditions << QLatin1Char('(') + where_ + QLatin1Char(')');
    if (!extraCondition.isEmpty())
        conditions << extraCondition;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!orderBy_.isEmpty()) {
        const QString dir = descending_ ? QStringLiteral(" DESC") : QString();
        sql += QStringLiteral(" ORDER BY ") + TableCatalog::QuoteName(orderBy_) +
               QStringLiteral(" COLLATE ") + QLatin1String(Connection::nameCollation()) + dir +
               QStringLiteral(", ") + TableCatalog::QuoteName(fields_.at(keyField_)) + dir;
    }
    return sql;
}

void Recordset::loadKeys() {
    if (keysLoaded_)
        return;
    Statement s(db_.handle(), selectSql());
    s.bindAll(values_);
    keys_.clear();
    // Rows added before loading come back from the query too; they are skipped there and appended
    // at the end, so they keep their end place, in the order added.
    const QSet<qint64> added(addedBeforeLoad_.begin(), addedBeforeLoad_.end());
    while (s.step()) {
        const qint64 key = s.int64(0);
        if (!added.contains(key))
            keys_.push_back(key);
    }
    keys_.insert(keys_.end(), addedBeforeLoad_.begin(), addedBeforeLoad_.end());
    addedBeforeLoad_.clear();
    positionOf_.clear();
    positionOf_.reserve(qsizetype(keys_.size()));
    for (int i = 0; i < int(keys_.size()); ++i)
        positionOf_.insert(keys_[size_t(i)], i);
    keysLoaded_ = true;
}

void Recordset::loadRow(qint64 key) {
    Statement s(db_.handle(), QStringLiteral("SELECT * FROM ") + TableCatalog::QuoteName(table_) +
                                  QStringLiteral(" WHERE ") +
                                  TableCatalog::QuoteName(fields_.at(keyField_)) +
                                  QStringLiteral("=?"));
    s.bind(1, key);
    // The row may have gone since its key was read; then the cursor has no current row and an
    // error is thrown.
    if (!s.step()) {
        current_.reset();
        throw Error(kErrNoCurrentRecord, QStringLiteral("No current record."));
    }
    QVariantList row;
    row.reserve(fields_.size());
    for (int i = 0; i < fields_.size(); ++i)
        row << s.value(i);
    current_ = std::move(row);
}

void Recordset::resolvePending() {
    if (!pendingFirst_)
        return;
    pendingFirst_ = false;
    // With keys loaded or rows added, the full moveFirst keeps positions and added rows right;
    // otherwise one key is read.
    if (keysLoaded_ || !addedBeforeLoad_.empty()) {
        moveFirst();
        return;
    }
    // Only the first key is needed; no reason to read them all.
    Statement s(db_.handle(), selectSql() + QStringLiteral(" LIMIT 1"));
    s.bindAll(values_);
    if (s.step()) {
        loadRow(s.int64(0));
        // The row is current but its position stays unknown until a move needs it.
        position_ = -1;
        atEnd_ = false;
    } else {
        atEnd_ = true;
    }
}

void Recordset::settle() {
    // A position before the first or past the last row leaves the cursor at its end with no
    // current row.
    if (position_ < 0 || position_ >= int(keys_.size())) {
        atEnd_ = true;
        current_.reset();
        return;
    }
    atEnd_ = false;
    loadRow(keys_[size_t(position_)]);
}

bool Recordset::isEmpty() {
    if (keysLoaded_)
        return keys_.empty();
    // Rows added by update exist even though the key list was never read.
    if (!addedBeforeLoad_.empty())
        return false;
    Statement s(db_.handle(), QStringLiteral("SELECT EXISTS(") + selectSql() + QLatin1Char(')'));
    s.bindAll(values_);
    return !(s.step() && s.int64(0) != 0);
}

bool Recordset::eof() {
    resolvePending();
    return atEnd_;
}

bool Recordset::hasCurrent() {
    resolvePending();
    return current_.has_value();
}

void Recordset::moveFirst() {
    pendingFirst_ = false;
    loadKeys();
    position_ = 0;
    settle();
}

void Recordset::moveLast() {
    pendingFirst_ = false;
    loadKeys();
    position_ = int(keys_.size()) - 1;
    settle();
}

void Recordset::moveNext() {
    resolvePending();
    if (atEnd_)
        throw Error(kErrNoCurrentRecord, QStringLiteral("No current record."));
    // The key is taken before loadKeys; a position of -1 is then found from it, and with no
    // current row -1 plus one lands on the first row. E.g. a row found by key 42 sits at 5 in the
    // list, so moveNext goes to 6.
    const qint64 currentKey = current_ ? current_->at(keyField_).toLongLong() : 0;
    loadKeys();
    if (position_ < 0)
        position_ = current_ ? positionOf_.value(currentKey, -1) : -1;
    ++position_;
    settle();
}

void Recordset::movePrevious() {
    resolvePending();
    const qint64 currentKey = current_ ? current_->at(keyField_).toLongLong() : 0;
    loadKeys();
    // Unlike moveNext, stepping back is allowed at the end: an unknown position counts as one past
    // the last row, so the step lands on the last row. Going before the first row ends the cursor
    // without reading anything.
    if (position_ < 0)
        position_ = current_ ? positionOf_.value(currentKey, int(keys_.size())) : int(keys_.size());
    --position_;
    if (position_ < 0) {
        atEnd_ = true;
        current_.reset();
        return;
    }
    settle();
}

int Recordset::fieldIndex(const QString& field) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    throw Error(kErrItemNotFound, QStringLiteral("Item not found in this collection: ") + field);
}

bool Recordset::findFirst(const QString& field, const QVariant& value) {
    const int index = fieldIndex(field);
    pendingFirst_ = false;
    qint64 found = 0;
    bool hit = false;
    // A key is looked up directly; only a filtered cursor must load its keys to see whether the
    // row is one of its own.
    if (index == keyField_) {
        QString sql = QStringLiteral("SELECT ") + TableCatalog::QuoteName(fields_.at(keyField_)) +
                      QStringLiteral(" FROM ") + TableCatalog::QuoteName(table_) +
                      QStringLiteral(" WHERE ") + TableCatalog::QuoteName(fields_.at(keyField_)) +
                      QStringLiteral("=?");
        Statement s(db_.handle(), sql);
        s.bind(1, value.toLongLong());
        hit = s.step();
        found = hit ? s.int64(0) : 0;
        // A filtered cursor only finds its own rows.
        if (hit && !where_.isEmpty()) {
            loadKeys();
            hit = positionOf_.contains(found);
        }
    } else {
        const QString column = TableCatalog::QuoteName(fields_.at(index));
        // An invalid or null value searches with IS NULL and binds nothing; strings compare
        // without case. The value binds after the filter's values, as the extra condition follows
        // the filter in the SQL; with the cursor's order and LIMIT 1 the first match in that order
        // wins.
        const bool isNull = value.isNull() || !value.isValid();
        const QString condition =
            isNull ? column + QStringLiteral(" IS NULL")
                   : column + QStringLiteral("=?") +
                         (value.typeId() == QMetaType::QString ? QStringLiteral(" COLLATE NOCASE")
                                                               : QString());
        Statement s(db_.handle(), selectSql(condition) + QStringLiteral(" LIMIT 1"));
        s.bindAll(values_);
        if (!isNull)
            s.bind(int(values_.size()) + 1, value);
        hit = s.step();
        found = hit ? s.int64(0) : 0;
    }
    noMatch_ = !hit;
    if (!hit)
        return false;
    loadRow(found);
    atEnd_ = false;
    // The found row's position is known only if the keys are loaded; otherwise the next move looks
    // it up.
    position_ = keysLoaded_ ? positionOf_.value(found, -1) : -1;
    return true;
}

int Recordset::recordCount() {
    loadKeys();
    return int(keys_.size());
}

void Recordset::requireCurrent() const {
    if (!current_)
        throw Error(kErrNoCurrentRecord, QStringLiteral("No current record."));
}

QVariant Recordset::value(const QString& field) {
    const int index = fieldIndex(field);
    // During addNew or edit the buffer is read, so unsaved values show, and no current row is
    // needed.
    if (mode_ != EditMode::None)
        return buffer_.at(index);
    resolvePending();
    requireCurrent();
    return current_->at(index);
}

qint64 Recordset::key() {
    resolvePending();
    requireCurrent();
    return current_->at(keyField_).toLongLong();
}

void Recordset::addNew() {
    mode_ = EditMode::Add;
    // A new row starts all null with nothing touched; it needs no current row.
    buffer_ = QVariantList(fields_.size());
    touched_ = QList<bool>(fields_.size(), false);
}

void Recordset::edit() {
    resolvePending();
    requireCurrent();
    mode_ = EditMode::Edit;
    buffer_ = *current_;
    touched_ = QList<bool>(fields_.size(), false);
}

void Recordset::checkField(int index, const QVariant& value) const {
    if ((value.isNull() || !value.isValid()) && required_.at(index))
        throw Error(kErrNullNotAllowed,
                    QStringLiteral("The field '%1.%2' cannot contain a Null value "
                                   "because the Required property for this "
                                   "field is set to True.")
                        .arg(table_, fields_.at(index)));
    const int size = textSizes_.at(index);
    // Text length is measured with CharacterCount against the declared size; a size of 0 sets no
    // limit.
    if (size > 0 && !value.isNull() && CharacterCount(value.toString()) > size)
        throw Error(kErrFieldTooSmall, QStringLiteral("The field is too small to accept the amount "
                                                      "of data you attempted to add."));
}

void Recordset::setValue(const QString& field, const QVariant& value) {
    if (mode_ == EditMode::None)
        throw Error(kErrUpdateWithoutEdit,
                    QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int index = fieldIndex(field);
    if (index == keyField_)
        return; // numbered by the engine
    checkField(index, value);
    buffer_[index] = value;
    touched_[index] = true;
}

void Recordset::update() {
    if (mode_ == EditMode::None)
        throw Error(kErrUpdateWithoutEdit,
                    QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < fields_.size(); ++i) {
        // A required field never set on a new row fails here, before anything is written; only
        // touched fields go into the statement.
        if (mode_ == EditMode::Add && required_.at(i) && !touched_.at(i) && i != keyField_)
            checkField(i, QVariant());
        if (!touched_.at(i))
            continue;
        columns << TableCatalog::QuoteName(fields_.at(i));
        values << buffer_.at(i);
    }
    const QString table = TableCatalog::QuoteName(table_);
    if (mode_ == EditMode::Add) {
        if (columns.isEmpty()) {
            db_.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES"));
        } else {
            QStringList marks(columns.size(), QStringLiteral("?"));
            db_.execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                            columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                            marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                        values);
        }
        const qint64 key = db_.lastInsertId();
        // The new key goes to the end of the list, or is kept aside until the list loads; the
        // current row does not move to it.
        if (keysLoaded_) {
            keys_.push_back(key);
            positionOf_.insert(key, int(keys_.size()) - 1);
        } else {
            addedBeforeLoad_.push_back(key);
        }
    } else {
        const qint64 key = current_->at(keyField_).toLongLong();
        if (!columns.isEmpty()) {
            values << key;
            // join turns columns A and B into A=?, B=?; the key binds last, for WHERE.
            db_.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                            columns.join(QStringLiteral("=?, ")) + QStringLiteral("=? WHERE ") +
                            TableCatalog::QuoteName(fields_.at(keyField_)) + QStringLiteral("=?"),
                        values);
        }
        // Leaving edit mode before the reload means a failed reload does not leave the buffer
        // open; the reload shows the row as stored.
        mode_ = EditMode::None;
        loadRow(key);
    }
    mode_ = EditMode::None;
}

void Recordset::cancelUpdate() {
    mode_ = EditMode::None;
}

void Recordset::deleteCurrent() {
    resolvePending();
    requireCurrent();
    const qint64 key = current_->at(keyField_).toLongLong();
    db_.execute(QStringLiteral("DELETE FROM ") + TableCatalog::QuoteName(table_) +
                    QStringLiteral(" WHERE ") + TableCatalog::QuoteName(fields_.at(keyField_)) +
                    QStringLiteral("=?"),
                {key});
    if (keysLoaded_) {
        if (position_ < 0)
            position_ = positionOf_.value(key, -1);
        // Later keys shift down one place, so the key map is rebuilt. E.g. keys 4, 9, 12 with 9
        // deleted at position 1 leave 4, 12 at position 0, and moveNext reaches 12.
        if (position_ >= 0) {
            keys_.erase(keys_.begin() + position_);
            positionOf_.clear();
            for (int i = 0; i < int(keys_.size()); ++i)
                positionOf_.insert(keys_[size_t(i)], i);
            --position_; // the next moveNext lands on the row after it
        }
    }
    // Without a current row, value and key throw until the cursor moves.
    current_.reset();
}

} // namespace mw
