// The studio's other games: downloads the catalogue, keeps the games this store build may
// show, fetches their icons and wide banners into the picture cache (FileManager), checks
// which of them are installed, sorts them, and opens a game or its store page.
//
// Where the catalogue comes from: "<base>more_games/portfolio_104.json", where <base> is the
// command line's --catalogue-url, else the game settings' moreGamesServerUrl, else the
// catalogue shipped in the assets ("MeboCore/MoreGames/", read as a file URL). A remote base
// must be HTTPS (plain HTTP only to this machine's loopback address, for tests); pictures of
// a remote catalogue are fetched over HTTPS only, those of the shipped one from the assets
// only. Picture addresses may be relative to the catalogue file.
//
// Notes:
// - The catalogue is parsed on a worker thread that owns its result until it publishes it;
//   the frame thread polls it once per frame. The worker is joined when the manager goes.
// - A pass always ends and clears its running mark; a game that lacks a member the pass
//   needs is skipped with a log line, and the clean copy at the end drops it.
// - Priorities that are not finite or whose product with 1000 does not fit count as 0.
// - Pictures of games no longer in the catalogue are removed from the cache after a pass.
// - A pass fetches each picture address once, however many games name it, and gives the
//   picture to all of them. A picture the cache folder cannot take is kept in memory.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/io/Http.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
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

class MoreGamesManager : public engine::Component, public PersistentManager<MoreGamesManager> {
    ENGINE_COMPONENT(MoreGamesManager)
public:
    static constexpr int PARALLEL_DOWNLOAD_AMOUNT = 3;
    static constexpr const char* kCataloguePath = "more_games/portfolio_104.json";
    // The shipped catalogue's folder under the assets.
    static constexpr const char* kEmbeddedFolder = "MeboCore/MoreGames";

    template <class V>
    void Fields(V&) {}
    ~MoreGamesManager() override { JoinParser(); }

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
    const engine::Json* portfolio() const { return _meboPortfolioJson ? &*_meboPortfolioJson : nullptr; }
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
    void JoinParser();

    std::vector<GameParams> _activePromoGames;
    std::optional<engine::Json> _meboPortfolioJson;
    bool isReady_ = false;
    int pendingDownloads_ = 0, mostPending_ = 0;
    // This pass's picture fetches by cache name, with the games (id, icon or banner) waiting
    // for each.
    struct PictureFetch {
        std::vector<std::pair<int32_t, bool>> games;
        bool fetched = false;
    };
    std::unordered_map<std::string, PictureFetch> fetches_;
    // The parse of one download: the worker owns `result` until it sets `done` (release); the
    // frame thread reads it only after seeing `done` (acquire), then joins the worker.
    struct Parse {
        std::atomic<bool> done{false};
        std::optional<engine::Json> result;
    };
    std::shared_ptr<Parse> parse_;
    std::thread parser_;
    engine::Connection sceneLoaded_;
    static inline std::string baseOverride_;
};

}  // namespace MeboCore
