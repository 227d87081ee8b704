#pragma once

#include <QCollator>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace mw {

class Connection;

// Every folder of a part, read once: scope, protection and paths of a search all
// follow Parent links, and a damaged file may link folders in a cycle or to a row
// that is gone.
class SearchFolders {
public:
    struct Row {
        qint64 index = 0;
        qint64 parent = 0;
        QString name;
        QString comment;     // only when read with comments
        bool locked = false; // carries a password of its own
    };

    static SearchFolders read(Connection& db, int part, bool withComments);

    const std::vector<Row>& rows() const { return rows_; }
    const Row* find(qint64 folder) const;
    // The folders whose Parent is folder, by number.
    const std::vector<qint64>& children(qint64 folder) const;
    // Everything below root (not root itself) into folders; a folder seen before ends
    // a branch.
    void collectBelow(qint64 root, QSet<qint64>& folders) const;

    // The folders a path names. Its last component names the candidates; from each,
    // the component before is compared with its parent, and so on up to the first
    // top-level folder, above which nothing is compared. A top-level candidate is named
    // by its name alone or after an empty component (a leading "\", the root). Names are
    // equal in the program's name order (German, without regard to letter case).
    QList<qint64> resolve(const QStringList& components) const;

    // Whether the folder or one above it carries a password. Remembered per folder.
    bool isProtected(qint64 folder);
    // Its folders' names from the top down and its own, joined by "\"; a broken chain
    // gives the part that could be walked. A path longer than 512 characters is cut at
    // a name to its end, after "…\". Remembered per folder.
    const QString& path(qint64 folder);

private:
    bool matchesUpwards(const Row& candidate, const QStringList& components) const;

    std::vector<Row> rows_;
    QHash<qint64, qsizetype> positions_;
    QHash<qint64, std::vector<qint64>> children_;
    QHash<qint64, bool> protected_;
    QHash<qint64, QString> paths_;
    QCollator collator_;
};

} // namespace mw
