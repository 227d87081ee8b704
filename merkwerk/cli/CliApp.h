#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QTextStream;

namespace mw {

class Keyring;

// What the command line needs of its surroundings: the two output streams, the
// terminal for passwords (nullopt: no terminal, or the user gave up), and the keyring.
struct CliIo {
    QTextStream& out;
    QTextStream& err;
    // A line of standard input (--password-stdin); nullopt at its end.
    std::function<std::optional<QString>()> readLine;
    // Asks on the terminal without echo; nullopt when there is no terminal.
    std::function<std::optional<QString>(const QString& prompt)> askSecret;
    // Where the database key of a data folder may be remembered; none: nowhere.
    Keyring* keyring = nullptr;
    // The environment's database key; nullopt: the one EnvironmentKey() took.
    std::optional<QString> environmentKey;
};

// The commands, in the order the usage lists them; each runs its own handler.
QStringList CliCommands();

// Runs one command line (without the program name) and gives the exit status:
// 0 done, 1 failed, 2 not understood.
int RunCli(const QStringList& arguments, CliIo& io);

} // namespace mw
