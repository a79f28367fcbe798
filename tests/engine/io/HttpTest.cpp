#include "engine/io/Http.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../../TestScenes.h"
#include "LoopbackServer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::test::LoopbackServer;

namespace {

// Waits in real time for something the worker thread does; false when it never happened.
template <class Predicate>
bool WaitFor(Predicate done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool Finish(const std::shared_ptr<HttpRequest>& request) {
    return WaitFor([&] { return request->isDone(); });
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct HttpTest : ::testing::Test {
    LoopbackServer server;
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        Log::Clear();
    }
    void TearDown() override { Http::Shutdown(); }
};

TEST_F(HttpTest, GetDeliversTheBodyAsTextAndBytes) {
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
    EXPECT_EQ(missing->error(), "HTTP 404: no such cupcake");
    EXPECT_EQ(missing->text(), "no such cupcake\n") << "the page itself stays readable";

    // A long page is cut, and never inside a two-byte character.
    const auto broken = Http::Get(server.Url("/broken"));
    ASSERT_TRUE(Finish(broken));
    EXPECT_EQ(broken->status(), 500);
    const std::string& error = broken->error();
    EXPECT_EQ(error.rfind("HTTP 500: a\xc3\xa9", 0), 0u) << error;
    EXPECT_LT(error.size(), 400u);
    ASSERT_GE(error.size(), 5u);
    EXPECT_EQ(error.substr(error.size() - 5), "\xc3\xa9...");
}

TEST_F(HttpTest, SlowServerFailsWithATimeout) {
    HttpOptions options;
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
        size_t cap;
        bool fits;
    } cases[] = {
        {"/big", 1024, false},
        {"/big-chunked", 1024, false},
        {"/big-chunked", LoopbackServer::kBigBytes, true},
        {"/ok", 5, true},
        {"/ok", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " cap " + std::to_string(c.cap));
        HttpOptions options;
        options.maxBodyBytes = c.cap;
        const auto request = Http::Get(server.Url(c.path), options);
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request->succeeded(), c.fits) << request->error();
        EXPECT_LE(request->bytes().size(), c.cap);
        if (!c.fits) {
            EXPECT_EQ(request->error(), "body larger than " + std::to_string(c.cap) + " bytes");
        }
    }
}

TEST_F(HttpTest, OtherSchemesAndMalformedUrlsAreRefusedAtOnce) {
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    const std::string urls[] = {
        "ftp://" + host + "/x", "gopher://" + host + "/", "dict://" + host + "/d:cake", "data:text/plain,hi",
        "relative/path",        "//" + host + "/ok",     "http//" + host + "/ok",      "",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const auto request = Http::Get(url);
        ASSERT_TRUE(request);
        EXPECT_TRUE(request->isDone()) << "refused without a round trip to the worker";
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->status(), 0);
        EXPECT_FALSE(request->error().empty());
        EXPECT_TRUE(Log::Contains("Http.Get: Refused! url[" + url + "]"));
    }
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(Http::activeTransfers(), 0);
}

TEST_F(HttpTest, RedirectsStayOnTheWebAndAreCapped) {
    for (const std::string path : {"/redirect-ftp", "/redirect-file"}) {
        SCOPED_TRACE(path);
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
    EXPECT_EQ(server.connections() - before, Http::kMaxRedirects + 1);
}

TEST_F(HttpTest, FileUrlReadsALocalFileAsStatus200) {
    char pattern[] = "/tmp/cupcake-http-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string path = pattern;
    const std::string content("cake\0crumbs", 11);
    std::ofstream(path, std::ios::binary) << content;

    const auto request = Http::Get("file://" + path);
    ASSERT_TRUE(Finish(request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->bytes(), Bytes(content));

    std::filesystem::remove(path);
    const auto missing = Http::Get("file://" + path);
    ASSERT_TRUE(Finish(missing));
    EXPECT_FALSE(missing->succeeded());
    EXPECT_EQ(missing->status(), 0);
    EXPECT_FALSE(missing->error().empty());
}

TEST_F(HttpTest, AbandonedRequestsAreCancelledWithoutWaitingForTheServer) {
    const auto aborted = Http::Get(server.Url("/slow"));
    std::weak_ptr<HttpRequest> dropped = Http::Get(server.Url("/slow"));
    EXPECT_TRUE(dropped.expired()) << "the worker holds requests weakly";
    ASSERT_TRUE(WaitFor([&] { return server.held() >= 1; }));

    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_FALSE(aborted->succeeded());
    EXPECT_EQ(aborted->error(), "aborted");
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
    ASSERT_TRUE(WaitFor([&] { return server.held() == 2; }));
    EXPECT_EQ(Http::activeTransfers(), 2);

    Http::Shutdown();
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
    std::weak_ptr<HttpRequest> inFlight;
    Routine Fetch(std::string url) {
        std::shared_ptr<HttpRequest> request = Http::Get(url);
        inFlight = request;
        co_await Until([req = request.get()] { return req->isDone(); });
        result = request->succeeded() ? request->text() : request->error();
        finished = true;
    }
};
ENGINE_REGISTER_COMPONENT(HttpFetcher);

struct HttpFrameLoopTest : ::testing::Test {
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
    ASSERT_TRUE(WaitFor([&] { return server.held() == 1; }));

    const int64_t start = Time::frameCount();
    h.Frames(120);
    EXPECT_EQ(Time::frameCount() - start, 120);
    EXPECT_FALSE(fetcher->finished) << "the server has not answered yet";

    server.ReleaseSlow();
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
    ASSERT_FALSE(fetcher->inFlight.expired());
    const std::weak_ptr<HttpRequest> request = fetcher->inFlight;

    Object::Destroy(owner);
    h.Frames(1);
    EXPECT_TRUE(request.expired());
    EXPECT_TRUE(WaitFor([] { return Http::activeTransfers() == 0; }));
}

}  // namespace
