// Frame cost while the more-games catalogue arrives, against the same scene idle, in one run:
//   idle:   Home on screen, the catalogue done, its pictures cached
//   arrive: Home on screen while a new catalogue pass runs against a loopback server: a large
//           catalogue (3 games to show among 3000 others) is downloaded and parsed, and six
//           pictures (three 256 x 256 icons, three 1024 x 400 banners) are downloaded,
//           checked, decoded and written to the picture cache
// Counters: home_ms and promo_ms (mean per frame), ratio_vs_home, and worst_vs_home (the
// slowest frame of the pass against Home's median frame): a frame that stalled on the parse
// or a decode would show there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "bench/SceneSession.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/io/Http.h"
#include "promo/FileManager.h"
#include "promo/MoreGamesManager.h"
#include "tests/promo/CatalogueServer.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Serve(promotest::CatalogueServer& server) {
    const std::string images = CUPCAKE_SOURCE_DIR "/assets/MeboCore/MoreGames/more_games/images/";
    nlohmann::json games = nlohmann::json::object(), table = nlohmann::json::object();
    const char* shown[] = {"pizza_party", "choo_choo", "bubble_fish"};
    for (int i = 0; i < 3; ++i) {
        const std::string id = std::to_string(100 + i);
        games[id] = {{"title", shown[i]}, {"bundleID", "com.mebo.bench" + id}, {"priority", 1 + i},
                     {"imageUrls", {{"icon", id + "_icon"}, {"wideBanner", id + "_banner"}}}};
        for (const char* kind : {"_icon", "_banner"}) {
            table[id + kind] = {{"url", id + kind + std::string(".png")}};
            server.Route("/base/more_games/" + id + kind + ".png", Read(images + shown[i] + kind + ".png"));
        }
    }
    for (int i = 0; i < 3000; ++i)
        games[std::to_string(1000 + i)] = {{"title", "Another game " + std::to_string(i)},
                                           {"bundleID", "com.mebo.other" + std::to_string(i)},
                                           {"priority", i * 0.001},
                                           {"imageUrls", {{"icon", "x"}, {"wideBanner", "y"}}}};
    const nlohmann::json catalogue = {
        {"common",
         {{"bundles", {{"all_android_games", {{"gameIDs", {"100", "101", "102"}}}}}},
          {"games", games},
          {"images", {{"more_games", table}}}}}};
    server.Route("/base/more_games/portfolio_104.json", catalogue.dump());
}

struct PassResult {
    double ms = 0, worst = 0;
    int frames = 0;
    const char* error = nullptr;
};

// A new catalogue manager on an empty picture cache, its pass timed frame by frame.
PassResult Arrive(bench::SceneSession& s) {
    PassResult r;
    if (MeboCore::MoreGamesManager* old = MeboCore::MoreGamesManager::instance) engine::Object::Destroy(old->object());
    s.Frames(1);
    if (!MeboCore::FileManager::instance) return r.error = "no picture cache", r;
    MeboCore::FileManager::instance->RemoveTexturesExcept({});
    const engine::Template manager = engine::Template::Load("MeboCore/Managers/MoreGamesManager");
    if (!manager) return r.error = "no manager template", r;
    engine::Object::Instantiate(*manager.root());
    std::vector<double> frames;
    while (frames.size() < 3000) {
        const int64_t t0 = bench::SteadyNs();
        s.Frames(1);
        s.Finish();
        frames.push_back(double(bench::SteadyNs() - t0) / 1e6);
        const auto* mg = MeboCore::MoreGamesManager::instance;
        if (mg && mg->startCompleted) break;
    }
    const auto* mg = MeboCore::MoreGamesManager::instance;
    if (!mg || !mg->IsReady() || mg->GetActivePromoGames().size() != 3) return r.error = "the pass did not show 3 games", r;
    double sum = 0;
    for (double f : frames) sum += f;
    r.frames = int(frames.size());
    r.ms = sum / r.frames;
    r.worst = *std::max_element(frames.begin(), frames.end());
    return r;
}

void BM_CatalogueArrives(benchmark::State& state) {
    promotest::CatalogueServer server;
    Serve(server);
    MeboCore::MoreGamesManager::SetCatalogueBaseOverride(server.Url("/base/"));
    std::vector<double> worst;
    int frames = 0;
    double home = 0;
    if (auto last = bench::AgainstHome(state, "promo", [&](bench::SceneSession& s) {
            PassResult r = Arrive(s);
            worst.push_back(r.worst);
            frames = r.frames;
            return r;
        })) {
        home = state.counters["home_ms"];
        state.counters["pass_frames"] = frames;
        state.counters["worst_vs_home"] = bench::Median(worst) / home;
    }
    MeboCore::MoreGamesManager::SetCatalogueBaseOverride("");
}
BENCHMARK(BM_CatalogueArrives)->ArgNames({"gl"})->Arg(0)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
