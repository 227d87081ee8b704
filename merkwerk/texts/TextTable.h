#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace mw {

// The numbered texts of the program: German under the id, English under id + 5000.
class TextTable {
public:
    static constexpr int kEnglishOffset = 5000;

    // The table compiled into the program.
    static const TextTable& builtIn();
    // Lines "id<TAB>German<TAB>English"; "#" lines are comments.
    static TextTable fromTsv(const QByteArray& data);

    // The raw entry: a German id or an English id (+ 5000).
    std::optional<QString> text(int id) const;
    // The German ids, ascending.
    QList<int> ids() const;

private:
    QHash<int, QString> texts_;
};

} // namespace mw
