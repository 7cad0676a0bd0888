// A small website served by a TestServer: fixed pages by path, an optional delay, and a log of the
// requests in arrival order. Handlers run on the server's threads; the log is guarded.
#pragma once

#include "support/TestServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace corvane::test {

struct FixturePage {
    int status = 200;
    std::string contentType = "text/html";
    std::string body;
    std::string location;                // sent as the Location header when not empty
    std::chrono::milliseconds delay{0};  // waited before answering, unless the site is released
};

class FixtureSite {
public:
    FixtureSite();
    // Served over HTTPS with `certificate`, which must outlive the site.
    explicit FixtureSite(const TestCertificate& certificate);
    ~FixtureSite();

    // Pages not added answer 404 with an HTML body.
    void Add(const std::string& path, FixturePage page);
    // Every answer waits this long first (or its page's own delay, when longer); Release() ends every
    // wait at once, for good.
    void SetDelay(std::chrono::milliseconds delay) { delayMs_ = delay.count(); }
    void Release();

    std::string Url(const std::string& path = "/") const { return server_.Url(path); }
    std::u16string Url16(const std::string& path = "/") const { return server_.Url16(path); }
    int Port() const { return server_.Port(); }

    // "HEAD /a.html", "GET /a.html", ... in arrival order.
    std::vector<std::string> Requests() const;
    std::size_t Count(const std::string& request) const;

private:
    void Serve();
    void Answer(const httplib::Request& request, httplib::Response& response);

    TestServer server_;
    std::map<std::string, FixturePage> pages_;
    std::atomic<long long> delayMs_{0};
    std::mutex releaseMutex_;
    std::condition_variable releaseSignal_;
    bool released_ = false;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
};

// A URL on 127.0.0.1 whose port was just given up by a server: connections to it are refused.
std::string RefusedUrl(const std::string& path = "/");

}  // namespace corvane::test
