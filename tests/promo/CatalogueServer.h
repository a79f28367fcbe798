// A loopback HTTP server for the catalogue tests: routes set by the test (status and body, or
// a redirect), one route that is held until Release(), and a count of the requests of each path.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace promotest {

// One thread accepts connections and each connection gets a thread of its own, while the test
// calls the public methods from outside. mutex_ guards the routes, the hit counts, the held path
// and the stop flag; waiting_ is atomic and is read without it.
class CatalogueServer {
public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back. If a
    // step fails, port_ stays 0, no thread starts and ok() returns false.
    CatalogueServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 32) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    // The order matters. Stopping wakes held requests, and the acceptor is joined first so that
    // nothing adds to handlers_ while it is walked. The lock is released before joining, because
    // both kinds of thread take it to finish.
    ~CatalogueServer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        released_.notify_all();
        if (acceptor_.joinable()) acceptor_.join();
        for (std::thread& t : handlers_) t.join();
        if (listener_ >= 0) ::close(listener_);
    }
    CatalogueServer(const CatalogueServer&) = delete;
    CatalogueServer& operator=(const CatalogueServer&) = delete;

    bool ok() const { return port_ != 0; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void Route(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        routes_[path] = {status, std::move(body), {}};
    }
    // Answers `path` with 302 to `location`.
    void Redirect(const std::string& path, std::string location) {
        std::lock_guard lock(mutex_);
        routes_[path] = {302, {}, std::move(location)};
    }
    // Requests of this path wait (up to 20 s) until Release().
    void Hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_ = path;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        released_.notify_all();
    }
    // Indexing adds a count of 0 for a path not yet requested, which is why this method is not
    // const.
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    // Lets a test see that a request has reached the held route before it goes on.
    int waiting() const { return waiting_.load(); }

private:
    struct Reply {
        int status = 404;
        std::string body = "unknown route";
        std::string location;
    };

    bool stopping() {
        std::lock_guard lock(mutex_);
        return stop_;
    }

    void Accept() {
        while (!stopping()) {
            pollfd p{listener_, POLLIN, 0};
            // The short timeout brings the loop back to stopping() about every 20 ms, so
            // destruction is not stuck waiting for a client.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::lock_guard lock(mutex_);
            handlers_.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    void Serve(int client) {
        std::string head;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
            if (stopping() || std::chrono::steady_clock::now() > deadline) return;
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[2048];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, size_t(n));
        }
        // The path lies between the first two spaces. In "GET /a/b HTTP/1.1" they are at 3 and 8,
        // so four characters from 4 give "/a/b". A query string would count as part of the path.
        const size_t start = head.find(' ');
        const size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
        if (end == std::string::npos) return;
        const std::string path = head.substr(start + 1, end - start - 1);
        Reply reply;
        {
            std::unique_lock lock(mutex_);
            ++hits_[path];
            if (path == held_) {
                ++waiting_;
                // Waiting gives up the lock, so Release() and other requests can go on. The hit is
                // already counted, and the route is looked up only afterwards, so one set during
                // the hold is the one served. After 20 s the request is answered anyway.
                released_.wait_for(lock, std::chrono::seconds(20), [&] { return stop_ || held_ != path; });
                --waiting_;
            }
            // The reply is copied under the lock, so sending to a slow client does not block the
            // others.
            if (auto it = routes_.find(path); it != routes_.end()) reply = it->second;
        }
        const std::string location = reply.location.empty() ? "" : "Location: " + reply.location + "\r\n";
        const std::string response = "HTTP/1.1 " + std::to_string(reply.status) +
                                     " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                     "\r\nConnection: close\r\n" + location + "\r\n" + reply.body;
        size_t sent = 0;
        while (sent < response.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has gone away into an error return instead of a signal that would end the test
            // process.
            const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

    int listener_ = -1, port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> handlers_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, int> hits_;
    std::string held_;
    std::atomic<int> waiting_{0};
    bool stop_ = false;
};

}  // namespace promotest
