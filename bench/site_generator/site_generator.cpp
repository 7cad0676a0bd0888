// A web server on 127.0.0.1 that answers a generated site of N pages without any files, so that
// crawls of a million pages and more can be measured. The site is a pure function of N: page i
// links to its ten children 10i+1..10i+10 of a ten-ary tree (so every page is reachable within
// log10 N + 1 levels) and to pseudo-random pages up to 30 links; some links carry a fragment (a few
// of them name an anchor the page lacks), every 50th page links to a redirect and every 100th to a
// missing page. Answers as a stock nginx does: HEAD gets the headers of GET, 404 and 301 carry
// small HTML bodies, connections stay alive.
// Usage: site_generator PAGES [--port P] [--threads T]
// Prints "port P" when it listens; on SIGINT or SIGTERM prints the requests it answered and ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// Set by the signal handler and read by every Serve loop after each epoll_wait, which times out
// after 200 ms, so a loop notices a quit within about 200 ms even when no traffic arrives.
std::atomic<bool> gQuit{false};
extern "C" void OnSignal(int)
{
    gQuit.store(true);
}

// Shared by all event-loop threads, which only increment it with relaxed adds; main reads it after
// joining them. Each request adds to exactly one of head or get and to exactly one of ok, redirect
// or missing.
struct Counts {
    std::atomic<std::uint64_t> head{0}, get{0}, ok{0}, redirect{0}, missing{0};
};

// Spreads the bits of x so that neighbouring inputs give unrelated outputs; used for the
// pseudo-random link targets and redirect targets, which keeps the whole site a fixed function of
// N.
std::uint64_t Mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

// Page 0 is the root; PageOf turns these paths back into numbers.
std::string PagePath(std::uint64_t page)
{
    return page == 0 ? "/" : "/p/" + std::to_string(page) + ".html";
}

constexpr int kLinksPerPage = 30;

// Links are added in this order: tree children, then a redirect, then a missing page, then
// pseudo-random pages until there are 30. With pages = 100, page 3 gets children 31..40 and 20
// random links (k = 0..19); page 50 has no children below 100, so it gets 28 random links after
// its redirect and missing link.
std::string PageBody(std::uint64_t page, std::uint64_t pages)
{
    std::string body;
    body.reserve(3000);
    const std::string number = std::to_string(page);
    body += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Page " + number +
        " of the generated site</title>\n<meta name=\"description\" content=\"Generated page " + number + ", one of " +
        std::to_string(pages) + "\"></head>\n<body><h1 id=\"top\">Page " + number + "</h1>\n<ul>\n";
    int links = 0;
    auto add = [&](const std::string& href) {
        body += "<li><a href=\"" + href + "\">link " + std::to_string(links) + "</a></li>\n";
        ++links;
    };
    // Children 10i+1..10i+10 make (j-1)/10 the only parent of page j > 0, so every page below N is
    // linked from the tree.
    for (std::uint64_t child = page * 10 + 1; child <= page * 10 + 10 && child < pages; ++child)
        add(PagePath(child));
    if (page % 50 == 7)
        add("/r/" + std::to_string(Mix(page) % pages));
    if (page % 100 == 13)
        add("/missing/" + number + ".html");
    // Only the first random link carries a fragment. The page's only id is "top", so "#gone" names
    // an anchor that no page has.
    for (std::uint64_t k = 0; links < kLinksPerPage; ++k) {
        const std::uint64_t h = Mix(page * 64 + k);
        const std::uint64_t target = h % pages;
        std::string href = PagePath(target);
        if (k == 0)
            href += (page % 100 == 29) ? "#gone" : "#top";
        add(href);
    }
    body += "</ul>\n<p>Some text so that the page has a body of a plausible size. ";
    for (int i = 0; i < 12; ++i)
        body += "Lorem ipsum dolor sit amet, consectetur adipiscing elit. ";
    body += "</p></body></html>\n";
    return body;
}

// Both bodies are fixed, and Respond takes Content-Length from their size.
const std::string kMissingBody =
    "<html>\r\n<head><title>404 Not Found</title></head>\r\n<body>\r\n<center><h1>404 Not Found</h1></center>\r\n"
    "<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n";
const std::string kMovedBody =
    "<html>\r\n<head><title>301 Moved Permanently</title></head>\r\n<body>\r\n<center><h1>301 Moved "
    "Permanently</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n";

// The page number of a path of the site, or -1.
std::int64_t PageOf(std::string_view path, std::uint64_t pages)
{
    // Accepts exactly one spelling per page: no leading zeros, at most 18 digits (so n * 10 cannot
    // overflow), and n < pages. For "/p/42.html" (10 octets) the digits are substr(3, 2) = "42";
    // the shortest valid form, "/p/0.html", is 9 octets long.
    if (path == "/")
        return 0;
    if (path.substr(0, 3) != "/p/" || path.size() < 9 || path.substr(path.size() - 5) != ".html")
        return -1;
    std::uint64_t n = 0;
    const std::string_view digits = path.substr(3, path.size() - 8);
    if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits[0] == '0'))
        return -1;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n < pages ? static_cast<std::int64_t>(n) : -1;
}

// Appends one response to out, choosing 200 for a page path, 301 for "/r/" plus a number below
// pages, and 404 otherwise. HEAD gets the same headers, including the Content-Length of the body
// it leaves out.
void Respond(std::string& out, std::string_view method, std::string_view path, std::uint64_t pages, int port,
             Counts& counts)
{
    const bool head = method == "HEAD";
    (head ? counts.head : counts.get).fetch_add(1, std::memory_order_relaxed);
    std::string status = "200 OK";
    std::string extra;
    std::string body;
    if (const std::int64_t page = PageOf(path, pages); page >= 0) {
        body = PageBody(static_cast<std::uint64_t>(page), pages);
        counts.ok.fetch_add(1, std::memory_order_relaxed);
    } else if (path.substr(0, 3) == "/r/" && path.size() > 3 &&
               path.find_first_not_of("0123456789", 3) == std::string_view::npos && path.size() < 22 &&
               std::strtoull(std::string(path.substr(3)).c_str(), nullptr, 10) < pages) {
        status = "301 Moved Permanently";
        // The absolute Location uses the shared port, so it points back at this server whichever
        // loop answers.
        extra = "Location: http://127.0.0.1:" + std::to_string(port) +
            PagePath(std::strtoull(std::string(path.substr(3)).c_str(), nullptr, 10)) + "\r\n";
        body = kMovedBody;
        counts.redirect.fetch_add(1, std::memory_order_relaxed);
    } else {
        status = "404 Not Found";
        body = kMissingBody;
        counts.missing.fetch_add(1, std::memory_order_relaxed);
    }
    out += "HTTP/1.1 " + status +
        "\r\nServer: nginx\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
        extra + "Connection: keep-alive\r\n\r\n";
    if (!head)
        out += body;
}

// in holds received bytes not yet answered; out holds response bytes still to send, of which the
// first sent have already gone out.
struct Connection {
    std::string in;
    std::string out;
    std::size_t sent = 0;
};

// Answers every complete request in `c.in`; false when the request cannot be read.
bool AnswerRequests(Connection& c, std::uint64_t pages, int port, Counts& counts)
{
    // Loops so that pipelined requests in one read are all answered in order. An incomplete header
    // keeps the connection open only while fewer than 64 KiB are buffered.
    for (;;) {
        const std::size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos)
            return c.in.size() < 65536;
        const std::string_view request(c.in.data(), end);
        const std::size_t space1 = request.find(' ');
        const std::size_t space2 = request.find(' ', space1 + 1);
        if (space1 == std::string_view::npos || space2 == std::string_view::npos)
            return false;
        std::string_view target = request.substr(space1 + 1, space2 - space1 - 1);
        if (const std::size_t query = target.find('?'); query != std::string_view::npos)
            target = target.substr(0, query);
        Respond(c.out, request.substr(0, space1), target, pages, port, counts);
        c.in.erase(0, end + 4);  // requests carry no body here
    }
}

// Sends what is pending; false when the connection is gone.
bool Flush(int fd, Connection& c)
{
    // A partial send leaves the rest in out and returns true on EAGAIN; Serve then waits for
    // EPOLLOUT. out is cleared only once every byte has gone.
    while (c.sent < c.out.size()) {
        const ssize_t n = send(fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0)
            return errno == EAGAIN;
        c.sent += static_cast<std::size_t>(n);
    }
    c.out.clear();
    c.sent = 0;
    return true;
}

int Listen(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int one = 1;
    // SO_REUSEPORT lets each thread bind its own listener to the same port.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1024) != 0) {
        std::perror("site_generator: bind");
        std::exit(1);
    }
    return fd;
}

// With --port 0 the kernel picks the port; main reads it back so that later listeners and the
// Location headers use the same one.
int BoundPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// One event loop over its own listening socket; the kernel spreads new connections over the loops.
void Serve(int listener, std::uint64_t pages, int port, Counts& counts)
{
    // Level-triggered epoll: a socket with unread data or unsent output keeps reporting it until
    // it is drained.
    const int poll = epoll_create1(0);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    epoll_ctl(poll, EPOLL_CTL_ADD, listener, &event);
    std::unordered_map<int, Connection> connections;
    std::vector<epoll_event> events(256);
    char buffer[16384];
    auto close_connection = [&](int fd) {
        epoll_ctl(poll, EPOLL_CTL_DEL, fd, nullptr);
        close(fd);
        connections.erase(fd);
    };
    while (!gQuit.load()) {
        const int ready = epoll_wait(poll, events.data(), static_cast<int>(events.size()), 200);
        for (int i = 0; i < ready; ++i) {
            const int fd = events[i].data.fd;
            if (fd == listener) {
                // The listener is non-blocking, so accept4 is repeated until it fails with nothing
                // left to take. TCP_NODELAY keeps small keep-alive answers from waiting to be
                // sent.
                for (;;) {
                    const int client = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
                    if (client < 0)
                        break;
                    const int one = 1;
                    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    epoll_event e{};
                    e.events = EPOLLIN | EPOLLRDHUP;
                    e.data.fd = client;
                    epoll_ctl(poll, EPOLL_CTL_ADD, client, &e);
                    connections[client];
                }
                continue;
            }
            Connection& c = connections[fd];
            bool alive = true;
            if (events[i].events & EPOLLIN) {
                // Reads until EAGAIN. A return of 0 (peer closed) or any other error sets alive to
                // false, and the short-circuit below then skips answering.
                for (;;) {
                    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                    if (n > 0) {
                        c.in.append(buffer, static_cast<std::size_t>(n));
                        continue;
                    }
                    alive = n < 0 && errno == EAGAIN;
                    break;
                }
                alive = alive && AnswerRequests(c, pages, port, counts);
            }
            if (alive && !c.out.empty())
                alive = Flush(fd, c);
            if (!alive || (events[i].events & (EPOLLHUP | EPOLLERR))) {
                close_connection(fd);
                continue;
            }
            epoll_event e{};
            // EPOLLOUT is requested only while output is pending; with level triggering it would
            // otherwise wake the loop on every wait.
            e.events = EPOLLIN | EPOLLRDHUP | (c.out.empty() ? 0u : static_cast<unsigned>(EPOLLOUT));
            e.data.fd = fd;
            epoll_ctl(poll, EPOLL_CTL_MOD, fd, &e);
        }
    }
    // On quit, this loop closes the client sockets it still holds.
    for (auto& [fd, c] : connections)
        close(fd);
    close(poll);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: site_generator PAGES [--port P] [--threads T]\n");
        return 2;
    }
    // Non-numeric input parses as 0 and is rejected below.
    const std::uint64_t pages = std::strtoull(argv[1], nullptr, 10);
    int port = 0;
    int threads = 1;
    // Options are read in pairs; an unknown option or a trailing lone argument is ignored, and
    // threads is at least 1.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--port") == 0)
            port = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--threads") == 0)
            threads = std::max(1, std::atoi(argv[i + 1]));
    }
    if (pages == 0) {
        std::fprintf(stderr, "site_generator: PAGES must be at least 1\n");
        return 2;
    }
    // The handlers are installed before any listener exists, so a signal at any later point ends
    // the loops.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::vector<int> listeners{Listen(port)};
    port = BoundPort(listeners.front());
    // One listener per thread, each bound to the port the first one got.
    while (static_cast<int>(listeners.size()) < threads)
        listeners.push_back(Listen(port));
    // Flushed so that a script reading stdout through a pipe sees the port at once.
    std::printf("port %d\n", port);
    std::fflush(stdout);
    Counts counts;
    std::vector<std::thread> loops;
    for (int fd : listeners)
        loops.emplace_back(Serve, fd, pages, port, std::ref(counts));
    for (std::thread& loop : loops)
        loop.join();
    // Read only after every loop has joined, so the totals are final.
    std::printf("requests %llu (HEAD %llu, GET %llu; 200 %llu, 301 %llu, 404 %llu)\n",
                static_cast<unsigned long long>(counts.head + counts.get),
                static_cast<unsigned long long>(counts.head.load()), static_cast<unsigned long long>(counts.get.load()),
                static_cast<unsigned long long>(counts.ok.load()),
                static_cast<unsigned long long>(counts.redirect.load()),
                static_cast<unsigned long long>(counts.missing.load()));
    return 0;
}
