#pragma once

#include <QString>
#include <QStringList>

namespace mw {

// What the command line settles before the program proper: print a text and end.
struct CommandLineAnswer {
    bool finish = false;
    int exitCode = 0;
    QString text; // standard output for status 0, standard error otherwise
};

// --help and --version, answered before the toolkit starts, so they need no display.
// The toolkit's own options may still be among the arguments and are let be.
CommandLineAnswer InformationRequest(const QStringList& arguments);

// Once the toolkit has taken its own options: anything else but --data-dir DIR is a
// usage error (status 2), so a misspelt option never starts on the wrong folder.
CommandLineAnswer UsageCheck(const QStringList& arguments);

} // namespace mw
