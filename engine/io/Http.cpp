// HTTP GET through libcurl's multi interface on one worker thread.
//
// The caller's thread validates the URL and prepares the easy handle (or opens the asset file,
// which the worker reads without curl); the worker adds the handle to its multi handle, drives
// every transfer, follows redirects itself (each hop checked before it is sent), and publishes
// each result into its HttpRequest.
// The worker holds requests weakly: a request the caller drops or aborts is removed from
// the multi handle and freed on the worker's next pass, and both a drop and Abort() wake it.
//
// Sections: body decoding, asset files, transfer set-up, the worker, HttpRequest, Http.
#include "engine/io/Http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The only protocols curl may speak. Files never go through curl: they are read here, and only
// when the caller allows it. Curl follows no redirect itself: the worker checks each one.
constexpr const char* kProtocols = "http,https";
// Bodies are inflated here rather than by curl, which takes a cut-short stream for a whole one.
constexpr const char* kAcceptEncoding = "Accept-Encoding: gzip, deflate";
constexpr size_t kReadChunkBytes = 64 * 1024;
// How much of an error page goes into error().
constexpr size_t kErrorBodyBytes = 300;
// Get(), Abort(), a dropped request and Shutdown() all wake the worker; with transfers
// running it also looks for abandoned requests this often, and idle it sleeps until woken.
constexpr int kBusyPollMs = 200;
constexpr int kIdlePollMs = 60 * 1000;
constexpr const char* kAborted = "aborted";

const std::string kEmptyText;
const std::vector<uint8_t> kEmptyBytes;

bool GlobalInit() {
    static const bool ok = [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) Log::Error(std::string("Http: the network library did not start: ") + curl_easy_strerror(rc));
        return rc == CURLE_OK;
    }();
    return ok;
}

long ToMilliseconds(double seconds, double fallback) {
    if (!(seconds > 0)) seconds = fallback;
    seconds = std::min(seconds, 24 * 3600.0);
    return std::max(1L, std::lround(seconds * 1000));
}

std::string Lowercase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The start of an error page, cut on a UTF-8 character boundary, outer white space removed.
std::string Excerpt(const std::vector<uint8_t>& body) {
    size_t end = std::min(body.size(), kErrorBodyBytes);
    const bool cut = end < body.size();
    if (cut)
        while (end > 0 && (body[end] & 0xC0) == 0x80) --end;
    std::string text(body.begin(), body.begin() + std::ptrdiff_t(end));
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && space(text.back())) text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), space);
    text.erase(text.begin(), first);
    if (cut) text += "...";
    return text;
}

enum class Encoding { kIdentity, kGzip, kDeflate, kOther };

// One compressed body: gzip members (one after another, as the format allows) or one deflate
// stream, zlib-wrapped or, as some servers send it, raw.
struct Inflater {
    z_stream z{};
    bool started = false, ended = false, raw = false;
    size_t fed = 0;

    Inflater() = default;
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() {
        if (started) inflateEnd(&z);
    }
};

struct Transfer {
    std::weak_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    CURLU* url = nullptr;  // the parsed URL that was checked is the one curl fetches
    curl_slist* headers = nullptr;
    int file = -1;  // an asset file, read by the worker instead of curl
    std::chrono::steady_clock::time_point deadline;  // of the whole request, every hop together
    HttpAddressRule rule;
    int hops = 0;              // redirects followed
    long responseStatus = 0;   // of the response whose headers are arriving
    bool redirecting = false;  // that response is a redirect: its body is dropped
    std::string hopError;      // why the request ended at a redirect
    bool inMulti = false;
    bool tooLarge = false;
    size_t maxBody = 0;
    Encoding encoding = Encoding::kIdentity;
    Inflater inflater;
    std::string badBody;  // why the body could not be decoded
    std::vector<uint8_t> body;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (url) curl_url_cleanup(url);
        if (headers) curl_slist_free_all(headers);
        if (file >= 0) ::close(file);
    }
    bool isFile() const { return file >= 0; }
};

// --- Body decoding ---------------------------------------------------------------------------

bool Append(Transfer& t, const uint8_t* data, size_t n) {
    if (n > t.maxBody - t.body.size()) {
        t.tooLarge = true;
        return false;
    }
    t.body.insert(t.body.end(), data, data + n);
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

Encoding ParseEncoding(std::string_view value) {
    const std::string name = Lowercase(std::string(Trim(value)));
    if (name.empty() || name == "identity") return Encoding::kIdentity;
    if (name == "gzip" || name == "x-gzip") return Encoding::kGzip;
    if (name == "deflate") return Encoding::kDeflate;
    return Encoding::kOther;
}

bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Runs on the worker thread for every header line of every response, redirects included.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    const size_t colon = line.find(':');
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins: "HTTP/1.1 302 Found".
        t->encoding = Encoding::kIdentity;
        t->redirecting = false;
        t->responseStatus = 0;
        const size_t space = line.find(' ');
        for (size_t i = space == std::string_view::npos ? line.size() : space + 1;
             i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && t->responseStatus < 1000; ++i)
            t->responseStatus = t->responseStatus * 10 + (line[i] - '0');
    } else if (colon != std::string_view::npos) {
        const std::string name = Lowercase(std::string(Trim(line.substr(0, colon))));
        if (name == "content-encoding")
            t->encoding = ParseEncoding(line.substr(colon + 1));
        else if (name == "location" && IsRedirectStatus(t->responseStatus) && !Trim(line.substr(colon + 1)).empty())
            t->redirecting = true;
    }
    return n;
}

// Inflates the next piece of a compressed body into t.body. False when the data is damaged or
// the body grows past the cap.
bool Inflate(Transfer& t, const uint8_t* data, size_t n) {
    Inflater& in = t.inflater;
    if (!in.started) {
        // 15 + 32: a zlib or a gzip header, whichever comes.
        if (inflateInit2(&in.z, 15 + 32) != Z_OK) {
            t.badBody = "out of memory";
            return false;
        }
        in.started = true;
    }
    in.z.next_in = const_cast<Bytef*>(data);
    in.z.avail_in = uInt(n);
    const bool first = in.fed == 0;
    in.fed += n;
    uint8_t out[16 * 1024];
    while (true) {
        if (in.ended) {
            if (in.z.avail_in == 0) return true;
            if (t.encoding != Encoding::kGzip) {
                t.badBody = "data after the end of the compressed body";
                return false;
            }
            inflateReset(&in.z);
            in.ended = false;
        }
        in.z.next_out = out;
        in.z.avail_out = sizeof out;
        const int rc = inflate(&in.z, Z_NO_FLUSH);
        if (rc == Z_DATA_ERROR && t.encoding == Encoding::kDeflate && first && !in.raw && in.z.total_out == 0) {
            inflateReset2(&in.z, -15);
            in.raw = true;
            in.z.next_in = const_cast<Bytef*>(data);
            in.z.avail_in = uInt(n);
            continue;
        }
        if (rc == Z_BUF_ERROR) return true;  // waiting for more input
        if (rc != Z_OK && rc != Z_STREAM_END) {
            t.badBody = rc == Z_MEM_ERROR ? "out of memory" : "damaged compressed body";
            return false;
        }
        if (!Append(t, out, sizeof out - in.z.avail_out)) return false;
        if (rc == Z_STREAM_END)
            in.ended = true;
        else if (in.z.avail_in == 0 && in.z.avail_out > 0)
            return true;
    }
}

// Runs on the worker thread. Returning less than was handed over stops the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->redirecting) return n;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    switch (t->encoding) {
        case Encoding::kIdentity:
            return Append(*t, bytes, n) ? n : 0;
        case Encoding::kGzip:
        case Encoding::kDeflate:
            return Inflate(*t, bytes, n) ? n : 0;
        case Encoding::kOther:
            t->badBody = "unsupported content encoding";
            return 0;
    }
    return 0;
}

// A compressed body that never reached its end was cut short, whatever the connection said.
bool BodyComplete(const Transfer& t) {
    return t.encoding == Encoding::kIdentity || !t.inflater.started || t.inflater.ended;
}

// --- Asset files -----------------------------------------------------------------------------

// The local path a file URL names, percent-decoded and with its ".." steps resolved, when it
// lies inside the asset folders. (The URL parser already refuses a host other than localhost.)
bool AssetPathOf(CURLU* url, std::string& path, std::string& why) {
    char* raw = nullptr;
    // Decoding refuses control characters, so a "%00" cannot cut the path short.
    const CURLUcode rc = curl_url_get(url, CURLUPART_PATH, &raw, CURLU_URLDECODE);
    if (rc != CURLUE_OK || !raw) {
        curl_free(raw);
        why = std::string("malformed file URL (") + curl_url_strerror(rc) + ")";
        return false;
    }
    // The path opened is the normalised one that was checked: no ".." reaches the system.
    path = std::filesystem::path(raw).lexically_normal().string();
    curl_free(raw);
    if (!Assets::IsInside(path)) {
        why = "not inside the asset folders";
        return false;
    }
    return true;
}

// Opens without blocking (a FIFO would wait for a writer) and checks what was opened, so a
// swap after the check cannot hand the worker something that blocks. -1 with `why` otherwise;
// `refused` tells a file that must never be read from one that is missing or unreadable.
int OpenAssetFile(const std::string& path, size_t maxBody, std::string& why, bool& refused) {
    refused = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        refused = true;
        return -1;
    }
    if (uintmax_t(st.st_size) > maxBody) {
        ::close(fd);
        why = "body larger than " + std::to_string(maxBody) + " bytes";
        return -1;
    }
    return fd;
}

// Runs on the worker thread. Empty on success, otherwise the error.
std::string ReadAssetFile(Transfer& t) {
    std::vector<uint8_t> chunk(kReadChunkBytes);
    while (true) {
        if (std::chrono::steady_clock::now() > t.deadline) return "file read timed out";
        const ssize_t n = ::read(t.file, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::strerror(errno);
        if (n == 0) return {};
        if (!Append(t, chunk.data(), size_t(n))) return "body larger than " + std::to_string(t.maxBody) + " bytes";
    }
}

// --- Transfer set-up -------------------------------------------------------------------------

// Parses `text` and checks its scheme. Null (with `why`) when the URL is refused.
CURLU* ParseAllowedUrl(const std::string& text, bool allowFiles, bool& isFile, std::string& why) {
    CURLU* url = curl_url();
    if (!url) {
        why = "out of memory";
        return nullptr;
    }
    const CURLUcode rc = curl_url_set(url, CURLUPART_URL, text.c_str(), 0);
    if (rc != CURLUE_OK) {
        why = std::string("malformed URL (") + curl_url_strerror(rc) + ")";
        curl_url_cleanup(url);
        return nullptr;
    }
    char* raw = nullptr;
    std::string scheme;
    if (curl_url_get(url, CURLUPART_SCHEME, &raw, 0) == CURLUE_OK && raw) scheme = Lowercase(raw);
    curl_free(raw);
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        why = "URL scheme \"" + scheme + "\" is not allowed";
        curl_url_cleanup(url);
        return nullptr;
    }
    isFile = scheme == "file";
    if (isFile && !allowFiles) {
        why = "file URLs are not allowed for this request";
        curl_url_cleanup(url);
        return nullptr;
    }
    return url;
}

// The scheme and host of an absolute URL, both lower case (an IPv6 host keeps its brackets).
bool SchemeAndHost(const std::string& text, std::string& scheme, std::string& host) {
    CURLU* url = curl_url();
    if (!url) return false;
    bool ok = curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &scheme}, std::pair{CURLUPART_HOST, &host}}) {
        char* raw = nullptr;
        ok = ok && curl_url_get(url, part, &raw, 0) == CURLUE_OK && raw;
        if (ok) *out = Lowercase(raw);
        curl_free(raw);
    }
    curl_url_cleanup(url);
    return ok;
}

std::string TextOf(CURLU* url) {
    char* raw = nullptr;
    std::string text;
    if (curl_url_get(url, CURLUPART_URL, &raw, 0) == CURLUE_OK && raw) text = raw;
    curl_free(raw);
    return text;
}

// An address as the log may show it: no user name, password or fragment, and "?..." for a
// query string, which may hold a key.
std::string ForLog(const std::string& text) {
    std::string out;
    if (CURLU* url = curl_url()) {
        if (curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
            char* query = nullptr;
            const bool hasQuery = curl_url_get(url, CURLUPART_QUERY, &query, 0) == CURLUE_OK && query && *query;
            curl_free(query);
            for (CURLUPart part :
                 {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT})
                curl_url_set(url, part, nullptr, 0);
            out = TextOf(url);
            if (!out.empty() && hasQuery) out += "?...";
        }
        curl_url_cleanup(url);
    }
    if (out.empty()) out = text.substr(0, std::min<size_t>(text.find_first_of("?#@"), 60)) + "...";
    return out;
}

// Why the web address `to` may not be fetched after `from` ("" for the caller's own address),
// or "" when it may.
std::string CheckAddress(const HttpAddressRule& rule, const std::string& from, const std::string& to) {
    std::string fromScheme, fromHost, toScheme, toHost;
    if (!from.empty() && SchemeAndHost(from, fromScheme, fromHost) && fromScheme == "https" &&
        (!SchemeAndHost(to, toScheme, toHost) || toScheme != "https"))
        return "an HTTPS address may not lead to plain HTTP";
    return rule ? rule(from, to) : std::string();
}

// Configures `t` for a GET of its parsed URL. Any option the library refuses fails the
// request rather than running it with a weaker setting.
CURLcode Configure(Transfer& t, const HttpOptions& options) {
    const HttpOptions defaults;
    CURLcode rc = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(t.easy, option, value);
    };
    set(CURLOPT_CURLU, t.url);
    set(CURLOPT_PROTOCOLS_STR, kProtocols);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    // A lookup that outlives its transfer (timed out or cancelled) is left to finish on its own
    // thread; otherwise freeing the transfer would hold the worker until the resolver returns.
    set(CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(options.connectTimeoutSeconds, defaults.connectTimeoutSeconds));
    set(CURLOPT_TIMEOUT_MS, ToMilliseconds(options.totalTimeoutSeconds, defaults.totalTimeoutSeconds));
    // A declared length over the cap fails before any byte arrives; OnBody catches the rest.
    if (options.maxBodyBytes > 0) set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
    t.headers = curl_slist_append(nullptr, kAcceptEncoding);
    if (!t.headers) return CURLE_OUT_OF_MEMORY;
    set(CURLOPT_HTTPHEADER, t.headers);
    set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
    set(CURLOPT_HEADERFUNCTION, &OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_PRIVATE, static_cast<void*>(&t));
    set(CURLOPT_USERAGENT, "cupcake-engine");
    return rc;
}

}  // namespace

// --- The worker ------------------------------------------------------------------------------

// Everything below `mutex` is guarded by it except `transfers`, which only the worker thread
// touches. Never drop a locked HttpRequest while holding `mutex`: its destructor wakes the
// worker, which takes the mutex.
struct HttpWorker {
    std::mutex mutex;
    CURLM* multi = nullptr;
    std::thread thread;
    bool stopping = false;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::atomic<int> active{0};
    std::vector<std::unique_ptr<Transfer>> transfers;

    HttpWorker();
    ~HttpWorker();

    void Wake() {
        std::lock_guard lock(mutex);
        if (multi) curl_multi_wakeup(multi);
    }
    void Stop();
    void Run();
    // Starts the redirect a finished response asks for, on the same handle. False when the
    // response is the answer, or when the hop cannot be followed (t.hopError says why).
    bool FollowRedirect(Transfer& t);
    // Fills in the request's result; the caller publishes it once the transfer is freed.
    std::shared_ptr<HttpRequest> Complete(Transfer& t, CURLcode result);
    std::shared_ptr<HttpRequest> CompleteFile(Transfer& t);
    void Free(std::unique_ptr<Transfer> t);

    static bool Abandoned(const Transfer& t) {
        const std::shared_ptr<HttpRequest> request = t.request.lock();
        return !request || request->aborted_.load(std::memory_order_acquire);
    }
    static void Fail(HttpRequest& request, std::string error) {
        if (!request.Claim()) return;
        request.error_ = std::move(error);
        request.Publish();
    }
    static void Fail(const std::weak_ptr<HttpRequest>& weak, std::string error) {
        if (const std::shared_ptr<HttpRequest> request = weak.lock()) Fail(*request, std::move(error));
    }
};

namespace {
// Lets a request that outlives the worker (a static destroyed late) skip the wake-up.
std::atomic<HttpWorker*> gWorker{nullptr};

HttpWorker& Worker() {
    static HttpWorker worker;
    return worker;
}

void WakeWorker() {
    if (HttpWorker* w = gWorker.load(std::memory_order_acquire)) w->Wake();
}
}  // namespace

HttpWorker::HttpWorker() { gWorker.store(this, std::memory_order_release); }

HttpWorker::~HttpWorker() {
    Stop();
    gWorker.store(nullptr, std::memory_order_release);
}

void HttpWorker::Free(std::unique_ptr<Transfer> t) {
    if (t->inMulti) curl_multi_remove_handle(multi, t->easy);
    t.reset();
    active.fetch_sub(1, std::memory_order_acq_rel);
}

bool HttpWorker::FollowRedirect(Transfer& t) {
    char* location = nullptr;
    if (!t.redirecting || curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
        return false;
    const std::string target = location;  // made absolute by curl against the address that answered
    char* effective = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
    const std::string from = effective ? effective : "";

    std::string refused;
    bool isFile = false;
    CURLU* next = nullptr;
    if (t.hops >= Http::kMaxRedirects)
        refused = "more than " + std::to_string(Http::kMaxRedirects) + " redirects";
    else if ((next = ParseAllowedUrl(target, false, isFile, refused)))
        refused = CheckAddress(t.rule, from, TextOf(next));
    if (!refused.empty()) {
        if (next) curl_url_cleanup(next);
        Log::Error("Http.Get: Redirect refused! url[" + ForLog(from) + "] to[" + ForLog(target) + "] reason[" +
                   refused + "]");
        t.hopError = "redirect to " + ForLog(target) + " refused: " + refused;
        return false;
    }
    const long left = long(
        std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - std::chrono::steady_clock::now()).count());
    if (left <= 0) {
        curl_url_cleanup(next);
        t.hopError = "timed out after " + std::to_string(t.hops + 1) + " redirects";
        return false;
    }

    curl_multi_remove_handle(multi, t.easy);
    t.inMulti = false;
    curl_url_cleanup(t.url);
    t.url = next;
    t.body.clear();
    t.redirecting = false;
    t.errorBuffer[0] = '\0';
    CURLcode rc = curl_easy_setopt(t.easy, CURLOPT_CURLU, t.url);
    if (rc == CURLE_OK) rc = curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, left);
    if (rc != CURLE_OK) {
        t.hopError = std::string("the network library refused a setting: ") + curl_easy_strerror(rc);
        return false;
    }
    if (const CURLMcode mrc = curl_multi_add_handle(multi, t.easy); mrc != CURLM_OK) {
        t.hopError = curl_multi_strerror(mrc);
        return false;
    }
    t.inMulti = true;
    ++t.hops;
    return true;
}

std::shared_ptr<HttpRequest> HttpWorker::Complete(Transfer& t, CURLcode result) {
    std::shared_ptr<HttpRequest> request = t.request.lock();
    if (!request || !request->Claim()) return nullptr;
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    request->status_ = code;
    if (!t.hopError.empty()) {
        request->error_ = t.hopError;
    } else if (result == CURLE_OK) {
        if (request->status_ >= 400) {
            const std::string excerpt = Excerpt(t.body);
            request->error_ = "HTTP " + std::to_string(request->status_) + (excerpt.empty() ? "" : ": " + excerpt);
        } else if (request->status_ <= 0) {
            request->error_ = "no HTTP status in the response";
        } else if (!BodyComplete(t)) {
            request->error_ = "compressed body cut short";
        }
    } else if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        request->error_ = "body larger than " + std::to_string(t.maxBody) + " bytes";
    } else if (!t.badBody.empty()) {
        request->error_ = t.badBody;
    } else {
        request->error_ = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    }
    request->body_ = std::move(t.body);
    return request;
}

std::shared_ptr<HttpRequest> HttpWorker::CompleteFile(Transfer& t) {
    std::string error = ReadAssetFile(t);
    std::shared_ptr<HttpRequest> request = t.request.lock();
    if (!request || !request->Claim()) return nullptr;
    request->status_ = error.empty() ? 200 : 0;
    request->error_ = std::move(error);
    request->body_ = std::move(t.body);
    return request;
}

void HttpWorker::Run() {
    while (true) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            fresh.swap(incoming);
        }
        for (std::unique_ptr<Transfer>& t : fresh) {
            if (Abandoned(*t)) {
                Free(std::move(t));
                continue;
            }
            if (t->isFile()) {
                const std::shared_ptr<HttpRequest> done = CompleteFile(*t);
                Free(std::move(t));
                if (done) done->Publish();
                continue;
            }
            const CURLMcode rc = curl_multi_add_handle(multi, t->easy);
            if (rc != CURLM_OK) {
                const std::weak_ptr<HttpRequest> request = t->request;
                Free(std::move(t));
                Fail(request, curl_multi_strerror(rc));
                continue;
            }
            t->inMulti = true;
            transfers.push_back(std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message dies with its handle: copy what is needed first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            const auto it = std::find_if(transfers.begin(), transfers.end(),
                                         [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
            if (it == transfers.end()) continue;
            // A redirect goes on with the same transfer; its request is not done yet.
            if (result == CURLE_OK && !Abandoned(**it) && FollowRedirect(**it)) continue;
            std::unique_ptr<Transfer> t = std::move(*it);
            transfers.erase(it);
            // Freed before it is published, so a finished request is no longer counted as held.
            const std::shared_ptr<HttpRequest> done = Complete(*t, result);
            Free(std::move(t));
            if (done) done->Publish();
        }

        for (auto it = transfers.begin(); it != transfers.end();) {
            if (Abandoned(**it)) {
                Free(std::move(*it));
                it = transfers.erase(it);
            } else {
                ++it;
            }
        }

        curl_multi_poll(multi, nullptr, 0, transfers.empty() ? kIdlePollMs : kBusyPollMs, nullptr);
    }

    std::vector<std::unique_ptr<Transfer>> left;
    {
        std::lock_guard lock(mutex);
        left.swap(incoming);
    }
    for (std::unique_ptr<Transfer>& t : transfers) left.push_back(std::move(t));
    transfers.clear();
    for (std::unique_ptr<Transfer>& t : left) {
        Fail(t->request, kAborted);
        Free(std::move(t));
    }
}

void HttpWorker::Stop() {
    std::thread worker;
    {
        std::lock_guard lock(mutex);
        if (!thread.joinable()) return;
        stopping = true;
        curl_multi_wakeup(multi);
        worker = std::move(thread);
    }
    worker.join();
    std::lock_guard lock(mutex);
    curl_multi_cleanup(multi);
    multi = nullptr;
    stopping = false;
}

// --- HttpRequest ----------------------------------------------------------------------------

HttpRequest::~HttpRequest() {
    // Still in flight: have the worker notice now rather than on its next pass.
    if (!isDone()) WakeWorker();
}

const std::string& HttpRequest::error() const { return isDone() ? error_ : kEmptyText; }

const std::vector<uint8_t>& HttpRequest::bytes() const { return isDone() ? body_ : kEmptyBytes; }

const std::string& HttpRequest::text() const {
    if (!isDone()) return kEmptyText;
    std::call_once(textOnce_, [this] { text_.assign(body_.begin(), body_.end()); });
    return text_;
}

void HttpRequest::Abort() {
    HttpWorker::Fail(*this, kAborted);
    if (!aborted_.exchange(true, std::memory_order_acq_rel)) WakeWorker();
}

// --- Http -----------------------------------------------------------------------------------

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, HttpOptions options) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(url));
    const auto refuse = [&](const std::string& why) {
        Log::Error("Http.Get: Refused! url[" + url + "] reason[" + why + "]");
        HttpWorker::Fail(*request, why);
        return request;
    };
    if (!GlobalInit()) return refuse("the network library did not start");

    auto t = std::make_unique<Transfer>();
    std::string why;
    bool isFile = false;
    t->url = ParseAllowedUrl(url, options.allowAssetFiles, isFile, why);
    if (!t->url) return refuse(why);
    t->request = request;
    t->maxBody = options.maxBodyBytes;
    const HttpOptions defaults;
    t->deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(ToMilliseconds(options.totalTimeoutSeconds, defaults.totalTimeoutSeconds));
    if (isFile) {
        std::string path;
        if (!AssetPathOf(t->url, path, why)) return refuse(why);
        bool refused = false;
        t->file = OpenAssetFile(path, options.maxBodyBytes, why, refused);
        if (t->file < 0) {
            if (refused) return refuse(why);
            HttpWorker::Fail(*request, why);
            return request;
        }
    } else {
        if (options.addressRule && !(why = options.addressRule("", TextOf(t->url))).empty()) return refuse(why);
        t->rule = std::move(options.addressRule);
        t->easy = curl_easy_init();
        if (!t->easy) return refuse("out of memory");
        if (const CURLcode rc = Configure(*t, options); rc != CURLE_OK)
            return refuse(std::string("the network library refused a setting: ") + curl_easy_strerror(rc));
    }

    HttpWorker& w = Worker();
    bool stopping = false;
    {
        std::lock_guard lock(w.mutex);
        stopping = w.stopping;
        if (!stopping) {
            if (!w.multi) {
                w.multi = curl_multi_init();
                if (w.multi) w.thread = std::thread([&w] { w.Run(); });
            }
            if (w.multi) {
                w.incoming.push_back(std::move(t));
                w.active.fetch_add(1, std::memory_order_acq_rel);
                curl_multi_wakeup(w.multi);
                return request;
            }
        }
    }
    return refuse(stopping ? "shutting down" : "the transfer thread did not start");
}

void Http::Shutdown() { Worker().Stop(); }

std::string Http::SecureOrLoopback(const std::string& from, const std::string& to) {
    static const std::string kRule =
        "the address must be HTTPS (plain HTTP only from and to this machine's loopback address)";
    const auto loopback = [](const std::string& host) {
        return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
    };
    if (!GlobalInit()) return "the network library did not start";
    std::string scheme, host;
    if (!SchemeAndHost(to, scheme, host) || host.empty()) return kRule;
    if (scheme == "https") return {};
    std::string fromScheme, fromHost;
    const bool fromLoopback =
        from.empty() || (SchemeAndHost(from, fromScheme, fromHost) && fromScheme == "http" && loopback(fromHost));
    return scheme == "http" && loopback(host) && fromLoopback ? std::string() : kRule;
}

int Http::activeTransfers() { return Worker().active.load(std::memory_order_acquire); }

}  // namespace engine
