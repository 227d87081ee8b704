/*
 * Builds each test's world in a temporary directory: the constructor saves the environment and
 * writes inputs and fake installers, Build turns a PackagePlan into a package, Activate points the
 * environment at the fixture, and the readers parse the fakes' logs. Activate relies on the values
 * saved at construction; the destructor restores them.
 */
#include "Fixture.h"
#include "PackageBuilder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

const QDateTime Fixture::GuideTime(QDate(2001, 2, 3), QTime(4, 5, 6));

namespace {

void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

// The fake installer logs its name, arguments and folder, the arguments once more one by one
// (tab before each), the files it was handed open, and copies the folder with times kept.
const char FakeInstaller[] = "#!/bin/sh\n"
                             "echo \"$(basename \"$0\") $* @ $(pwd)\" >> \"$SETZLING_FAKE_LOG\"\n"
                             "{ printf %s \"$(basename \"$0\")\"; printf '\\t%s' \"$@\"; echo; } "
                             ">> \"$SETZLING_FAKE_LOG.args\"\n"
                             "ls -l /proc/self/fd/ > \"$SETZLING_FAKE_LOG.fds\"\n"
                             "[ -d \"$SETZLING_EVIDENCE\" ] || cp -rp . \"$SETZLING_EVIDENCE\"\n";

// Set by Activate; put back when the fixture goes, so that the next one is made in the real
// temporary folder again.
const char* const ActivatedVariables[] = {
    "TMPDIR", "SETZLING_SYSTEM_DIR", "SETZLING_FAKE_LOG", "SETZLING_EVIDENCE", "SETZLING_RELEASE",
    "PATH"};

// Gives up after about 20 seconds, so that a launcher that never releases it fails, not hangs.
const char HeldInstaller[] =
    "for i in $(seq 1000); do [ -e \"$SETZLING_RELEASE\" ] && break; sleep 0.02; done\n";

} // namespace

QString Fixture::BinDir() {
    return QStringLiteral(SETZLING_BIN_DIR);
}

// Each variable is saved as a value or as absent, so the destructor can unset what was unset
// instead of leaving it empty.
Fixture::Fixture() {
    for (const char* name : ActivatedVariables)
        savedEnvironment << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                             : std::nullopt);
    QDir d(dir.path());
    d.mkpath(QStringLiteral("tmp"));
    d.mkpath(QStringLiteral("system"));
    WriteFile(Path("input/demo.inf"), "[Version]\r\nSignature=\"$Chicago$\"\r\n");
    WriteFile(Path("input/readme.txt"), "Hallo Welt\r\n");
    // Incompressible, so that the package spans three volumes of 75,000 bytes.
    QByteArray guideData(100000, '\0');
    // A fixed seed gives the same bytes in every run.
    QRandomGenerator random(6);
    for (char& c : guideData)
        c = char(random.generate());
    WriteFile(Path("input/tree/docs/guide.txt"), guideData);
    // The time is set after the last write, which would otherwise move it again.
    QFile guide(Path("input/tree/docs/guide.txt"));
    guide.open(QIODevice::ReadWrite);
    guide.setFileTime(GuideTime, QFileDevice::FileModificationTime);
    guide.close();
    WriteFile(Path("input/ro.txt"), "nur lesen");
    // Without write permission for anyone; the destructor gives the owner write back.
    QFile::setPermissions(Path("input/ro.txt"), QFile::ReadOwner | QFile::ReadGroup);
    // Both installer names get the same logging script, executable by the owner so PATH lookup
    // finds them.
    for (const char* name : {"bin/rundll32.exe", "bin/rundll.exe"}) {
        WriteFile(Path(name), FakeInstaller);
        QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// The temporary directory itself is removed after this body, when the dir member is destroyed.
Fixture::~Fixture() {
    // Index i of savedEnvironment belongs to ActivatedVariables[i], the order the constructor
    // saved them in.
    for (int i = 0; i < savedEnvironment.size(); ++i) {
        if (savedEnvironment[i])
            qputenv(ActivatedVariables[i], *savedEnvironment[i]);
        else
            qunsetenv(ActivatedVariables[i]);
    }
    // Extracted read-only files would keep the temporary directory from going.
    QFile::setPermissions(Path("input/ro.txt"), QFile::ReadOwner | QFile::WriteOwner);
}

QStringList Fixture::Build(const PackagePlan& plan, const QString& name) {
    PackageBuilder::Options o;
    o.launcher = BinDir() + QStringLiteral("/setzling");
    o.library = BinDir() + QStringLiteral("/Cabinet.dll");
    o.output = Path(name);
    o.infName = plan.infName;
    const QString inf = Path("input/") + plan.infName;
    // With no ready cabinet, a script named as the plan asks is made from demo.inf when it does
    // not yet exist.
    if (plan.cabinet.isEmpty() && !QFileInfo::exists(inf))
        QFile::copy(Path("input/demo.inf"), inf);
    o.inputs = QStringList{inf, Path("input/readme.txt"), Path("input/ro.txt"), Path("input/tree")};
    o.cabinet = plan.cabinet;
    o.title = plan.title;
    // Empty content gives an empty path and writes no file; otherwise the text goes into the
    // fixture as UTF-8.
    auto text = [this](const QString& file, const QString& content) {
        if (content.isEmpty())
            return QString();
        WriteFile(Path(file), content.toUtf8());
        return Path(file);
    };
    o.descriptionFile = text(QStringLiteral("texts/description.txt"), plan.description);
    o.licenceFile = text(QStringLiteral("texts/licence.txt"), plan.licence);
    o.infoFile = text(QStringLiteral("texts/info.txt"), plan.info);
    o.interactive = plan.interactive;
    o.requireAdmin = plan.requireAdmin;
    o.hideInfo = plan.hideInfo;
    o.useAdvpack = plan.advpack;
    o.scrambled = plan.scrambled;
    o.volumeSize = plan.volumeSize;
    QString error;
    QStringList written = PackageBuilder::Build(o, &error);
    if (written.isEmpty())
        qWarning("package not built: %s", qPrintable(error));
    return written;
}

void Fixture::Activate() const {
    qputenv("TMPDIR", Path("tmp").toUtf8());
    qputenv("SETZLING_SYSTEM_DIR", Path("system").toUtf8());
    qputenv("SETZLING_FAKE_LOG", Path("installer.log").toUtf8());
    qputenv("SETZLING_EVIDENCE", Path("evidence").toUtf8());
    qputenv("SETZLING_RELEASE", Path("release").toUtf8());
    // PATH was saved last, so last() is its original value; the fake installers' folder goes in
    // front of it.
    qputenv("PATH", Path("bin").toUtf8() + ":" + savedEnvironment.last().value_or(""));
}

QStringList Fixture::InstallerLog() const {
    QFile f(Path("installer.log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList Fixture::InstallerOpenFiles() const {
    QFile f(Path("installer.log.fds"));
    QStringList files;
    if (!f.open(QIODevice::ReadOnly))
        return files;
    // Lines of ls -l read "N -> target"; only the target is kept. Each start overwrites this log.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (line.contains(QLatin1String(" -> ")))
            files << line.section(QLatin1String(" -> "), 1);
    return files;
}

QList<QStringList> Fixture::InstallerArguments() const {
    QFile f(Path("installer.log.args"));
    QList<QStringList> starts;
    if (!f.open(QIODevice::ReadOnly))
        return starts;
    // The script writes a tab before each argument, so "rundll.exe\ta b\tc" gives {"rundll.exe",
    // "a b", "c"}, keeping spaces inside arguments.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
        starts << line.split(u'\t');
    return starts;
}

void Fixture::HoldInstaller() {
    for (const char* name : {"bin/rundll32.exe", "bin/rundll.exe"}) {
        QFile f(Path(name));
        // Appended, so the wait runs after the logging and the evidence copy.
        f.open(QIODevice::Append);
        f.write(HeldInstaller);
    }
}

void Fixture::ReleaseInstaller() {
    WriteFile(Path("release"), "");
}

QByteArray Fixture::DeclareSizes(QByteArray cab, quint32 size) {
    const auto le = [&cab](int at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | uchar(cab[at + i]);
        return v;
    };
    int at = int(le(16, 4)); // the files table
    // The entry count is the 2-byte field at offset 28; each entry starts with its 4-byte size.
    for (quint32 n = le(28, 2); n > 0; --n) {
        for (int i = 0; i < 4; ++i)
            cab[at + i] = char(size >> (8 * i));
        // Each entry's name starts 16 bytes in and ends at a zero byte; an entry at 60 named
        // "a.txt" ends at 81, so the next starts at 82.
        at = int(cab.indexOf('\0', at + 16)) + 1; // behind the entry's name
    }
    return cab;
}
