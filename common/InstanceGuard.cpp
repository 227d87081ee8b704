#include "InstanceGuard.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace common {

namespace {
const QByteArray RaiseRequest = "raise\n";
}

InstanceGuard::InstanceGuard(const QString& program, const QString& dataFolder, QObject* parent)
    : QObject(parent),
      lockPath_(QDir(dataFolder).filePath(QLatin1Char('.') + program + QStringLiteral(".lock"))),
      lock_(std::make_unique<QLockFile>(lockPath_)) {
    // One name per user and folder, short enough for a socket path.
    const QByteArray id =
        QByteArray::number(qint64(::geteuid())) + '\0' + QDir(dataFolder).canonicalPath().toUtf8();
    serverName_ = program + QLatin1Char('-') +
                  QString::fromLatin1(
                      QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16));
    lock_->setStaleLockTime(0);
}

InstanceGuard::~InstanceGuard() = default;

InstanceGuard::Claim InstanceGuard::claim(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        switch (tryLock()) {
        case Lock::Taken:
            return Claim::Acquired;
        case Lock::Failed:
            return Claim::Failed;
        case Lock::Held:
            if (raiseRunningInstance())
                return Claim::Raised;
            break;
        }
        // A program that has just taken the folder listens a moment later; one that
        // has just ended leaves the lock free.
        if (deadline.hasExpired())
            return Claim::NoAnswer;
        QThread::msleep(100);
    }
}

InstanceGuard::Lock InstanceGuard::tryLock() {
    failure_ = 0;
    if (!lock_->tryLock(0)) {
        // Only the lock of a live program is refused this way; a stale one is taken over.
        if (lock_->error() == QLockFile::LockFailedError)
            return Lock::Held;
        failure_ = creationError();
        return Lock::Failed;
    }
    QFile::setPermissions(lockPath_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    listen();
    return Lock::Taken;
}

// The lock file tells no reason for its failure; making such a file once more does.
int InstanceGuard::creationError() const {
    const QByteArray path = QFile::encodeName(lockPath_);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? 0 : errno;
    const QByteArray probe = QByteArray::number(qint64(::getpid())) + '\n';
    const ssize_t written = ::write(fd, probe.constData(), size_t(probe.size()));
    // A short write to a file means the space ran out.
    const int error = written < 0 ? errno : written < probe.size() ? ENOSPC : 0;
    ::close(fd);
    ::unlink(path.constData());
    return error;
}

void InstanceGuard::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverName_); // left over from a crashed run
    if (!server_->listen(serverName_))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith(RaiseRequest))
                    emit raiseRequested();
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool InstanceGuard::raiseRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(1000);
    socket.waitForDisconnected(500);
    return true;
}

} // namespace common
