#include "desktop/StartUpNetwork.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <mutex>
#include <thread>

namespace corvane {

// Shared by the thread and the owner; the owner's end closes it, so a late answer goes nowhere. The
// thread is detached: a program that closes while the network still waits ends without waiting for it.
struct StartUpNetwork::Mailbox {
    std::mutex mutex;
    QObject receiver;  // lives on the user-interface thread, as long as the mailbox is open
    bool open = true;
    std::function<void(const UpdateInfo&)> onAnswer;
};

StartUpNetwork::StartUpNetwork(const ApplicationState& state, std::function<void(const UpdateInfo&)> onAnswer)
    : mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->onAnswer = std::move(onAnswer);
    std::thread([mailbox = mailbox_, state] {
        const UpdateInfo info = StartUpNetworkSteps(state);
        const std::lock_guard lock(mailbox->mutex);
        if (!mailbox->open)
            return;
        QMetaObject::invokeMethod(
            &mailbox->receiver,
            [mailbox, info] {
                if (mailbox->open)
                    mailbox->onAnswer(info);
            },
            Qt::QueuedConnection);
    }).detach();
}

StartUpNetwork::~StartUpNetwork()
{
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->open = false;
}

}  // namespace corvane
