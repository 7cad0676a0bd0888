#include "desktop/SingleInstance.h"

#include <QLocalSocket>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

constexpr int kMessageTimeoutMs = 2000;

// Creates the folder when it is missing; an empty text when it is a folder of this user that no one else
// may write in, else the reason it cannot be used. Another user could otherwise have made it first and
// answer our second starts or take their socket away.
QString CheckFolder(const QString& folder)
{
    const QByteArray path = folder.toLocal8Bit();
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 022) != 0)
        return QStringLiteral("%1 is not a folder of this user that only this user may write in; remove it")
            .arg(folder);
    return {};
}

}  // namespace

QString InstanceFolder()
{
    return QStringLiteral("/tmp/vardel-corvane-%1").arg(::getuid());
}

SingleInstance::SingleInstance(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent), name_(name), folder_(folder.isEmpty() ? InstanceFolder() : folder),
      folderProblem_(CheckFolder(folder_)), lock_(std::make_unique<QLockFile>(LockFilePath()))
{
    lock_->setStaleLockTime(0);  // a lock is stale only when its process is gone
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::Receive);
}

bool SingleInstance::Acquire()
{
    if (!folderProblem_.isEmpty() || !lock_->tryLock(0))
        return false;
    // The lock is ours and guards the socket beside it, so a socket left behind by a crashed instance can go.
    QLocalServer::removeServer(SocketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(SocketPath());
    return true;
}

bool SingleInstance::NotifyRunning() const
{
    if (!folderProblem_.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(kMessageTimeoutMs))
        return false;
    socket.write(kShowMessage);
    socket.write("\n");
    const bool sent = socket.waitForBytesWritten(kMessageTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

QString SingleInstance::Problem() const
{
    if (!folderProblem_.isEmpty())
        return QStringLiteral("Vardel Corvane cannot start: %1.").arg(folderProblem_);
    qint64 process = 0;
    QString host;
    QString application;
    const QString holder =
        lock_->getLockInfo(&process, &host, &application) ? QStringLiteral(" (process %1)").arg(process) : QString();
    return QStringLiteral("Vardel Corvane is running already%1, but it does not answer at %2. End that process "
                          "and start the program again.")
        .arg(holder, SocketPath());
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

int HandOverToRunningInstance(const SingleInstance& instance)
{
    if (instance.NotifyRunning())
        return 0;
    const QString problem = instance.Problem();
    std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QStringLiteral("Vardel Corvane"), problem);
    return 1;
}

}  // namespace corvane
