// HTTP GET through libcurl's multi interface on one worker thread.
//
// The caller's thread validates the URL and prepares the easy handle; the worker adds it to
// its multi handle, drives every transfer, and publishes each result into its HttpRequest.
// The worker holds requests weakly: a request the caller drops or aborts is removed from
// the multi handle and freed on the worker's next pass, and both a drop and Abort() wake it.
#include "engine/io/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The only protocols curl may speak, on the first request and on redirects. A redirect
// never lands on a local file.
constexpr const char* kProtocols = "http,https,file";
constexpr const char* kRedirectProtocols = "http,https";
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

struct Transfer {
    std::weak_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    CURLU* url = nullptr;  // the parsed URL that was checked is the one curl fetches
    bool isFile = false;
    bool inMulti = false;
    bool tooLarge = false;
    size_t maxBody = 0;
    std::vector<uint8_t> body;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (url) curl_url_cleanup(url);
    }
};

// Runs on the worker thread. Returning less than was handed over stops the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t->maxBody - t->body.size()) {
        t->tooLarge = true;
        return 0;
    }
    t->body.insert(t->body.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
    return n;
}

// Parses `text` and checks its scheme. Null (with `why`) when the URL is refused.
CURLU* ParseAllowedUrl(const std::string& text, bool& isFile, std::string& why) {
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
    return url;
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
    set(CURLOPT_REDIR_PROTOCOLS_STR, kRedirectProtocols);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, Http::kMaxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(options.connectTimeoutSeconds, defaults.connectTimeoutSeconds));
    set(CURLOPT_TIMEOUT_MS, ToMilliseconds(options.totalTimeoutSeconds, defaults.totalTimeoutSeconds));
    // A declared length over the cap fails before any byte arrives; OnBody catches the rest.
    if (options.maxBodyBytes > 0) set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(CURLOPT_PRIVATE, static_cast<void*>(&t));
    set(CURLOPT_USERAGENT, "cupcake-engine");
    return rc;
}

}  // namespace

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
    // Fills in the request's result; the caller publishes it once the transfer is freed.
    std::shared_ptr<HttpRequest> Complete(Transfer& t, CURLcode result);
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

std::shared_ptr<HttpRequest> HttpWorker::Complete(Transfer& t, CURLcode result) {
    std::shared_ptr<HttpRequest> request = t.request.lock();
    if (!request || !request->Claim()) return nullptr;
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    if (result == CURLE_OK) {
        request->status_ = t.isFile ? 200 : code;
        if (request->status_ >= 400) {
            const std::string excerpt = Excerpt(t.body);
            request->error_ = "HTTP " + std::to_string(request->status_) + (excerpt.empty() ? "" : ": " + excerpt);
        } else if (request->status_ <= 0) {
            request->error_ = "no HTTP status in the response";
        }
    } else {
        request->status_ = t.isFile ? 0 : code;
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            request->error_ = "body larger than " + std::to_string(t.maxBody) + " bytes";
        else
            request->error_ = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    }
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
    t->url = ParseAllowedUrl(url, t->isFile, why);
    if (!t->url) return refuse(why);
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("out of memory");
    t->request = request;
    t->maxBody = options.maxBodyBytes;
    if (const CURLcode rc = Configure(*t, options); rc != CURLE_OK)
        return refuse(std::string("the network library refused a setting: ") + curl_easy_strerror(rc));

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

int Http::activeTransfers() { return Worker().active.load(std::memory_order_acquire); }

}  // namespace engine
