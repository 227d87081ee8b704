#include "install/Flow.h"
#include "package/PackageInfo.h"
#include "platform/QtHost.h"
#include "platform/System.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtHost host;
    char self[PathSize];
    GetSelfPath(self, PathSize);
    return RunLauncher(host, self);
}
