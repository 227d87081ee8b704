#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A package with a setup script and a few files, a temporary and a system folder, and fake
// installers on PATH that log their command lines and keep a copy of what they found.
class Fixture {
public:
    struct PackagePlan {
        bool interactive = false;
        bool requireAdmin = false;
        bool hideInfo = false;
        bool advpack = false;
        bool scrambled = true;
        QString title = QStringLiteral("Testpaket");
        QString infName = QStringLiteral("demo.inf");
        QString description, licence, info;
        qint64 volumeSize = 0;
        QString cabinet; // a ready cabinet instead of the files
    };

    Fixture();
    ~Fixture();

    QStringList Build(const PackagePlan& plan, const QString& name = QStringLiteral("setup.run"));
    // Points TMPDIR, SETZLING_SYSTEM_DIR, PATH and the fakes' log at this fixture.
    void Activate() const;

    QString Path(const QString& relative) const { return dir.filePath(relative); }
    QString TempFolder() const { return Path(QStringLiteral("tmp/$Setzling.Tmp/")); }
    QStringList InstallerLog() const;
    // What the last installer start found open: the targets of its handles.
    QStringList InstallerOpenFiles() const;
    // Each installer start as its program name and arguments, as the installer received them.
    QList<QStringList> InstallerArguments() const;
    // Makes the fake installers wait, after logging, until ReleaseInstaller.
    void HoldInstaller();
    void ReleaseInstaller();
    QString Evidence(const QString& relative) const {
        return Path(QStringLiteral("evidence/") + relative);
    }

    static QString BinDir();
    // Sets every entry's declared size; the entries then share the folder's data, as in a
    // forged cabinet.
    static QByteArray DeclareSizes(QByteArray cabinet, quint32 size);
    static const QDateTime GuideTime;

private:
    QList<std::optional<QByteArray>> savedEnvironment;
    QTemporaryDir dir;
};
