#include "install/Flow.h"
#include "package/PackageInfo.h"
#include "platform/QtHost.h"
#include "platform/System.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The launcher speaks German; so do the toolkit's own buttons.
    QTranslator qtTexts;
    if (qtTexts.load(QString::fromUtf8("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // The window layouts are measured in units of an 8-point font.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    QtHost host;
    char self[PathSize];
    GetSelfPath(self, PathSize);
    return RunLauncher(host, self);
}
