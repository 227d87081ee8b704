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

    // True when this process is the only one on the folder (and now holds it).
    bool acquire();
    // Asks the running instance to raise its window; false when it did not answer.
    bool raiseRunningInstance();

signals:
    void raiseRequested();

private:
    void listen();

    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace mw
