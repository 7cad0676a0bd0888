/*
 * Hands out a fixed number of tickets under one mutex. Acquire takes a ticket when free_ is above
 * zero and otherwise waits on the condition variable. A ticket returns itself through Release when
 * it is destroyed or assigned over, and Release wakes one waiter.
 */
#include "engine/BodyBudget.h"

#include <algorithm>
#include <chrono>

namespace corvane {

namespace {

// As often as a running transfer looks at its abort flag.
constexpr std::chrono::milliseconds kAbortCheck{20};

}  // namespace

BodyBudget::Ticket& BodyBudget::Ticket::operator=(Ticket&& other) noexcept
{
    // Without this guard, self-assignment would return the ticket and then take back the pointer
    // that Return had just emptied.
    if (this != &other) {
        Return();
        budget_ = std::move(other.budget_);
    }
    return *this;
}

BodyBudget::Ticket::~Ticket()
{
    Return();
}

void BodyBudget::Ticket::Return()
{
    if (budget_)
        budget_->Release();
    // The pointer is reset after the release, so a later destructor call returns nothing a second
    // time.
    budget_.reset();
}

std::shared_ptr<BodyBudget> BodyBudget::Create(int tickets)
{
    // At least one ticket, so Acquire cannot wait forever on a budget created with zero or a
    // negative count.
    return std::shared_ptr<BodyBudget>(new BodyBudget(std::max(1, tickets)));
}

BodyBudget::Ticket BodyBudget::Acquire(const std::atomic<bool>& abort)
{
    std::unique_lock lock(mutex_);
    while (free_ == 0) {
        if (abort.load(std::memory_order_relaxed))
            return Ticket();
        // The wait is timed because setting abort does not notify the condition variable; the flag
        // is looked at again at least every 20 ms.
        returned_.wait_for(lock, kAbortCheck);
    }
    // An abort that arrives just as a ticket comes free still gives an empty ticket, and free_
    // stays untouched.
    if (abort.load(std::memory_order_relaxed))
        return Ticket();
    --free_;
    return Ticket(shared_from_this());
}

int BodyBudget::FreeTickets() const
{
    const std::lock_guard lock(mutex_);
    return free_;
}

void BodyBudget::Release()
{
    {
        const std::lock_guard lock(mutex_);
        ++free_;
    }
    returned_.notify_one();
}

}  // namespace corvane
