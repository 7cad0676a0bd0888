/*
 * Runs an httplib server, plain or TLS with a test certificate, on a free loopback port in a
 * background thread. It also builds URLs that point to it. Start binds before it listens, so the
 * port is known, and returns only once the server is running.
 */
#include "support/TestServer.h"

#include <stdexcept>

namespace corvane::test {

TestServer::TestServer() : server_(std::make_unique<httplib::Server>()), http(*server_) {}

TestServer::TestServer(const TestCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.certificate.get(), certificate.key.get())),
      http(*server_), tls_(true)
{
}

TestServer::~TestServer()
{
    Stop();
}

void TestServer::Start()
{
    port_ = http.bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("test server: cannot bind to 127.0.0.1");
    thread_ = std::thread([this] { http.listen_after_bind(); });
    // Start waits here so that a request sent right after it returns is not refused.
    while (!http.is_running())
        std::this_thread::yield();
}

void TestServer::Stop()
{
    // The joinable check lets Stop run twice, as an explicit call followed by the destructor, and
    // lets it run before any Start.
    if (thread_.joinable()) {
        http.stop();
        thread_.join();
    }
}

std::string TestServer::Url(const std::string& path) const
{
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

std::u16string TestServer::Url16(const std::string& path) const
{
    const std::string url = Url(path);
    // Each byte becomes one UTF-16 unit, so the result reads the same only for ASCII paths.
    return std::u16string(url.begin(), url.end());
}

}  // namespace corvane::test
