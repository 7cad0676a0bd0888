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

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `name` names the lock file (in the user's runtime folder) and the socket.
    explicit SingleInstance(const QString& name = QString::fromLatin1(kInstanceName), QObject* parent = nullptr);

    // True when no other instance runs; this one then answers show messages.
    bool Acquire();
    // Asks the running instance to show itself; true when the message was delivered.
    bool NotifyRunning() const;

signals:
    void ShowRequested();

private:
    void Receive();

    QString socketName_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

}  // namespace corvane
