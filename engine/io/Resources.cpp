#include "engine/io/Resources.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <future>
#include <set>
#include <utility>

#include "engine/core/ResourceCache.h"
#include "engine/io/RasterCache.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

struct SpriteMeta {
    Vec2 pivot{0.5f, 0.5f};
    Border border;
    float pixelsPerUnit = 100;
    int width = 0, height = 0;
    // Drawn to cover the whole screen (a background): rasterised at the size that covers it.
    bool coverScreen = false;
};

struct FolderMeta {
    std::string atlas;
    // The canvas the atlas's frames ("atlasCanvas"), or every picture of the folder ("canvas"),
    // are drawn on: they are rasterised at its scale.
    bool atlasOnCanvas = false, picturesOnCanvas = false;
    // "stream": the atlas's frames are decoded as they are shown (SpriteStream), not with the scene.
    bool stream = false;
    Vec2 reference{945, 2048};
    float match = 0;
    std::vector<std::string> exclude;
    SpriteMeta defaults;
    std::unordered_map<std::string, SpriteMeta> sprites;
};

std::mutex g_mutex;  // guards g_folders; the loading thread decodes pictures too
std::unordered_map<std::string, FolderMeta> g_folders;
ResourceCache<const Sprite> g_sprites;
ResourceCache<const SpriteAtlas> g_atlases;
ResourceCache<const void> g_records;
struct Decoded {
    SDL_Surface* surface = nullptr;
    float shrink = 1;  // drawn size / asked size
};
struct DecodedSurface {
    Decoded d;
    ~DecodedSurface() {
        if (d.surface) SDL_FreeSurface(d.surface);
    }
};
ResourceCache<DecodedSurface> g_decoded;  // decoded ahead by the loading thread, not yet textures
std::vector<std::string> g_everySceneFolders;
std::future<void> g_folderPrefetch;  // a folder's templates, decoded as soon as it is given
std::mutex g_backgroundMutex;
std::vector<std::future<void>> g_backgroundPrefetch;  // pictures a scene asked for by path
std::atomic<int> g_maxTextureSide{0};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads `count` numbers of a list member into `out`; a bad member is logged and left out.
template <class T>
void ReadNumbers(const Json& j, const char* key, T* out, size_t count, const char* expected, LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return;
    T read[4] = {};
    bool ok = it->is_array() && it->size() == count;
    for (size_t i = 0; ok && i < count; ++i) ok = JsonToNumber((*it)[i], read[i]);
    if (!ok) return fields::ReportBadMember(ctx, key, expected, *it);
    std::copy(read, read + count, out);
}

// A side no texture could have is a mistake, not a request for gigabytes.
constexpr int kMaxSpriteSide = 16384;
// A folder's pictures are one scene's or one atlas's: hundreds, never more than this. Longer
// settings of sprites or exclusions are a mistake, left out whole.
constexpr size_t kMaxFolderSprites = 4096;

// True, logged, when the member `ctx.field` lists more than kMaxFolderSprites `what`.
bool TooManyInFolder(const LoadContext& ctx, const Json& member, const char* what) {
    if (member.size() <= kMaxFolderSprites) return false;
    Log::Error("The field [" + ctx.field + "] in " + ctx.source + " lists " + std::to_string(member.size()) + " " +
               what + ", more than the " + std::to_string(kMaxFolderSprites) + " of a folder; it keeps its default");
    return true;
}

void ReadMeta(const Json& j, SpriteMeta& m, LoadContext& ctx) {
    if (!j.is_object()) return fields::ReportBadField(ctx, "an object", j);
    float pivot[2] = {m.pivot.x, m.pivot.y};
    ReadNumbers(j, "pivot", pivot, 2, "[x, y]", ctx);
    m.pivot = {pivot[0], pivot[1]};
    float border[4] = {m.border.left, m.border.bottom, m.border.right, m.border.top};
    ReadNumbers(j, "border", border, 4, "[left, bottom, right, top]", ctx);
    m.border = {border[0], border[1], border[2], border[3]};
    int size[2] = {m.width, m.height};
    ReadNumbers(j, "size", size, 2, "[width, height]", ctx);
    if (size[0] >= 0 && size[1] >= 0 && size[0] <= kMaxSpriteSide && size[1] <= kMaxSpriteSide) {
        m.width = size[0], m.height = size[1];
    } else {
        fields::ReportBadMember(ctx, "size", "a size of at most 16384 pixels a side", *j.find("size"));
    }
    if (auto c = j.find("coverScreen"); c != j.end()) {
        if (c->is_boolean()) m.coverScreen = c->get<bool>();
        else fields::ReportBadMember(ctx, "coverScreen", "true or false", *c);
    }
    if (auto p = j.find("pixelsPerUnit"); p != j.end()) {
        float ppu = 0;
        if (JsonToNumber(*p, ppu) && ppu > 0) {
            m.pixelsPerUnit = ppu;
        } else {
            fields::ReportBadMember(ctx, "pixelsPerUnit", "a number above 0", *p);
        }
    }
}

// Call with g_mutex held.
const FolderMeta& Folder(const std::string& folder) {
    if (auto it = g_folders.find(folder); it != g_folders.end()) return it->second;
    FolderMeta meta;
    const std::string file = Assets::Find(folder.empty() ? "sprites" : folder + "/sprites", {".json"});
    if (!file.empty()) {
        Json j;
        std::string error;
        if (!scenefile::ReadJsonFile(file, j, error)) {
            Log::Error("Sprite settings couldn't be read: " + error);
        } else {
            LoadContext ctx;
            ctx.source = file;
            if (!j.is_object()) {
                fields::ReportBadField(ctx, "an object", j);
            } else {
                ctx.field = "atlas";
                FieldIO<std::string>::Read(j.value("atlas", Json("")), meta.atlas, ctx);
                ctx.field = "exclude";
                if (auto ex = j.find("exclude"); ex == j.end() || !TooManyInFolder(ctx, *ex, "names"))
                    FieldIO<std::vector<std::string>>::Read(j.value("exclude", Json::array()), meta.exclude, ctx);
                for (const char* key : {"atlasCanvas", "canvas"}) {
                    auto c = j.find(key);
                    if (c == j.end()) continue;
                    ctx.field = key;
                    if (!c->is_object()) {
                        fields::ReportBadField(ctx, "an object", *c);
                    } else {
                        meta.atlasOnCanvas = true;
                        meta.picturesOnCanvas |= std::string(key) == "canvas";
                        if (auto r = c->find("referenceResolution"); r != c->end())
                            FieldIO<Vec2>::Read(*r, meta.reference, ctx);
                        if (auto m = c->find("matchWidthOrHeight"); m != c->end()) FieldIO<float>::Read(*m, meta.match, ctx);
                    }
                }
                if (auto st = j.find("stream"); st != j.end()) {
                    ctx.field = "stream";
                    if (st->is_boolean()) meta.stream = st->get<bool>();
                    else fields::ReportBadField(ctx, "true or false", *st);
                }
                ctx.field = "defaults";
                if (auto d = j.find("defaults"); d != j.end()) ReadMeta(*d, meta.defaults, ctx);
                ctx.field = "sprites";
                auto sprites = j.find("sprites");
                if (sprites != j.end() && !TooManyInFolder(ctx, *sprites, "sprites")) {
                    if (!sprites->is_object()) {
                        fields::ReportBadField(ctx, "an object", *sprites);
                    } else {
                        for (auto it = sprites->begin(); it != sprites->end(); ++it) {
                            ctx.field = "sprites." + it.key();
                            SpriteMeta m = meta.defaults;
                            ReadMeta(it.value(), m, ctx);
                            meta.sprites[it.key()] = m;
                        }
                    }
                }
            }
        }
    }
    return g_folders[folder] = std::move(meta);
}

SpriteMeta MetaOf(const std::string& path) {
    const FolderMeta& f = Folder(FolderOf(path));
    auto it = f.sprites.find(NameOf(path));
    return it == f.sprites.end() ? f.defaults : it->second;
}

// The scale a canvas with this reference resolution and match has on the screen now.
float CanvasScale(const FolderMeta& meta) {
    return CanvasScaler::ScaleWithScreenSize(meta.reference, std::clamp(meta.match, 0.f, 1.f), float(Screen::width()),
                                             float(Screen::height()));
}

void SvgSize(const std::string& file, int& w, int& h);

// The pixel scale a sprite is drawn at: `pixelScale` when given (above 0), else the one its
// settings give: a picture covering the screen at the size that covers it, one on the
// folder's canvas at that canvas's scale, any other at its own size.
float ScaleFor(const std::string& path, float pixelScale) {
    if (pixelScale > 0) return pixelScale;
    SpriteMeta meta;
    {
        std::lock_guard lock(g_mutex);
        const FolderMeta& f = Folder(FolderOf(path));
        auto it = f.sprites.find(NameOf(path));
        meta = it == f.sprites.end() ? f.defaults : it->second;
        if (!meta.coverScreen) return f.picturesOnCanvas ? CanvasScale(f) : 1;
    }
    int w = meta.width, h = meta.height;
    if (w <= 0 || h <= 0) {
        const std::string file = Assets::Find(path, {".svg"});
        if (!file.empty()) SvgSize(file, w, h);
    }
    if (w <= 0 || h <= 0 || Screen::width() <= 0 || Screen::height() <= 0) return 1;
    return std::max(float(Screen::width()) / float(w), float(Screen::height()) / float(h));
}

std::string DecodeKey(const std::string& file, int w, int h) {
    return file + "@" + std::to_string(w) + "x" + std::to_string(h);
}

bool IsSvg(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0; }

SDL_Surface* DecodeAt(const std::string& file, int w, int h) {
    if (IsSvg(file)) return RasterCache::Rasterise(file, w, h);
    return IMG_Load(file.c_str());
}

// The width and height an SVG file declares on its root element (0 when it does not say).
void SvgSize(const std::string& file, int& w, int& h) {
    std::string head;
    if (!Assets::ReadText(file, head)) return;
    const size_t open = head.find("<svg");
    if (open == std::string::npos) return;
    const std::string tag = head.substr(open, head.find('>', open) - open);
    auto attr = [&](const char* name) {
        const std::string key = std::string(" ") + name + "=\"";
        const size_t at = tag.find(key);
        return at == std::string::npos ? 0 : std::atoi(tag.c_str() + at + key.size());
    };
    w = attr("width");
    h = attr("height");
}

// Decodes a picture, no larger than the device's limit on a side.
Decoded Decode(const std::string& file, int w, int h) {
    const bool svg = IsSvg(file);
    const int limit = g_maxTextureSide;
    if (svg && limit > 0) {
        // Rasterise straight at the reduced size rather than shrinking afterwards.
        int asked_w = w, asked_h = h;
        if (asked_w <= 0 || asked_h <= 0) SvgSize(file, asked_w, asked_h);
        if (asked_w > limit || asked_h > limit) {
            const float k = float(limit) / float(std::max(asked_w, asked_h));
            const int sw = std::max(1, int(asked_w * k + 0.5f)), sh = std::max(1, int(asked_h * k + 0.5f));
            SDL_Surface* small = DecodeAt(file, sw, sh);
            if (small) return {small, float(small->w) / float(asked_w)};
        }
    }
    SDL_Surface* s = DecodeAt(file, w, h);
    if (!s || limit <= 0 || (s->w <= limit && s->h <= limit)) return {s, 1};
    const float k = float(limit) / float(std::max(s->w, s->h));
    const int sw = std::max(1, int(s->w * k + 0.5f)), sh = std::max(1, int(s->h * k + 0.5f));
    SDL_Surface* smaller = nullptr;
    if (svg) {
        smaller = DecodeAt(file, sw, sh);
    } else if ((smaller = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32))) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(s, nullptr, smaller, nullptr);
    }
    if (!smaller) return {s, 1};
    const float shrink = float(smaller->w) / float(s->w);
    SDL_FreeSurface(s);
    return {smaller, shrink};
}

// Call without g_mutex held: decoding is slow.
Decoded TakeOrDecode(const std::string& file, int w, int h) {
    if (auto ready = g_decoded.Take(DecodeKey(file, w, h))) return std::exchange(ready->d, Decoded{});
    return Decode(file, w, h);
}

void CollectStrings(const Json& j, std::vector<std::string>& out);

// What to decode for a sprite at a pixel scale: the file, the size to ask for, and the
// factor from the picture's own pixels to the asked ones.
struct Plan {
    std::string file;
    SpriteMeta meta;
    int w = 0, h = 0;
    float scale = 1;
};

bool PlanSprite(const std::string& path, float pixelScale, Plan& plan) {
    plan.file = Assets::Find(path, {".svg", ".png"});
    if (plan.file.empty()) return false;
    {
        std::lock_guard lock(g_mutex);
        plan.meta = MetaOf(path);
    }
    plan.w = plan.meta.width, plan.h = plan.meta.height;
    if (pixelScale > 0 && pixelScale != 1 && IsSvg(plan.file)) {
        int w = plan.w, h = plan.h;
        if (w <= 0 || h <= 0) SvgSize(plan.file, w, h);
        if (w > 0 && h > 0) {
            // Rounded up: never fewer pixels than the screen shows.
            plan.w = std::max(1, int(std::ceil(float(w) * pixelScale - 0.01f)));
            plan.h = std::max(1, int(std::ceil(float(h) * pixelScale - 0.01f)));
            plan.scale = float(plan.w) / float(w);
        }
    }
    return true;
}

std::string SpriteKey(const std::string& path, float pixelScale) {
    if (pixelScale <= 0 || pixelScale == 1) return path;
    char scale[32];
    std::snprintf(scale, sizeof scale, "@%.4g", pixelScale);
    return path + scale;
}

// Makes the sprite of a decoded picture (frame thread); frees the picture.
SpritePtr SpriteOfDecoded(const std::string& path, const Plan& plan, const Decoded& decoded) {
    SpriteMeta meta = plan.meta;
    SDL_Surface* surface = decoded.surface;
    if (!surface) {
        Log::Error("The picture [" + plan.file + "] couldn't be decoded: " + IMG_GetError());
        return nullptr;
    }
    auto texture = Texture::FromSurface(surface, path);
    auto sprite = std::make_shared<Sprite>();
    // A picture drawn at another size than its own keeps its size on screen.
    meta.pixelsPerUnit *= decoded.shrink * plan.scale;
    sprite->texture = texture;
    sprite->rect = {0, 0, float(surface->w), float(surface->h)};
    sprite->pivot = meta.pivot;
    sprite->border = {meta.border.left * plan.scale, meta.border.bottom * plan.scale, meta.border.right * plan.scale,
                      meta.border.top * plan.scale};
    sprite->pixelsPerUnit = meta.pixelsPerUnit;
    sprite->name = NameOf(path);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    return sprite;
}

SpritePtr MakeSprite(const std::string& path, float pixelScale) {
    Plan plan;
    if (!PlanSprite(path, pixelScale, plan)) return nullptr;
    return SpriteOfDecoded(path, plan, TakeOrDecode(plan.file, plan.w, plan.h));
}

// The members of an atlas and the scale its frames are drawn at; false when `path` is none.
bool AtlasMembers(const std::string& path, float pixelScale, std::vector<std::string>& members, float& scale,
                  bool* streamed = nullptr) {
    const std::string folder = FolderOf(path);
    FolderMeta meta;
    {
        std::lock_guard lock(g_mutex);
        meta = Folder(folder);
    }
    if (path.empty() || meta.atlas != path) return false;
    if (streamed) *streamed = meta.stream;
    scale = pixelScale > 0 ? pixelScale : meta.atlasOnCanvas ? CanvasScale(meta) : 1;
    for (const std::string& spritePath : Assets::ListFolder(folder, {".svg", ".png"})) {
        const std::string name = NameOf(spritePath);
        if (std::find(meta.exclude.begin(), meta.exclude.end(), name) == meta.exclude.end())
            members.push_back(spritePath);
    }
    return true;
}

// Pictures decoded ahead, waiting for the frame thread to make their textures a few at a
// time while their scene is still loading (UploadReady).
struct PendingUpload {
    std::string path, decodeKey;
    float pixelScale = 1;
    uint64_t load = 0;
};
std::mutex g_uploadMutex;
std::deque<PendingUpload> g_uploads;

void PrefetchSprite(const std::string& path, float pixelScale) {
    pixelScale = ScaleFor(path, pixelScale);
    if (g_sprites.Find(SpriteKey(path, pixelScale))) return;  // now belongs to this load too
    Plan plan;
    if (!PlanSprite(path, pixelScale, plan)) return;
    const std::string key = DecodeKey(plan.file, plan.w, plan.h);
    if (g_decoded.Find(key)) return;
    auto ready = std::make_shared<DecodedSurface>();
    ready->d = Decode(plan.file, plan.w, plan.h);
    if (!ready->d.surface) return;
    g_decoded.Store(key, std::move(ready));
    std::lock_guard lock(g_uploadMutex);
    g_uploads.push_back({path, key, pixelScale, ResourceScope::Current()});
}

// Walks a parsed file: decodes the pictures and atlases it names, and follows the
// templates and other files it names; `seen` keeps each file to one visit.
void PrefetchNamed(const Json& data, std::set<std::string>& seen) {
    std::vector<std::string> names;
    CollectStrings(data, names);
    for (const std::string& path : names) {
        if (!seen.insert(path).second) continue;
        if (!Assets::Find(path, {".svg", ".png"}).empty()) {
            PrefetchSprite(path, 0);
            continue;
        }
        std::vector<std::string> members;
        float scale = 1;
        bool streamed = false;
        if (AtlasMembers(path, 0, members, scale, &streamed)) {
            // A streamed atlas decodes its frames itself, a few ahead of the one shown.
            if (!streamed && !g_atlases.Find(SpriteKey(path, scale)))
                for (const std::string& m : members) PrefetchSprite(m, scale);
            continue;
        }
        const std::string file = Assets::Find(path, {".json"});
        Json named;
        std::string error;
        if (file.empty() || seen.size() > 512) continue;
        Template::Claim(path);  // a template already built is kept for this load too
        if (!scenefile::ReadJsonFile(file, named, error)) continue;
        PrefetchNamed(named, seen);
    }
}

void CollectStrings(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (!s.empty() && s[0] != '#' && s.find('/') != std::string::npos) out.push_back(s);
    } else if (j.is_structured()) {
        for (const Json& e : j) CollectStrings(e, out);
    }
}

void PrefetchFolder(const std::string& folder, std::set<std::string>& seen) {
    Json listed = Json::array();
    for (const std::string& path : Assets::ListFolder(folder, {".json"})) listed.push_back(path);
    PrefetchNamed(listed, seen);
}

}  // namespace

SpritePtr Resources::LoadSprite(const std::string& path, float pixelScale) {
    pixelScale = ScaleFor(path, pixelScale);
    const std::string key = SpriteKey(path, pixelScale);
    if (SpritePtr cached = g_sprites.Find(key)) return cached;
    SpritePtr sprite = MakeSprite(path, pixelScale);
    if (!sprite) {
        Log::Error("No sprite at path[" + path + "]");
        return nullptr;
    }
    return g_sprites.Store(key, sprite);
}

SpriteAtlasPtr Resources::LoadAtlas(const std::string& path, float pixelScale) {
    std::vector<std::string> members;
    float scale = 1;
    if (!AtlasMembers(path, pixelScale, members, scale)) {
        Log::Error("No sprite atlas at path[" + path + "]");
        return nullptr;
    }
    const std::string key = SpriteKey(path, scale);
    if (SpriteAtlasPtr cached = g_atlases.Find(key)) return cached;
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = path;
    for (const std::string& spritePath : members)
        if (SpritePtr s = LoadSprite(spritePath, scale)) atlas->sprites[NameOf(spritePath)] = s;
    return g_atlases.Store(key, atlas);
}

bool Resources::LoadText(const std::string& path, std::string& out) {
    const std::string file = Assets::Find(path, {"", ".json", ".txt"});
    return !file.empty() && Assets::ReadText(file, out);
}

void Resources::PrefetchPictures(const Json& fileData) {
    std::set<std::string> seen;
    PrefetchNamed(fileData, seen);
    std::vector<std::string> folders;
    {
        std::lock_guard lock(g_mutex);
        folders = g_everySceneFolders;
    }
    for (const std::string& folder : folders) PrefetchFolder(folder, seen);
}

void Resources::PrefetchWithEveryScene(const std::string& folder) {
    WaitForPrefetch();
    {
        std::lock_guard lock(g_mutex);
        if (std::find(g_everySceneFolders.begin(), g_everySceneFolders.end(), folder) != g_everySceneFolders.end())
            return;
        g_everySceneFolders.push_back(folder);
    }
    // For the scene already loaded too.
    g_folderPrefetch = std::async(std::launch::async, [folder, load = ResourceScope::Current()] {
        ResourceScope::Enter scope(load);
        std::set<std::string> seen;
        PrefetchFolder(folder, seen);
    });
}

void Resources::PrefetchInBackground(std::vector<std::string> paths) {
    auto job = std::async(std::launch::async, [paths = std::move(paths), load = ResourceScope::Current()] {
        ResourceScope::Enter scope(load);
        Json listed = Json::array();
        for (const std::string& path : paths) listed.push_back(path);
        std::set<std::string> seen;
        PrefetchNamed(listed, seen);
    });
    std::lock_guard lock(g_backgroundMutex);
    std::erase_if(g_backgroundPrefetch, [](const std::future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    g_backgroundPrefetch.push_back(std::move(job));
}

void Resources::WaitForPrefetch() {
    if (g_folderPrefetch.valid()) g_folderPrefetch.get();
    std::vector<std::future<void>> jobs;
    {
        std::lock_guard lock(g_backgroundMutex);
        jobs.swap(g_backgroundPrefetch);
    }
    for (std::future<void>& job : jobs) job.get();
}

void Resources::UploadReady(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
    do {
        PendingUpload next;
        {
            std::lock_guard lock(g_uploadMutex);
            // In order: a held load keeps its pictures, and those behind them, for its build.
            if (g_uploads.empty() || ResourceScope::UploadsHeld(g_uploads.front().load)) return;
            next = std::move(g_uploads.front());
            g_uploads.pop_front();
        }
        // Gone (taken by a scene that built first, or released): nothing to upload.
        if (!g_decoded.Contains(next.decodeKey) || g_sprites.Contains(SpriteKey(next.path, next.pixelScale))) continue;
        ResourceScope::Enter scope(next.load);
        LoadSprite(next.path, next.pixelScale);
    } while (Clock::now() < deadline);
}

struct Resources::PreparedSprite {
    std::string path;
    Plan plan;
    Decoded decoded;
    ~PreparedSprite() {
        if (decoded.surface) SDL_FreeSurface(decoded.surface);
    }
};

bool Resources::AtlasFrames(const std::string& path, std::vector<std::string>& members, float& scale) {
    return AtlasMembers(path, 0, members, scale);
}

std::shared_ptr<Resources::PreparedSprite> Resources::PrepareSprite(const std::string& path, float pixelScale) {
    auto prepared = std::make_shared<PreparedSprite>();
    prepared->path = path;
    if (!PlanSprite(path, ScaleFor(path, pixelScale), prepared->plan)) return nullptr;
    prepared->decoded = Decode(prepared->plan.file, prepared->plan.w, prepared->plan.h);
    return prepared;
}

SpritePtr Resources::FinishSprite(PreparedSprite& prepared) {
    const Decoded decoded = std::exchange(prepared.decoded, Decoded{});
    return SpriteOfDecoded(prepared.path, prepared.plan, decoded);
}

size_t Resources::cachedPictureCount() { return g_sprites.size(); }
size_t Resources::readyPictureCount() { return g_decoded.size(); }

void Resources::SetMaxTextureSide(int pixels) { g_maxTextureSide = pixels; }

void Resources::Clear() {
    WaitForPrefetch();
    g_sprites.Clear();
    g_atlases.Clear();
    g_records.Clear();
    g_decoded.Clear();
    {
        std::lock_guard uploads(g_uploadMutex);
        g_uploads.clear();
    }
    std::lock_guard lock(g_mutex);
    g_folders.clear();
    g_everySceneFolders.clear();
}

std::shared_ptr<const void> Resources::FindRecord(std::type_index type, const std::string& path) {
    return g_records.Find(std::string(type.name()) + "|" + path);
}

std::shared_ptr<const void> Resources::StoreRecord(std::type_index type, const std::string& path,
                                                   std::shared_ptr<const void> record) {
    return g_records.Store(std::string(type.name()) + "|" + path, std::move(record));
}

}  // namespace engine
