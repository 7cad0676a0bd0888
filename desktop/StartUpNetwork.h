// The network steps of start-up (update information, first-run notification) on a thread of their own,
// so that the first page shows at once also without a network; the answer comes back to the
// user-interface thread, which makes the offer. The thread works on a copy of the state.
#pragma once

#include "store/StartUp.h"

#include <functional>
#include <memory>

namespace corvane {

class StartUpNetwork {
public:
    // `onAnswer` runs on the user-interface thread with the update information, unless this object is
    // gone by then.
    StartUpNetwork(const ApplicationState& state, std::function<void(const UpdateInfo&)> onAnswer);
    ~StartUpNetwork();
    StartUpNetwork(const StartUpNetwork&) = delete;
    StartUpNetwork& operator=(const StartUpNetwork&) = delete;

private:
    struct Mailbox;
    std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace corvane
