/*
 * Keeps one process per data folder with a lock file in that folder and a local socket named after
 * the user and the folder's canonical path. acquire takes the lock without waiting and then
 * listens. A later process that fails to take the lock calls raiseRunningInstance, which sends one
 * raise line that the listener turns into raiseRequested.
 */
#include "InstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace mw {

namespace {
const QByteArray kRaise = "raise\n";
}

InstanceGuard::InstanceGuard(const QString& dataFolder, QObject* parent)
    : QObject(parent),
      lock_(std::make_unique<QLockFile>(dataFolder + QStringLiteral("/.merkwerk.lock"))) {
    // The NUL keeps user and path apart; the name is "merkwerk-" plus the first 16 hex digits of
    // the SHA-1, so it differs per user and per folder.
    const QByteArray id = (qgetenv("USER") + '\0' + QDir(dataFolder).canonicalPath().toUtf8());
    serverName_ = QStringLiteral("merkwerk-") +
                  QString::fromLatin1(
                      QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16));
    lock_->setStaleLockTime(0);
}

InstanceGuard::~InstanceGuard() = default;

bool InstanceGuard::acquire() {
    // A timeout of 0 fails at once on a held lock instead of waiting.
    if (!lock_->tryLock(0))
        return false;
    listen();
    return true;
}

void InstanceGuard::listen() {
    server_ = new QLocalServer(this);
    // Only the same user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverName_); // left over from a crashed run
    // When listening fails the lock is still held, and raise requests go unanswered.
    if (!server_->listen(serverName_))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // The socket is closed after its first read, whatever that read held.
                if (socket->readAll().startsWith(kRaise))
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
    // Connecting counts as an answer; the write and the server's disconnect are then waited for
    // briefly, so the line goes out before the socket closes.
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kRaise);
    socket.waitForBytesWritten(1000);
    socket.waitForDisconnected(500);
    return true;
}

} // namespace mw
