// Folder checks, safe output names and the administrator rule.
#include "package/PackageInfo.h"
#include "package/Paths.h"
#include "platform/Admin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// All slots share one temporary folder that lives as long as the test object, so a slot that
// reuses names such as out, outside or real first removes or resets what an earlier slot or row
// left there.
class PathsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Turns a path inside the temporary folder into the bytes the path functions take; a trailing
    // slash in relative is kept, which is how folder arguments are marked below.
    QByteArray P(const QString& relative) const { return dir.filePath(relative).toUtf8(); }

private slots:
    void pathExists() {
        QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
        QVERIFY(PathExists(P("file")));
        // A trailing slash asks for a folder, so an existing plain file named with one counts as
        // missing.
        QVERIFY(!PathExists(P("file/")));
        QVERIFY(PathExists((dir.path() + "/").toUtf8()));
        QVERIFY(!PathExists(P("missing")));
    }

    void makeFoldersCreatesParentsPrivately() {
        QVERIFY(MakeFolders(P("a/b/c/")));
        QVERIFY(QFileInfo(dir.filePath("a/b/c")).isDir());
        // Qt's permission flags keep user, group and others in separate hex digits, so the mask
        // 0x0777 keeps those three and 0x0700 means read, write and execute for this user only;
        // a/b is checked because it was made as a parent of c.
        QCOMPARE(int(QFileInfo(dir.filePath("a/b")).permissions() & 0x0777), 0x0700);
        // A path ten bytes longer than PathSize is refused rather than made.
        QVERIFY(!MakeFolders(QByteArray(PathSize + 10, 'x')));
    }

    void privateFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("owner"); // -1: this user
        QTest::addColumn<bool>("accepted");
        // Read access for others is allowed; write access for group or others, a link, a missing
        // folder or another owner makes OpenPrivateFolder refuse.
        QTest::newRow("own and private") << "real" << 0700 << -1 << true;
        QTest::newRow("readable by others") << "real" << 0755 << -1 << true;
        QTest::newRow("link to an own folder") << "link" << 0700 << -1 << false;
        QTest::newRow("missing") << "missing" << 0700 << -1 << false;
        QTest::newRow("writable by the group") << "real" << 0770 << -1 << false;
        QTest::newRow("writable by everyone") << "real" << 0777 << -1 << false;
        // The sticky bit does not save a folder that everyone can write.
        QTest::newRow("sticky but writable by everyone") << "real" << 01777 << -1 << false;
        QTest::newRow("foreign owner") << "real" << 0700 << 4242 << false;
    }
    void privateFolder() {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        QFETCH(int, owner);
        QFETCH(bool, accepted);
        // Rows run in turn in the same folder; mkpath and link leave what an earlier row made in
        // place, and creating the link just fails when it already exists.
        QDir().mkpath(dir.filePath("real"));
        QFile::link(dir.filePath("real"), dir.filePath("link"));
        QCOMPARE(chmod(P("real"), mode_t(mode)), 0);
        // Giving the folder to uid 4242 needs the superuser, so for other accounts the
        // foreign-owner row is skipped.
        if (owner >= 0 && chown(P("real"), uid_t(owner), gid_t(-1)) != 0)
            QSKIP("only the superuser can give a folder away");
        const int fd = OpenPrivateFolder(P(folder + "/"));
        QCOMPARE(fd >= 0, accepted);
        if (fd >= 0)
            close(fd);
        // The folder goes back to this user with mode 0700 so the next row starts from a private
        // folder and the temporary folder can still be removed at the end.
        QCOMPARE(chown(P("real"), getuid(), gid_t(-1)), 0);
        chmod(P("real"), 0700);
    }

    void safeOutputPath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("plain name") << "setup.inf"
                                    << "out/setup.inf";
        // Backslashes are taken as folder separators and become slashes behind the output folder:
        // sys\drv\a.sys becomes out/sys/drv/a.sys.
        QTest::newRow("backslash folders are made") << "sys\\drv\\a.sys"
                                                    << "out/sys/drv/a.sys";
        QTest::newRow("dot part") << ".\\a.txt"
                                  << "out/./a.txt";
        // Only a whole part equal to .. is refused; two dots inside a name, as in a..b or ..c,
        // form an ordinary name.
        QTest::newRow("dots inside a name") << "a..b\\..c"
                                            << "out/a..b/..c";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "";
        QTest::newRow("absolute with backslash") << "\\etc\\passwd"
                                                 << "";
        // A drive letter with its colon counts as absolute and is refused.
        QTest::newRow("drive letter") << "C:\\win.ini"
                                      << "";
        QTest::newRow("parent at start") << "..\\evil.txt"
                                         << "";
        // A parent part is refused wherever it stands, between slashes as well as backslashes.
        QTest::newRow("parent inside") << "a/../../evil.txt"
                                       << "";
        QTest::newRow("parent at end") << "a\\.."
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void safeOutputPath() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QDir().mkpath(dir.filePath("out"));
        const QByteArray folder = P("out/");
        // The result goes into the caller's buffer of PathSize bytes and is read back as a
        // zero-ended string.
        char out[PathSize];
        const bool ok = MakeSafeOutputPath(folder, name.toUtf8(), out, PathSize);
        QCOMPARE(ok, !expected.isEmpty());
        if (ok)
            QCOMPARE(QString::fromUtf8(out), dir.filePath(expected));
        // Whatever MakeSafeOutputPath returned, no file may have appeared beside the output
        // folder.
        QVERIFY(!QFileInfo::exists(dir.filePath("evil.txt")));
    }

    // What lies in the folder before a file is written there; "outside" is a folder beside it.
    void outputFilesStayInTheFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("planted"); // "link:target", "hardlink:target" or "folder"
        QTest::addColumn<QString>("plantedAt");
        QTest::addColumn<bool>("created");
        QTest::newRow("new file in new folders") << "a/b/c.txt"
                                                 << ""
                                                 << "" << true;
        QTest::newRow("dot part and doubled slash") << "./a//c.txt"
                                                    << ""
                                                    << "" << true;
        QTest::newRow("old file is replaced") << "a.txt"
                                              << "file"
                                              << "a.txt" << true;
        // A link at the file's own name is not followed: a new file takes its place and victim.txt
        // keeps its content.
        QTest::newRow("link to a file") << "a.txt"
                                        << "link:outside/victim.txt"
                                        << "a.txt" << true;
        // The target new.txt does not exist; the check of outside's entries at the end shows it
        // was not created through the link.
        QTest::newRow("dangling link") << "a.txt"
                                       << "link:outside/new.txt"
                                       << "a.txt" << true;
        // A hard link shares victim.txt's data, so writing through it would change victim.txt; the
        // row passes only if a new file takes the name instead.
        QTest::newRow("second name of a file") << "a.txt"
                                               << "hardlink:outside/victim.txt"
                                               << "a.txt" << true;
        // A link standing for a folder on the way makes CreateOutputFile refuse, so no file is
        // made at all.
        QTest::newRow("folder is a link") << "sub/victim.txt"
                                          << "link:outside"
                                          << "sub" << false;
        // A relative target is handed to symlink unchanged and so resolves from the link's own
        // folder; a link one folder deeper must be refused as well.
        QTest::newRow("deeper folder is a link") << "a/sub/victim.txt"
                                                 << "link:../outside"
                                                 << "a/sub" << false;
    }
    void outputFilesStayInTheFolder() {
        QFETCH(QString, name);
        QFETCH(QString, planted);
        QFETCH(QString, plantedAt);
        QFETCH(bool, created);
        // Each row starts from an empty out and outside, since rows share the temporary folder.
        for (const char* old : {"out", "outside"})
            QDir(dir.filePath(old)).removeRecursively();
        QDir().mkpath(dir.filePath("out/a"));
        QDir().mkpath(dir.filePath("outside"));
        QFile victim(dir.filePath("outside/victim.txt"));
        QVERIFY(victim.open(QIODevice::WriteOnly));
        // victim.txt holds known bytes so any write through a link or second name shows as changed
        // content below.
        victim.write("fremd");
        victim.close();
        const QString at = dir.filePath("out/" + plantedAt);
        const QString target = planted.section(':', 1);
        if (planted == "file")
            QFile(at).open(QIODevice::WriteOnly);
        // Targets starting with .. are passed unchanged as relative link text; others become
        // absolute paths inside the temporary folder.
        if (planted.startsWith("link:"))
            QCOMPARE(symlink(target.startsWith("..") ? target.toUtf8().constData()
                                                     : P(target).constData(),
                             at.toUtf8().constData()),
                     0);
        if (planted.startsWith("hardlink:"))
            QCOMPARE(link(P(target).constData(), at.toUtf8().constData()), 0);

        const int folder = OpenPrivateFolder(P("out/"));
        QVERIFY(folder >= 0);
        QByteArray relative = name.toUtf8();
        // CreateOutputFile gets a writable copy of the name; the comparison right after requires
        // that buffer to be unchanged on return.
        const int fd = CreateOutputFile(folder, relative.data());
        QCOMPARE(relative, name.toUtf8());
        QCOMPARE(fd >= 0, created);
        if (fd >= 0) {
            QCOMPARE(write(fd, "neu", 3), 3);
            close(fd);
            QFileInfo made(dir.filePath("out/" + name));
            // The result must be a regular file, not a link left in place, holding exactly the
            // three bytes written.
            QVERIFY(made.isFile() && !made.isSymLink());
            QCOMPARE(made.size(), 3);
        }
        close(folder);
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), QByteArray("fremd"));
        // Nothing new may appear in outside, which would happen if the dangling link were followed
        // to create new.txt.
        QCOMPARE(QDir(dir.filePath("outside")).entryList(QDir::Files), QStringList{"victim.txt"});
    }

    void removingStopsAtTheFolderAndAtLinks() {
        for (const char* old : {"out", "outside"})
            QDir(dir.filePath(old)).removeRecursively();
        QDir().mkpath(dir.filePath("out/x/y"));
        QDir().mkpath(dir.filePath("outside/y"));
        for (const char* name : {"out/x/y/file", "out/keep", "outside/y/file", "outside/file"})
            QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        QFile::link(dir.filePath("outside"), dir.filePath("out/link"));
        const int folder = OpenPrivateFolder(P("out/"));
        QVERIFY(folder >= 0);
        // x/y/file is removed with the folders it leaves empty, the link/ names must not pass
        // through the link, ./keep/.. ends in a parent part, and missing has nothing behind it.
        for (const char* name : {"x/y/file", "link/y/file", "link/file", "./keep/..", "missing"}) {
            QByteArray relative(name);
            RemoveOutputFile(folder, relative.data());
        }
        close(folder);
        // Removing out/x/y/file also took away the emptied folders y and x, while out itself
        // remains since out/keep is still found.
        QVERIFY(!QFileInfo::exists(dir.filePath("out/x")));
        QVERIFY(QFileInfo::exists(dir.filePath("out/keep")));
        // The link itself survives, and so do both files behind it.
        QVERIFY(QFileInfo(dir.filePath("out/link")).isSymLink());
        QVERIFY(QFileInfo::exists(dir.filePath("outside/y/file")));
        QVERIFY(QFileInfo::exists(dir.filePath("outside/file")));
    }

    void administratorRule_data() {
        QTest::addColumn<int>("uid");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<bool>("admin");
        // uid 0 is an administrator even with no groups.
        QTest::newRow("root") << 0 << QStringList{} << true;
        QTest::newRow("sudo member") << 1000 << QStringList{"users", "sudo"} << true;
        QTest::newRow("wheel member") << 1000 << QStringList{"wheel"} << true;
        QTest::newRow("admin member") << 1000 << QStringList{"admin"} << true;
        // Group names must match exactly: sudoers and adm do not count as sudo or admin.
        QTest::newRow("standard account")
            << 1000 << QStringList{"users", "sudoers", "adm"} << false;
    }
    void administratorRule() {
        QFETCH(int, uid);
        QFETCH(QStringList, groups);
        QFETCH(bool, admin);
        QList<QByteArray> bytes;
        QList<const char*> names;
        // All UTF-8 copies are made first and kept in bytes for the whole call, so the char
        // pointers gathered in the second loop stay valid.
        for (const QString& g : groups)
            bytes << g.toUtf8();
        for (const QByteArray& b : bytes)
            names << b.constData();
        QCOMPARE(IsAdministratorAccount(uid_t(uid), names.data(), int(names.size())), admin);
    }
};

QTEST_GUILESS_MAIN(PathsTest)
#include "tst_paths.moc"
