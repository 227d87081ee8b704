#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// One running program per data folder: two on one folder would hand out the same
// receipt numbers. The first start holds a lock in the folder and listens; a later
// start finds the lock, asks the first to come to the front and ends.
class InstanceGuard : public QObject {
    Q_OBJECT

public:
    explicit InstanceGuard(const QString& dataFolder, QObject* parent = nullptr);
    ~InstanceGuard() override;

    enum class Claim {
        Acquired, // this process is the only one on the folder and now holds it
        Raised,   // a running program holds the folder and was asked to come to the front
        NoAnswer, // a running program holds the folder but did not answer in time
        Failed    // the lock could not be made: see failure()
    };

    // Tries for up to waitMs while a holder is starting or ending.
    Claim claim(int waitMs = 5000);
    // The system's error number of a failed claim (ENOSPC for a full disk), 0 if unknown.
    int failure() const { return failure_; }

signals:
    // Another start asked this program to show its window.
    void raiseRequested();

private:
    enum class Lock { Taken, Held, Failed };
    Lock tryLock();
    bool raiseRunningInstance();
    void listen();
    int creationError() const;

    QString lockPath_;
    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    int failure_ = 0;
};
