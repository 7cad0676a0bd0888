// One running program per user: the first start holds a lock file and listens on a local socket; a second
// start finds the lock, sends the show message over the socket and ends. User-interface thread.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace corvane {

inline constexpr char kInstanceName[] = "VARDEL_KVEL_APPLICATION";
inline constexpr char kShowMessage[] = "WM_KVEL_SHOWUI";

// The one folder of the user's lock file and socket: /tmp/vardel-corvane-UID. It depends on nothing in the
// environment, so that every start of the user's finds it (a cron job, another shell, sudo -E), and the
// user alone may write in it.
QString InstanceFolder();

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `name` names the lock file and the socket in `folder` (InstanceFolder() when empty).
    explicit SingleInstance(const QString& name = QString::fromLatin1(kInstanceName), const QString& folder = {},
                            QObject* parent = nullptr);

    // True when no other instance runs; this one then answers show messages. False when another holds the
    // lock, or when the folder cannot be used (Problem() says why).
    bool Acquire();
    // Asks the running instance to show itself; true when the message was delivered.
    bool NotifyRunning() const;
    // Why this start could not run or reach the running instance, for the user.
    QString Problem() const;

    QString LockFilePath() const { return folder_ + QStringLiteral("/") + name_ + QStringLiteral(".lock"); }
    QString SocketPath() const { return folder_ + QStringLiteral("/") + name_ + QStringLiteral(".socket"); }

signals:
    void ShowRequested();

private:
    void Receive();

    QString name_;
    QString folder_;
    QString folderProblem_;
    std::unique_ptr<QLockFile> lock_;
    // After the lock: the socket goes first, while the lock still guards it.
    QLocalServer server_;
};

// A second start: brings the running instance to the front and gives 0; when that cannot be reached,
// says so in a message box and on standard error and gives 1.
int HandOverToRunningInstance(const SingleInstance& instance);

}  // namespace corvane
