/*
 * Serves fixed pages to tests through one catch-all GET and POST handler that logs each request,
 * then waits out a delay before answering. Release sets a flag under the mutex the waiting
 * handlers use, and the destructor releases before stopping the server so pending answers finish
 * at once.
 */
#include "support/FixtureSite.h"

#include <algorithm>

namespace corvane::test {

FixtureSite::FixtureSite()
{
    Serve();
}

FixtureSite::FixtureSite(const TestCertificate& certificate) : server_(certificate)
{
    Serve();
}

void FixtureSite::Serve()
{
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); };
    server_.http.Get(".*", handler);
    server_.http.Post(".*", handler);
    server_.Start();
}

FixtureSite::~FixtureSite()
{
    Release();
    server_.Stop();
}

void FixtureSite::Release()
{
    {
        std::lock_guard lock(releaseMutex_);
        released_ = true;
    }
    releaseSignal_.notify_all();
}

void FixtureSite::Add(const std::string& path, FixturePage page)
{
    // Handlers read pages_ without a lock, so pages are added before any request is sent.
    pages_[path] = std::move(page);
}

std::vector<std::string> FixtureSite::Requests() const
{
    std::lock_guard lock(logMutex_);
    return log_;
}

std::size_t FixtureSite::Count(const std::string& request) const
{
    const std::vector<std::string> log = Requests();
    // Counts exact entries such as "GET /a.html" in a copy of the log.
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), request));
}

void FixtureSite::Answer(const httplib::Request& request, httplib::Response& response)
{
    {
        std::lock_guard lock(logMutex_);
        // Logged before the lookup, so requests for missing pages are recorded too.
        log_.push_back(request.method + " " + request.target);
    }
    const auto it = pages_.find(request.target);
    const FixturePage page =
        it != pages_.end() ? it->second : FixturePage{404, "text/html", "<html>missing</html>", ""};
    {
        // The longer of the two delays: a 50 ms page on a 200 ms site waits 200 ms; the predicate
        // ends the wait at once if Release already ran.
        const auto delay = std::max(page.delay, std::chrono::milliseconds(delayMs_.load()));
        std::unique_lock lock(releaseMutex_);
        releaseSignal_.wait_for(lock, delay, [this] { return released_; });
    }
    response.status = page.status;
    if (!page.location.empty())
        response.set_header("Location", page.location);
    // An empty content type sets only the body, without the Content-Type header that set_content
    // adds.
    if (page.contentType.empty()) {
        response.body = page.body;
    } else {
        response.set_content(page.body, page.contentType.c_str());
    }
}

std::string RefusedUrl(const std::string& path)
{
    // The site's destructor stops its server when this returns, so the URL names a port that
    // nothing listens on.
    const FixtureSite closed;
    return closed.Url(path);
}

}  // namespace corvane::test
