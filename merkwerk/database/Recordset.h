#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

namespace mw {

class Connection;

// An updatable cursor over "SELECT * FROM table [WHERE ...] ORDER BY ...":
// move, find first, add, edit, update, count. Rows are located by key; the row
// keys are read only when the cursor is walked, so opening is instant and a
// lookup by key never scans. A row added through the cursor is its last row
// until it is reopened.
class Recordset {
public:
    // where: an SQL condition with '?' placeholders for values (never spliced text).
    Recordset(Connection& db, QString table, QString where = {}, QVariantList values = {},
              QString orderBy = QStringLiteral("Name"), bool descending = false);

    const QString& table() const { return table_; }
    const QStringList& fieldNames() const { return fields_; }

    void requery();
    void requery(QString where, QVariantList values);

    bool isEmpty();
    bool eof();
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // Finds the first row whose field equals value; a key lookup goes straight
    // to the row. Returns false (and noMatch() is true) when there is none.
    bool findFirst(const QString& field, const QVariant& value);
    bool noMatch() const { return noMatch_; }

    int recordCount();
    bool hasCurrent();
    QVariant value(const QString& field);
    qint64 key();

    void addNew();
    void edit();
    void setValue(const QString& field, const QVariant& value);
    void update();
    void cancelUpdate();
    void deleteCurrent();

private:
    enum class EditMode { None, Edit, Add };

    void resolvePending(); // a fresh cursor stands on its first row
    void requireCurrent() const;
    void loadKeys();
    void loadRow(qint64 key);
    void settle(); // sets the current row from position_
    int fieldIndex(const QString& field) const;
    // The cursor's own condition and, when given, one more, then its order.
    QString selectSql(const QString& extraCondition = {}) const;
    void checkField(int index, const QVariant& value) const;

    Connection& db_;
    QString table_;
    QString where_;
    QVariantList values_;
    QString orderBy_;
    bool descending_;
    QStringList fields_;
    QList<int> textSizes_; // 0 when the engine does not limit the field
    QList<bool> required_;
    int keyField_ = 0;

    bool keysLoaded_ = false;
    std::vector<qint64> keys_;
    QHash<qint64, int> positionOf_;
    std::vector<qint64> addedBeforeLoad_;

    bool pendingFirst_ = true;
    int position_ = -1; // -1: unknown (found by key before the keys were read)
    bool atEnd_ = false;
    bool noMatch_ = false;
    std::optional<QVariantList> current_;
    EditMode mode_ = EditMode::None;
    QVariantList buffer_;
    QList<bool> touched_;
};

} // namespace mw
