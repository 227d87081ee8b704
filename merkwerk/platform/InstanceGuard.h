#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace mw {

// One running program per data folder. The first start holds a lock in the folder
// and listens; a later start finds the lock, asks the first to show its window
// and ends without touching anything else.
class InstanceGuard : public QObject {
    Q_OBJECT

public:
    explicit InstanceGuard(const QString& dataFolder, QObject* parent = nullptr);
    ~InstanceGuard() override;

    enum class Claim {
        Acquired,       // this process is the only one on the folder and now holds it
        HeldByInstance, // a running merkwerk holds the folder
        Failed          // the lock could not be made: see failure()
    };

    Claim acquire();
    // The system's error number of a failed claim (ENOSPC for a full disk), 0 if unknown.
    int failure() const { return failure_; }
    // Asks the running instance to raise its window; false when it did not answer.
    bool raiseRunningInstance();

signals:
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

} // namespace mw
