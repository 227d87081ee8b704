// Folder checks, safe output names and the administrator rule.
#include "package/PackageInfo.h"
#include "package/Paths.h"
#include "platform/Admin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class PathsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QByteArray P(const QString& relative) const { return dir.filePath(relative).toUtf8(); }

private slots:
    void pathExists() {
        QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
        QVERIFY(PathExists(P("file")));
        QVERIFY(!PathExists(P("file/")));
        QVERIFY(PathExists((dir.path() + "/").toUtf8()));
        QVERIFY(!PathExists(P("missing")));
    }

    void makeFoldersCreatesParentsPrivately() {
        QVERIFY(MakeFolders(P("a/b/c/")));
        QVERIFY(QFileInfo(dir.filePath("a/b/c")).isDir());
        QCOMPARE(int(QFileInfo(dir.filePath("a/b")).permissions() & 0x0777), 0x0700);
        QVERIFY(!MakeFolders(QByteArray(PathSize + 10, 'x')));
    }

    void privateFolder() {
        QDir().mkpath(dir.filePath("real"));
        QFile::link(dir.filePath("real"), dir.filePath("link"));
        QVERIFY(FolderIsPrivate(P("real/")));
        QVERIFY(!FolderIsPrivate(P("link/")));
        QVERIFY(!FolderIsPrivate(P("missing/")));
    }

    void safeOutputPath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("plain name") << "setup.inf"
                                    << "out/setup.inf";
        QTest::newRow("backslash folders are made") << "sys\\drv\\a.sys"
                                                    << "out/sys/drv/a.sys";
        QTest::newRow("dot part") << ".\\a.txt"
                                  << "out/./a.txt";
        QTest::newRow("dots inside a name") << "a..b\\..c"
                                            << "out/a..b/..c";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "";
        QTest::newRow("absolute with backslash") << "\\etc\\passwd"
                                                 << "";
        QTest::newRow("drive letter") << "C:\\win.ini"
                                      << "";
        QTest::newRow("parent at start") << "..\\evil.txt"
                                         << "";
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
        char out[PathSize];
        const bool ok = MakeSafeOutputPath(folder, name.toUtf8(), out, PathSize);
        QCOMPARE(ok, !expected.isEmpty());
        if (ok) {
            QCOMPARE(QString::fromUtf8(out), dir.filePath(expected));
            QVERIFY(QFileInfo(QFileInfo(QString::fromUtf8(out)).path()).isDir());
        }
        QVERIFY(!QFileInfo::exists(dir.filePath("evil.txt")));
    }

    void emptyParentsAreRemovedUpToTheFolder() {
        QDir().mkpath(dir.filePath("t/x/y"));
        RemoveEmptyParents(P("t/x/y/file"), P("t/"));
        QVERIFY(!QFileInfo::exists(dir.filePath("t/x")));
        QVERIFY(QFileInfo::exists(dir.filePath("t")));
    }

    void administratorRule_data() {
        QTest::addColumn<int>("uid");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<bool>("admin");
        QTest::newRow("root") << 0 << QStringList{} << true;
        QTest::newRow("sudo member") << 1000 << QStringList{"users", "sudo"} << true;
        QTest::newRow("wheel member") << 1000 << QStringList{"wheel"} << true;
        QTest::newRow("admin member") << 1000 << QStringList{"admin"} << true;
        QTest::newRow("standard account")
            << 1000 << QStringList{"users", "sudoers", "adm"} << false;
    }
    void administratorRule() {
        QFETCH(int, uid);
        QFETCH(QStringList, groups);
        QFETCH(bool, admin);
        QList<QByteArray> bytes;
        QList<const char*> names;
        for (const QString& g : groups)
            bytes << g.toUtf8();
        for (const QByteArray& b : bytes)
            names << b.constData();
        QCOMPARE(IsAdministratorAccount(uid_t(uid), names.data(), int(names.size())), admin);
    }
};

QTEST_GUILESS_MAIN(PathsTest)
#include "tst_paths.moc"
