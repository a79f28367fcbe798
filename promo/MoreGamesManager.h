// The studio's other games: downloads the catalogue, keeps the games this store build may
// show, fetches their icons and wide banners into the picture cache (FileManager), checks
// which of them are installed, sorts them, and opens a game or its store page.
//
// Where the catalogue comes from: "<base>more_games/portfolio_104.json", where <base> is the
// command line's --catalogue-url, else the game settings' moreGamesServerUrl, else the
// catalogue shipped in the assets ("MeboCore/MoreGames/", read as a file URL). A remote base
// must be HTTPS (plain HTTP only to this machine's loopback address, for tests); pictures of
// a remote catalogue are fetched over HTTPS only, those of the shipped one from the assets
// (or HTTPS). Picture addresses may be relative to the catalogue file. Every redirect of the
// catalogue and of its pictures answers to the same rule (engine::Http::SecureOrLoopback).
//
// Notes:
// - The catalogue file is read (Catalogue::Read) on a worker thread that owns its result until
//   it publishes it; the frame thread polls it once per frame. The read checks a stop flag as
//   it goes: a manager that goes sets the flag and joins a worker that has already stopped, so
//   quitting never waits for a catalogue.
// - A pass always ends and clears its running mark; a game that lacks a member the pass
//   needs is skipped with a log line (once, when the file is read).
// - Priorities that are not finite or whose product with 1000 does not fit count as 0.
// - Pictures of games no longer in the catalogue are removed from the cache after a pass.
// - A pass fetches each picture address once, however many games name it, and gives the
//   picture to all of them. A picture the cache folder cannot take is kept in memory.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <unordered_set>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/io/Http.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "frame/GameSettings.h"
#include "frame/Singletons.h"

namespace MeboCore {

struct GameParams {
    int32_t gameId = 0;
    std::string gameTitle;
    std::string androidStoreId;
    int32_t sort = 0;
    bool isInstalled = false;
    std::string IconTextureName;
    std::string BannerTextureName;

    GameParams() = default;
    GameParams(int32_t id, std::string title, std::string storeId, int32_t sortValue)
        : gameId(id), gameTitle(std::move(title)), androidStoreId(std::move(storeId)), sort(sortValue) {}

    // Both pictures are in the cache.
    bool IsAvailable() const { return !IconTextureName.empty() && !BannerTextureName.empty(); }
    // Sprites of the cached pictures (FileManager::GetSprite); null when there is none.
    engine::SpritePtr GetIconSprite() const;
    engine::SpritePtr GetBannerSprite() const;
    // The list's order: not installed before installed, then the larger sort first.
    static bool ComesBefore(const GameParams& a, const GameParams& b);
};

// One game of the catalogue as a pass adds it to the list, with its pictures' addresses.
struct CatalogueGame {
    GameParams params;
    std::string iconUrl, bannerUrl;
};

// What the passes need of a catalogue file, read once and kept for the run.
struct Catalogue {
    // Limits on a file. A file past one is refused with a log line ("The catalogue is refused:
    // ..."): no use is made of more, and a hostile file costs one scan of its bytes at most.
    static constexpr size_t kMaxBytes = 2u << 20;
    // Members of "games" and entries (with what they hold) of the bundle's "gameIDs"; the
    // image table may hold twice as many pictures.
    static constexpr size_t kMaxGames = 4096;
    // Keys and values inside one game or one picture of the image table, read or not.
    static constexpr size_t kMaxEntryValues = 64;

    // False when the file lacks what a pass needs ("common", "games", the bundle's "gameIDs"
    // list, a known store): every pass then ends at once. The reason was logged.
    bool usable = false;
    // The games of the store's bundle whose members are usable, in the file's order; a game
    // that is not is logged and left out.
    std::vector<CatalogueGame> games;
    // Cache names (Utils::CalculateMD5Hash of the address) of every picture of the image table.
    std::unordered_set<std::string> pictureNames;

    // Reads the bytes of a catalogue file fetched from `url` (picture addresses are made
    // absolute against it; a file URL is the shipped catalogue) for a build of `store`, in one
    // pass whose cost grows with the bytes, never with their square: members the passes do not
    // read are skipped as they stream by, kept objects are sorted trees. Empty, with a log line,
    // when the bytes are not a JSON object or break a limit; empty without one as soon as
    // `stop` turns true. Safe on any thread.
    static std::optional<Catalogue> Read(std::string_view bytes, const std::string& url, AndroidStoreType store,
                                         const std::atomic<bool>* stop = nullptr);
};

class MoreGamesManager : public engine::Component, public PersistentManager<MoreGamesManager> {
    ENGINE_COMPONENT(MoreGamesManager)
public:
    static constexpr int PARALLEL_DOWNLOAD_AMOUNT = 3;
    static constexpr const char* kCataloguePath = "more_games/portfolio_104.json";
    // The shipped catalogue's folder under the assets.
    static constexpr const char* kEmbeddedFolder = "MeboCore/MoreGames";

    template <class V>
    void Fields(V&) {}
    ~MoreGamesManager() override { StopParser(); }

    // The available games of the list, in list order.
    std::vector<GameParams> GetActivePromoGames() const;
    // The first game of the list with this id, or null.
    const GameParams* GetActivePromoGameWithID(int32_t gameId) const;
    bool IsGameInstalled(int32_t gameId) const;
    int GetInstalledGamesCount() const;
    std::string GetStoreId(const GameParams& game) const { return game.androidStoreId; }
    // Checks installed states again and sorts the list.
    void UpdatePromoGames() { CheckInstalledGames(); }
    // Launches an installed game; otherwise (or when the launch fails) opens its store page,
    // behind the parental gate when asked.
    void OpenGame(int32_t gameId, bool ifOpenStoreShowParentalGate);
    // A non-empty list is ready and its installed flags are known; never false again once true.
    bool IsReady() const { return isReady_; }

    // The catalogue's base address from the command line (empty: the setting, else the assets).
    static void SetCatalogueBaseOverride(std::string base) { baseOverride_ = std::move(base); }
    // The catalogue's full address for this run, "" when the configured base is refused.
    static std::string CatalogueUrl();

    // A catalogue pass (also run at start and on return to the foreground).
    engine::Routine DownloadMoreGames();
    void CheckInstalledGames();

    // The whole list (available or not), for tests and the window.
    const std::vector<GameParams>& allGames() const { return _activePromoGames; }
    const Catalogue* portfolio() const { return _meboPortfolioJson ? &*_meboPortfolioJson : nullptr; }
    // A catalogue file is being read on the worker thread.
    bool parsing() const { return parse_ != nullptr; }
    // Image fetches now waiting, and the most waiting at once this run.
    int pendingDownloads() const { return pendingDownloads_; }
    int mostPendingDownloads() const { return mostPending_; }

    int32_t thisGameId = 0;
    int32_t downloadFailCount = 0;
    bool startCompleted = false;
    bool downloadInProgress = false;
    bool isPaused = false;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine StartUp();
    engine::Routine DownloadMeboPortfolioJson();
    engine::Routine Resume();
    engine::Routine Pass();
    engine::Routine FetchPicture(std::string name, std::string url, engine::HttpOptions options);
    // Names `name` as the game's icon (or banner) picture.
    void GivePicture(const std::string& name, int32_t gameId, bool icon);
    // Tells a running read to stop and joins its thread, which has stopped by then.
    void StopParser();

    std::vector<GameParams> _activePromoGames;
    std::optional<Catalogue> _meboPortfolioJson;
    bool isReady_ = false;
    int pendingDownloads_ = 0, mostPending_ = 0;
    // This pass's picture fetches by cache name, with the games (id, icon or banner) waiting
    // for each.
    struct PictureFetch {
        std::vector<std::pair<int32_t, bool>> games;
        bool fetched = false;
    };
    std::unordered_map<std::string, PictureFetch> fetches_;
    // The read of one download: the worker owns `result` until it sets `done` (release); the
    // frame thread reads it only after seeing `done` (acquire), then joins the worker.
    struct Parse {
        std::atomic<bool> done{false}, stop{false};
        std::optional<Catalogue> result;
    };
    std::shared_ptr<Parse> parse_;
    std::thread parser_;
    engine::Connection sceneLoaded_;
    static inline std::string baseOverride_;
};

}  // namespace MeboCore
