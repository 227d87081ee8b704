#include "CliApp.h"
#include "core/CoreDumps.h"
#include "database/DatabaseKeys.h"
#include "platform/DesktopKeyring.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::optional<QString> ReadLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    return QString::fromLocal8Bit(line);
}

// The terminal itself, not standard input, so that a password never comes from a pipe
// by accident; echo is off while it is typed.
std::optional<QString> AskSecret(const QString& prompt) {
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        return std::nullopt;
    const int fd = fileno(tty);
    termios saved{};
    const bool isTerminal = tcgetattr(fd, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::fputs(prompt.toLocal8Bit().constData(), tty);
    std::fflush(tty);
    std::string line;
    int c = 0;
    while ((c = std::fgetc(tty)) != EOF && c != '\n')
        line.push_back(char(c));
    if (isTerminal)
        tcsetattr(fd, TCSAFLUSH, &saved);
    std::fputs("\n", tty);
    std::fclose(tty);
    if (c == EOF && line.empty())
        return std::nullopt;
    return QString::fromLocal8Bit(line);
}

} // namespace

int main(int argc, char* argv[]) {
    // The key is taken out of the environment at once and no core file may hold it.
    mw::ForbidCoreDumps();
    mw::EnvironmentKey();
    // Exports and the database are their owner's only, as merkwerk keeps them.
    ::umask(077);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("merkwerk-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    mw::DesktopKeyring keyring;
    mw::CliIo io{out, err, ReadLine, AskSecret, &keyring, std::nullopt};
    const int status = mw::RunCli(QCoreApplication::arguments().mid(1), io);
    out.flush();
    err.flush();
    return status;
}
