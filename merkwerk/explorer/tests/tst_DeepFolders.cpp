// A chain of folders 50,000 deep, as an imported file could leave it: starting the
// window, deleting, copying, every export, a search below a folder and the check of
// merkwerk-cli go through it on the normal stack, and a bookmark file grows with the
// chain, not with its square.
#include "database/Connection.h"
#include "database/Part.h"
#include "database/ProgramDatabase.h"
#include "database/Statement.h"
#include "database/Transaction.h"
#include "exchange/logic/EntryExport.h"
#include "explorer/ExplorerKeys.h"
#include "explorer/TreeNodes.h"
#include "explorer/frmMain.h"
#include "search/logic/EntrySearch.h"
#include "settings/CIni.h"
#include "tests/support/ShellDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mw;
using namespace mw::test;

namespace {

// Key of the shared database: every copy, each window and the command-line check through its
// environment open with it.
const QString kKey = QStringLiteral("tief-€-東京");
// Depth of the main chain in both parts; Site_Folders and Email_Folders each use indexes 1 to
// 50000.
constexpr int kDepth = 50000;
// Two shorter chains for the size of a bookmark file.
constexpr qint64 kShortTop = 100001;
// The shorter chains use 100001 to 102500 and 200001 to 205000, so no index clashes with the main
// chain.
constexpr int kShortDepth = 2500;
constexpr qint64 kLongTop = 200001;
constexpr int kLongDepth = 5000;
// Two folders that are each other's parent: no path from the top reaches them.
constexpr qint64 kCycle = 300001;

// Each name mixes non-ASCII letters, a currency sign, CJK characters and an emoji outside the
// basic plane, so every path through the chain carries them.
QString levelName(int level) {
    return QStringLiteral("Stufe %1 Größe € 東京 🌲").arg(level);
}
const QString kBottomSite = QStringLiteral("Grund 東京 🌲 ä");
const QString kBottomContact = QStringLiteral("Anna Grund 🌲");

// Folders first..first+depth-1, each inside the one before, the first at the top, with
// a site in the first and one in the last.
void writeChain(Connection& c, Part part, qint64 first, int depth, const QString& prefix) {
    const QString folders =
        part == Part::Sites ? QStringLiteral("Site_Folders") : QStringLiteral("Email_Folders");
    // One prepared insert, reset and rebound for each level, instead of parsing a statement 50,000
    // times.
    Statement add(c.handle(), QStringLiteral("INSERT INTO ") + folders +
                                  QStringLiteral(" (\"Index\", Parent, Name) VALUES (?, ?, ?)"));
    for (int level = 1; level <= depth; ++level) {
        const qint64 index = first + level - 1;
        add.reset();
        // Level 1 hangs from 0, the top; every later level's parent is the index just before it.
        // With first 100001 and depth 2500: 100001 under 0, 100002 under 100001, and the last is
        // 102500.
        add.bindAll({index, level == 1 ? 0 : index - 1, prefix + levelName(level)});
        add.step();
    }
    const qint64 last = first + depth - 1;
    if (part == Part::Sites) {
        // A site chain gets a site named 'Kopf äöü' in its first folder and the prefixed bottom
        // site in its last.
        c.execute(QStringLiteral("INSERT INTO Sites (Folder, Name, URL) VALUES "
                                 "(?, 'Kopf äöü', 'https://kopf.test/'), (?, ?, ?)"),
                  {first, last, prefix + kBottomSite, QStringLiteral("https://grund.test/€")});
    } else {
        // A mail chain gets a single contact, in its deepest folder.
        c.execute(QStringLiteral("INSERT INTO Emails (Folder, Name, Email) VALUES (?, ?, ?)"),
                  {last, kBottomContact, QStringLiteral("anna@grund.test")});
    }
}

// Below top, how many folders deep the table's chain goes, each folder's first
// subfolder taken.
int chainDepth(Connection& c, const QString& table, qint64 top) {
    // Keyed by parent with the child as value; in a chain each parent has one child, so the map
    // gives the next folder down.
    QHash<qint64, qint64> below;
    Statement s(c.handle(), QStringLiteral("SELECT \"Index\", Parent FROM ") + table);
    while (s.step())
        below.insert(s.int64(1), s.int64(0));
    int depth = 0;
    // Counts from top down until a folder has no child (value yields 0) or the count passes kDepth
    // + 1, which ends a walk round a cycle. Top 100001 gives 2500.
    for (qint64 at = top; at != 0 && depth <= kDepth + 1; at = below.value(at))
        ++depth;
    return depth;
}

// Below a tree node, how many folder nodes deep its first folder child leads.
int nodeDepth(QTreeWidgetItem* node) {
    int depth = 0;
    // Stops at a leaf or when the first child is not a folder, so only folder levels are counted.
    while (node && node->childCount() > 0 && IsFolderKey(keyOf(node->child(0)))) {
        node = node->child(0);
        ++depth;
    }
    return depth;
}

QTreeWidgetItem* nodeAt(QTreeWidgetItem* node, int depth) {
    // Follows first children depth times and gives null when a level runs out; nodeAt(top, kDepth
    // - 1) reaches the 50,000th folder.
    for (int i = 0; i < depth && node; ++i)
        node = node->childCount() > 0 ? node->child(0) : nullptr;
    return node;
}

// A folder tree far below PATH_MAX, walked and removed by descriptors: the shortcut
// export of the chain nests 50,000 folders.
int folderLevels(int fd) {
    int levels = 0;
    for (;;) {
        // fd is duplicated because closedir closes the descriptor fdopendir took, while fd is
        // still needed for openat below.
        DIR* dir = fdopendir(::dup(fd));
        int next = -1;
        // Only the first subdirectory other than . and .. is entered.
        while (dirent* e = dir ? readdir(dir) : nullptr)
            if (e->d_type == DT_DIR && std::strcmp(e->d_name, ".") != 0 &&
                std::strcmp(e->d_name, "..") != 0) {
                next = ::openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                break;
            }
        if (dir)
            closedir(dir);
        ::close(fd);
        // fd was closed before going down, so one descriptor is open at a time; a level with no
        // subdirectory ends the walk with the number of levels entered.
        if (next < 0)
            return levels;
        fd = next;
        ++levels;
    }
}

// Empties a folder of any depth, deepest first, with one descriptor at a time.
void removeBelow(const QString& path) {
    int fd = ::open(QFile::encodeName(path).constData(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Names of the folders entered, so each can be removed by name once its parent is open again.
    std::vector<QByteArray> names; // from path down to fd
    while (fd >= 0) {
        QByteArray sub;
        DIR* dir = fdopendir(::dup(fd));
        // Files are unlinked as they are met; the first subdirectory stops the scan and is emptied
        // before the rest of this folder.
        while (dirent* e = dir ? readdir(dir) : nullptr) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            if (e->d_type == DT_DIR) {
                sub = e->d_name;
                break;
            }
            ::unlinkat(fd, e->d_name, 0);
        }
        if (dir)
            closedir(dir);
        // Go one level down, closing the current descriptor first to keep only one open.
        if (!sub.isEmpty()) {
            const int child =
                ::openat(fd, sub.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close(fd);
            fd = child;
            names.push_back(sub);
            continue;
        }
        // This folder is empty: reopen its parent through '..' and remove it by name from there.
        // At the starting folder names is empty, parent is -1 and the loop ends, leaving path
        // itself for its owner.
        const int parent =
            names.empty() ? -1 : ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        if (parent >= 0) {
            ::unlinkat(parent, names.back().constData(), AT_REMOVEDIR);
            names.pop_back();
        }
        fd = parent;
    }
}

// The explorer on a copy of the chain's database, as the program starts it.
struct Window : ShellDoubles {
    // Declared first so it outlives ini, db and the window built in it.
    QTemporaryDir dir;
    FakeDesktop desktop;
    std::unique_ptr<CIni> ini;
    std::unique_ptr<ProgramDatabase> db;
    std::unique_ptr<frmMain> w;

    explicit Window(const QString& database) {
        // Copied before ProgramDatabase opens the folder, so each case changes only its own copy.
        QVERIFY(QFile::copy(database, dir.filePath(QStringLiteral("Data.DB"))));
        ini = std::make_unique<CIni>(dir.path(), texts, reporter);
        db = std::make_unique<ProgramDatabase>(reporter, dir.path(), kKey);
        db->CreateDB();
        ExplorerServices services{*db,
                                  *ini,
                                  texts,
                                  reporter,
                                  prompter,
                                  desktop,
                                  [](const QString&, const QString&, int) { return true; },
                                  {},
                                  {},
                                  {}};
        w = std::make_unique<frmMain>(services);
        w->Init();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    QTreeWidget* tree(Part part) const {
        return w->findChild<QTreeWidget*>(part == Part::Sites ? "tvTopics" : "tvGroups");
    }
    // Top-level item 0 is the root and item 1 the recycle bin, in the order rebuildTrees adds
    // them.
    QTreeWidgetItem* root(Part part = Part::Sites) const { return tree(part)->topLevelItem(0); }
    // Through findNode, which makes a folder's entry nodes when they are still pending.
    QTreeWidgetItem* node(const QString& key) const { return w->findNode(Part::Sites, key); }
    void click(QTreeWidgetItem* node) {
        QTreeWidget* tv = tree(Part::Sites);
        tv->scrollToItem(node);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(node).center());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(tree(Part::Sites), k, mods);
    }
    qint64 count(const QString& sql) { return db->connection().scalar(sql).toLongLong(); }
};

} // namespace

class tst_DeepFolders : public QObject {
    Q_OBJECT

    QTemporaryDir shared_;
    // Path of the shared database written by initTestCase; each case works on a copy of it.
    QString database_;

    // A fresh copy of the chain's database, opened.
    std::unique_ptr<Connection> openCopy(QTemporaryDir& dir) {
        // Null when the copy or the open fails; callers check it with QVERIFY.
        const QString path = dir.filePath(QStringLiteral("Data.DB"));
        if (!QFile::copy(database_, path))
            return nullptr;
        auto c = std::make_unique<Connection>();
        if (c->open(path, kKey, false) != Connection::OpenResult::Ok)
            return nullptr;
        return c;
    }

private slots:
    void initTestCase();
    void windowWalksTheChain_data();
    void windowWalksTheChain();
    void exportSearchAndCheckWalkTheChain_data();
    void exportSearchAndCheckWalkTheChain();
    void bookmarkFileGrowsWithTheChain();
};

// One database for every case, written in one transaction.
void tst_DeepFolders::initTestCase() {
    // All chains and the cycle are written once; every case copies the result, so no case sees
    // another's changes.
    QVERIFY(shared_.isValid());
    database_ = shared_.filePath(QStringLiteral("Data.DB"));
    ShellDoubles doubles;
    ProgramDatabase db(doubles.reporter, shared_.path(), kKey);
    db.CreateDB();
    Connection& c = db.connection();
    Transaction transaction(c);
    writeChain(c, Part::Sites, 1, kDepth, QString());
    writeChain(c, Part::Sites, kShortTop, kShortDepth, QStringLiteral("Kurz "));
    writeChain(c, Part::Sites, kLongTop, kLongDepth, QStringLiteral("Lang "));
    writeChain(c, Part::Mails, 1, kDepth, QString());
    // 300001's parent is 300002 and 300002's parent is 300001, so neither hangs from 0.
    c.execute(QStringLiteral("INSERT INTO Site_Folders (\"Index\", Parent, Name) VALUES "
                             "(?, ?, 'Kreis A'), (?, ?, 'Kreis B')"),
              {kCycle, kCycle + 1, kCycle + 1, kCycle});
    transaction.commit();
}

void tst_DeepFolders::windowWalksTheChain_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("start, then a folder opened by key") << "start";
    QTest::newRow("delete into the recycle bin") << "recycle";
    QTest::newRow("delete for good") << "delete";
    QTest::newRow("copy and paste") << "copy";
}

void tst_DeepFolders::windowWalksTheChain() {
    QFETCH(QString, action);
    {
        Window e(database_);
        // Found as a made node: the whole tree is built when the window starts.
        QTreeWidgetItem* top = e.node(QStringLiteral("Topic1"));
        QVERIFY(top);
        QCOMPARE(top->parent(), e.root());
        // 49,999 folder levels below the top, so the full chain is in the tree.
        QCOMPARE(nodeDepth(top), kDepth - 1);
        QCOMPARE(keyOf(nodeAt(top, kDepth - 1)), QStringLiteral("Topic%1").arg(kDepth));
        QCOMPARE(nodeDepth(e.w->findNode(Part::Mails, QStringLiteral("Group1"))), kDepth - 1);
        // The two folders of the cycle stay in the file, unshown.
        QVERIFY(!e.node(QStringLiteral("Topic%1").arg(kCycle)));

        if (action == QLatin1String("start")) {
            e.click(top);
            QCOMPARE(e.w->currentFolder(Part::Sites), top);
            // Key_Right on the current node expands it.
            e.key(Qt::Key_Right);
            QVERIFY(top->isExpanded());
            QTreeWidgetItem* second = top->child(0);
            e.click(second);
            QCOMPARE(e.w->currentFolder(Part::Sites), second);
            e.key(Qt::Key_Right);
            QVERIFY(second->isExpanded());
            // Once the second level is expanded, the third level's node is there with its name.
            QCOMPARE(second->child(0)->text(0), levelName(3));
            // F5 on the tree builds it anew from the file.
            e.key(Qt::Key_F5);
            QCOMPARE(nodeDepth(e.node(QStringLiteral("Topic1"))), kDepth - 1);
        } else if (action == QLatin1String("recycle") || action == QLatin1String("delete")) {
            e.click(top);
            if (action == QLatin1String("recycle")) {
                // Copy the top folder, select the recycle bin, queue Yes for the question the
                // paste asks, then paste to move it there.
                e.key(Qt::Key_C, Qt::ControlModifier);
                e.click(e.tree(Part::Sites)->topLevelItem(1));
                e.prompter.answerMessage(MsgAnswer::Yes);
                e.key(Qt::Key_V, Qt::ControlModifier);
            } else {
                // Shift+Delete removes the folder without the recycle bin.
                e.key(Qt::Key_Delete, Qt::ShiftModifier);
            }
            QVERIFY(!e.node(QStringLiteral("Topic1")));
            QVERIFY(!e.node(QStringLiteral("Topic%1").arg(kDepth)));
            // Every folder of the main chain is gone from the file, not only from the tree.
            QCOMPARE(
                e.count(QStringLiteral("SELECT count(*) FROM Site_Folders WHERE \"Index\" <= %1")
                            .arg(kDepth)),
                0);
            QCOMPARE(e.count(QStringLiteral("SELECT count(*) FROM Sites WHERE Name = 'Kopf äöü'")),
                     2); // those of the two shorter chains
            // Left: 2500 + 5000 folders of the shorter chains and the two cycle folders, 7502.
            QCOMPARE(e.count(QStringLiteral("SELECT count(*) FROM Site_Folders")),
                     kShortDepth + kLongDepth + 2);
        } else {
            e.click(top);
            e.key(Qt::Key_C, Qt::ControlModifier);
            e.click(e.root());
            // Pasting the copied top into the root.
            e.key(Qt::Key_V, Qt::ControlModifier);
            const QString copyName = QStringLiteral("Kopie von ") + levelName(1);
            // The copy adds 50,000 folders: 2 × 50000 + 2500 + 5000 + 2 = 107,502.
            QCOMPARE(e.count(QStringLiteral("SELECT count(*) FROM Site_Folders")),
                     2 * kDepth + kShortDepth + kLongDepth + 2);
            const qint64 copy = e.db->connection()
                                    .scalar(QStringLiteral("SELECT \"Index\" FROM Site_Folders "
                                                           "WHERE Name = ?"),
                                            {copyName})
                                    .toLongLong();
            QCOMPARE(chainDepth(e.db->connection(), QStringLiteral("Site_Folders"), copy), kDepth);
            // The bottom site exists once in the chain and once in its copy.
            QCOMPARE(e.count(QStringLiteral("SELECT count(*) FROM Sites WHERE Name = '%1'")
                                 .arg(kBottomSite)),
                     2);
            QTreeWidgetItem* copyNode = e.node(QStringLiteral("Topic%1").arg(copy));
            QVERIFY(copyNode);
            QCOMPARE(copyNode->text(0), copyName);
            QCOMPARE(nodeDepth(copyNode), kDepth - 1);
        }
        // Every answer queued for the prompter was asked for; only the recycle case queues one.
        QVERIFY(e.prompter.allAnswersUsed());
    } // the window goes with its trees
}

void tst_DeepFolders::exportSearchAndCheckWalkTheChain_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("export database") << "db";
    QTest::newRow("export text list") << "text";
    QTest::newRow("export HTML page") << "html";
    QTest::newRow("export bookmarks") << "bookmarks";
    QTest::newRow("export shortcuts") << "shortcuts";
    QTest::newRow("export contacts as vCards") << "vcard";
    QTest::newRow("search below a folder") << "search";
    QTest::newRow("search below a folder, every folder found") << "search all";
    QTest::newRow("merkwerk-cli check") << "check";
}

void tst_DeepFolders::exportSearchAndCheckWalkTheChain() {
    QFETCH(QString, action);
    QTemporaryDir dir;
    std::unique_ptr<Connection> c = openCopy(dir);
    QVERIFY(c);
    // Grants every password question.
    const PasswordGate grantAll = [](const QString&, const QString&, int) { return true; };
    // Names folder 1, the top of the main chain; every export below is given it.
    const ExportSelection top{{}, {1}};
    const QString out = dir.filePath(QStringLiteral("out"));
    // Reads the whole output file, or empty bytes when it cannot be opened, so a missing file
    // fails the checks.
    const auto read = [&] {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    if (action == QLatin1String("db")) {
        EntryExport(*c, 1, grantAll).writeDatabase(top, out, QStringLiteral("Schlüssel €"));
        Connection written;
        QCOMPARE(written.open(out, QStringLiteral("Schlüssel €"), false),
                 Connection::OpenResult::Ok);
        // The written file's folder with parent 0 is taken as the top, and its chain must again be
        // 50,000 deep.
        QCOMPARE(chainDepth(written, QStringLiteral("Site_Folders"),
                            written
                                .scalar(QStringLiteral("SELECT \"Index\" FROM Site_Folders "
                                                       "WHERE Parent = 0"))
                                .toLongLong()),
                 kDepth);
        // The bottom site sits in the folder named for level 50000.
        QCOMPARE(written
                     .scalar(QStringLiteral("SELECT count(*) FROM Sites s JOIN Site_Folders f "
                                            "ON s.Folder = f.\"Index\" WHERE s.Name = ? AND "
                                            "f.Name = ?"),
                             {kBottomSite, levelName(kDepth)})
                     .toInt(),
                 1);
    } else if (action == QLatin1String("text") || action == QLatin1String("html")) {
        const ExportTexts texts{QStringLiteral("4.0"), QStringLiteral(" - Adressen"),
                                QStringLiteral("Seiten von "), QString()};
        EntryExport writer(*c, 1, grantAll);
        if (action == QLatin1String("text"))
            writer.writeText(top, out, texts);
        else
            writer.writeHtml(top, out, HtmlLook{}, texts);
        const QByteArray file = read();
        // Only the main chain is exported, so 'Stufe ' occurs once per level: 50,000 times.
        QCOMPARE(file.count("Stufe "), kDepth);
        QVERIFY(file.contains("Stufe 50000 Gr\xf6\xdf"
                              "e \x80"));
        QVERIFY(file.contains("https://grund.test/\x80"));
    } else if (action == QLatin1String("bookmarks")) {
        EntryExport(*c, 1, grantAll).writeBookmarks(top, out);
        const QByteArray file = read();
        // One heading and one list close per level, 50,000 each.
        QCOMPARE(file.count("<DT><H3>Stufe "), kDepth);
        QCOMPARE(file.count("</DL><P>"), kDepth);
        QVERIFY(file.contains("HREF=\"https://grund.test/\x80\""));
    } else if (action == QLatin1String("shortcuts")) {
        // In memory where there is such a file system: removing 50,000 nested folders
        // from a disk takes minutes.
        const bool inMemory = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
        // The folder is made under /dev/shm when that is writable, else in the usual temporary
        // location.
        QTemporaryDir folders(inMemory ? QStringLiteral("/dev/shm/mw-deep-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/mw-deep-XXXXXX"));
        QVERIFY(folders.isValid());
        EntryExport(*c, 1, grantAll).writeShortcuts(top, folders.path());
        // folderLevels takes the descriptor and closes it.
        const int levels = folderLevels(
            ::open(QFile::encodeName(folders.path()).constData(), O_RDONLY | O_DIRECTORY));
        // Written on the way back up, after the 50,000 levels below it.
        const bool topSite =
            QFile::exists(folders.filePath(levelName(1) + QStringLiteral("/Kopf äöü.URL")));
        // Removed before the checks, so a failing QCOMPARE does not leave 50,000 levels for
        // QTemporaryDir to delete.
        removeBelow(folders.path());
        QCOMPARE(levels, kDepth);
        QVERIFY(topSite);
    } else if (action == QLatin1String("vcard")) {
        EntryExport(*c, 2, grantAll).writeVCards(top, out);
        // The one contact, at the bottom of the mail chain, must reach the file.
        QVERIFY(QString::fromUtf8(read()).contains(kBottomContact));
    } else if (action == QLatin1String("search") || action == QLatin1String("search all")) {
        // Below the top folder: the site at the bottom, or every folder of the chain.
        WordQuery query;
        // GRUND matches only the bottom site's name; STUFE matches every level name.
        query.word =
            action == QLatin1String("search") ? QStringLiteral("GRUND") : QStringLiteral("STUFE");
        query.searchIn = levelName(1);
        query.fields = {1};
        query.subfolders = true;
        const WordResult result = EntrySearch(*c, 1).findWords(query);
        QCOMPARE(result.outcome, WordResult::Found);
        const QString lowest = action == QLatin1String("search") ? kBottomSite : levelName(kDepth);
        // search expects one row; search all expects kDepth - 1, every level below the searched
        // folder.
        QCOMPARE(result.rows.size(), size_t(action == QLatin1String("search") ? 1 : kDepth - 1));
        const auto at = std::find_if(result.rows.cbegin(), result.rows.cend(),
                                     [&](const FoundRow& row) { return row.name == lowest; });
        QVERIFY(at != result.rows.cend());
        const FoundRow& last = *at;
        // The end of its path, as much of it as a path shows.
        QVERIFY2(last.path.startsWith(QStringLiteral("…\\")), qPrintable(last.path.left(80)));
        QVERIFY(last.path.endsWith(QLatin1Char('\\') + last.name));
        // A path is cut to under 600 characters however deep the row lies.
        QVERIFY(last.path.size() < 600);
    } else {
        // The connection is closed first, so the check opens the copied file alone.
        c.reset();
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The check gets the database key from this variable.
        environment.insert(QStringLiteral("MERKWERK_DB_PASSWORD"), kKey);
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(MW_CLI_PROGRAM),
                  {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("check")});
        // Two minutes for the check to walk every chain.
        QVERIFY(cli.waitForFinished(120000));
        const QString said = QString::fromUtf8(cli.readAllStandardOutput());
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 1); // the cycle
        // Site folders: 50000 + 2500 + 5000 + 2 = 57,502; each of the three chains holds two
        // sites, six in all, and the two cycle folders are unreachable.
        QVERIFY2(said.contains(QStringLiteral("sites: %1 folders, 6 entries; unreachable: 2 "
                                              "folders, 0 entries")
                                   .arg(kDepth + kShortDepth + kLongDepth + 2)),
                 qPrintable(said));
        // The mail chain: 50,000 folders and its one contact.
        QVERIFY2(said.contains(QStringLiteral("mail: %1 folders, 1 entries\n").arg(kDepth)),
                 qPrintable(said));
    }
}

// Each level is two lines and its sites: a chain twice as deep makes a file about
// twice as large (indenting every level would make it four times as large).
void tst_DeepFolders::bookmarkFileGrowsWithTheChain() {
    QTemporaryDir dir;
    std::unique_ptr<Connection> c = openCopy(dir);
    QVERIFY(c);
    EntryExport writer(*c, 1, [](const QString&, const QString&, int) { return true; });
    const QString shortFile = dir.filePath(QStringLiteral("short.htm"));
    const QString longFile = dir.filePath(QStringLiteral("long.htm"));
    // The same writer exports the 2500-deep and the 5000-deep chain.
    writer.writeBookmarks({{}, {kShortTop}}, shortFile);
    writer.writeBookmarks({{}, {kLongTop}}, longFile);
    const qint64 shortSize = QFileInfo(shortFile).size();
    const qint64 longSize = QFileInfo(longFile).size();
    // At least 60 bytes per level: 2500 × 60 = 150,000, so the short file is large enough for the
    // ratio to count.
    QVERIFY(shortSize > kShortDepth * 60);
    // Twice the depth must stay under 2.2 times the size; a size growing with the square would
    // come near four times.
    QVERIFY2(longSize < shortSize * 22 / 10,
             qPrintable(QStringLiteral("%1 and %2 bytes").arg(shortSize).arg(longSize)));
}

QTEST_MAIN(tst_DeepFolders)
#include "tst_DeepFolders.moc"
