#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace mw {

class Connection;

// A program of the browser or mail-program list as the entry dialogs offer it.
struct ProgramChoice {
    qint64 index = 0;
    QString name;
};

// One row an edit dialog opens on, with what its password question needs.
struct SelectedRow {
    qint64 index = 0;
    QString name;
    QString password; // empty for tables without one
};

// What the entry and folder dialogs read besides their own rows; values always bound.
class EntryQueries {
public:
    explicit EntryQueries(Connection& db) : db_(db) {}

    // The programs of tblWebBrowser or tblEmailPrograms that have a name, in names' order.
    std::vector<ProgramChoice> programs(int table);
    // Every site's URL that is not empty; duplicates kept.
    QStringList siteUrls();
    // The rows of a table (sites, contacts or folders) among indexes, each once, in
    // names' order; numbers without a row are left out. Any number of indexes.
    std::vector<SelectedRow> selection(int table, const QList<qint64>& indexes);

private:
    Connection& db_;
};

} // namespace mw
