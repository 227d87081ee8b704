/*
 * Generates a password-opened program database filled with made-up folders, sites, email folders
 * and contacts for the benchmarks. MakeDatabase creates the file through Connection and creates
 * schema tables 1 to 6. It then inserts every row inside a single BEGIN/COMMIT. Names come from
 * word, fed by a generator with a fixed seed, so the same counts always give the same content. A
 * Data.DB already at the path is left as it is, whatever counts it was made with.
 */
#include "BenchData.h"

#include "core/ErrorReporter.h"
#include "database/Connection.h"
#include "database/ProgramDatabase.h"
#include "database/TableCatalog.h"

#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace mw::bench {

namespace {

// Joins two to four syllables from parts (bounded(3) gives 0 to 2, plus 2) and upper-cases the
// first character. For example, picks "ber", "ost", "alp" give "Berostalp", and a leading "äro"
// becomes "Äro". The non-ASCII syllables go through fromUtf8, so umlauts and ß survive.
QString word(QRandomGenerator& random) {
    static const char* parts[] = {"alp", "ber", "cor", "dun", "eis", "fal",  "gru", "hol",
                                  "ist", "jun", "kar", "lum", "mor", "nix",  "ost", "pra",
                                  "qua", "ros", "sal", "tor", "ufo", "ver",  "wal", "xen",
                                  "yps", "zet", "äro", "öko", "übe", "straß"};
    QString w;
    const int n = 2 + int(random.bounded(3));
    for (int i = 0; i < n; ++i)
        w += QString::fromUtf8(parts[random.bounded(int(std::size(parts)))]);
    // w cannot be empty here, because at least two non-empty syllables were appended, so w[0] is a
    // valid index.
    w[0] = w[0].toUpper();
    return w;
}

} // namespace

void MakeDatabase(const QString& folder, const QString& password, int siteFolders, int sites,
                  int mailFolders, int contacts, int sitesInFirstFolder) {
    // Only the file's existence is checked, so a folder reused with other counts keeps its old
    // data.
    const QString path = folder + QStringLiteral("/Data.DB");
    if (QFile::exists(path))
        return;
    std::fprintf(stderr, "making %s ...\n", qPrintable(path));
    Connection db;
    if (db.open(path, password, true) != Connection::OpenResult::Ok)
        qFatal("cannot create %s", qPrintable(path));
    const Schema schema = BuildSchema();
    // Only indexes 1 to 6 of the schema are created; index 0 is not.
    for (int t = 1; t <= 6; ++t)
        TableCatalog::CreateTable(db, schema[size_t(t)]);

    // The fixed seed makes every run produce the same names, parents and numbers for the same
    // arguments.
    QRandomGenerator random(42);
    // All inserts share one transaction, so they are committed together rather than one by one.
    db.execute(QStringLiteral("BEGIN"));
    // Folders: each new folder hangs below a random earlier one, at most six deep.
    std::vector<int> depth(size_t(siteFolders) + 1, 0);
    for (int i = 1; i <= siteFolders; ++i) {
        // A parent is always an earlier index, or 0 for the root, and the first folder always sits
        // at the root.
        int parent = i == 1 ? 0 : int(random.bounded(i));
        // A parent already six deep is swapped for a random lower index until a shallower one or 0
        // turns up. For example, i = 40 might pick 31 at depth 6, then bounded(31) gives 12 at
        // depth 3, so folder 40 gets depth 4.
        while (parent && depth[size_t(parent)] >= 6)
            parent = int(random.bounded(parent));
        depth[size_t(i)] = parent ? depth[size_t(parent)] + 1 : 1;
        // Every 97th folder gets the password "geheim"; all others get NULL.
        db.execute(
            QStringLiteral(
                "INSERT INTO Site_Folders (\"Index\", Parent, Name, Password) VALUES (?,?,?,?)"),
            {i, parent, word(random),
             i % 97 == 0 ? QVariant(QStringLiteral("geheim")) : QVariant()});
    }
    for (int i = 1; i <= sites; ++i) {
        // The first sitesInFirstFolder sites go to folder 1. The rest land in a random folder from
        // 0 to siteFolders, where 0 is the root.
        const int inFolder = i <= sitesInFirstFolder ? 1 : int(random.bounded(siteFolders + 1));
        const QString name = word(random);
        db.execute(QStringLiteral(
                       "INSERT INTO Sites (Folder, Name, URL, Owner, Comment) VALUES (?,?,?,?,?)"),
                   {inFolder, name,
                    QStringLiteral("https://www.") + name.toLower() + QStringLiteral(".example/"),
                    word(random), QStringLiteral("Kommentar zu ") + name});
    }
    // Email folders get random earlier parents like site folders, but with no depth limit and no
    // password.
    for (int i = 1; i <= mailFolders; ++i)
        db.execute(
            QStringLiteral("INSERT INTO Email_Folders (\"Index\", Parent, Name) VALUES (?,?,?)"),
            {i, i == 1 ? 0 : int(random.bounded(i)), word(random)});
    for (int i = 1; i <= contacts; ++i) {
        const QString name = word(random) + QLatin1Char(' ') + word(random);
        db.execute(QStringLiteral("INSERT INTO Emails (Folder, Name, Email, Company, Birthday, "
                                  "Telephone) VALUES (?,?,?,?,?,?)"),
                   {int(random.bounded(mailFolders + 1)), name,
                    name.toLower().replace(' ', '.') + QStringLiteral("@example.org"), word(random),
                    QStringLiteral("%1.%2.19%3")
                        .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'))
                        .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                        .arg(50 + random.bounded(50)),
                    QStringLiteral("0%1").arg(random.bounded(100000000))});
    }
    // Nothing from this call is stored until this COMMIT runs.
    db.execute(QStringLiteral("COMMIT"));
}

} // namespace mw::bench
