// The memory that the bodies of all fetches of one crawl may hold at once. Each fetch reads up to
// kFreeBytes of body on its own; a body that grows beyond that needs one of a few shared tickets, held
// until the fetch is done with the body and every copy of it. So 50 fetches of bombs cost a few large
// bodies, not 50. Shared by the worker threads of a crawl; thread-safe. A ticket keeps its budget alive.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace corvane {

class BodyBudget : public std::enable_shared_from_this<BodyBudget> {
public:
    static constexpr std::size_t kFreeBytes = 1024 * 1024;
    // A body at the client's limit costs about 66 MB while it is decoded and read (its raw bytes and
    // their UTF-16 text at once, then the text as the link scans' working text); four of them and 50
    // fetches at kFreeBytes stay well under 1 GB together, with room for what the allocator keeps and
    // the decompressors' windows.
    static constexpr int kDefaultTickets = 4;

    // One large body's share; returned when destroyed. Empty when the wait for it was given up.
    class Ticket {
    public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept = default;
        Ticket& operator=(Ticket&& other) noexcept;
        ~Ticket();
        explicit operator bool() const { return budget_ != nullptr; }

    private:
        friend class BodyBudget;
        explicit Ticket(std::shared_ptr<BodyBudget> budget) : budget_(std::move(budget)) {}
        void Return();

        std::shared_ptr<BodyBudget> budget_;
    };

    static std::shared_ptr<BodyBudget> Create(int tickets = kDefaultTickets);

    // Waits until a ticket is free; an empty ticket once `abort` is set, which is looked at every 20 ms.
    Ticket Acquire(const std::atomic<bool>& abort);
    // Tickets not held by anyone at this moment.
    int FreeTickets() const;

private:
    explicit BodyBudget(int tickets) : free_(tickets) {}
    void Release();

    mutable std::mutex mutex_;
    std::condition_variable returned_;
    int free_;
};

}  // namespace corvane
