// Reading a catalogue file without the manager (Catalogue::Read), and quitting while one is read.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "frame/Utils.h"
#include "promo/MoreGamesManager.h"
#include "tests/promo/CatalogueServer.h"
#include "tests/promo/PromoTestSupport.h"

using namespace MeboCore;
using nlohmann::ordered_json;

namespace {

const std::string kUrl = "http://127.0.0.1:8080/base/more_games/portfolio_104.json";

std::vector<int> IdsOf(const Catalogue& c) {
    std::vector<int> ids;
    for (const CatalogueGame& g : c.games) ids.push_back(g.params.gameId);
    return ids;
}

// A catalogue whose games, in this order, are all listed for Google Play with both pictures.
ordered_json Listing(const std::vector<std::string>& ids) {
    ordered_json games = ordered_json::object(), table = ordered_json::object(), listed = ordered_json::array();
    for (const std::string& id : ids) {
        games[id] = {{"title", "Game " + id},
                     {"bundleID", "com.t.g" + id},
                     {"priority", 1},
                     {"imageUrls", {{"icon", id + "_icon"}, {"wideBanner", id + "_banner"}}}};
        table[id + "_icon"] = {{"url", id + "_icon.png"}};
        table[id + "_banner"] = {{"url", "https://cdn.example/" + id + "_banner.png"}};
        listed.push_back(id);
    }
    return {{"common",
             {{"bundles", {{"all_android_games", {{"gameIDs", listed}}}}},
              {"games", games},
              {"images", {{"more_games", table}}}}}};
}

// The JSON text of `c` with the string value "MANY" replaced by an object of n members
// "0".."n-1", each 0 (about 11 bytes a member). Written as text: an ordered tree of that many
// members would take a quadratic time to build.
std::string WithManyMembers(const ordered_json& c, int n) {
    std::string many = "{";
    for (int i = 0; i < n; ++i) many += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    std::string text = c.dump();
    return text.replace(text.find("\"MANY\""), 6, many + "}");
}

// A good catalogue of one game beside a member of 180 000 keys that no pass reads, just under
// the size limit.
std::string HugeCatalogue() {
    ordered_json c = Listing({"1"});
    c["common"]["notes"] = "MANY";
    return WithManyMembers(c, 180000);
}

TEST(CatalogueRead, TheShippedCatalogueGivesEachStoreItsGamesInTheFilesOrder) {
    const std::string path = CUPCAKE_SOURCE_DIR "/assets/MeboCore/MoreGames/more_games/portfolio_104.json";
    const std::string bytes = promotest::ReadFile(path);
    const std::string url = "file://" + path;
    const std::optional<Catalogue> android = Catalogue::Read(bytes, url, AndroidStoreType::GooglePlay);
    ASSERT_TRUE(android && android->usable);
    EXPECT_EQ(IdsOf(*android), (std::vector<int>{21, 22, 23, 24, 25}));
    EXPECT_EQ(android->games[1].params.androidStoreId, "com.mebo.choochoo");
    EXPECT_EQ(android->games[0].params.sort, 900);
    EXPECT_EQ(android->games[0].iconUrl,
              "file://" CUPCAKE_SOURCE_DIR "/assets/MeboCore/MoreGames/more_games/images/pizza_party_icon.png");
    EXPECT_EQ(android->pictureNames.size(), 10u);
    EXPECT_EQ(android->pictureNames.count(Utils::CalculateMD5Hash(android->games[0].bannerUrl)), 1u);

    const std::optional<Catalogue> amazon = Catalogue::Read(bytes, url, AndroidStoreType::AmazonAppStore);
    ASSERT_TRUE(amazon && amazon->usable);
    EXPECT_EQ(IdsOf(*amazon), (std::vector<int>{21, 22, 24, 25}));
    EXPECT_EQ(amazon->games[1].params.androidStoreId, "com.mebo.choochoo.amazon");

    const std::optional<Catalogue> unknown = Catalogue::Read(bytes, url, AndroidStoreType(7));
    ASSERT_TRUE(unknown) << "the file is kept for the run";
    EXPECT_FALSE(unknown->usable);
    EXPECT_TRUE(engine::Log::Contains("No case found for [7]"));
}

// The list keeps the file's order, which a sorted tree would lose ("200" < "30" < "4"); a name
// that comes twice takes the last value in the first one's place, as in any parsed tree.
TEST(CatalogueRead, GamesComeInTheFilesOrderAndADuplicatedNameTakesItsLastValue) {
    ordered_json c = Listing({"30", "4", "200"});
    std::string text = c.dump();
    const std::string again =
        R"("4":{"title":"Four again","bundleID":"com.t.four","imageUrls":{"icon":"4_icon","wideBanner":"4_banner"}})";
    text.insert(text.find(R"("200":{)"), "\"4\":{\"title\":\"lost\"},");
    text.insert(text.find(R"(},"images")"), "," + again);
    const std::optional<Catalogue> read = Catalogue::Read(text, kUrl, AndroidStoreType::GooglePlay);
    ASSERT_TRUE(read && read->usable);
    EXPECT_EQ(IdsOf(*read), (std::vector<int>{30, 4, 200}));
    EXPECT_EQ(read->games[1].params.gameTitle, "Four again");
    EXPECT_EQ(read->games[1].params.androidStoreId, "com.t.four");
    EXPECT_EQ(read->games[0].iconUrl, "http://127.0.0.1:8080/base/more_games/30_icon.png");
    EXPECT_EQ(read->games[0].bannerUrl, "https://cdn.example/30_banner.png");
}

// What a catalogue may hold: past a limit the file is refused with its reason, however the
// rest looks. A member no pass reads is skipped whatever its size.
TEST(CatalogueRead, AFilePastALimitIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // null: read
    };
    std::vector<Case> cases;
    cases.push_back({"a huge member no pass reads", HugeCatalogue(), nullptr});
    {
        ordered_json c = Listing({"1"});
        c["common"]["games"] = "MANY";
        cases.push_back(
            {"180 000 games", WithManyMembers(c, 180000), "The catalogue is refused: it lists more than 4096 games"});
    }
    cases.push_back({"2 MiB and one byte", std::string(Catalogue::kMaxBytes + 1, ' '),
                     "The catalogue is refused: it is larger than 2097152 bytes"});
    {
        ordered_json c = Listing({"1"});
        c["common"]["games"]["1"]["extra"] = "MANY";
        cases.push_back({"a game of 100 keys", WithManyMembers(c, 100),
                         "The catalogue is refused: the game [1] holds more than 64 values"});
    }
    {
        ordered_json c = Listing({"1"});
        for (int i = 0; i < 5000; ++i) c["common"]["bundles"]["all_android_games"]["gameIDs"].push_back("1");
        cases.push_back({"5000 listed ids", c.dump(),
                         "The catalogue is refused: the list all_android_games / gameIDs holds more than 4096 values"});
    }
    {
        ordered_json c = Listing({"1"});
        c["common"]["images"]["more_games"] = "MANY";
        cases.push_back({"9000 pictures", WithManyMembers(c, 9000),
                         "The catalogue is refused: its image table holds more than 8192 pictures"});
    }
    cases.push_back({"200 levels deep in a member no pass reads",
                     R"({"notes": )" + std::string(200, '[') + std::string(200, ']') + "}",
                     "The catalogue couldn't be parsed: it is nested deeper than 128 levels"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::Clear();
        const std::optional<Catalogue> read = Catalogue::Read(c.text, kUrl, AndroidStoreType::GooglePlay);
        if (!c.refusal) {
            EXPECT_LT(c.text.size(), Catalogue::kMaxBytes);
            ASSERT_TRUE(read && read->usable);
            EXPECT_EQ(IdsOf(*read), std::vector<int>{1});
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(engine::Log::Contains(c.refusal)) << c.refusal;
    }
}

TEST(CatalogueRead, AReadToldToStopEndsWithoutAResultOrALogLine) {
    const std::atomic<bool> stop{true};
    engine::Log::Clear();
    EXPECT_FALSE(Catalogue::Read(HugeCatalogue(), kUrl, AndroidStoreType::GooglePlay, &stop));
    EXPECT_TRUE(engine::Log::Lines().empty());
}

// The manager goes while its worker reads a catalogue of 180 000 keys: going does not wait for
// the read to end.
TEST(CatalogueRead, QuittingWhileAHugeCatalogueIsReadDoesNotWaitForIt) {
    promotest::CatalogueServer server;
    ASSERT_TRUE(server.ok());
    server.Route("/base/more_games/portfolio_104.json", HugeCatalogue());
    MoreGamesManager::SetCatalogueBaseOverride(server.Url("/base"));
    {
        engine::Harness h;
        ASSERT_TRUE(h.LoadScene("Home"));
        ASSERT_TRUE(h.RunUntil([] { return MoreGamesManager::instance && MoreGamesManager::instance->parsing(); }, 20));
    }
    MoreGamesManager::SetCatalogueBaseOverride("");
}

}  // namespace
