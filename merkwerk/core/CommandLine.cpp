/*
 * Answers the command line in two passes over one shared option set. InformationRequest looks only
 * for --help and --version and lets unknown options pass, because the toolkit has not taken its
 * own yet. UsageCheck then rejects anything beyond --data-dir DIR with status 2. Each returns a
 * default CommandLineAnswer, with finish false, when the program should go on.
 */
#include "CommandLine.h"

#include <QCommandLineParser>

namespace mw {

namespace {

void describe(QCommandLineParser& parser) {
    // The descriptions stay empty because helpText supplies the whole help text; the parser only
    // needs the names and the value name.
    parser.addOption({QStringLiteral("data-dir"), QString(), QStringLiteral("DIR")});
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QString()});
    parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QString()});
}

QString helpText() {
    return QStringLiteral(
        "Usage: merkwerk [--data-dir DIR]\n"
        "Keeps web sites and e-mail contacts in one encrypted database.\n"
        "\n"
        "Options:\n"
        "  --data-dir DIR  use DIR for the database and the settings\n"
        "                  (default: $MERKWERK_HOME, else $XDG_DATA_HOME/merkwerk,\n"
        "                  else ~/.local/share/merkwerk)\n"
        "  -h, --help      print this help and exit\n"
        "  -v, --version   print the version and exit\n"
        "\n"
        "Environment:\n"
        "  MERKWERK_DB_PASSWORD  the database password; the built-in default is public,\n"
        "                        so set your own before the first start\n");
}

// Status 2 sends the text to standard error; the hint to --help follows the parser's or caller's
// message.
CommandLineAnswer usageError(const QString& what) {
    return {true, 2,
            QStringLiteral("merkwerk: ") + what + QStringLiteral("\nTry 'merkwerk --help'.\n")};
}

} // namespace

CommandLineAnswer InformationRequest(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    parser.parse(arguments); // the toolkit's options are unknown here and not an error yet
    if (parser.isSet(QStringLiteral("help")))
        return {true, 0, helpText()};
    // Reached only without --help, so --help wins when both are given; SUITE_VERSION is joined to
    // the literal at compile time.
    if (parser.isSet(QStringLiteral("version")))
        return {true, 0, QStringLiteral("merkwerk " SUITE_VERSION "\n")};
    return {};
}

CommandLineAnswer UsageCheck(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    // Unknown options, such as a misspelt --data-dr, fail here with the parser's own error text.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Only the first stray argument is named in the message.
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));
    // Catches a form like --data-dir= with nothing after it, which parses as set but with an empty
    // value.
    if (parser.isSet(QStringLiteral("data-dir")) &&
        parser.value(QStringLiteral("data-dir")).isEmpty())
        return usageError(QStringLiteral("--data-dir needs a folder"));
    return {};
}

} // namespace mw
