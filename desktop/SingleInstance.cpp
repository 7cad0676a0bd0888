#include "desktop/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace corvane {
namespace {

constexpr int kMessageTimeoutMs = 2000;

QString LockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    // Per user, as the runtime folder is; the socket lives in the shared temporary folder.
    : QObject(parent), socketName_(name + u'-' + QString::number(::getuid())),
      lock_(std::make_unique<QLockFile>(LockFolder() + u'/' + name + QStringLiteral(".lock")))
{
    lock_->setStaleLockTime(0);  // a lock is stale only when its process is gone
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::Receive);
}

bool SingleInstance::Acquire()
{
    if (!lock_->tryLock(0))
        return false;
    // The lock is ours, so a socket left behind by a crashed instance can go.
    QLocalServer::removeServer(socketName_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketName_);
    return true;
}

bool SingleInstance::NotifyRunning() const
{
    QLocalSocket socket;
    socket.connectToServer(socketName_);
    if (!socket.waitForConnected(kMessageTimeoutMs))
        return false;
    socket.write(kShowMessage);
    socket.write("\n");
    const bool sent = socket.waitForBytesWritten(kMessageTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::Receive()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            // Only the one message; anything else on the socket is dropped.
            if (socket->readLine(64).trimmed() == kShowMessage)
                emit ShowRequested();
            socket->disconnectFromServer();
        });
    }
}

}  // namespace corvane
