/*
 * Command-line front end that maps options and positional file arguments onto
 * PackageBuilder::Options, runs PackageBuilder::Build and prints each written file on its own
 * line. It finds the default launcher and cabinet library relative to its own executable. When no
 * setzling lies beside it, it falls back to the folder given by SETZLING_IMAGES_FROM_BIN. Usage
 * errors exit with status 2, and build failures exit with 1 after the message is printed to
 * standard error. Success exits with 0.
 */
#include "PackageBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("setzling-pack"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Builds a one-file setup launcher: the setzling launcher, its cabinet library, a header "
        "with\n"
        "texts and switches, and a cabinet with the setup script and the files it installs.\n"
        "Text files are read as UTF-8 and stored in Windows-1252 (line ends become CR LF).\n"
        "Files are stored under their own name; the contents of a folder under their path\n"
        "relative to it. Example:\n"
        "  setzling-pack -o setup.run --inf demo.inf --title \"Demo 1.0\" \\\n"
        "      --description about.txt --licence licence.txt demo.inf demo.txt"));
    p.addHelpOption();
    p.addVersionOption();
    p.addPositionalArgument(QStringLiteral("files"),
                            QStringLiteral("Files or folders to put into the cabinet (one of them "
                                           "must be the setup script)."),
                            QStringLiteral("[files...]"));
    // Beside the tool in a build folder; in the suite's libexec folder once installed.
    QString binDir = QCoreApplication::applicationDirPath();
    // The presence of "setzling" beside the executable distinguishes a build tree from the
    // relative folder named by SETZLING_IMAGES_FROM_BIN; the result feeds both default image paths
    // below.
    if (!QFileInfo::exists(binDir + QStringLiteral("/setzling")))
        binDir = QDir::cleanPath(binDir + QStringLiteral("/" SETZLING_IMAGES_FROM_BIN));
    QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The launcher file to write. Further volumes replace "
                                             "its last three characters by 001, 002, ..."),
                              QStringLiteral("file"));
    QCommandLineOption inf(QStringLiteral("inf"),
                           QStringLiteral("File name of the setup script at the top of the "
                                          "cabinet, without a folder (required)."),
                           QStringLiteral("name"));
    QCommandLineOption cabinet(QStringLiteral("cabinet"),
                               QStringLiteral("Use this ready cabinet instead of files."),
                               QStringLiteral("file"));
    // A switch without a value; its presence selects Compression::None below.
    QCommandLineOption stored(QStringLiteral("store"),
                              QStringLiteral("Store the files uncompressed (default: MSZIP)."));
    QCommandLineOption title(QStringLiteral("title"),
                             QStringLiteral("Caption of the main window and of the diskette "
                                            "prompt (at most 255 bytes)."),
                             QStringLiteral("text"));
    QCommandLineOption description(QStringLiteral("description"),
                                   QStringLiteral("Text shown in the main window before the "
                                                  "installation; without it the built-in text is "
                                                  "shown."),
                                   QStringLiteral("file"));
    QCommandLineOption licence(QStringLiteral("licence"),
                               QStringLiteral("Licence agreement the user must accept before "
                                              "installing."),
                               QStringLiteral("file"));
    QCommandLineOption info(QStringLiteral("info"),
                            QStringLiteral("Text appended to the info box after the installation "
                                           "(at most 255 bytes)."),
                            QStringLiteral("file"));
    QCommandLineOption interactive(QStringLiteral("interactive"),
                                   QStringLiteral("The window waits for the user. Without it, a "
                                                  "package without description installs and "
                                                  "closes by itself."));
    QCommandLineOption admin(QStringLiteral("require-admin"),
                             QStringLiteral("Only an administrator (root, or a member of sudo, "
                                            "wheel or admin) may run the package."));
    QCommandLineOption hideInfo(QStringLiteral("hide-info"),
                                QStringLiteral("Offer no info button after the installation."));
    QCommandLineOption advpack(QStringLiteral("advpack"),
                               QStringLiteral("Install with the advanced INF installer "
                                              "(rundll32.exe advpack,LaunchINFSection) instead of "
                                              "the plain one."));
    // Presence turns scrambling off, since Options defaults scrambled to true.
    QCommandLineOption plain(QStringLiteral("no-scramble"),
                             QStringLiteral("Store the cabinet bytes as they are (texts are "
                                            "always scrambled)."));
    QCommandLineOption volume(QStringLiteral("volume-size"),
                              QStringLiteral("Split the package into volumes (diskettes) of at "
                                             "most this many bytes."),
                              QStringLiteral("bytes"));
    // The default value makes p.value(launcher) return the located path when the option is absent.
    QCommandLineOption launcher(QStringLiteral("launcher"),
                                QStringLiteral("The launcher executable (default: setzling beside "
                                               "this tool)."),
                                QStringLiteral("file"), binDir + QStringLiteral("/setzling"));
    QCommandLineOption library(QStringLiteral("library"),
                               QStringLiteral("The cabinet library (default: Cabinet.dll beside "
                                              "this tool)."),
                               QStringLiteral("file"), binDir + QStringLiteral("/Cabinet.dll"));
    // Options not registered here are rejected by the parser as unknown.
    p.addOptions({output, inf, cabinet, stored, title, description, licence, info, interactive,
                  admin, hideInfo, advpack, plain, volume, launcher, library});
    // process handles --help and --version itself and exits on a parse error.
    p.process(app);

    QTextStream err(stderr);
    // Either positional files or a ready cabinet must be given. The checks for an empty --inf or
    // one with a folder part stay with Build.
    if (!p.isSet(output) || !p.isSet(inf) ||
        (p.positionalArguments().isEmpty() && !p.isSet(cabinet))) {
        err << "setzling-pack: --output, --inf and files (or --cabinet) are required; see --help\n";
        return 2;
    }
    PackageBuilder::Options o;
    o.launcher = p.value(launcher);
    o.library = p.value(library);
    o.output = p.value(output);
    o.infName = p.value(inf);
    o.inputs = p.positionalArguments();
    // Empty when --cabinet is absent, which makes MakeCabinet pack the inputs; when it is set,
    // MakeCabinet ignores the positional files.
    o.cabinet = p.value(cabinet);
    if (p.isSet(stored))
        o.compression = CabinetWriter::Compression::None;
    o.title = p.value(title);
    o.descriptionFile = p.value(description);
    o.licenceFile = p.value(licence);
    o.infoFile = p.value(info);
    o.interactive = p.isSet(interactive);
    o.requireAdmin = p.isSet(admin);
    o.hideInfo = p.isSet(hideInfo);
    o.useAdvpack = p.isSet(advpack);
    o.scrambled = !p.isSet(plain);
    // Non-numeric, zero and negative sizes are refused. Inside Options, zero means a single file,
    // so an explicit 0 cannot silently turn splitting off.
    if (p.isSet(volume)) {
        bool ok = false;
        o.volumeSize = p.value(volume).toLongLong(&ok);
        if (!ok || o.volumeSize <= 0) {
            err << "setzling-pack: --volume-size needs a positive number of bytes\n";
            return 2;
        }
    }
    QString error;
    // An empty list is the only failure signal; error then holds the message.
    const QStringList written = PackageBuilder::Build(o, &error);
    if (written.isEmpty()) {
        err << "setzling-pack: " << error << "\n";
        return 1;
    }
    // Paths go to standard output one per line, with volume 0 first.
    QTextStream out(stdout);
    for (const QString& file : written)
        out << file << "\n";
    return 0;
}
