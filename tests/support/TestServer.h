// An HTTP or HTTPS server on 127.0.0.1 with a free port, running on its own thread for the life of
// the object. Register handlers on `http` before Start(); Stop() (or the destructor) joins the thread.
#pragma once

#include "support/TestCertificates.h"

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace corvane::test {

class TestServer {
    std::unique_ptr<httplib::Server> server_;

public:
    TestServer();
    // Serves HTTPS with `certificate`, which must outlive the server.
    explicit TestServer(const TestCertificate& certificate);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void Start();
    void Stop();

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" ("https://..." for HTTPS) followed by path (which should begin with "/").
    std::string Url(const std::string& path = "/") const;
    std::u16string Url16(const std::string& path = "/") const;

    httplib::Server& http;

private:
    bool tls_ = false;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace corvane::test
