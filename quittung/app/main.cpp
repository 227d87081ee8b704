#include "Program.h"
#include "ProgramIcon.h"
#include "QtPrinter.h"
#include "QtPrompter.h"
#include "SystemServices.h"
#include "common/InstanceGuard.h"
#include "common/ScreenFit.h"
#include "common/TerminationSignal.h"
#include "common/WindowSystemGuard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTranslator>
#include <sys/stat.h>

namespace {

QString dataFolder(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("data-dir")))
        return parser.value(QStringLiteral("data-dir"));
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("quittung"));
}

void nameProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("quittung"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Belegmax"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.1"));
}

// A German program: the toolkit's own dialogs, buttons and help texts speak German too.
void speakGerman(QTranslator& qtTexts) {
    if (qtTexts.load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
}

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Belegmax: Quittungen schreiben und drucken"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("data-dir"),
                      QStringLiteral("Ordner für Einstellungen und Quittungen."),
                      QStringLiteral("DIR")});
}

bool asksForInformation(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "--help-all" || a == "-?" || a == "-v" ||
            a == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    // The receipts and settings are their owner's only: new files come out 0600.
    ::umask(077);
    // Help and version need no display: they are answered before any window system is.
    if (asksForInformation(argc, argv)) {
        QCoreApplication core(argc, argv);
        nameProgram();
        QTranslator qtTexts;
        speakGerman(qtTexts);
        QCommandLineParser parser;
        describe(parser);
        parser.process(core); // prints and ends
        return 0;
    }
    common::WindowSystemGuard windowSystem("quittung");
    QApplication app(argc, argv);
    windowSystem.release();
    nameProgram();
    // Every window carries the icon; the desktop file name ties them to the menu entry.
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("quittung"));
    common::ScreenFit screenFit;
    app.installEventFilter(&screenFit);
    QTranslator qtTexts;
    speakGerman(qtTexts);

    QCommandLineParser parser;
    describe(parser);
    parser.process(app);

    // Every settings and receipt file lives in the data folder, used as working directory.
    const QString folder = dataFolder(parser);
    if (!SettingsDir::makePrivateFolder(folder) || !QDir::setCurrent(folder)) {
        QMessageBox::critical(
            nullptr, QStringLiteral("Belegmax"),
            QStringLiteral("Der Datenordner %1 kann nicht angelegt oder geöffnet werden.")
                .arg(folder));
        return 1;
    }

    // One program per data folder; a second start brings the first to the front.
    common::InstanceGuard instance(QStringLiteral("quittung"), QDir::currentPath());
    switch (instance.claim()) {
    case common::InstanceGuard::Claim::Acquired:
        break;
    case common::InstanceGuard::Claim::Raised:
        return 0;
    case common::InstanceGuard::Claim::NoAnswer:
        QMessageBox::critical(
            nullptr, QStringLiteral("Belegmax"),
            QStringLiteral("Belegmax läuft bereits mit dem Datenordner %1, antwortet aber nicht.")
                .arg(folder));
        return 1;
    case common::InstanceGuard::Claim::Failed:
        QMessageBox::critical(nullptr, QStringLiteral("Belegmax"),
                              QStringLiteral("Der Datenordner %1 kann nicht belegt werden: %2")
                                  .arg(folder, SettingsDir::errorText(instance.failure())));
        return 1;
    }

    QtPrompter prompter;
    SystemClock clock;
    SystemBeeper beeper;
    QtPrinter printer;
    const Services services{prompter, clock, beeper, printer};

    Program program(services, SettingsDir(QStringLiteral(".")));
    QObject::connect(&program, &Program::ended, &app, [] { QApplication::exit(0); });
    // Log-off and kill end the program the ordinary way, as ENDE does.
    common::TerminationSignal termination;
    QObject::connect(&termination, &common::TerminationSignal::requested, &program,
                     &Program::requestEnd);
    QObject::connect(&instance, &common::InstanceGuard::raiseRequested, &program, &Program::raise);
    program.start();
    return app.exec();
}
