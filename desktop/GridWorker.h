// The grid window's background work: one job at a time on a thread of its own (loading the crawl result,
// building the rows of a refill, sorting, releasing the table), its result handed back to the
// user-interface thread through the event queue of the window. Start and the completions run on the
// user-interface thread; a job may only read what the window leaves untouched while it runs.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <thread>
#include <utility>

namespace corvane {

class GridWorker {
public:
    // `context` receives the completions; it must outlive the worker (make the worker its member).
    explicit GridWorker(QObject* context) : context_(context) {}
    // Waits for a job that still runs; its completion is dropped with the context's queued events.
    ~GridWorker()
    {
        if (thread_.joinable())
            thread_.join();
    }
    GridWorker(const GridWorker&) = delete;
    GridWorker& operator=(const GridWorker&) = delete;

    // True from Start until the completion has run.
    bool Busy() const { return busy_; }

    // Runs `work()` on the worker thread, then `done(result)` on the context's thread. Call only while
    // not Busy.
    template <typename Work, typename Done>
    void Start(Work work, Done done)
    {
        busy_ = true;
        thread_ = std::thread([this, work = std::move(work), done = std::move(done)]() mutable {
            using Result = decltype(work());
            // Shared so that the queued call stays copyable whatever the result holds.
            auto result = std::make_shared<Result>(work());
            QMetaObject::invokeMethod(
                context_,
                [this, done = std::move(done), result]() mutable {
                    thread_.join();
                    busy_ = false;
                    done(std::move(*result));
                },
                Qt::QueuedConnection);
        });
    }

private:
    QObject* context_;
    std::thread thread_;
    bool busy_ = false;
};

}  // namespace corvane
