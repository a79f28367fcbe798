// A small HTTP/1.1 server for tests, on 127.0.0.1 at a port the system picks. Each
// connection is served by its own thread with one response and then closed. Everything
// stops and is joined when the server goes out of scope, held requests included.
//
// Routes:
//   /ok             200 "hello"
//   /bytes          200 six bytes with zeros and 0xFF in them
//   /echo/<text>    200 "<text>"
//   /missing        404 "no such cupcake"
//   /broken         500, a long page with two-byte characters ("a" then 1000 x "é")
//   /slow           held until ReleaseSlow() (or the server stops), then 200 "late"
//   /big            200, 64 KiB with a Content-Length
//   /big-chunked    200, 64 KiB in chunks with no declared length
//   /redirect-ok    302 to /ok
//   /redirect-ftp   302 to ftp:// on this server
//   /redirect-file  302 to a local file
//   /redirect-loop  302 to itself
//   /to/<address>   302 to <address>, the rest of the path as it came (query string included)
//   /chain/<n>      302 to /chain/<n - 1>; /chain/0 is 200 "hello"
//   /picture        200, the game's icon (an SVG picture from the assets)
//   /gzip, /deflate, /deflate-raw   200, CompressibleText() with that Content-Encoding (the
//                   deflate ones zlib-wrapped and raw)
//   /gzip-cut, /deflate-cut   the first half of the compressed body, its length declared
//   /gzip-cut-unsized         the first half, no length, then the connection closes
//   /gzip-no-trailer          all but the gzip trailer (checksum and length), length declared
//   anything else   404 "unknown route"
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

class LoopbackServer {
public:
    static constexpr size_t kBigBytes = 64 * 1024;

    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        held_.notify_all();
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers.swap(handlers_);
        }
        for (std::thread& t : handlers) t.join();
        if (listener_ >= 0) ::close(listener_);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The text behind the compressed routes.
    static std::string CompressibleText() {
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += "sprinkles " + std::to_string(i) + " on cupcake " + std::to_string(i * 7 % 13) + "\n";
        return text;
    }

    bool ok() const { return port_ != 0; }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Connections accepted so far.
    int connections() const { return connections_.load(); }
    // /slow requests being held right now.
    int held() const { return held_count_.load(); }
    void ReleaseSlow() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        held_.notify_all();
    }

private:
    static constexpr int kMaxConnections = 64;
    static constexpr int kTickMs = 20;
    // Bounds on reading a request head and on holding /slow, whatever a test does. A hold
    // outlasts every wait in the tests, so a request that is not cancelled cannot pass for one.
    static constexpr std::chrono::seconds kLongestRead{10};
    static constexpr std::chrono::seconds kLongestHold{30};

    bool stopping() {
        std::lock_guard lock(mutex_);
        return stop_;
    }

    void Accept() {
        while (!stopping()) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, kTickMs) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (connections_.fetch_add(1) >= kMaxConnections) {
                ::close(client);
                continue;
            }
            std::lock_guard lock(mutex_);
            handlers_.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    // The request line's path, or empty when no complete head arrived in time.
    std::string ReadPath(int client) {
        std::string head;
        const auto deadline = std::chrono::steady_clock::now() + kLongestRead;
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
            if (stopping() || std::chrono::steady_clock::now() > deadline) return {};
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, kTickMs) <= 0) continue;
            char buffer[2048];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return {};
            head.append(buffer, size_t(n));
        }
        const size_t start = head.find(' ');
        const size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
        if (end == std::string::npos) return {};
        return head.substr(start + 1, end - start - 1);
    }

    static void Send(int client, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

    static std::string Response(int status, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

    static std::string Redirect(const std::string& location) {
        return Response(302, "Found", "", "Location: " + location + "\r\n");
    }

    // windowBits as zlib takes them: 31 gzip, 15 zlib-wrapped deflate, -15 raw deflate.
    static std::string Compress(const std::string& text, int windowBits) {
        z_stream z{};
        std::string out(compressBound(uLong(text.size())) + 32, '\0');
        if (deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        z.avail_in = uInt(text.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int rc = deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return rc == Z_STREAM_END ? out : std::string();
    }

    static std::string Encoded(const std::string& encoding, const std::string& body) {
        return Response(200, "OK", body, "Content-Encoding: " + encoding + "\r\n");
    }

    void Serve(int client) {
        const std::string path = ReadPath(client);
        if (path.empty()) return;
        if (path == "/ok") return Send(client, Response(200, "OK", "hello"));
        if (path == "/bytes") return Send(client, Response(200, "OK", std::string("\0\1\2\xff\0x", 6)));
        if (path.rfind("/echo/", 0) == 0) return Send(client, Response(200, "OK", path.substr(6)));
        if (path == "/missing") return Send(client, Response(404, "Not Found", "no such cupcake\n"));
        if (path == "/broken") {
            std::string page = "a";
            for (int i = 0; i < 1000; ++i) page += "\xc3\xa9";
            return Send(client, Response(500, "Internal Server Error", page));
        }
        if (path == "/slow") {
            ++held_count_;
            {
                std::unique_lock lock(mutex_);
                held_.wait_for(lock, kLongestHold, [this] { return stop_ || released_; });
            }
            --held_count_;
            return Send(client, Response(200, "OK", "late"));
        }
        if (path == "/big") return Send(client, Response(200, "OK", std::string(kBigBytes, 'b')));
        if (path == "/big-chunked") {
            Send(client, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            const std::string chunk(4096, 'c');
            for (size_t sent = 0; sent < kBigBytes; sent += chunk.size()) Send(client, "1000\r\n" + chunk + "\r\n");
            return Send(client, "0\r\n\r\n");
        }
        if (path == "/redirect-ok") return Send(client, Redirect("/ok"));
        if (path == "/redirect-ftp") return Send(client, Redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/x"));
        if (path == "/redirect-file") return Send(client, Redirect("file:///etc/hostname"));
        if (path == "/redirect-loop") return Send(client, Redirect("/redirect-loop"));
        if (path.rfind("/to/", 0) == 0) return Send(client, Redirect(path.substr(4)));
        if (path.rfind("/chain/", 0) == 0) {
            const int left = std::atoi(path.c_str() + 7);
            return Send(client,
                        left > 0 ? Redirect("/chain/" + std::to_string(left - 1)) : Response(200, "OK", "hello"));
        }
        if (path == "/picture") {
            std::ifstream in(CUPCAKE_SOURCE_DIR "/assets/Art/Common/cupcake_icon.svg", std::ios::binary);
            return Send(client,
                        Response(200, "OK", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}));
        }
        const std::string gzip = Compress(CompressibleText(), 31), deflate = Compress(CompressibleText(), 15);
        if (path == "/gzip") return Send(client, Encoded("gzip", gzip));
        if (path == "/deflate") return Send(client, Encoded("deflate", deflate));
        if (path == "/deflate-raw") return Send(client, Encoded("deflate", Compress(CompressibleText(), -15)));
        if (path == "/gzip-cut") return Send(client, Encoded("gzip", gzip.substr(0, gzip.size() / 2)));
        if (path == "/deflate-cut") return Send(client, Encoded("deflate", deflate.substr(0, deflate.size() / 2)));
        if (path == "/gzip-no-trailer") return Send(client, Encoded("gzip", gzip.substr(0, gzip.size() - 8)));
        if (path == "/gzip-cut-unsized")
            return Send(client, "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" +
                                    gzip.substr(0, gzip.size() / 2));
        Send(client, Response(404, "Not Found", "unknown route"));
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::condition_variable held_;
    bool stop_ = false, released_ = false;
    std::vector<std::thread> handlers_;
    std::atomic<int> connections_{0}, held_count_{0};
};

}  // namespace engine::test
