#include "engine/io/Resources.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace engine {
namespace {

struct SpriteMeta {
    Vec2 pivot{0.5f, 0.5f};
    Border border;
    float pixelsPerUnit = 100;
    int width = 0, height = 0;
};

struct FolderMeta {
    std::string atlas;
    std::vector<std::string> exclude;
    SpriteMeta defaults;
    std::unordered_map<std::string, SpriteMeta> sprites;
};

std::mutex g_mutex;  // guards the caches below; the loading thread decodes pictures too
std::unordered_map<std::string, SpritePtr> g_sprites;
std::unordered_map<std::string, SpriteAtlasPtr> g_atlases;
std::unordered_map<std::string, FolderMeta> g_folders;
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> g_records;
struct Decoded {
    SDL_Surface* surface = nullptr;
    float shrink = 1;  // drawn size / asked size
};
std::unordered_map<std::string, Decoded> g_decoded;
int g_maxTextureSide = 0;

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
    if (!ok) {
        const size_t outer = fields::EnterField(ctx, key);
        fields::ReportBadField(ctx, expected, *it);
        ctx.field.resize(outer);
        return;
    }
    std::copy(read, read + count, out);
}

// A side no texture could have is a mistake, not a request for gigabytes.
constexpr int kMaxSpriteSide = 16384;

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
        const size_t outer = fields::EnterField(ctx, "size");
        fields::ReportBadField(ctx, "a size of at most 16384 pixels a side", *j.find("size"));
        ctx.field.resize(outer);
    }
    if (auto p = j.find("pixelsPerUnit"); p != j.end()) {
        float ppu = 0;
        if (JsonToNumber(*p, ppu) && ppu > 0) {
            m.pixelsPerUnit = ppu;
        } else {
            const size_t outer = fields::EnterField(ctx, "pixelsPerUnit");
            fields::ReportBadField(ctx, "a number above 0", *p);
            ctx.field.resize(outer);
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
                FieldIO<std::vector<std::string>>::Read(j.value("exclude", Json::array()), meta.exclude, ctx);
                ctx.field = "defaults";
                if (auto d = j.find("defaults"); d != j.end()) ReadMeta(*d, meta.defaults, ctx);
                if (auto sprites = j.find("sprites"); sprites != j.end() && sprites->is_object()) {
                    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
                        ctx.field = "sprites." + it.key();
                        SpriteMeta m = meta.defaults;
                        ReadMeta(it.value(), m, ctx);
                        meta.sprites[it.key()] = m;
                    }
                } else if (sprites != j.end()) {
                    ctx.field = "sprites";
                    fields::ReportBadField(ctx, "an object", *sprites);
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

std::string DecodeKey(const std::string& file, int w, int h) {
    return file + "@" + std::to_string(w) + "x" + std::to_string(h);
}

SDL_Surface* DecodeAt(const std::string& file, int w, int h) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) return nullptr;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        return s;
    }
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
    const bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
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
    const std::string key = DecodeKey(file, w, h);
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_decoded.find(key); it != g_decoded.end()) {
            Decoded d = it->second;
            g_decoded.erase(it);
            return d;
        }
    }
    return Decode(file, w, h);
}

SpritePtr MakeSprite(const std::string& path) {
    const std::string file = Assets::Find(path, {".svg", ".png"});
    if (file.empty()) return nullptr;
    SpriteMeta meta;
    {
        std::lock_guard lock(g_mutex);
        meta = MetaOf(path);
    }
    const Decoded decoded = TakeOrDecode(file, meta.width, meta.height);
    SDL_Surface* surface = decoded.surface;
    if (!surface) {
        Log::Error("The picture [" + file + "] couldn't be decoded: " + IMG_GetError());
        return nullptr;
    }
    auto texture = Texture::FromSurface(surface, path);
    auto sprite = std::make_shared<Sprite>();
    // A picture drawn smaller than asked keeps its size on screen.
    meta.pixelsPerUnit *= decoded.shrink;
    sprite->texture = texture;
    sprite->rect = {0, 0, float(surface->w), float(surface->h)};
    sprite->pivot = meta.pivot;
    sprite->border = meta.border;
    sprite->pixelsPerUnit = meta.pixelsPerUnit;
    sprite->name = NameOf(path);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    return sprite;
}

void CollectStrings(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (!s.empty() && s[0] != '#' && s.find('/') != std::string::npos) out.push_back(s);
    } else if (j.is_structured()) {
        for (const Json& e : j) CollectStrings(e, out);
    }
}

}  // namespace

SpritePtr Resources::LoadSprite(const std::string& path) {
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_sprites.find(path); it != g_sprites.end()) return it->second;
    }
    SpritePtr sprite = MakeSprite(path);
    if (!sprite) {
        Log::Error("No sprite at path[" + path + "]");
        return nullptr;
    }
    std::lock_guard lock(g_mutex);
    return g_sprites[path] = sprite;
}

SpriteAtlasPtr Resources::LoadAtlas(const std::string& path) {
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_atlases.find(path); it != g_atlases.end()) return it->second;
    }
    const std::string folder = FolderOf(path);
    FolderMeta meta;
    {
        std::lock_guard lock(g_mutex);
        meta = Folder(folder);
    }
    if (meta.atlas != path) {
        Log::Error("No sprite atlas at path[" + path + "]");
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = path;
    for (const std::string& spritePath : Assets::ListFolder(folder, {".svg", ".png"})) {
        const std::string name = NameOf(spritePath);
        if (std::find(meta.exclude.begin(), meta.exclude.end(), name) != meta.exclude.end()) continue;
        if (SpritePtr s = LoadSprite(spritePath)) atlas->sprites[name] = s;
    }
    std::lock_guard lock(g_mutex);
    return g_atlases[path] = atlas;
}

bool Resources::LoadText(const std::string& path, std::string& out) {
    const std::string file = Assets::Find(path, {"", ".json", ".txt"});
    return !file.empty() && Assets::ReadText(file, out);
}

void Resources::PrefetchPictures(const Json& fileData) {
    std::vector<std::string> names;
    CollectStrings(fileData, names);
    for (const std::string& path : names) {
        const std::string file = Assets::Find(path, {".svg", ".png"});
        if (file.empty()) continue;
        SpriteMeta meta;
        {
            std::lock_guard lock(g_mutex);
            if (g_sprites.count(path)) continue;
            meta = MetaOf(path);
            if (g_decoded.count(DecodeKey(file, meta.width, meta.height))) continue;
        }
        Decoded d = Decode(file, meta.width, meta.height);
        if (!d.surface) continue;
        std::lock_guard lock(g_mutex);
        auto [it, added] = g_decoded.emplace(DecodeKey(file, meta.width, meta.height), d);
        if (!added) SDL_FreeSurface(d.surface);
    }
}

void Resources::SetMaxTextureSide(int pixels) { g_maxTextureSide = pixels; }

void Resources::Clear() {
    std::lock_guard lock(g_mutex);
    g_sprites.clear();
    g_atlases.clear();
    g_folders.clear();
    g_records.clear();
    for (auto& [k, d] : g_decoded) SDL_FreeSurface(d.surface);
    g_decoded.clear();
}

std::shared_ptr<const void> Resources::FindRecord(std::type_index type, const std::string& path) {
    std::lock_guard lock(g_mutex);
    auto it = g_records.find({type, path});
    return it == g_records.end() ? nullptr : it->second;
}

void Resources::StoreRecord(std::type_index type, const std::string& path, std::shared_ptr<const void> record) {
    std::lock_guard lock(g_mutex);
    g_records[{type, path}] = std::move(record);
}

}  // namespace engine
