// HTTP GET off the frame. Http::Get() returns at once with a request that a background
// thread fills in; a routine polls it once per frame:
//
//   Routine Fetch(std::string url) {
//       std::shared_ptr<HttpRequest> request = Http::Get(url);
//       co_await Until([req = request.get()] { return req->isDone(); });
//       if (request->succeeded()) Use(request->text());
//       else Log::Info(request->error());
//   }
//
// Capture a raw pointer (or a reference) in a predicate written inside a co_await
// expression, never the shared_ptr itself: the compiler in use may destroy that lambda
// temporary twice, and a captured shared_ptr would be released twice.
//
// Notes:
// - One worker thread drives every transfer through a single multi handle; only Shutdown()
//   waits for it. No request holds it past its overall timeout: a name lookup
//   that outlives its transfer (timed out or cancelled) finishes on the resolver's own thread,
//   which the worker does not wait for.
// - Only http and https URLs are fetched, and file URLs for a caller that sets
//   HttpOptions::allowAssetFiles. Anything else (another scheme, a relative or malformed URL,
//   a file URL without the option) is refused at once: the error is logged and the request
//   comes back done and failed. So is a web address that HttpOptions::addressRule refuses.
// - Redirects are followed here, not by the network library, up to kMaxRedirects times. Each
//   Location is made absolute against the address that answered and checked before anything
//   is sent to it: http or https only, never from https down to plain http, and the caller's
//   addressRule. A refused hop fails the request ("redirect to <address> refused: <why>") and
//   is logged with both addresses, without user names, passwords or query strings. The body
//   of a redirect response is dropped; the overall timeout covers every hop together.
// - A file URL is read only when its path, percent-decoded and with its ".." steps resolved,
//   lies inside the asset folders (engine::Assets) and names a regular file; a FIFO, device or
//   folder is refused at once, so nothing local can hold the worker, and a missing or
//   unreadable file fails at once. The worker reads the file itself (not the network library)
//   under the same overall timeout and body cap; a file read counts as status 200.
// - TLS peer and host names are verified; connect and overall timeouts always apply; the
//   body is capped while it arrives (the transfer stops as soon as it is exceeded), after
//   decompression. A gzip or deflate body counts only when its compressed stream is whole: one
//   cut short fails ("compressed body cut short") even when the connection ended cleanly.
// - Transfer failures are not logged here (refused addresses and hops are): callers log them
//   in their own words.
// - The caller owns the request. Dropping the last shared_ptr or calling Abort() cancels the
//   transfer; the worker frees it soon after.
// - Results are published before isDone() turns true (release/acquire), so a done request
//   may be read without locks. Before that every result accessor gives its empty value.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Decides whether a request may go to the web address `to`: "" when it may, otherwise why not,
// in words that name the rule. `from` is empty for the address given to Http::Get() and is
// the address that answered for a redirect; `to` is absolute. Called on the caller's thread
// for the first address and on the transfer thread for redirects: it must not touch game state.
using HttpAddressRule = std::function<std::string(const std::string& from, const std::string& to)>;

struct HttpOptions {
    // Seconds (fractions allowed). Zero or less means the default, never "no limit".
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    // Larger bodies fail with "body larger than <n> bytes"; a body of exactly n bytes is fine
    // (so 0 accepts only an empty body).
    size_t maxBodyBytes = 8 * 1024 * 1024;
    // Lets file URLs read regular files inside the asset folders. Leave it off for any address
    // that came from outside the game: it would otherwise read local files.
    bool allowAssetFiles = false;
    // Checked for the first address and for every redirect before anything is sent there.
    // Null: any http or https address. File URLs answer to allowAssetFiles alone.
    HttpAddressRule addressRule;
};

// Shared between the caller and the transfer thread. Read it from one thread (the frame's).
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Done, no network error and an HTTP status below 400 (a file read counts as 200).
    bool succeeded() const { return isDone() && error_.empty(); }
    // The response's status, 200 for a file read, 0 when there was no response.
    long status() const { return isDone() ? status_ : 0; }
    // Empty on success. Otherwise the network error's text, "HTTP <status>: <the start of the
    // server's body>" for an error status, or "aborted".
    const std::string& error() const;
    // The body as received, also for an error status.
    const std::vector<uint8_t>& bytes() const;
    const std::string& text() const;

    // The caller gave up: the request is done and failed ("aborted") at once and the transfer
    // is stopped. A request that is already done, or whose result the worker is publishing at
    // that instant, keeps its result.
    void Abort();

private:
    friend class Http;
    friend struct HttpWorker;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    // Claims the right to publish; the transfer thread and Abort() may race for it.
    bool Claim() { return !claimed_.exchange(true, std::memory_order_acq_rel); }
    // Only after a successful Claim(): fill the results in, then Publish().
    void Publish() { done_.store(true, std::memory_order_release); }

    const std::string url_;
    std::atomic<bool> claimed_{false}, done_{false}, aborted_{false};
    long status_ = 0;
    std::string error_;
    std::vector<uint8_t> body_;
    mutable std::once_flag textOnce_;
    mutable std::string text_;
};

class Http {
public:
    static constexpr long kMaxRedirects = 5;

    // Starts a GET. Never returns null; a refused URL gives a request that is already done.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, HttpOptions options = {});
    // Aborts every transfer, waits for the worker to end and frees everything. Get() may be
    // called again afterwards. Called when the app ends, and by tests.
    static void Shutdown();
    // Transfers the worker still holds, cancelled ones included until they are freed.
    static int activeTransfers();

    // An address rule for addresses that came from outside the game: HTTPS anywhere; plain
    // HTTP only to this machine's loopback address (127.0.0.1, localhost, [::1]) and only from
    // such an address or as the first address (a test's own server). Everything else is refused.
    static std::string SecureOrLoopback(const std::string& from, const std::string& to);
};

}  // namespace engine
