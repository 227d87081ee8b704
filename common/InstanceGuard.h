#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace common {

// One running program per data folder. The first start holds a lock in the folder
// and listens; a later start finds the lock, asks the first to show its window and
// ends without touching anything else.
class InstanceGuard : public QObject {
    Q_OBJECT

public:
    // program names the lock file (".<program>.lock") and the socket.
    InstanceGuard(const QString& program, const QString& dataFolder, QObject* parent = nullptr);
    ~InstanceGuard() override;

    enum class Claim {
        Acquired, // this process is the only one on the folder and now holds it
        Raised,   // a running program holds the folder and was asked to come to the front
        NoAnswer, // a running program holds the folder but did not answer in time
        Failed    // the lock could not be made: see failure()
    };
    // Tries for up to waitMs while a holder is starting or ending.
    Claim claim(int waitMs = 5000);

    enum class Lock { Taken, Held, Failed };
    // One try, without asking a holder anything.
    Lock tryLock();
    // Asks the running instance to raise its window; false when it did not answer.
    bool raiseRunningInstance();
    // The system's error number of a failed claim (ENOSPC for a full disk), 0 if unknown.
    int failure() const { return failure_; }

signals:
    // Another start asked this program to show its window.
    void raiseRequested();

private:
    void listen();
    int creationError() const;

    QString lockPath_;
    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    int failure_ = 0;
};

} // namespace common
