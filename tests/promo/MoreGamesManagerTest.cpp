/*
 * Plays whole catalogue passes of the promo games against a local HTTP server and a throwaway data
 * folder, then checks what is shown, fetched, logged and cached. A test fills `catalogue`, Serve()
 * turns it into routes, and Start() launches the game and waits for the first pass to end. Flawed
 * routes go in between those two calls, since Serve() would put a good picture in their place.
 * Results are read from the manager, the log, the server's hit counts and the files under the
 * cache folder. Two tests at the end use no server: one checks only how the catalogue address is
 * built, the other plays the shipped catalogue.
 */
#include "promo/MoreGamesManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Http.h"
#include "engine/io/Paths.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"
#include "parents/ParentalControl.h"
#include "promo/FileManager.h"
#include "tests/promo/CatalogueServer.h"
#include "tests/promo/PromoTestSupport.h"

using namespace MeboCore;
using namespace promotest;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A catalogue game whose pictures are /<id>_icon.png and /<id>_banner.png on the server.
json Game(const std::string& id, json priority, const std::string& bundle) {
    // The priority is passed as json so that a test can send a number (0.5) or text ("0.75",
    // "nan") exactly as written. The image entries are keys, not addresses: they have to be looked
    // up among the catalogue's images, which AddImages() fills.
    return {{"title", "Game " + id},
            {"bundleID", bundle},
            {"priority", priority},
            {"imageUrls", {{"icon", id + "_icon"}, {"wideBanner", id + "_banner"}}}};
}

// Server and data folder live as long as the test, while the harness can be ended and started
// again on them. That is how a test plays a second start with the same cache and running hit
// counts.
struct MoreGamesTest : ::testing::Test {
    CatalogueServer server;
    // mkdtemp writes the name it chose over the X's, so the pattern has to be a writable array and
    // not a string literal; the result is copied into the string before the array goes out of
    // scope.
    std::string data = [] {
        char pattern[] = "/tmp/cupcake-promo-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    std::unique_ptr<engine::Harness> h;
    json catalogue;

    // Starts no game: the tests first put their routes and files in place and then call Start(),
    // because the first pass begins with the game.
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        MoreGamesManager::SetCatalogueBaseOverride(server.Url("/base"));
    }
    // The game ends before its data folder is deleted and before the server member is destroyed,
    // so nothing is still running on either. The override is static and would otherwise reach the
    // next test.
    void TearDown() override {
        h.reset();
        MoreGamesManager::SetCatalogueBaseOverride("");
        fs::remove_all(data);
    }
    // Serves `catalogue` and a picture for every image key it names (relative addresses).
    void Serve() {
        // A picture that has been requested before keeps its route, so a second call adds only
        // pictures not fetched so far. One not requested yet is routed again, which would undo a
        // flawed route set earlier.
        for (auto& [key, image] : catalogue["common"]["images"]["more_games"].items())
            if (!server.Hits("/base/more_games/" + key + ".png")) server.Route("/base/more_games/" + key + ".png", Png(16, 8));
        // The text is taken at this moment: a later change to `catalogue` reaches the game only
        // after another Serve().
        server.Route("/base/more_games/portfolio_104.json", catalogue.dump());
    }
    // For id "1" this adds the keys 1_icon and 1_banner with the relative addresses 1_icon.png and
    // 1_banner.png. Assigning a whole new `catalogue` afterwards discards them, so call this after
    // the assignment or carry the images over.
    void AddImages(const std::string& id) {
        for (const char* kind : {"_icon", "_banner"})
            catalogue["common"]["images"]["more_games"][id + kind] = {{"url", id + kind + std::string(".png")}};
    }
    // Path on the server. Passed through server.Url() it gives the full address, whose MD5 hash
    // names the picture's file in the cache.
    std::string PictureRoute(const std::string& key) { return "/base/more_games/" + key + ".png"; }
    // Starts the game on the data folder and runs until the first pass has ended.
    void Start() {
        // The previous game has to be gone before another one opens the same data folder.
        h.reset();
        engine::Harness::Options o;
        o.dataDir = data;
        o.keepData = true;
        h = std::make_unique<engine::Harness>(o);
        ASSERT_TRUE(h->LoadScene("Home"));
        ASSERT_NE(MoreGamesManager::instance, nullptr);
        // Waits for the end of the pass and not for IsReady(), which stays false when the
        // catalogue could not be read. The wait itself thus proves that a failed pass ends too.
        ASSERT_TRUE(h->RunUntil([] { return MoreGamesManager::instance->startCompleted; }, 20));
    }
    MoreGamesManager& mg() { return *MoreGamesManager::instance; }
    // Ids in the order in which the games are offered, so comparing with a list checks filtering
    // and sorting together.
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (const GameParams& g : mg().GetActivePromoGames()) ids.push_back(g.gameId);
        return ids;
    }
};

// The whole pass against a catalogue with every kind of flaw: it ends, keeps the games it can
// show in the design's order, counts the failed pictures, never has more fetches waiting than
// the throttle lets through, and logs each flaw.
TEST_F(MoreGamesTest, APassFiltersSortsThrottlesAndCountsFailures) {
    // Each game carries one flaw or special trait, so a wrong result points to a single cause.
    // Games 1, 2 and 15 are the sound ones with a usable priority.
    json games = json::object();
    games["1"] = Game("1", 0.5, "com.t.one");
    games["2"] = Game("2", "0.75", "com.t.two");
    // The bundle id given for the platform wins over the general one: the store id is expected to
    // be com.t.two.android.
    games["2"]["platforms"] = {{"Android", {{"bundleID", "com.t.two.android"}}}};
    // Neither "nan" nor "1e30" gives a usable priority. Both games stay but sort as 0, instead of
    // being dropped or upsetting the order.
    games["3"] = Game("3", "nan", "com.t.three");
    games["4"] = Game("4", "1e30", "com.t.four");
    games["5"] = Game("5", 0.9, "com.t.five");
    games["5"].erase("title");
    games["6"] = Game("6", 0.9, "com.t.six");
    games["6"]["imageUrls"].erase("icon");
    games["7"] = Game("7", 0.9, "com.t.seven");  // not in the bundle
    games["12"] = Game("12", 0.9, "com.t.self");  // this game
    games["x8"] = Game("8", 0.9, "com.t.eight");
    games["9"] = Game("9", 0.9, "com.t.nine");     // banner: error status
    games["10"] = Game("10", 0.9, "com.t.ten");    // icon: truncated PNG
    games["11"] = Game("11", 0.9, "com.t.eleven"); // banner: claims 30000 x 30000
    games["13"] = Game("13", 0.9, "com.t.huge");   // icon: over the body cap
    // Its priority lies above those of 1 and 2, yet it must come last, because the file written
    // below lists its bundle as installed.
    games["14"] = Game("14", 1.5, "com.t.installed");
    games["15"] = Game("15", 0.1, "com.t.slow");   // icon held by the server for a while
    games["16"] = Game("16", 0.2, "bad package; rm -rf");
    // The bundle list has flaws of its own: 17 is a number where text is expected, "abc" is no
    // number, and "1" appears twice. Game 7 is left out on purpose.
    catalogue = {{"common",
                  {{"bundles",
                    {{"all_android_games",
                      {{"gameIDs", {"1", "2", "3", "4", "5", "6", "12", "9", "10", "11", "13", "14", "15", "16", 17,
                                    "abc", "1"}}}}}},
                   {"games", games},
                   {"images", {{"more_games", json::object()}}}}}};
    for (const char* id : {"1", "2", "3", "4", "5", "6", "7", "12", "8", "9", "10", "11", "13", "14", "15", "16"})
        AddImages(id);
    // Has to come before the flawed routes below, which replace the good pictures it sets up.
    Serve();
    const std::string png = Png(32, 32);
    server.Route(PictureRoute("9_banner"), "gone", 404);
    server.Route(PictureRoute("10_icon"), png.substr(0, png.size() / 2));
    server.Route(PictureRoute("11_banner"), PngClaiming(30000));
    // 5u << 20 is 5 * 1048576 = 5242880 bytes.
    server.Route(PictureRoute("13_icon"), std::string(5u << 20, 'x'));
    // The reply is kept back until Release(), which holds the pass open long enough to look at its
    // state halfway.
    server.Hold(PictureRoute("15_icon"));
    fs::create_directories(data);
    WriteFile(data + "/installed_games.json", R"({"installed": ["com.t.installed"]})");

    // The steps of Start() are repeated here without its final wait: the pass cannot end while the
    // server holds a picture, so Start() would run into its time limit.
    h.reset();
    engine::Harness::Options o;
    o.dataDir = data;
    o.keepData = true;
    h = std::make_unique<engine::Harness>(o);
    ASSERT_TRUE(h->LoadScene("Home"));
    // One waiting request is the held icon of game 15. The 30 frames after it give the pass the
    // chance to end too early, which the next two checks would catch.
    ASSERT_TRUE(h->RunUntil([this] { return server.waiting() == 1; }));
    h->Frames(30);
    EXPECT_TRUE(mg().downloadInProgress) << "the pass waits for the slow picture";
    EXPECT_FALSE(mg().IsReady());
    server.Release();
    ASSERT_TRUE(h->RunUntil([this] { return mg().startCompleted; }, 20));

    EXPECT_FALSE(mg().downloadInProgress);
    EXPECT_TRUE(mg().IsReady());
    // By sort: 2 has 750, 1 has 500, 15 follows with priority 0.1, then 3 and 4 with 0 each, and
    // the installed 14. Dropped are 5 (no title), 6 (no icon key), 16 (bad bundle id), 9, 10, 11
    // and 13 (a picture failed) and 12 (this game).
    EXPECT_EQ(Ids(), (std::vector<int>{2, 1, 15, 3, 4, 14}))
        << "larger sort first (nan and 1e30 count as 0... after 0.1), the installed game last";
    // One failure each for 9_banner, 10_icon, 11_banner and 13_icon. Games 5, 6 and 16 are dropped
    // for their data and do not count here.
    EXPECT_EQ(mg().downloadFailCount, 4);
    // The bound leaves room for two above the constant, as many as one game has pictures.
    EXPECT_LE(mg().mostPendingDownloads(), MoreGamesManager::PARALLEL_DOWNLOAD_AMOUNT + 2);
    EXPECT_EQ(mg().pendingDownloads(), 0);
    EXPECT_EQ(mg().thisGameId, 12);
    EXPECT_EQ(mg().GetActivePromoGameWithID(2)->androidStoreId, "com.t.two.android");
    EXPECT_EQ(mg().GetActivePromoGameWithID(2)->sort, 750);
    EXPECT_EQ(mg().GetActivePromoGameWithID(1)->sort, 500);
    EXPECT_EQ(mg().GetActivePromoGameWithID(3)->sort, 0);
    EXPECT_EQ(mg().GetActivePromoGameWithID(4)->sort, 0);
    EXPECT_EQ(mg().GetActivePromoGameWithID(12), nullptr) << "this game is fetched but not offered";
    EXPECT_GT(server.Hits(PictureRoute("12_icon")), 0);
    EXPECT_EQ(server.Hits(PictureRoute("7_icon")), 0) << "a game outside the bundle is never fetched";
    EXPECT_TRUE(mg().IsGameInstalled(14));
    EXPECT_EQ(mg().GetInstalledGamesCount(), 1);
    // Every flaw must leave its own line, as a dropped game would otherwise vanish without a
    // trace. The log is not cleared in this test, so it covers the whole start.
    for (const char* line : {"Failed to parse stringGameId[17]", "Failed to parse stringGameId[abc]",
                             "Duplicated gameId[1]", "Failed to parse gameId[x8]", "The game [5] of the catalogue has no title",
                             "No value found for key[icon]", "The game [16] of the catalogue has no usable bundleID",
                             "priority out of range"})
        EXPECT_TRUE(engine::Log::Contains(line)) << line;
    ASSERT_NE(mg().GetActivePromoGameWithID(1), nullptr);
    engine::SpritePtr icon = mg().GetActivePromoGameWithID(1)->GetIconSprite();
    ASSERT_NE(icon, nullptr);
    // 16 is the width of the Png(16, 8) that Serve() hands out, so the sprite really shows the
    // served picture.
    EXPECT_EQ(icon->rect.width, 16.f);
    // Nothing but pictures that decoded reached the cache.
    for (const std::string& name : FileManager::instance->GetFilesList())
        EXPECT_NE(name, Utils::CalculateMD5Hash(server.Url(PictureRoute("10_icon"))));
}

// The second start reads the pictures from the cache; a damaged cached one is downloaded
// again, and the pictures of a game gone from the catalogue leave the cache.
TEST_F(MoreGamesTest, ASecondStartUsesTheCacheRefetchesADamagedPictureAndDropsGoneGames) {
    json games = {{"1", Game("1", 0.3, "com.t.one")}, {"2", Game("2", 0.2, "com.t.two")}, {"3", Game("3", 0.1, "com.t.three")}};
    catalogue = {{"common",
                  {{"bundles", {{"all_android_games", {{"gameIDs", {"1", "2", "3"}}}}}},
                   {"games", games},
                   {"images", {{"more_games", json::object()}}}}}};
    for (const char* id : {"1", "2", "3"}) AddImages(id);
    Serve();
    Start();
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    // Three games with an icon and a banner each make 6 files.
    EXPECT_EQ(FileManager::instance->GetFilesList().size(), 6u);
    // The files are found the way the game names them, by the MD5 hash of the full address. The
    // two ASSERTs below make sure the paths are right; with a wrong name the later check that
    // `gone` is missing would pass for nothing.
    const std::string damaged = data + "/Cache/Pictures/" + Utils::CalculateMD5Hash(server.Url(PictureRoute("1_banner"))) + ".png";
    const std::string gone = data + "/Cache/Pictures/" + Utils::CalculateMD5Hash(server.Url(PictureRoute("3_icon"))) + ".png";
    ASSERT_TRUE(fs::exists(damaged));
    ASSERT_TRUE(fs::exists(gone));
    h.reset();

    // Still a regular file under a listed name, so only decoding can tell that it is damaged.
    WriteFile(damaged, "scrambled");
    // The game and its images go, but the bundle still lists "3": the pass must also cope with an
    // id that has no game behind it.
    catalogue["common"]["games"].erase("3");
    catalogue["common"]["images"]["more_games"].erase("3_icon");
    catalogue["common"]["images"]["more_games"].erase("3_banner");
    Serve();
    Start();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    // A damaged cached picture is no failure as long as the new download succeeds.
    EXPECT_EQ(mg().downloadFailCount, 0);
    // One request from the first start and one for the replacement. The other three pictures stay
    // at one.
    EXPECT_EQ(server.Hits(PictureRoute("1_banner")), 2) << "the damaged picture was downloaded again";
    for (const char* key : {"1_icon", "2_icon", "2_banner"})
        EXPECT_EQ(server.Hits(PictureRoute(key)), 1) << key << " came from the cache";
    EXPECT_TRUE(engine::Log::Contains("does not load"));
    EXPECT_FALSE(fs::exists(gone)) << "a game no longer in the catalogue leaves the cache";
    // Two games are left with two pictures each; the replaced banner keeps its name and adds no
    // file.
    EXPECT_EQ(FileManager::instance->GetFilesList().size(), 4u);
    EXPECT_NE(mg().GetActivePromoGameWithID(1)->GetBannerSprite(), nullptr);
}

// Games whose pictures share one address: the address is fetched once and every game that
// names it, as icon or banner, shows on the first start.
TEST_F(MoreGamesTest, GamesThatShareAPictureAddressAllShowOnTheFirstStart) {
    json games = json::object();
    json ids = json::array();
    for (int i = 1; i <= 5; ++i) {
        const std::string id = std::to_string(i);
        games[id] = Game(id, 0.1 * i, "com.t.game" + id);
        // Replaces the two keys set by Game(), so five games make ten references to a single
        // address.
        games[id]["imageUrls"] = {{"icon", "shared"}, {"wideBanner", "shared"}};
        ids.push_back(id);
    }
    catalogue = {{"common",
                  {{"bundles", {{"all_android_games", {{"gameIDs", ids}}}}},
                   {"games", games},
                   {"images", {{"more_games", {{"shared", {{"url", "shared.png"}}}}}}}}}};
    Serve();
    Start();
    // Priorities run from 0.1 for game 1 to 0.5 for game 5, hence the falling order of ids.
    EXPECT_EQ(Ids(), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(server.Hits(PictureRoute("shared")), 1);
    EXPECT_EQ(mg().downloadFailCount, 0);
    for (const GameParams& g : mg().GetActivePromoGames()) {
        EXPECT_NE(g.GetIconSprite(), nullptr) << g.gameId;
        EXPECT_NE(g.GetBannerSprite(), nullptr) << g.gameId;
    }
    // The file name comes from the address, so ten references share one file.
    EXPECT_EQ(FileManager::instance->GetFilesList().size(), 1u);
}

// Every cached picture damaged into something that is not a regular file (one kind per game):
// the next start removes each entry, never what a link points to, downloads the pictures again,
// and the window opens with every game.
TEST_F(MoreGamesTest, CachedPicturesThatAreNotRegularFilesAreReplacedOnTheNextStart) {
    // Labels for failure messages only; entry i - 1 has to match case i of the switch below.
    const char* kinds[] = {"folder", "fifo", "link to a device", "link out of the folder", "dangling link"};
    json games = json::object();
    json ids = json::array();
    for (int i = 1; i <= 5; ++i) {
        const std::string id = std::to_string(i);
        games[id] = Game(id, 0.1 * i, "com.t.game" + id);
        ids.push_back(id);
        AddImages(id);
    }
    // AddImages() ran before this assignment, so the images are carried over. The right side is
    // built in full, with its copy of them, before `catalogue` is replaced.
    catalogue = {{"common",
                  {{"bundles", {{"all_android_games", {{"gameIDs", ids}}}}},
                   {"games", games},
                   {"images", catalogue["common"]["images"]}}}};
    Serve();
    Start();
    ASSERT_EQ(Ids().size(), 5u);
    h.reset();

    // Lies in the data folder but outside the cache folder, so it serves as a link target that
    // must survive.
    const std::string outside = data + "/outside.png";
    WriteFile(outside, Png(5, 5));
    auto entryOf = [&](const std::string& key) {
        return data + "/Cache/Pictures/" + Utils::CalculateMD5Hash(server.Url(PictureRoute(key))) + ".png";
    };
    for (int i = 1; i <= 5; ++i) {
        for (const char* kind : {"_icon", "_banner"}) {
            const std::string at = entryOf(std::to_string(i) + kind);
            // remove() returns false when nothing is there, so this also proves that the first
            // start cached each picture under the expected name.
            ASSERT_TRUE(fs::remove(at));
            switch (i) {
                // The inner folder makes this one non-empty, so a plain remove() of the entry
                // would fail.
                case 1: fs::create_directories(at + "/inner"); break;
                // Opening a FIFO for reading normally blocks until a writer comes, so a game that
                // opened it without looking at its type would hang here.
                case 2: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); break;
                case 3: fs::create_symlink("/dev/null", at); break;
                // The target is a valid picture, so following the link would seem to work. Its
                // width of 5 against the served 16 gives that away in the check further down.
                case 4: fs::create_symlink(outside, at); break;
                case 5: fs::create_symlink(data + "/nowhere.png", at); break;
            }
        }
    }
    Start();
    EXPECT_EQ(Ids(), (std::vector<int>{5, 4, 3, 2, 1}));
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(kinds[i - 1]);
        for (const char* kind : {"_icon", "_banner"}) {
            const std::string key = std::to_string(i) + kind;
            // symlink_status looks at the entry itself. is_regular_file on the bare path would
            // follow a link and accept the one that leads to outside.png.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entryOf(key)))) << key;
            // Once for the first start and once for the replacement.
            EXPECT_EQ(server.Hits(PictureRoute(key)), 2) << key << " was downloaded again";
        }
        const GameParams* game = mg().GetActivePromoGameWithID(i);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->GetIconSprite()->rect.width, 16.f);
    }
    // Neither a removal nor the new download went through a link: the picture outside is
    // unchanged, and /dev/null is still a device.
    EXPECT_EQ(ReadFile(outside), Png(5, 5));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_NE(WindowManager::instance->OpenWindow("MoreGames"), nullptr);
}

// A cache folder that cannot be written (here a file stands where the folder goes, which stops
// root too): the pictures are kept in memory for the session, with a warning, and the games
// show, also after a scene change.
TEST_F(MoreGamesTest, ACacheFolderThatCannotBeWrittenKeepsThePicturesInMemory) {
    catalogue = {{"common",
                  {{"bundles", {{"all_android_games", {{"gameIDs", {"1", "2"}}}}}},
                   {"games", {{"1", Game("1", 0.2, "com.t.one")}, {"2", Game("2", 0.1, "com.t.two")}}},
                   {"images", {{"more_games", json::object()}}}}}};
    AddImages("1");
    AddImages("2");
    Serve();
    // Put in place before the game starts, so that the picture folder cannot be created at all.
    fs::create_directories(data + "/Cache");
    WriteFile(data + "/Cache/Pictures", "in the way");
    Start();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    // Failing to store a picture is not a failed download, so the games are kept and nothing is
    // counted.
    EXPECT_EQ(mg().downloadFailCount, 0);
    // Checks the level along with the text: the message has to be a warning, as the session goes
    // on with all its games.
    auto warned = [](const std::string& fragment) {
        return std::any_of(engine::Log::Lines().begin(), engine::Log::Lines().end(), [&](const engine::LogLine& l) {
            return l.level == engine::LogLevel::Warning && l.text.find(fragment) != std::string::npos;
        });
    };
    EXPECT_TRUE(warned("kept in memory for this session"));
    EXPECT_FALSE(engine::Log::Contains("DownloadTexture: error"));
    EXPECT_EQ(ReadFile(data + "/Cache/Pictures"), "in the way");

    // Loaded pictures are dropped on a scene change and normally read from disk again. Here there
    // is no file to read, so the copies in memory have to outlive the scene.
    ASSERT_TRUE(h->LoadScene("Home"));
    for (const int id : {1, 2}) {
        const GameParams* game = mg().GetActivePromoGameWithID(id);
        ASSERT_NE(game, nullptr);
        EXPECT_NE(game->GetIconSprite(), nullptr) << id;
        EXPECT_NE(game->GetBannerSprite(), nullptr) << id;
    }
    EXPECT_NE(WindowManager::instance->OpenWindow("MoreGames"), nullptr);
}

// A catalogue that cannot be had or read: the pass ends, clears its mark, nothing is shown
// and the window stays closed. Back in the foreground with a good catalogue, the games come.
TEST_F(MoreGamesTest, ACatalogueThatCannotBeReadShowsNothingUntilTheGameReturnsToTheForeground) {
    struct Case {
        int status;
        std::string body;
        const char* logged;
    };
    // Each stored catalogue breaks one level further in: no JSON, not an object, no "common", no
    // "games", and ids given as text instead of a list.
    const json noGames = {{"common", {{"bundles", {{"all_android_games", {{"gameIDs", {"1"}}}}}}}}};
    const json idsNotAList = {{"common", {{"games", json::object()}, {"bundles", {{"all_android_games", {{"gameIDs", "1"}}}}}}}};
    // The last one is the network being off: a catalogue that did arrive is kept for the run.
    for (const Case& c : {Case{200, "{ this is not json", "The catalogue couldn't be parsed"},
                          Case{200, "[1, 2, 3]", "The catalogue is not a JSON object"},
                          Case{200, R"({"other": 1})", "No value found for key[common]"},
                          Case{200, noGames.dump(), "No value found for key[games]"},
                          Case{200, idsNotAList.dump(), "gameIDs is not a list"},
                          Case{500, "down for baking", "The catalogue couldn't be downloaded: HTTP 500"}}) {
        server.Route("/base/more_games/portfolio_104.json", c.body, c.status);
        // A new game for each case, as a pass leaves its state in the running one. The wait inside
        // Start() checks that the pass ends in spite of the failure.
        Start();
        EXPECT_FALSE(mg().downloadInProgress) << c.body;
        EXPECT_FALSE(mg().IsReady()) << c.body;
        EXPECT_TRUE(mg().GetActivePromoGames().empty()) << c.body;
        EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.body;
        // A null window means that it refused to open, which spares the player an empty page.
        EXPECT_EQ(WindowManager::instance->OpenWindow("MoreGames"), nullptr) << c.body;
    }

    catalogue = {{"common",
                  {{"bundles", {{"all_android_games", {{"gameIDs", {"1"}}}}}},
                   {"games", {{"1", Game("1", 1, "com.t.one")}}},
                   {"images", {{"more_games", json::object()}}}}}};
    AddImages("1");
    // Replaces the route that answered 500; the game still running has not seen this catalogue
    // yet.
    Serve();
    engine::World::ApplicationPause(true);
    h->Frames(2);
    EXPECT_FALSE(mg().downloadInProgress) << "nothing happens on the way into the background";
    engine::World::ApplicationPause(false);
    // Waits for IsReady() because startCompleted was already reached by the failed first pass and
    // would prove nothing about the new one.
    ASSERT_TRUE(h->RunUntil([this] { return mg().IsReady(); }, 20));
    EXPECT_EQ(Ids(), std::vector<int>{1});
}

// A redirect of the catalogue or of a picture answers to the rule of the first address: one to
// this machine is followed, one to plain HTTP elsewhere is refused before anything is sent.
TEST_F(MoreGamesTest, RedirectsOfTheCatalogueAndItsPicturesAnswerToTheRuleOfTheFirstAddress) {
    const std::string list = "/base/more_games/portfolio_104.json";
    // The target lies in a range reserved for documentation. The query is there for the log
    // checks: the refusal must show it as "?..." and its value must not turn up anywhere in the
    // log.
    server.Redirect(list, "http://192.0.2.1/more_games/portfolio_104.json?key=sprinkles");
    Start();
    EXPECT_TRUE(mg().allGames().empty());
    EXPECT_FALSE(mg().IsReady());
    EXPECT_TRUE(engine::Log::Contains("Http.Get: Redirect refused! url[" + server.Url(list) +
                                      "] to[http://192.0.2.1/more_games/portfolio_104.json?...] reason[the address "
                                      "must be HTTPS"));
    EXPECT_TRUE(engine::Log::Contains("The catalogue couldn't be downloaded: redirect to http://192.0.2.1/"));
    EXPECT_FALSE(engine::Log::Contains("sprinkles"));

    catalogue = {{"common",
                  {{"bundles", {{"all_android_games", {{"gameIDs", {"1", "2"}}}}}},
                   {"games", {{"1", Game("1", 2, "com.t.one")}, {"2", Game("2", 1, "com.t.two")}}},
                   {"images", {{"more_games", json::object()}}}}}};
    AddImages("1");
    AddImages("2");
    Serve();
    server.Route("/moved/1_icon.png", Png(16, 8));
    // Both redirects are set after Serve(), which would otherwise route the plain pictures again.
    // The first stays on this machine and is followed, the second leads elsewhere over plain HTTP.
    server.Redirect(PictureRoute("1_icon"), server.Url("/moved/1_icon.png"));
    server.Redirect(PictureRoute("2_banner"), "http://192.0.2.1/2_banner.png");
    Start();
    EXPECT_EQ(Ids(), std::vector<int>{1}) << "the game whose banner was refused is dropped";
    EXPECT_EQ(server.Hits("/moved/1_icon.png"), 1);
    // Only 2_banner fails; the followed redirect of 1_icon counts as a normal download.
    EXPECT_EQ(mg().downloadFailCount, 1);
    EXPECT_TRUE(engine::Log::Contains("to[http://192.0.2.1/2_banner.png]"));
    // 1_icon, 1_banner and 2_icon. The icon of game 2 stays in the cache although the game itself
    // is not shown.
    EXPECT_EQ(FileManager::instance->GetFilesList().size(), 3u);
}

// Opening a game: an unknown one stops at the log line; an installed one without a command
// to start it, and one not installed, go to the store page behind the parental gate.
TEST_F(MoreGamesTest, OpenGameLaunchesOrOpensTheStoreBehindTheGate) {
    catalogue = {{"common",
                  {{"bundles", {{"all_android_games", {{"gameIDs", {"1", "2"}}}}}},
                   {"games", {{"1", Game("1", 1, "com.t.one")}, {"2", Game("2", 2, "com.t.two")}}},
                   {"images", {{"more_games", json::object()}}}}}};
    AddImages("1");
    AddImages("2");
    Serve();
    fs::create_directories(data);
    const std::string launched = data + "/launched";
    // Both games are installed, but only com.t.two has a command. It touches `launched`, so the
    // existence of that file shows that the command ran.
    WriteFile(data + "/installed_games.json",
              R"({"installed": ["com.t.one", "com.t.two"], "launch": {"com.t.two": ["/usr/bin/touch", ")" + launched + R"("]}})");
    const std::string links = data + "/links.txt";
    const std::string recorder = data + "/browser.sh";
    // Takes the browser's place and appends each address it is given to links.txt, so that file
    // exists only once a store page was opened. It needs the execute permission set below.
    WriteFile(recorder, "#!/bin/sh\necho \"$1\" >> '" + links + "'\n");
    fs::permissions(recorder, fs::perms::owner_all);
    engine::Device::SetBrowserCommand(recorder);
    Start();
    ASSERT_TRUE(mg().IsReady());

    engine::Log::Clear();
    mg().OpenGame(99, true);
    EXPECT_TRUE(engine::Log::Contains("OpenGame: gameParams is null for gameId[99]"));
    EXPECT_FALSE(WindowManager::instance->parentalControl->IsShowing()) << "nothing goes on after the error";

    mg().OpenGame(2, true);
    // The command runs as a process of its own, so the file may appear some frames later; the loop
    // gives it up to 200.
    for (int i = 0; i < 200 && !fs::exists(launched); ++i) h->Frames(1);
    EXPECT_TRUE(fs::exists(launched)) << "the installed game's command ran";
    EXPECT_FALSE(WindowManager::instance->parentalControl->IsShowing());

    mg().OpenGame(1, true);
    // Checked right after the call: the page must not open before the gate has been passed. The
    // gate itself gets 30 frames to appear.
    EXPECT_FALSE(fs::exists(links)) << "the store waits for the gate";
    EXPECT_TRUE(engine::Log::Contains("names no command"));
    h->Frames(30);
    ASSERT_TRUE(WindowManager::instance->parentalControl->IsShowing());
    // The browser command is a static setting and outlives this test, so it is set back.
    engine::Device::SetBrowserCommand("xdg-open");
}

// Where the catalogue comes from: HTTPS (or this machine's own address), else refused.
TEST(MoreGamesCatalogue, TheCatalogueAddressIsHttpsOrTheShippedFile) {
    engine::Harness h;
    struct Case {
        const char* base;
        const char* url;  // empty: refused
    };
    // The cases cover a base with and without its final slash, plain HTTP to this machine, and
    // refusals for plain HTTP elsewhere, other schemes, a query, and an address with no scheme. A
    // file address is refused as a base even though the shipped catalogue is itself reached by
    // one.
    for (const Case& c : {Case{"https://games.example/", "https://games.example/more_games/portfolio_104.json"},
                          Case{"https://games.example", "https://games.example/more_games/portfolio_104.json"},
                          Case{"http://127.0.0.1:8080/x/", "http://127.0.0.1:8080/x/more_games/portfolio_104.json"},
                          Case{"http://games.example/", ""}, Case{"file:///etc/", ""}, Case{"ftp://games.example/", ""},
                          Case{"https://games.example/?q=1", ""}, Case{"games.example", ""}}) {
        MoreGamesManager::SetCatalogueBaseOverride(c.base);
        EXPECT_EQ(MoreGamesManager::CatalogueUrl(), c.url) << c.base;
    }
    MoreGamesManager::SetCatalogueBaseOverride("");
    const std::string shipped = MoreGamesManager::CatalogueUrl();
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(shipped.rfind("file:///", 0), 0u) << shipped;
    EXPECT_NE(shipped.find("MeboCore/MoreGames/more_games/portfolio_104.json"), std::string::npos) << shipped;
}

// The shipped catalogue works offline on a fresh machine: its games and pictures come from
// the assets.
TEST(MoreGamesCatalogue, TheShippedCatalogueShowsTheStudiosGames) {
    engine::Harness h;
    ASSERT_TRUE(h.LoadScene("Home"));
    // Looks at the instance before using it, so the condition can be called while no manager
    // exists.
    ASSERT_TRUE(h.RunUntil([] { return MoreGamesManager::instance && MoreGamesManager::instance->IsReady(); }, 20));
    const std::vector<GameParams> games = MoreGamesManager::instance->GetActivePromoGames();
    ASSERT_GE(games.size(), 4u);
    // Neighbours may be equal but must not rise. This holds while none of the games counts as
    // installed, since installed ones go last whatever their sort. Writing i + 1 < size() keeps
    // the unsigned count from wrapping on an empty list.
    for (size_t i = 0; i + 1 < games.size(); ++i) EXPECT_GE(games[i].sort, games[i + 1].sort);
    for (const GameParams& g : games) {
        EXPECT_EQ(g.androidStoreId.rfind("com.mebo.", 0), 0u) << g.androidStoreId;
        engine::SpritePtr icon = g.GetIconSprite(), banner = g.GetBannerSprite();
        ASSERT_NE(icon, nullptr) << g.gameTitle;
        ASSERT_NE(banner, nullptr) << g.gameTitle;
        // Icons have to be square and banners more than twice as wide as high, so a swapped or
        // misshapen asset shows up here.
        EXPECT_EQ(icon->rect.width, icon->rect.height) << g.gameTitle;
        EXPECT_GT(banner->rect.width, 2 * banner->rect.height) << g.gameTitle;
    }
    EXPECT_EQ(MoreGamesManager::instance->downloadFailCount, 0);
}

}  // namespace
