#include "engine/io/Http.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../../TestScenes.h"
#include "LoopbackServer.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::test::LoopbackServer;

namespace {

// Waits in real time for something the worker thread does; false when it never happened.
template <class Predicate>
bool WaitFor(Predicate done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Reached only after the condition was found false, so a condition that already holds
        // succeeds even with a limit of zero.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Tells that the request ended, not that it worked; failed and aborted requests count as done too.
bool Finish(const std::shared_ptr<HttpRequest>& request) {
    return WaitFor([&] { return request->isDone(); });
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct HttpTest : ::testing::Test {
    LoopbackServer server;
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        // Several tests search the log, and entries left by an earlier test could satisfy them.
        Log::Clear();
    }
    // TearDown comes before the fixture's members are destroyed, so transfers end before the
    // server goes away.
    void TearDown() override { Http::Shutdown(); }
};

TEST_F(HttpTest, GetDeliversTheBodyAsTextAndBytes) {
    // Starts at the colon so that a case can put its own spelling of the scheme in front.
    const std::string portUrl = "://127.0.0.1:" + std::to_string(server.port());
    struct Case {
        std::string url, body;
    } cases[] = {
        {server.Url("/ok"), "hello"},
        {server.Url("/bytes"), std::string("\0\1\2\xff\0x", 6)},
        {server.Url("/redirect-ok"), "hello"},
        {"HTTP" + portUrl + "/ok", "hello"},  // schemes are not case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto request = Http::Get(c.url);
        ASSERT_TRUE(Finish(request));
        EXPECT_TRUE(request->succeeded());
        EXPECT_EQ(request->status(), 200);
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->text(), c.body);
        EXPECT_EQ(request->bytes(), Bytes(c.body));
    }
    EXPECT_EQ(Http::activeTransfers(), 0);
}

TEST_F(HttpTest, RequestsInParallelEachGetTheirOwnBody) {
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // All eight are started before the first is waited for, so they can overlap; the number in
    // each path shows at once if bodies get mixed up.
    for (int i = 0; i < 8; ++i) requests.push_back(Http::Get(server.Url("/echo/cupcake-" + std::to_string(i))));
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(Finish(requests[i]));
        EXPECT_TRUE(requests[i]->succeeded()) << requests[i]->error();
        EXPECT_EQ(requests[i]->text(), "cupcake-" + std::to_string(i));
    }
}

TEST_F(HttpTest, ErrorStatusReportsTheStatusAndTheStartOfTheServersText) {
    const auto missing = Http::Get(server.Url("/missing"));
    ASSERT_TRUE(Finish(missing));
    EXPECT_FALSE(missing->succeeded());
    EXPECT_EQ(missing->status(), 404);
    // The message takes the server's text without its line break, while text() returns the page
    // unchanged.
    EXPECT_EQ(missing->error(), "HTTP 404: no such cupcake");
    EXPECT_EQ(missing->text(), "no such cupcake\n") << "the page itself stays readable";

    // A long page is cut, and never inside a two-byte character.
    const auto broken = Http::Get(server.Url("/broken"));
    ASSERT_TRUE(Finish(broken));
    EXPECT_EQ(broken->status(), 500);
    const std::string& error = broken->error();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(error.rfind("HTTP 500: a\xc3\xa9", 0), 0u) << error;
    EXPECT_LT(error.size(), 400u);
    // Guards the subtraction below: with a shorter string, size() - 5 would wrap around and substr
    // would throw.
    ASSERT_GE(error.size(), 5u);
    // Five bytes: one whole two-byte character and the three dots that mark the cut.
    EXPECT_EQ(error.substr(error.size() - 5), "\xc3\xa9...");
}

TEST_F(HttpTest, SlowServerFailsWithATimeout) {
    HttpOptions options;
    // The server holds this answer back, so the limit on the whole transfer has to end it. No
    // response arrived, which leaves the status at 0.
    options.totalTimeoutSeconds = 0.3;
    const auto request = Http::Get(server.Url("/slow"), options);
    ASSERT_TRUE(Finish(request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->status(), 0);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST_F(HttpTest, BodyCapHoldsWithAndWithoutADeclaredLength) {
    struct Case {
        std::string path;
        // The cap is inclusive: the five bytes of "hello" fit a cap of 5 and fail at 4. A chunked
        // response declares no length, so its size shows only as the data comes in.
        size_t cap;
        bool fits;
    } cases[] = {
        {"/big", 1024, false},
        {"/big-chunked", 1024, false},
        {"/big-chunked", LoopbackServer::kBigBytes, true},
        {"/ok", 5, true},
        {"/ok", 4, false},
        {"/gzip", 1000, false},  // the cap holds for the decoded body, not the compressed one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " cap " + std::to_string(c.cap));
        HttpOptions options;
        options.maxBodyBytes = c.cap;
        const auto request = Http::Get(server.Url(c.path), options);
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request->succeeded(), c.fits) << request->error();
        // Also checked for failures: a body that is too large must not leave more than the cap in
        // memory.
        EXPECT_LE(request->bytes().size(), c.cap);
        if (!c.fits) {
            EXPECT_EQ(request->error(), "body larger than " + std::to_string(c.cap) + " bytes");
        }
    }
}

TEST_F(HttpTest, OtherSchemesAndMalformedUrlsAreRefusedAtOnce) {
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    // A mix of complete URLs with other schemes, a relative path, a missing scheme, a missing
    // colon and an empty string.
    const std::string urls[] = {
        "ftp://" + host + "/x", "gopher://" + host + "/", "dict://" + host + "/d:cake", "data:text/plain,hi",
        "relative/path",        "//" + host + "/ok",     "http//" + host + "/ok",      "",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const auto request = Http::Get(url);
        // Refusal still returns a request object, so callers can read the error without a null
        // check.
        ASSERT_TRUE(request);
        EXPECT_TRUE(request->isDone()) << "refused without a round trip to the worker";
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->status(), 0);
        EXPECT_FALSE(request->error().empty());
        EXPECT_TRUE(Log::Contains("Http.Get: Refused! url[" + url + "]"));
    }
    // Counted over the whole list: not one of the URLs led to a connection.
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(Http::activeTransfers(), 0);
}

TEST_F(HttpTest, RedirectsStayOnTheWebAndAreCapped) {
    for (const std::string path : {"/redirect-ftp", "/redirect-file"}) {
        SCOPED_TRACE(path);
        // Taken anew for each path, since the server's count runs on through the test.
        const int before = server.connections();
        const auto request = Http::Get(server.Url(path));
        ASSERT_TRUE(Finish(request));
        EXPECT_FALSE(request->succeeded());
        EXPECT_FALSE(request->error().empty());
        EXPECT_TRUE(request->bytes().empty());
        EXPECT_EQ(server.connections(), before + 1) << "the redirect was not followed";
    }

    const int before = server.connections();
    const auto loop = Http::Get(server.Url("/redirect-loop"));
    ASSERT_TRUE(Finish(loop));
    EXPECT_FALSE(loop->succeeded());
    EXPECT_NE(loop->error().find("redirect"), std::string::npos) << loop->error();
    // The first request and each permitted redirect open a connection of their own, hence the one
    // on top of the limit.
    EXPECT_EQ(server.connections() - before, Http::kMaxRedirects + 1);
}

// The rule for addresses from outside the game. 192.0.2.1 is a documentation address: every
// test below refuses it before any connection is made.
TEST(HttpAddressRule, SecureOrLoopbackTakesHttpsAndPlainHttpOnlyWithinThisMachine) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"", "https://games.example/list.json", true},
        {"", "http://127.0.0.1:8080/list.json", true},
        {"", "HTTP://LOCALHOST/list.json", true},
        {"", "http://[::1]:8080/", true},
        {"", "http://games.example/list.json", false},
        {"", "http://127.0.0.1@games.example/", false},  // the host is after the '@'
        {"", "ftp://127.0.0.1/list.json", false},
        {"", "https://", false},
        {"", "games.example/list.json", false},
        {"http://127.0.0.1:80/a", "http://localhost:81/b", true},
        {"http://127.0.0.1/a", "https://cdn.example/b", true},
        {"https://games.example/a", "https://cdn.example/b", true},
        {"http://127.0.0.1/a", "http://192.0.2.1/b", false},
        {"https://games.example/a", "http://127.0.0.1/b", false},  // never down from HTTPS
        {"https://127.0.0.1/a", "http://127.0.0.1/b", false},
    };
    for (const Case& c : cases) {
        const std::string why = Http::SecureOrLoopback(c.from, c.to);
        EXPECT_EQ(why.empty(), c.allowed) << c.from << " -> " << c.to << ": " << why;
        if (!c.allowed) {
            EXPECT_NE(why.find("HTTPS"), std::string::npos) << why;
        }
    }
}

// Every hop is checked before anything is sent to it: a refused one ends the request with a
// log line that names both addresses without their keys, and nothing connects to it.
TEST_F(HttpTest, EachRedirectIsCheckedByTheCallersRuleBeforeItIsFollowed) {
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string path;
        bool ok;
        int connections;
        std::string logged;  // for a refused hop
    } cases[] = {
        {"/redirect-ok", true, 2, ""},
        {"/to/http://localhost:" + port + "/ok", true, 2, ""},
        {"/to/http://cook:crumbs@192.0.2.1/cake?key=sprinkles", false, 1,
         "to[http://192.0.2.1/cake?...] reason[the address must be HTTPS"},
        {"/chain/5", true, 6, ""},
        {"/chain/6", false, 6, "reason[more than 5 redirects]"},
        {"/to/ftp://127.0.0.1:" + port + "/x", false, 1, "reason[URL scheme \"ftp\" is not allowed]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Log::Clear();
        HttpOptions options;
        options.addressRule = Http::SecureOrLoopback;
        options.connectTimeoutSeconds = 1;
        const int before = server.connections();
        const auto request = Http::Get(server.Url(c.path), options);
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(server.connections() - before, c.connections);
        if (c.ok) {
            EXPECT_TRUE(request->succeeded()) << request->error();
            EXPECT_EQ(request->text(), "hello");
            continue;
        }
        EXPECT_FALSE(request->succeeded());
        EXPECT_TRUE(request->bytes().empty()) << "a redirect's body is not the answer";
        EXPECT_EQ(request->error().rfind("redirect to ", 0), 0u) << request->error();
        EXPECT_NE(request->error().find("refused"), std::string::npos) << request->error();
        EXPECT_TRUE(Log::Contains("Http.Get: Redirect refused! url[" + server.Url("")));
        EXPECT_TRUE(Log::Contains(c.logged)) << c.logged;
        EXPECT_FALSE(Log::Contains("sprinkles")) << "no query string";
        for (const char* secret : {"crumbs", "sprinkles"}) EXPECT_EQ(request->error().find(secret), std::string::npos);
    }

    // The first address answers to the same rule, before the worker sees it.
    HttpOptions options;
    options.addressRule = Http::SecureOrLoopback;
    const auto refused = Http::Get("http://192.0.2.1/list.json", options);
    EXPECT_TRUE(refused->isDone());
    EXPECT_FALSE(refused->succeeded());
    EXPECT_TRUE(Log::Contains("Http.Get: Refused! url[http://192.0.2.1/list.json]"));
    EXPECT_EQ(Http::activeTransfers(), 0);
}

TEST_F(HttpTest, CompressedBodiesCountOnlyWhenTheirStreamIsWhole) {
    // A cut stream must fail even though part of it could be decoded, so a caller never takes half
    // a text for the whole. That covers a missing gzip trailer as well.
    struct Case {
        const char* path;
        bool whole;
    } cases[] = {
        {"/gzip", true},         {"/deflate", true},           {"/deflate-raw", true},
        {"/gzip-cut", false},    {"/gzip-cut-unsized", false}, {"/gzip-no-trailer", false},
        {"/deflate-cut", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto request = Http::Get(server.Url(c.path));
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request->succeeded(), c.whole) << request->error();
        if (c.whole)
            EXPECT_EQ(request->text(), LoopbackServer::CompressibleText());
        else
            EXPECT_EQ(request->error(), "compressed body cut short");
    }
}

// An asset search root with a catalogue in it, and a file beside the root that must stay unread.
struct HttpAssetFileTest : HttpTest {
    std::string base, root;
    void SetUp() override {
        HttpTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so it needs a writable array, and the path
        // is copied out afterwards.
        char pattern[] = "/tmp/cupcake-http-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        root = base + "/assets";
        std::filesystem::create_directories(root + "/Catalogue/Pictures");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it. The length of 11 keeps the zero byte in the middle.
        std::ofstream(root + "/Catalogue/list.json", std::ios::binary) << std::string("cake\0crumbs", 11);
        std::ofstream(base + "/secret.txt") << "not for the catalogue";
        // Opening a pipe for reading normally blocks until someone writes, so a worker that tried
        // it would hang.
        ASSERT_EQ(mkfifo((root + "/Catalogue/pipe").c_str(), 0600), 0);
        // Reading this device never reaches an end. The link's own path is inside the root, so a
        // check of the path text alone would let it through.
        std::filesystem::create_symlink("/dev/zero", root + "/Catalogue/zero");
        Assets::AddSearchRoot(root);
    }
    void TearDown() override {
        // Ends the transfers first, so the worker is done with the files before they are deleted.
        HttpTest::TearDown();
        Assets::ClearSearchRoots();
        // With an error code remove_all does not throw, so a failed clean-up cannot end the test
        // with an exception.
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
};

TEST_F(HttpAssetFileTest, FileUrlsAreRefusedUnlessTheCallerAllowsThem) {
    // The file exists inside a search root, so the missing permission in the options is the one
    // reason left to refuse it.
    const std::string url = "file://" + root + "/Catalogue/list.json";
    const auto request = Http::Get(url);
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->succeeded());
    EXPECT_TRUE(Log::Contains("Http.Get: Refused! url[" + url + "]"));
    EXPECT_TRUE(request->bytes().empty());
}

TEST_F(HttpAssetFileTest, OnlyRegularFilesInsideTheAssetFoldersAreRead) {
    // Refused and failed both end without data, but only a refusal writes the log line. A missing
    // file, or one over its cap, is an ordinary failure.
    enum Outcome { kRead, kRefused, kFailed };
    const std::string content("cake\0crumbs", 11);
    // The steps upwards count after percent-decoding: Pictures/%2e%2e/list.json comes out as
    // Catalogue/list.json and is read, while two steps up from Catalogue leave the root. The
    // secret file really exists there, so those cases cannot pass just because nothing was found.
    struct Case {
        std::string url;
        Outcome outcome;
        // Cases that name no cap get the client's default; the last one sets 4 against a file of
        // 11 bytes.
        size_t cap = HttpOptions{}.maxBodyBytes;
    } cases[] = {
        {"file://" + root + "/Catalogue/list.json", kRead},
        {"file://localhost" + root + "/Catalogue/list.json", kRead},
        {"file://" + root + "/Catalogue/Pictures/%2e%2e/list.json", kRead},  // stays inside
        {"file:///etc/hostname", kRefused},
        {"file://" + root + "/Catalogue/../../secret.txt", kRefused},
        {"file://" + root + "/Catalogue/%2e%2e/%2E%2E/secret.txt", kRefused},
        {"file://" + root + "/Catalogue/..%2f..%2fsecret.txt", kRefused},
        {"file://elsewhere" + root + "/Catalogue/list.json", kRefused},
        {"file://" + root + "/Catalogue/Pictures", kRefused},
        {"file://" + root + "/Catalogue/pipe", kRefused},
        {"file://" + root + "/Catalogue/zero", kRefused},  // a link inside the root to a device
        {"file://" + root + "/Catalogue/missing.json", kFailed},
        {"file://" + root + "/Catalogue/list.json", kFailed, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each case, so the check for the refusal line sees this URL's entries alone.
        Log::Clear();
        HttpOptions options;
        options.allowAssetFiles = true;
        options.maxBodyBytes = c.cap;
        const auto request = Http::Get(c.url, options);
        if (c.outcome == kRead) {
            ASSERT_TRUE(Finish(request));
            EXPECT_TRUE(request->succeeded()) << request->error();
            // A file has no HTTP status of its own; a successful read reports 200 so that callers
            // can treat both alike.
            EXPECT_EQ(request->status(), 200);
            EXPECT_EQ(request->bytes(), Bytes(content));
            continue;
        }
        EXPECT_TRUE(request->isDone()) << "decided without the worker";
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->status(), 0);
        EXPECT_FALSE(request->error().empty());
        EXPECT_TRUE(request->bytes().empty());
        // Compares two truths, so it also fails when an ordinary failure is logged as a refusal.
        EXPECT_EQ(Log::Contains("Http.Get: Refused! url[" + c.url + "]"), c.outcome == kRefused);
    }

    // Nothing was left holding the worker: the web still answers and the worker stops.
    const auto after = Http::Get(server.Url("/ok"));
    ASSERT_TRUE(Finish(after));
    EXPECT_EQ(after->text(), "hello");
    // TearDown calls this again, so a second shutdown in a row has to be harmless.
    Http::Shutdown();
    EXPECT_EQ(Http::activeTransfers(), 0);
}

TEST_F(HttpTest, AbandonedRequestsAreCancelledWithoutWaitingForTheServer) {
    const auto aborted = Http::Get(server.Url("/slow"));
    // The returned pointer is a temporary and the sole owner, so the request is gone by the end of
    // this statement.
    std::weak_ptr<HttpRequest> dropped = Http::Get(server.Url("/slow"));
    EXPECT_TRUE(dropped.expired()) << "the worker holds requests weakly";
    // At least one, not two: the dropped request may be cancelled before it ever reaches the
    // server.
    ASSERT_TRUE(WaitFor([&] { return server.held() >= 1; }));

    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_FALSE(aborted->succeeded());
    EXPECT_EQ(aborted->error(), "aborted");
    // The request itself is finished as soon as Abort returns, but the worker drops the transfer
    // in its own time, so the count is waited for.
    EXPECT_TRUE(WaitFor([] { return Http::activeTransfers() == 0; }));
    EXPECT_GE(server.held(), 1) << "the server is still holding its answer";

    // Aborting a finished request keeps its result.
    const auto done = Http::Get(server.Url("/ok"));
    ASSERT_TRUE(Finish(done));
    done->Abort();
    EXPECT_TRUE(done->succeeded());
    EXPECT_EQ(done->text(), "hello");
}

TEST_F(HttpTest, ShutdownAbortsTransfersInFlightAndGetWorksAgainAfterwards) {
    const auto first = Http::Get(server.Url("/slow"));
    const auto second = Http::Get(server.Url("/slow"));
    // Both must have reached the server, otherwise the shutdown might meet a request that was not
    // yet under way.
    ASSERT_TRUE(WaitFor([&] { return server.held() == 2; }));
    EXPECT_EQ(Http::activeTransfers(), 2);

    Http::Shutdown();
    // Checked without waiting: when Shutdown returns, the requests are already finished.
    for (const auto& request : {first, second}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), "aborted");
    }
    EXPECT_EQ(Http::activeTransfers(), 0);

    const auto again = Http::Get(server.Url("/ok"));
    ASSERT_TRUE(Finish(again));
    EXPECT_EQ(again->text(), "hello");
}

// --- From a frame loop ---------------------------------------------------------------------

class HttpFetcher : public Component {
    ENGINE_COMPONENT(HttpFetcher)
public:
    bool finished = false;
    std::string result;
    // Watches the request without keeping it alive, so a test can see when the routine lets go of
    // it.
    std::weak_ptr<HttpRequest> inFlight;
    Routine Fetch(std::string url) {
        // This local is the owning reference and lives in the routine's frame. When the routine is
        // destroyed in mid-wait the request goes with it, which cancels the transfer.
        std::shared_ptr<HttpRequest> request = Http::Get(url);
        inFlight = request;
        // A raw pointer is enough because the local above outlives the wait, and it adds no second
        // owner.
        co_await Until([req = request.get()] { return req->isDone(); });
        result = request->succeeded() ? request->text() : request->error();
        // Set after the result, so whoever sees the flag can read the text.
        finished = true;
    }
};
ENGINE_REGISTER_COMPONENT(HttpFetcher);

struct HttpFrameLoopTest : ::testing::Test {
    // Declared before the harness and so destroyed after it; routines that are still waiting go
    // away while the server exists.
    LoopbackServer server;
    Harness h;
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
    }
    void TearDown() override { Http::Shutdown(); }
};

TEST_F(HttpFrameLoopTest, FramesKeepRunningWhileARoutineWaitsForAResponse) {
    auto* fetcher = Object::Create("Fetcher")->AddComponent<HttpFetcher>();
    fetcher->StartRoutine(fetcher->Fetch(server.Url("/slow")));
    // No frames run during this wait, yet the request arrives: starting the routine already called
    // Get, and the worker sends without help from the frame loop.
    ASSERT_TRUE(WaitFor([&] { return server.held() == 1; }));

    const int64_t start = Time::frameCount();
    h.Frames(120);
    EXPECT_EQ(Time::frameCount() - start, 120);
    EXPECT_FALSE(fetcher->finished) << "the server has not answered yet";

    server.ReleaseSlow();
    // Real time and frames have to advance together here: the worker needs the time to receive the
    // answer, and the routine checks for it once per frame.
    EXPECT_TRUE(WaitFor([&] {
        h.Frames(1);
        return fetcher->finished;
    }));
    EXPECT_EQ(fetcher->result, "late");
}

TEST_F(HttpFrameLoopTest, DestroyingTheOwnerCancelsItsRequest) {
    Object* owner = Object::Create("Fetcher");
    auto* fetcher = owner->AddComponent<HttpFetcher>();
    fetcher->StartRoutine(fetcher->Fetch(server.Url("/slow")));
    ASSERT_TRUE(WaitFor([&] { return server.held() == 1; }));
    // Makes sure the request is alive beforehand, since an empty pointer would also pass the check
    // after the destruction.
    ASSERT_FALSE(fetcher->inFlight.expired());
    // Copied out because the component must not be touched once its owner is destroyed.
    const std::weak_ptr<HttpRequest> request = fetcher->inFlight;

    Object::Destroy(owner);
    h.Frames(1);
    EXPECT_TRUE(request.expired());
    // Nobody released the slow answer, so the count can reach zero only through the cancellation.
    EXPECT_TRUE(WaitFor([] { return Http::activeTransfers() == 0; }));
}

}  // namespace
