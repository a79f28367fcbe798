// Sections: the catalogue file (Catalogue::Read), GameParams, lifetime, queries, the catalogue
// passes.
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
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Tells an absolute address from a relative one: a letter first, then only letters, digits, '+',
// '-' or '.' up to the first colon. "img/a:b.png" has a slash before its colon, so it counts as
// relative.
bool HasScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// Percent-encodes each byte outside the unreserved characters and '/', so a space becomes %20 and
// a '#' or '?' in a folder name can't be read as the end of the path. The loop takes unsigned
// bytes, which keeps both hex indexes between 0 and 15.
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
    // For a catalogue at /a/b.json on host h, "p.png" becomes /a/p.png on h, "/p.png" becomes
    // /p.png on h, and "//c/p.png" keeps only the scheme and goes to host c. The double slash must
    // be tested before the single one, which would match it too.
    if (url.empty() || HasScheme(url)) return url;
    const std::string scheme = catalogueUrl.substr(0, catalogueUrl.find(':'));
    if (url.rfind("//", 0) == 0) return scheme + ":" + url;
    if (url.front() == '/') {
        const size_t authority = catalogueUrl.find("://");
        const size_t pathStart = catalogueUrl.find('/', authority + 3);
        return catalogueUrl.substr(0, pathStart == std::string::npos ? catalogueUrl.size() : pathStart) + url;
    }
    // The query goes first, since a slash inside it would otherwise be taken for the last one of
    // the path.
    const size_t cut = catalogueUrl.find_first_of("?#");
    const std::string base = catalogueUrl.substr(0, cut);
    return base.substr(0, base.rfind('/') + 1) + url;
}

// Package names as the stores know them: letters, digits, '_' and '.', nothing a link could misuse.
bool IsPackageName(const std::string& name) {
    // all_of is true for an empty string, so emptiness needs its own test.
    if (name.empty() || name.size() > 200) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.'; });
}

// Accepts digits only, so signs and spaces are refused. The limit of 10 characters keeps stoll
// from overflowing, and the second test then refuses 2147483648 while 2147483647 passes. Leading
// zeros are accepted: "007" gives 7. On failure out is left untouched.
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

// The static default gives callers a valid reference even when there is no settings manager.
const GameSettings& Settings() {
    static const GameSettings none{};
    return SettingsManager::instance ? SettingsManager::instance->MainSettings() : none;
}

}  // namespace

// --- the catalogue file -----------------------------------------------------------------------

namespace {

using PlainJson = nlohmann::json;

// A name or text from the file as a log line shows it: at most about 60 bytes.
std::string Shown(const std::string& text) {
    constexpr size_t kLimit = 60;
    return text.size() <= kLimit ? text : text.substr(0, kLimit) + "...";
}

std::string Dumped(const PlainJson& value) { return value.dump(-1, ' ', false, PlainJson::error_handler_t::replace); }

// Collects, in one pass over the bytes, the members of a catalogue file that the passes read,
// as a plain JSON tree (objects sorted by key, so inserting stays cheap however many members
// come); everything else is skipped as it streams by. The file's order of the games, which
// the list keeps, is recorded beside the tree. Limits are counted as the values arrive, and
// the stop flag is checked at every value, so a refusal or a stop comes within a few bytes.
// Duplicated names behave as in a parsed tree: the last value wins, in the first one's place.
class CatalogueCollector {
public:
    CatalogueCollector(AndroidStoreType store, const std::atomic<bool>* stop) : stop_(stop) {
        bundle_ = store == AndroidStoreType::GooglePlay       ? "all_android_games"
                  : store == AndroidStoreType::AmazonAppStore ? "all_amazon_games"
                                                              : nullptr;
        platform_ = store == AndroidStoreType::GooglePlay       ? "Android"
                    : store == AndroidStoreType::AmazonAppStore ? "Amazon"
                                                                : nullptr;
    }

    PlainJson root;
    std::vector<std::string> gameOrder;
    std::string parseError;  // the bytes are not JSON
    std::string refusal;     // a limit was passed
    bool stopped = false;

    // The event handlers of nlohmann::json::sax_parse; false stops the parse.
    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(PlainJson::number_integer_t v) { return Value(v); }
    bool number_unsigned(PlainJson::number_unsigned_t v) { return Value(v); }
    bool number_float(PlainJson::number_float_t v, const std::string&) { return Value(v); }
    bool string(std::string& v) { return Value(std::move(v)); }
    bool binary(PlainJson::binary_t&) { return Value(nullptr); }  // never in JSON text
    bool start_object(std::size_t) { return Open(PlainJson::object()); }
    bool start_array(std::size_t) { return Open(PlainJson::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name) {
        if (!Count()) return false;
        Level& level = levels_.back();
        if (level.role == Role::kGames && level.node) {
            if (++games_ > Catalogue::kMaxGames)
                return Refuse("it lists more than " + std::to_string(Catalogue::kMaxGames) + " games");
            if (seenGames_.insert(name).second) gameOrder.push_back(name);
        } else if (level.role == Role::kTable && level.node && ++pictures_ > 2 * Catalogue::kMaxGames) {
            return Refuse("its image table holds more than " + std::to_string(2 * Catalogue::kMaxGames) + " pictures");
        }
        next_.role = Child(level.role, name);
        next_.slot = level.node && next_.role != Role::kSkip ? &(*level.node)[name] : nullptr;
        next_.name = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const PlainJson::exception& e) {
        parseError = std::string(engine::jsontext::WithoutPrefix(e.what()));
        return false;
    }

private:
    // What a value is to the passes, by where it stands.
    enum class Role { kSkip, kRoot, kCommon, kBundles, kBundle, kIds, kGames, kGame, kPlatforms, kPlatform,
                      kImageUrls, kImages, kTable, kPicture, kWhole };
    struct Level {
        Role role;
        PlainJson* node;  // where the container is kept; null when it is skipped
    };
    // The next value's role and place, set by its key (in an object) or by its parent (a list).
    struct Next {
        Role role = Role::kRoot;
        PlainJson* slot = nullptr;
        std::string name;
    };
    // A game, a picture of the image table or the bundle's id list, with its count of values.
    // None is open while `limit` is 0.
    struct Unit {
        size_t level = 0;  // the level its container opened at; 0 for a single value
        size_t values = 0, limit = 0;
        std::string what;
    };

    Role Child(Role parent, const std::string& name) const {
        switch (parent) {
            case Role::kRoot: return name == "common" ? Role::kCommon : Role::kSkip;
            case Role::kCommon:
                return name == "bundles" ? Role::kBundles
                       : name == "games" ? Role::kGames
                       : name == "images" ? Role::kImages
                                          : Role::kSkip;
            case Role::kBundles: return bundle_ && name == bundle_ ? Role::kBundle : Role::kSkip;
            case Role::kBundle: return name == "gameIDs" ? Role::kIds : Role::kSkip;
            case Role::kGames: return Role::kGame;
            case Role::kGame:
                return name == "platforms"                                        ? Role::kPlatforms
                       : name == "imageUrls"                                      ? Role::kImageUrls
                       : name == "title" || name == "bundleID" || name == "priority" ? Role::kWhole
                                                                                  : Role::kSkip;
            case Role::kPlatforms: return platform_ && name == platform_ ? Role::kPlatform : Role::kSkip;
            case Role::kPlatform: return name == "bundleID" ? Role::kWhole : Role::kSkip;
            case Role::kImageUrls: return name == "icon" || name == "wideBanner" ? Role::kWhole : Role::kSkip;
            case Role::kImages: return name == "more_games" ? Role::kTable : Role::kSkip;
            case Role::kTable: return Role::kPicture;
            case Role::kPicture: return name == "url" ? Role::kWhole : Role::kSkip;
            case Role::kWhole: return Role::kWhole;
            default: return Role::kSkip;
        }
    }

    bool Refuse(std::string why) {
        refusal = std::move(why);
        return false;
    }

    // Every key and value passes here once: the stop flag and the open unit's limit.
    bool Count() {
        if (stop_ && stop_->load(std::memory_order_relaxed)) {
            stopped = true;
            return false;
        }
        if (unit_.limit && ++unit_.values > unit_.limit)
            return Refuse(unit_.what + " holds more than " + std::to_string(unit_.limit) + " values");
        return true;
    }

    // Where the value that begins now goes; a game, a picture or an id list begins a unit.
    Next Take() {
        Next next = std::move(next_);
        next_ = Next{Role::kSkip, nullptr, {}};
        if (!levels_.empty() && !levels_.back().node) next.role = Role::kSkip;
        if (!levels_.empty() && levels_.back().node && levels_.back().node->is_array()) {
            const Role parent = levels_.back().role;
            next.role = parent == Role::kIds || parent == Role::kWhole ? Role::kWhole : Role::kSkip;
            next.slot = next.role == Role::kSkip ? nullptr : &levels_.back().node->emplace_back();
        }
        if (!unit_.limit) {
            const std::string name = Shown(next.name);
            if (next.role == Role::kGame) unit_ = {0, 0, Catalogue::kMaxEntryValues, "the game [" + name + "]"};
            if (next.role == Role::kPicture)
                unit_ = {0, 0, Catalogue::kMaxEntryValues, "the picture [" + name + "] of the image table"};
            if (next.role == Role::kIds)
                unit_ = {0, 0, Catalogue::kMaxGames, std::string("the list ") + bundle_ + " / gameIDs"};
        }
        return next;
    }

    template <class V>
    bool Value(V&& value) {
        const Next next = Take();
        const bool ok = Count();
        if (unit_.limit && !unit_.level) unit_ = Unit{};  // a unit that is a single value ends with it
        if (!ok) return false;
        if (next.slot) *next.slot = PlainJson(std::forward<V>(value));
        if (next.role == Role::kGames) ResetGames();
        return true;
    }

    bool Open(PlainJson container) {
        const Next next = Take();
        if (!Count()) return false;
        if (levels_.size() >= size_t(engine::kMaxJsonDepth)) {
            parseError = "it is nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels";
            return false;
        }
        PlainJson* node = next.role == Role::kRoot ? &root : next.slot;
        if (node) *node = std::move(container);
        levels_.push_back({next.role, node});
        if (unit_.limit && !unit_.level) unit_.level = levels_.size();
        if (next.role == Role::kGames) ResetGames();
        if (next.role == Role::kTable) pictures_ = 0;
        return true;
    }

    bool Close() {
        if (unit_.level && unit_.level == levels_.size()) unit_ = Unit{};
        levels_.pop_back();
        return true;
    }

    // A "games" member that comes again replaces the one before, order and count included.
    void ResetGames() {
        gameOrder.clear();
        seenGames_.clear();
        games_ = 0;
    }

    const std::atomic<bool>* stop_;
    const char* bundle_ = nullptr;
    const char* platform_ = nullptr;
    std::vector<Level> levels_;
    Next next_;
    Unit unit_;
    std::unordered_set<std::string> seenGames_;
    size_t games_ = 0, pictures_ = 0;
};

// The text of an image table entry's "url" ("" when it has none), read as every other value is.
std::string PictureAddress(const PlainJson& entry) {
    if (!entry.is_object() || !entry.contains("url")) return {};
    return Utils::GetValueFromJsonDictionary<std::string>(engine::Json(entry), {"url"});
}

}  // namespace

std::optional<Catalogue> Catalogue::Read(std::string_view bytes, const std::string& url, AndroidStoreType store,
                                         const std::atomic<bool>* stop) {
    if (bytes.size() > kMaxBytes) {
        engine::Log::Error("The catalogue is refused: it is larger than " + std::to_string(kMaxBytes) + " bytes");
        return std::nullopt;
    }
    CatalogueCollector collector(store, stop);
    bool parsed = false;
    try {
        parsed = PlainJson::sax_parse(bytes.begin(), bytes.end(), &collector, nlohmann::json::input_format_t::json,
                                      true, false);
    } catch (const std::exception& e) {
        collector.parseError = e.what();
    }
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    if (collector.stopped) return std::nullopt;
    if (!collector.refusal.empty()) {
        engine::Log::Error("The catalogue is refused: " + collector.refusal);
        return std::nullopt;
    }
    if (!parsed) {
        engine::Log::Error("The catalogue couldn't be parsed: " + collector.parseError);
        return std::nullopt;
    }
    const PlainJson& root = collector.root;
    if (!root.is_object()) {
        engine::Log::Error("The catalogue is not a JSON object");
        return std::nullopt;
    }

    Catalogue out;
    const auto member = [](const PlainJson& parent, const char* name) -> const PlainJson* {
        const auto it = parent.find(name);
        return it != parent.end() && it->is_object() ? &*it : nullptr;
    };
    const PlainJson* common = member(root, "common");
    if (!common) engine::Log::Error("No value found for key[common]");
    const PlainJson* games = common ? member(*common, "games") : nullptr;
    if (common && !games) engine::Log::Error("No value found for key[games]");
    if (!games) {
        engine::Log::Error("The catalogue has no \"common\" / \"games\" object");
        return out;
    }
    const char* bundle = store == AndroidStoreType::GooglePlay       ? "all_android_games"
                         : store == AndroidStoreType::AmazonAppStore ? "all_amazon_games"
                                                                     : nullptr;
    if (!bundle) {
        engine::Log::Error("No case found for [" + std::to_string(int(store)) + "]");
        return out;
    }
    const PlainJson* bundles = member(*common, "bundles");
    const PlainJson* listed = bundles ? member(*bundles, bundle) : nullptr;
    const PlainJson* ids = nullptr;
    if (listed)
        if (const auto it = listed->find("gameIDs"); it != listed->end()) ids = &*it;
    if (!ids) {
        engine::Log::Error(std::string("The catalogue has no ") + bundle + " gameIDs list");
        return out;
    }
    if (!ids->is_array()) {
        engine::Log::Error(std::string("The catalogue's ") + bundle + " gameIDs is not a list");
        return out;
    }
    std::set<int32_t> allowed;
    for (const PlainJson& entry : *ids) {
        int32_t id = 0;
        if (!entry.is_string() || !ParseGameId(entry.get<std::string>(), id)) {
            const std::string text = entry.is_string() ? entry.get<std::string>() : Dumped(entry);
            engine::Log::Error("Failed to parse stringGameId[" + Shown(text) + "]");
            continue;
        }
        if (!allowed.insert(id).second) engine::Log::Error("Duplicated gameId[" + std::to_string(id) + "]");
    }
    out.usable = true;

    const bool shipped = url.rfind("file://", 0) == 0;
    const char* platform = store == AndroidStoreType::GooglePlay ? "Android" : "Amazon";
    const PlainJson* images = member(*common, "images");
    const PlainJson* table = images ? member(*images, "more_games") : nullptr;
    // The absolute address of the picture under `key` in the image table, "" when it has none.
    const auto addressOf = [&](const std::string& key) -> std::string {
        if (!table || key.empty()) return {};
        const auto image = table->find(key);
        return image == table->end() ? std::string() : Resolve(url, PictureAddress(*image));
    };
    for (const std::string& memberName : collector.gameOrder) {
        if (stopped()) return std::nullopt;
        int32_t id = 0;
        if (!ParseGameId(memberName, id)) {
            engine::Log::Info("Failed to parse gameId[" + Shown(memberName) + "]");
            continue;
        }
        if (!allowed.count(id)) continue;
        const std::string where = "The game [" + memberName + "] of the catalogue";
        const auto found = games->find(memberName);
        if (found == games->end()) continue;
        const PlainJson& entry = *found;
        if (!entry.is_object()) {
            engine::Log::Error(where + " is not an object: skipped");
            continue;
        }
        // Small by the limit per game, so the engine's ordered tree and its look-ups serve.
        const engine::Json game(entry);
        std::string package;
        if (game.contains("platforms") && game["platforms"].is_object() && game["platforms"].contains(platform))
            package = Utils::GetValueFromJsonDictionary<std::string>(game, {"platforms", platform, "bundleID"});
        if (package.empty() || package == "null")
            package = Utils::GetValueFromJsonDictionary<std::string>(game, {"bundleID"});
        if (!IsPackageName(package)) {
            engine::Log::Error(where + " has no usable bundleID [" + Shown(package) + "]: skipped");
            continue;
        }
        if (!game.contains("title")) {
            engine::Log::Error(where + " has no title: skipped");
            continue;
        }
        const std::string title = Utils::GetValueFromJsonDictionary<std::string>(game, {"title"});
        // A priority that is missing, not a number, not finite or too large for the product
        // counts as 0.
        const float priority =
            game.contains("priority") ? Utils::GetValueFromJsonDictionary<float>(game, {"priority"}) : 0.f;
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
            urls[i] = addressOf(key);
            const std::string lower = Lower(urls[i].substr(0, 8));
            // A server's catalogue names HTTPS pictures (plain HTTP only on this machine, from
            // a catalogue there too); the shipped one names pictures in the assets.
            const bool allowedUrl = shipped ? (lower.rfind("file://", 0) == 0 || lower.rfind("https://", 0) == 0)
                                            : engine::Http::SecureOrLoopback(url, urls[i]).empty();
            if (urls[i].empty() || !allowedUrl) {
                engine::Log::Error(where + " has no usable " + keys[i] + " address [" + Shown(urls[i]) + "]: skipped");
                complete = false;
            }
        }
        if (!complete) continue;
        out.games.push_back({GameParams(id, title, package, sort), urls[0], urls[1]});
    }

    if (table)
        for (const auto& [key, image] : table->items()) {
            if (stopped()) return std::nullopt;
            if (image.is_object() && image.contains("url"))
                out.pictureNames.insert(Utils::CalculateMD5Hash(Resolve(url, PictureAddress(image))));
        }
    return out;
}

// --- GameParams -------------------------------------------------------------------------------

engine::SpritePtr GameParams::GetIconSprite() const {
    return FileManager::instance ? FileManager::instance->GetSprite(IconTextureName) : nullptr;
}

engine::SpritePtr GameParams::GetBannerSprite() const {
    return FileManager::instance ? FileManager::instance->GetSprite(BannerTextureName) : nullptr;
}

// Games not installed come first, then the higher sort value. Equal games compare false both ways,
// as a sort requires, and the stable sort in CheckInstalledGames keeps their order.
bool GameParams::ComesBefore(const GameParams& a, const GameParams& b) {
    if (a.isInstalled != b.isInstalled) return !a.isInstalled;
    return a.sort > b.sort;
}

// --- lifetime ---------------------------------------------------------------------------------

void MoreGamesManager::Awake() {
    // An object whose claim is refused subscribes to nothing here, and Start leaves it idle as
    // well.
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
    StopParser();
    Release(this);
}

void MoreGamesManager::StopParser() {
    if (parse_) parse_->stop.store(true, std::memory_order_relaxed);
    if (parser_.joinable()) parser_.join();
}

engine::Routine MoreGamesManager::StartUp() {
    co_await DownloadMoreGames();
    // An empty list leaves isReady_ as it was, but startCompleted is set either way: it lets a
    // return to the application try again through Resume.
    if (!_activePromoGames.empty()) {
        CheckInstalledGames();
        isReady_ = true;
    }
    startCompleted = true;
}

// Focus and pause share isPaused, so when both callbacks arrive on the way back, the first one
// starts Resume and clears the flag, and the second finds nothing to do. Before startCompleted is
// set, StartUp is still in charge.
void MoreGamesManager::OnApplicationFocus(bool focused) {
    if (focused && isPaused && startCompleted) StartRoutine(Resume());
    isPaused = !focused;
}

void MoreGamesManager::OnApplicationPause(bool paused) {
    if (!paused && isPaused && startCompleted) StartRoutine(Resume());
    isPaused = paused;
}

engine::Routine MoreGamesManager::Resume() {
    // A pass already under way will finish the list itself; sorting it now would move games about
    // while their pictures are being fetched.
    if (downloadInProgress) co_return;
    // A new pass runs only if there is nothing to show or a picture failed last time. If it brings
    // nothing new, the games already listed are still used.
    if (_activePromoGames.empty() || downloadFailCount > 0) {
        co_await DownloadMoreGames();
        if (_activePromoGames.empty()) co_return;
    }
    CheckInstalledGames();
    isReady_ = true;
}

// --- queries ----------------------------------------------------------------------------------

std::vector<GameParams> MoreGamesManager::GetActivePromoGames() const {
    // Returns copies, so the caller's list stays valid while a later pass changes
    // _activePromoGames.
    std::vector<GameParams> out;
    for (const GameParams& g : _activePromoGames)
        if (g.IsAvailable()) out.push_back(g);
    return out;
}

// The pointer leads into the vector: adding, removing or sorting games makes it stale, so don't
// keep it across a wait. Games that aren't available are found too.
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

// The installed flags feed ComesBefore, so they are refreshed before the sort.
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

// --- the catalogue passes ---------------------------------------------------------------------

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
    if (!engine::Http::SecureOrLoopback("", base).empty() || base.find_first_of("?# \r\n") != std::string::npos) {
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
    options.maxBodyBytes = Catalogue::kMaxBytes;
    if (!options.allowAssetFiles) options.addressRule = engine::Http::SecureOrLoopback;
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(url, options);
    co_await engine::Until([req = request.get()] { return req->isDone(); });
    if (!request->succeeded()) {
        engine::Log::Info("The catalogue couldn't be downloaded: " + request->error() + " url[" + url + "]");
        co_return;
    }
    StopParser();
    auto parse = std::make_shared<Parse>();
    parse_ = parse;
    // The worker takes the finished request (immutable now) and reads its body in place.
    parser_ = std::thread([parse, request = std::move(request), url, store = Settings().androidStore] {
        const std::vector<uint8_t>& bytes = request->bytes();
        parse->result = Catalogue::Read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                        url, store, &parse->stop);
        parse->done.store(true, std::memory_order_release);
    });
    co_await engine::Until([p = parse.get()] { return p->done.load(std::memory_order_acquire); });
    parser_.join();
    if (parse->result) _meboPortfolioJson = std::move(parse->result);
    parse_.reset();
}

engine::Routine MoreGamesManager::DownloadMoreGames() {
    // The check and the mark stand together with no wait between them, so two routines can't both
    // get past.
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
    // Read in place: the catalogue is set only while it is empty, before this point, and the
    // running mark keeps a second pass out, so it stays put while this one waits.
    const Catalogue& catalogue = *_meboPortfolioJson;
    if (!catalogue.usable) co_return;

    if (!FileManager::instance) {
        engine::Log::Error("MoreGamesManager: there is no picture cache");
        co_return;
    }
    co_await engine::Until([] { return !FileManager::instance || FileManager::instance->IsReady(); });
    if (!FileManager::instance) co_return;

    pendingDownloads_ = 0;
    fetches_.clear();
    for (const CatalogueGame& game : catalogue.games) {
        const int32_t id = game.params.gameId;
        if (GetActivePromoGameWithID(id)) continue;
        const std::string urls[2] = {game.iconUrl, game.bannerUrl};

        _activePromoGames.push_back(game.params);
        for (int i = 0; i < 2; ++i) {
            const std::string name = Utils::CalculateMD5Hash(urls[i]);
            PictureFetch& fetch = fetches_[name];
            fetch.games.emplace_back(id, i == 0);
            // An address already fetched in this pass: its picture, now or when it arrives.
            if (fetch.games.size() > 1) {
                if (fetch.fetched) GivePicture(name, id, i == 0);
                continue;
            }
            engine::HttpOptions options;
            options.allowAssetFiles = Lower(urls[i].substr(0, 7)) == "file://";
            options.maxBodyBytes = 4u << 20;
            if (!options.allowAssetFiles) options.addressRule = engine::Http::SecureOrLoopback;
            ++pendingDownloads_;
            mostPending_ = std::max(mostPending_, pendingDownloads_);
            StartRoutine(FetchPicture(name, urls[i], options));
        }
        if (pendingDownloads_ >= PARALLEL_DOWNLOAD_AMOUNT)
            co_await engine::Until([this] { return pendingDownloads_ <= PARALLEL_DOWNLOAD_AMOUNT; });
        else
            co_await engine::NextFrame();
    }
    thisGameId = Settings().gameId;
    co_await engine::Until([this] { return pendingDownloads_ == 0; });
    fetches_.clear();

    std::erase_if(_activePromoGames, [this](const GameParams& g) {
        return g.gameId == thisGameId || g.androidStoreId.empty() || !g.IsAvailable();
    });

    // The cache keeps only pictures the catalogue still names.
    if (FileManager::instance) FileManager::instance->RemoveTexturesExcept(catalogue.pictureNames);
}

engine::Routine MoreGamesManager::FetchPicture(std::string name, std::string url, engine::HttpOptions options) {
    bool fetched = false;
    engine::Routine fetch = Utils::DownloadOrLoadTexture(
        name, std::move(url), [&fetched](const std::string&) { fetched = true; }, nullptr, std::move(options));
    co_await fetch;
    // The only place the counters of a fetch change: once, when it has ended either way.
    --pendingDownloads_;
    PictureFetch& ended = fetches_[name];
    ended.fetched = fetched;
    if (!fetched) {
        ++downloadFailCount;
        co_return;
    }
    for (const auto& [gameId, icon] : ended.games) GivePicture(name, gameId, icon);
}

void MoreGamesManager::GivePicture(const std::string& name, int32_t gameId, bool icon) {
    for (GameParams& g : _activePromoGames)
        if (g.gameId == gameId) (icon ? g.IconTextureName : g.BannerTextureName) = name;
}

}  // namespace MeboCore
