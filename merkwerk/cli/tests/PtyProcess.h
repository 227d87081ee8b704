#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace mw::test {

// A program on a terminal of its own (a pseudo-terminal it has as controlling terminal),
// as a user would run it: what it shows there is read back, answers are typed into it.
class PtyProcess {
public:
    PtyProcess(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment) {
        // Everything the child needs is made before the fork.
        std::vector<QByteArray> argStore{QFile::encodeName(program)};
        for (const QString& a : arguments)
            argStore.push_back(a.toUtf8());
        std::vector<QByteArray> envStore;
        for (const QString& e : environment.toStringList())
            envStore.push_back(e.toUtf8());
        std::vector<char*> argv, envp;
        for (QByteArray& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~PtyProcess() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            ::close(master_);
    }
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // All the terminal showed so far.
    const QByteArray& shown() const { return shown_; }

    // Reads until the terminal shows text; false when the program ended or timed out first.
    bool waitFor(const QByteArray& text, int timeoutMs = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (!shown_.contains(text)) {
            if (closed_ || clock.elapsed() > timeoutMs)
                return false;
            readSome(100);
        }
        return true;
    }
    void type(const QByteArray& line) {
        const QByteArray all = line + '\n';
        (void)!::write(master_, all.constData(), size_t(all.size()));
    }
    // The exit status once the program ended (its output read to the end); -1 on timeout,
    // -2 when a signal ended it.
    int finish(int timeoutMs = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (status_ < 0 && clock.elapsed() <= timeoutMs) {
            if (!closed_) {
                readSome(100);
                continue;
            }
            int raw = 0;
            const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
            if (done == pid_)
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -2;
            else
                ::poll(nullptr, 0, 20);
        }
        return status_;
    }

private:
    void readSome(int waitMs) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0)
            shown_.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            closed_ = true; // EIO: the program closed its terminal
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int status_ = -1;
    bool closed_ = false;
    QByteArray shown_;
};

} // namespace mw::test
