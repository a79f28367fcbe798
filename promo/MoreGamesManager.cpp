#include "promo/MoreGamesManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_set>

#include "engine/core/Assets.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"
#include "frame/SettingsManager.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"
#include "promo/FileManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(MoreGamesManager);

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool HasScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// The host of an http(s) address, lower case, without port or brackets.
std::string HostOf(const std::string& url) {
    const size_t start = url.find("://");
    if (start == std::string::npos) return {};
    std::string authority = url.substr(start + 3, url.find_first_of("/?#", start + 3) - (start + 3));
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (!authority.empty() && authority.front() == '[') return Lower(authority.substr(1, authority.find(']') - 1));
    return Lower(authority.substr(0, authority.find(':')));
}

bool IsLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

// HTTPS anywhere; plain HTTP only to this machine (a test's own server).
bool IsAllowedRemote(const std::string& url) {
    const std::string lower = Lower(url.substr(0, 8));
    if (lower.rfind("https://", 0) == 0) return !HostOf(url).empty();
    return lower.rfind("http://", 0) == 0 && IsLoopbackHost(HostOf(url));
}

std::string FileUrlOf(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "file://";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A picture's address in the catalogue, made absolute against the catalogue's own address.
std::string Resolve(const std::string& catalogueUrl, const std::string& url) {
    if (url.empty() || HasScheme(url)) return url;
    const std::string scheme = catalogueUrl.substr(0, catalogueUrl.find(':'));
    if (url.rfind("//", 0) == 0) return scheme + ":" + url;
    if (url.front() == '/') {
        const size_t authority = catalogueUrl.find("://");
        const size_t pathStart = catalogueUrl.find('/', authority + 3);
        return catalogueUrl.substr(0, pathStart == std::string::npos ? catalogueUrl.size() : pathStart) + url;
    }
    const size_t cut = catalogueUrl.find_first_of("?#");
    const std::string base = catalogueUrl.substr(0, cut);
    return base.substr(0, base.rfind('/') + 1) + url;
}

// Package names as the stores know them: letters, digits, '_' and '.', nothing a link could misuse.
bool IsPackageName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; });
}

bool ParseGameId(const std::string& text, int32_t& out) {
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return std::isdigit(c);
        }))
        return false;
    const long long v = std::stoll(text);
    if (v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

const GameSettings& Settings() {
    static const GameSettings none{};
    return SettingsManager::instance ? SettingsManager::instance->MainSettings() : none;
}

}  // namespace

// --- GameParams -------------------------------------------------------------------------------

engine::SpritePtr GameParams::GetIconSprite() const {
    return FileManager::instance ? FileManager::instance->GetSprite(IconTextureName) : nullptr;
}

engine::SpritePtr GameParams::GetBannerSprite() const {
    return FileManager::instance ? FileManager::instance->GetSprite(BannerTextureName) : nullptr;
}

bool GameParams::ComesBefore(const GameParams& a, const GameParams& b) {
    if (a.isInstalled != b.isInstalled) return !a.isInstalled;
    return a.sort > b.sort;
}

// --- lifetime ---------------------------------------------------------------------------------

void MoreGamesManager::Awake() {
    if (!Claim(this)) return;
    // The picture cache lets go of decoded pictures at every scene change: decode the list's
    // pictures again on the worker, so the window of the next scene only uploads them.
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene*, engine::LoadSceneMode) {
        if (!isReady_ || !FileManager::instance) return;
        std::vector<std::string> names;
        for (const GameParams& g : GetActivePromoGames()) {
            names.push_back(g.IconTextureName);
            names.push_back(g.BannerTextureName);
        }
        FileManager::instance->Prefetch(names);
    });
}

void MoreGamesManager::Start() {
    if (instance != this) return;
    StartRoutine(StartUp());
}

void MoreGamesManager::OnDestroy() {
    StopAllRoutines();
    JoinParser();
    Release(this);
}

void MoreGamesManager::JoinParser() {
    if (parser_.joinable()) parser_.join();
}

engine::Routine MoreGamesManager::StartUp() {
    co_await DownloadMoreGames();
    if (!_activePromoGames.empty()) {
        CheckInstalledGames();
        isReady_ = true;
    }
    startCompleted = true;
}

void MoreGamesManager::OnApplicationFocus(bool focused) {
    if (focused && isPaused && startCompleted) StartRoutine(Resume());
    isPaused = !focused;
}

void MoreGamesManager::OnApplicationPause(bool paused) {
    if (!paused && isPaused && startCompleted) StartRoutine(Resume());
    isPaused = paused;
}

engine::Routine MoreGamesManager::Resume() {
    if (downloadInProgress) co_return;
    if (_activePromoGames.empty() || downloadFailCount > 0) {
        co_await DownloadMoreGames();
        if (_activePromoGames.empty()) co_return;
    }
    CheckInstalledGames();
    isReady_ = true;
}

// --- queries ----------------------------------------------------------------------------------

std::vector<GameParams> MoreGamesManager::GetActivePromoGames() const {
    std::vector<GameParams> out;
    for (const GameParams& g : _activePromoGames)
        if (g.IsAvailable()) out.push_back(g);
    return out;
}

const GameParams* MoreGamesManager::GetActivePromoGameWithID(int32_t gameId) const {
    for (const GameParams& g : _activePromoGames)
        if (g.gameId == gameId) return &g;
    return nullptr;
}

bool MoreGamesManager::IsGameInstalled(int32_t gameId) const {
    const GameParams* g = GetActivePromoGameWithID(gameId);
    return g && g->isInstalled;
}

int MoreGamesManager::GetInstalledGamesCount() const {
    return int(std::count_if(_activePromoGames.begin(), _activePromoGames.end(),
                             [](const GameParams& g) { return g.isInstalled; }));
}

void MoreGamesManager::CheckInstalledGames() {
    for (GameParams& g : _activePromoGames)
        if (g.IsAvailable()) g.isInstalled = engine::Device::IsPackageInstalled(g.androidStoreId);
    std::stable_sort(_activePromoGames.begin(), _activePromoGames.end(), GameParams::ComesBefore);
}

void MoreGamesManager::OpenGame(int32_t gameId, bool ifOpenStoreShowParentalGate) {
    const GameParams* game = GetActivePromoGameWithID(gameId);
    if (!game) {
        engine::Log::Error("OpenGame: gameParams is null for gameId[" + std::to_string(gameId) + "]");
        return;
    }
    const std::string storeId = game->androidStoreId;
    // A game that will not start is offered in its store instead, like one not installed.
    if (game->isInstalled && engine::Device::LaunchPackage(storeId)) return;
    const auto urls = Utils::GetStoreUrl(storeId);
    auto openStore = [link = urls.first, fallback = urls.second] { Utils::OpenSpecialUrlAndroid(link, fallback); };
    if (ifOpenStoreShowParentalGate && WindowManager::instance) {
        // While the gate rests the store stays closed; the banner shows why (GateOpener).
        if (ParentalControl::IsResting()) {
            engine::Log::Info("OpenGame: the parental gate rests, the store page of [" + storeId + "] stays closed");
            return;
        }
        WindowManager::instance->OpenPerentalControlWithAction(openStore);
    } else {
        openStore();
    }
}

// --- the catalogue ----------------------------------------------------------------------------

std::string MoreGamesManager::CatalogueUrl() {
    const std::string base = !baseOverride_.empty() ? baseOverride_ : Settings().moreGamesServerUrl;
    if (base.empty()) {
        const std::string file =
            engine::Assets::Find(std::string(kEmbeddedFolder) + "/more_games/portfolio_104", {".json"});
        if (file.empty()) {
            engine::Log::Error(std::string("The shipped catalogue is missing from ") + kEmbeddedFolder);
            return {};
        }
        return FileUrlOf(file);
    }
    if (!IsAllowedRemote(base) || base.find_first_of("?# \r\n") != std::string::npos) {
        engine::Log::Error("The catalogue address [" + base + "] is refused: it must be an HTTPS address");
        return {};
    }
    return (base.back() == '/' ? base : base + "/") + kCataloguePath;
}

engine::Routine MoreGamesManager::DownloadMeboPortfolioJson() {
    const std::string url = CatalogueUrl();
    if (url.empty()) co_return;
    engine::HttpOptions options;
    options.allowAssetFiles = url.rfind("file://", 0) == 0;
    options.maxBodyBytes = 2u << 20;
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(url, options);
    co_await engine::Until([req = request.get()] { return req->isDone(); });
    if (!request->succeeded()) {
        engine::Log::Info("The catalogue couldn't be downloaded: " + request->error() + " url[" + url + "]");
        co_return;
    }
    JoinParser();
    auto parse = std::make_shared<Parse>();
    parse_ = parse;
    parser_ = std::thread([parse, text = request->text()] {
        engine::Json data;
        std::string error;
        if (!engine::ParseJson(text, data, error, false))
            engine::Log::Error("The catalogue couldn't be parsed: " + error);
        else if (!data.is_object())
            engine::Log::Error("The catalogue is not a JSON object");
        else
            parse->result = std::move(data);
        parse->done.store(true, std::memory_order_release);
    });
    request.reset();
    co_await engine::Until([p = parse.get()] { return p->done.load(std::memory_order_acquire); });
    JoinParser();
    if (parse->result) _meboPortfolioJson = std::move(parse->result);
    parse_.reset();
}

engine::Routine MoreGamesManager::DownloadMoreGames() {
    if (downloadInProgress) co_return;
    downloadInProgress = true;
    co_await Pass();
    downloadInProgress = false;
}

// The pass proper; its caller keeps the running mark, so every way out of here clears it.
engine::Routine MoreGamesManager::Pass() {
    if (!_meboPortfolioJson) co_await DownloadMeboPortfolioJson();
    if (!_meboPortfolioJson) co_return;
    downloadFailCount = 0;
    // Read in place: the parsed catalogue is set only while it is empty, before this point,
    // and the running mark keeps a second pass out, so it stays put while this one waits.
    const engine::Json& catalogue = *_meboPortfolioJson;
    static const engine::Json kNone;
    const bool hasCommon = catalogue.contains("common") && catalogue["common"].is_object();
    if (!hasCommon) engine::Log::Error("No value found for key[common]");
    const engine::Json& common = hasCommon ? catalogue["common"] : kNone;
    const bool hasGames = hasCommon && common.contains("games") && common["games"].is_object();
    if (hasCommon && !hasGames) engine::Log::Error("No value found for key[games]");
    const engine::Json& games = hasGames ? common["games"] : kNone;
    if (!common.is_object() || !games.is_object()) {
        engine::Log::Error("The catalogue has no \"common\" / \"games\" object");
        co_return;
    }
    const AndroidStoreType store = Settings().androidStore;
    const char* bundle = store == AndroidStoreType::GooglePlay       ? "all_android_games"
                         : store == AndroidStoreType::AmazonAppStore ? "all_amazon_games"
                                                                     : nullptr;
    const char* platform = store == AndroidStoreType::GooglePlay ? "Android" : "Amazon";
    if (!bundle) {
        engine::Log::Error("No case found for [" + std::to_string(int(store)) + "]");
        co_return;
    }
    const engine::Json ids =
        Utils::GetValueFromJsonDictionary<engine::Json>(catalogue, {"common", "bundles", bundle, "gameIDs"});
    if (!ids.is_array()) {
        if (!ids.is_null()) engine::Log::Error(std::string("The catalogue's ") + bundle + " gameIDs is not a list");
        co_return;
    }
    std::set<int32_t> allowed;
    for (const engine::Json& entry : ids) {
        int32_t id = 0;
        if (!entry.is_string() || !ParseGameId(entry.get<std::string>(), id)) {
            engine::Log::Error("Failed to parse stringGameId[" + (entry.is_string() ? entry.get<std::string>() : entry.dump()) + "]");
            continue;
        }
        if (!allowed.insert(id).second) engine::Log::Error("Duplicated gameId[" + std::to_string(id) + "]");
    }

    if (!FileManager::instance) {
        engine::Log::Error("MoreGamesManager: there is no picture cache");
        co_return;
    }
    co_await engine::Until([] { return !FileManager::instance || FileManager::instance->IsReady(); });
    if (!FileManager::instance) co_return;

    const std::string catalogueUrl = CatalogueUrl();
    const bool shipped = catalogueUrl.rfind("file://", 0) == 0;
    pendingDownloads_ = 0;
    for (const auto& [memberName, game] : games.items()) {
        int32_t id = 0;
        if (!ParseGameId(memberName, id)) {
            engine::Log::Info("Failed to parse gameId[" + memberName + "]");
            continue;
        }
        if (!allowed.count(id) || GetActivePromoGameWithID(id)) continue;
        const std::string where = "The game [" + memberName + "] of the catalogue";
        if (!game.is_object()) {
            engine::Log::Error(where + " is not an object: skipped");
            continue;
        }
        std::string package;
        if (game.contains("platforms") && game["platforms"].is_object() && game["platforms"].contains(platform))
            package = Utils::GetValueFromJsonDictionary<std::string>(game, {"platforms", platform, "bundleID"});
        if (package.empty() || package == "null") package = Utils::GetValueFromJsonDictionary<std::string>(game, {"bundleID"});
        if (!IsPackageName(package)) {
            engine::Log::Error(where + " has no usable bundleID [" + package + "]: skipped");
            continue;
        }
        if (!game.contains("title")) {
            engine::Log::Error(where + " has no title: skipped");
            continue;
        }
        const std::string title = Utils::GetValueFromJsonDictionary<std::string>(game, {"title"});
        // A priority that is missing, not a number, not finite or too large for the product
        // counts as 0.
        const float priority = game.contains("priority") ? Utils::GetValueFromJsonDictionary<float>(game, {"priority"}) : 0.f;
        const float product = priority * 1000.f;
        int32_t sort = 0;
        if (std::isfinite(product) && product > -2147483648.f && product < 2147483648.f)
            sort = int32_t(product);
        else
            engine::Log::Error(where + " has a priority out of range: counted as 0");

        std::string urls[2];
        const char* keys[2] = {"icon", "wideBanner"};
        bool complete = true;
        for (int i = 0; i < 2 && complete; ++i) {
            const std::string key = Utils::GetValueFromJsonDictionary<std::string>(game, {"imageUrls", keys[i]});
            if (!key.empty())
                urls[i] = Resolve(catalogueUrl, Utils::GetValueFromJsonDictionary<std::string>(
                                                    catalogue, {"common", "images", "more_games", key, "url"}));
            const std::string lower = Lower(urls[i].substr(0, 8));
            const bool allowedUrl = shipped ? (lower.rfind("file://", 0) == 0 || lower.rfind("https://", 0) == 0)
                                            : IsAllowedRemote(urls[i]);
            if (urls[i].empty() || !allowedUrl) {
                engine::Log::Error(where + " has no usable " + keys[i] + " address [" + urls[i] + "]: skipped");
                complete = false;
            }
        }
        if (!complete) continue;

        _activePromoGames.emplace_back(id, title, package, sort);
        for (int i = 0; i < 2; ++i) {
            engine::HttpOptions options;
            options.allowAssetFiles = Lower(urls[i].substr(0, 7)) == "file://";
            options.maxBodyBytes = 4u << 20;
            ++pendingDownloads_;
            mostPending_ = std::max(mostPending_, pendingDownloads_);
            StartRoutine(FetchPicture(Utils::CalculateMD5Hash(urls[i]), urls[i], options, i == 0, id));
        }
        if (pendingDownloads_ >= PARALLEL_DOWNLOAD_AMOUNT)
            co_await engine::Until([this] { return pendingDownloads_ <= PARALLEL_DOWNLOAD_AMOUNT; });
        else
            co_await engine::NextFrame();
    }
    thisGameId = Settings().gameId;
    co_await engine::Until([this] { return pendingDownloads_ == 0; });

    std::erase_if(_activePromoGames, [this](const GameParams& g) {
        return g.gameId == thisGameId || g.androidStoreId.empty() || !g.IsAvailable();
    });

    // The cache keeps only pictures the catalogue still names.
    if (FileManager::instance) {
        std::unordered_set<std::string> keep;
        if (const engine::Json& table = common.contains("images") && common["images"].is_object()
                                            ? common["images"].value("more_games", engine::Json::object())
                                            : engine::Json::object();
            table.is_object())
            for (const auto& [key, image] : table.items())
                if (image.is_object() && image.contains("url"))
                    keep.insert(Utils::CalculateMD5Hash(
                        Resolve(catalogueUrl, Utils::GetValueFromJsonDictionary<std::string>(image, {"url"}))));
        FileManager::instance->RemoveTexturesExcept(keep);
    }
}

engine::Routine MoreGamesManager::FetchPicture(std::string name, std::string url, engine::HttpOptions options,
                                               bool icon, int32_t gameId) {
    bool fetched = false;
    engine::Routine fetch =
        Utils::DownloadOrLoadTexture(name, url, [&fetched](const std::string&) { fetched = true; }, nullptr, options);
    co_await fetch;
    // The only place the counters of a fetch change: once, when it has ended either way.
    --pendingDownloads_;
    if (!fetched) {
        ++downloadFailCount;
        co_return;
    }
    for (GameParams& g : _activePromoGames)
        if (g.gameId == gameId) (icon ? g.IconTextureName : g.BannerTextureName) = name;
}

}  // namespace MeboCore
