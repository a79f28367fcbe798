/*
 * Keeps opened font faces in a global map and packs rasterised glyphs into shared texture pages. A
 * text gets a SizedFace for measuring and passes it to GlyphAtlas::Get, which answers from the
 * cache, rasterises at once, or hands the glyph to the worker and reports it pending. Pump and
 * FinishPending bring worker results back through the same Pack step that direct rasterising uses.
 * Cached and pending glyphs are keyed by the face's address, so faces must outlive the atlas
 * entries that name them. The face map and the atlas have no lock; opening and closing native
 * faces and the cluster table do.
 */
#include "engine/render/GlyphCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/GlyphRasteriser.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using FaceKey = std::tuple<std::string, long, int, int>;  // file, face index, pixel size, TTF style bits
// A null entry records a face that failed to open, so it is not tried again.
std::map<FaceKey, std::unique_ptr<SizedFace>> g_faces;
std::set<std::string> g_unopenable;  // files already reported
// Weak, so that this global does not keep textures alive after the last text has released its
// handle.
std::weak_ptr<GlyphAtlas> g_atlas;
bool g_waitForGlyphs = false;
// Opening and closing faces touch the rasteriser's shared state; drawing with a face does not.
std::mutex g_openMutex;

bool StartTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    static bool reported = false;
    if (!reported) Log::Error(std::string("The font rasteriser couldn't start: ") + TTF_GetError());
    reported = true;
    return false;
}

// FontStyle is used as bits: BoldAndItalic is 3, which contains Bold (1) and Italic (2), so both
// TTF flags are set.
int TtfStyle(FontStyle s) {
    return (int(s) & int(FontStyle::Bold) ? TTF_STYLE_BOLD : 0) | (int(s) & int(FontStyle::Italic) ? TTF_STYLE_ITALIC : 0);
}

GlyphImage PendingImage() {
    GlyphImage image;
    image.pending = true;
    return image;
}

std::mutex g_clusterMutex;
std::map<std::u32string, char32_t> g_clusterCodes;
std::vector<std::u32string> g_clusters;
// Far above the last Unicode code point, 0x10FFFF, so a cluster code cannot collide with a
// character in the glyph map.
constexpr char32_t kFirstClusterCode = 0x40000000;

}  // namespace

namespace cluster {

bool Shaped() {
    static const bool shaped = [] {
        int major = 0, minor = 0, patch = 0;
        // SDL_ttf reports 0.0.0 when it was built without HarfBuzz.
        TTF_GetHarfBuzzVersion(&major, &minor, &patch);
        return major > 0 || minor > 0;
    }();
    return shaped;
}

// A code is the first cluster code plus the index in g_clusters, so the third distinct cluster
// gets 0x40000002. Entries must never be removed or reordered, or codes already handed out would
// name other characters.
char32_t CodeFor(std::u32string_view chars) {
    std::lock_guard lock(g_clusterMutex);
    const std::u32string key(chars);
    if (auto it = g_clusterCodes.find(key); it != g_clusterCodes.end()) return it->second;
    const char32_t code = kFirstClusterCode + char32_t(g_clusters.size());
    g_clusters.push_back(key);
    g_clusterCodes.emplace(key, code);
    return code;
}

bool IsCode(char32_t c) { return c >= kFirstClusterCode; }

// Returns a copy because another thread may register a cluster and reallocate the vector once the
// lock is released.
std::u32string CharsOf(char32_t code) {
    std::lock_guard lock(g_clusterMutex);
    if (!IsCode(code) || code - kFirstClusterCode >= g_clusters.size()) return {};
    return g_clusters[code - kFirstClusterCode];
}

}  // namespace cluster

TTF_Font* SizedFace::OpenNative(const Font::Face& face, int pixelSize, int ttfStyle) {
    std::lock_guard lock(g_openMutex);
    TTF_Font* native = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!native) return nullptr;
    TTF_SetFontStyle(native, ttfStyle);
    TTF_SetFontKerning(native, 1);
    return native;
}

void SizedFace::CloseNative(TTF_Font* native) {
    std::lock_guard lock(g_openMutex);
    // After TTF_Quit the library's state is gone and closing a face would touch freed memory, so
    // the face is then left alone.
    if (native && TTF_WasInit()) TTF_CloseFont(native);
}

SizedFace* SizedFace::Get(const Font& font, int pixelSize, FontStyle style) {
    FontStyle synthesised = FontStyle::Normal;
    const Font::Face& face = font.FaceFor(style, synthesised);
    const int ttfStyle = TtfStyle(synthesised);
    // The key holds the synthesised style, not the requested one: a bold face with a file of its
    // own differs by file and has no style bits, and requests that resolve to the same face share
    // one entry.
    FaceKey key{face.file, face.index, pixelSize, ttfStyle};
    if (auto it = g_faces.find(key); it != g_faces.end()) return it->second.get();
    if (!StartTtf()) return nullptr;
    TTF_Font* native = OpenNative(face, pixelSize, ttfStyle);
    if (!native) {
        if (g_unopenable.insert(face.file).second)
            Log::Error("The font file [" + face.file + "] of [" + font.path() + "] couldn't be opened: " + TTF_GetError());
        g_faces[key] = nullptr;
        return nullptr;
    }
    auto made = std::make_unique<SizedFace>(native, pixelSize, face, ttfStyle);
    made->metrics_ = {TTF_FontAscent(native), TTF_FontDescent(native), TTF_FontLineSkip(native)};
    return (g_faces[key] = std::move(made)).get();
}

int SizedFace::openCount() {
    int n = 0;
    for (const auto& [key, face] : g_faces) n += face != nullptr;
    return n;
}

SizedFace::~SizedFace() {
    // Faces live as long as the program; at exit the rasteriser may already be gone.
    CloseNative(native_);
}

// Absent characters are cached too, with advance 0. The returned reference survives later
// insertions, since unordered_map does not move its elements when it grows.
const SizedFace::CharInfo& SizedFace::Info(char32_t c) const {
    if (auto it = chars_.find(c); it != chars_.end()) return it->second;
    CharInfo info;
    info.present = TTF_GlyphIsProvided32(native_, Uint32(c)) != 0;
    int minx, maxx, miny, maxy, advance = 0;
    if (info.present && TTF_GlyphMetrics32(native_, Uint32(c), &minx, &maxx, &miny, &maxy, &advance) == 0)
        info.advance = advance;
    return chars_[c] = info;
}

int SizedFace::Kerning(char32_t previous, char32_t c) const {
    return TTF_GetFontKerningSizeGlyphs32(native_, Uint32(previous), Uint32(c));
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::Acquire() {
    if (auto atlas = g_atlas.lock()) return atlas;
    auto atlas = std::make_shared<GlyphAtlas>();
    g_atlas = atlas;
    return atlas;
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::AddPage() {
    Renderer* r = Renderer::Current();
    if (!r || int(pages_.size()) >= kMaxPages) return false;
    SDL_Texture* t =
        SDL_CreateTexture(r->device(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!t) {
        Log::Error(std::string("No texture for glyphs: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Page page;
    page.texture = std::make_unique<Texture>(t, kPageSize, kPageSize, "glyphs " + std::to_string(pages_.size()));
    pages_.push_back(std::move(page));
    return true;
}

// Shelf packing: a glyph goes on the lowest-waste shelf that has room and is not much
// taller than it; otherwise a new shelf opens below the last one.
bool GlyphAtlas::Allocate(int w, int h, int& pageIndex, int& x, int& y) {
    // A shelf may be up to a quarter plus two pixels taller than the glyph: for h = 20 heights 20
    // to 27 qualify, and the lowest wins. Pages are tried in order, and a new shelf on an earlier
    // page is preferred to an existing shelf on a later one.
    auto place = [&] {
        for (size_t p = 0; p < pages_.size(); ++p) {
            Page& page = pages_[p];
            Shelf* best = nullptr;
            for (Shelf& s : page.shelves)
                if (s.height >= h && s.height <= h + h / 4 + 2 && s.x + w <= kPageSize &&
                    (!best || s.height < best->height))
                    best = &s;
            if (!best && page.bottom + h <= kPageSize) {
                page.shelves.push_back({page.bottom, h, 0});
                page.bottom += h;
                best = &page.shelves.back();
            }
            if (best) {
                pageIndex = int(p);
                x = best->x;
                y = best->y;
                best->x += w;
                return true;
            }
        }
        return false;
    };
    if (place() || (AddPage() && place())) return true;
    // Without a single page, no texture could be made, so dropping the cached glyphs would gain
    // nothing.
    if (pages_.empty()) return false;
    StartOver();
    return AddPage() && place();
}

void GlyphAtlas::StartOver() {
    Log::Info("The glyph textures are full; starting them over");
    const int64_t frame = Time::frameCount();
    // A second restart within one frame must add to the retired pages, as quads of this frame may
    // still point at the first batch. Moving a Page keeps its Texture at the same address.
    if (retiredFrame_ != frame) retired_.clear();
    for (Page& p : pages_) retired_.push_back(std::move(p));
    retiredFrame_ = frame;
    pages_.clear();
    // Only finished glyphs are forgotten; pending_ stays, and those results are packed into the
    // new pages when they arrive.
    glyphs_.clear();
    ++generation_;
}

void GlyphAtlas::SetWaitForGlyphs(bool wait) { g_waitForGlyphs = wait; }
bool GlyphAtlas::waitsForGlyphs() { return g_waitForGlyphs; }

bool GlyphAtlas::PendingAskedSince(int64_t frame) const {
    return std::any_of(pending_.begin(), pending_.end(), [frame](const auto& p) { return p.second >= frame; });
}

void GlyphAtlas::NewFrame() {
    const int64_t frame = Time::frameCount();
    if (frame == frame_) return;
    frame_ = frame;
    rasterisedThisFrame_ = 0;
    if (!retired_.empty() && retiredFrame_ != frame) retired_.clear();
}

GlyphImage GlyphAtlas::Get(SizedFace& face, char32_t c) {
    NewFrame();
    if (auto it = glyphs_.find({&face, c}); it != glyphs_.end()) return it->second;
    if (!Renderer::Current()) return {};  // nothing to draw into; measuring needs no pictures
    if (auto it = pending_.find({&face, c}); it != pending_.end()) {
        // Refreshing the frame keeps PendingAskedSince true for a glyph that was first requested
        // earlier but is still wanted.
        it->second = frame_;
        return PendingImage();
    }
    // With a budget of 4, the fifth new glyph of a frame goes to the worker.
    if (!g_waitForGlyphs && rasterisedThisFrame_ >= kFrameRasterBudget) {
        if (!worker_) worker_ = std::make_unique<GlyphRasteriser>();
        worker_->Request(face, c);
        pending_[{&face, c}] = frame_;
        return PendingImage();
    }
    ++rasterisedThisFrame_;
    ++rasterisedHere_;
    GlyphImage image = Pack(RenderBitmap(face.native(), c, face.metrics().ascent));
    glyphs_[{&face, c}] = image;
    return image;
}

void GlyphAtlas::Pump() {
    NewFrame();
    if (!worker_ || pumpedFrame_ == frame_) return;
    pumpedFrame_ = frame_;
    for (auto& done : worker_->TakeFinished(kFramePackBudget)) {
        pending_.erase({done.face, done.c});
        // Pack may start the atlas over and clear glyphs_. The right side of an assignment is
        // evaluated first, so the entry is created after any such clearing and survives it.
        glyphs_[{done.face, done.c}] = Pack(done.bitmap);
        ++arrivals_;
    }
}

void GlyphAtlas::FinishPending() {
    if (!worker_) return;
    while (!pending_.empty())
        for (auto& done : worker_->TakeFinished(0, true)) {
            pending_.erase({done.face, done.c});
            glyphs_[{done.face, done.c}] = Pack(done.bitmap);
            ++arrivals_;
        }
}

GlyphImage GlyphAtlas::Pack(const GlyphBitmap& bitmap) {
    GlyphImage image;
    // A blank picture is still cached by the callers, so a space is not rasterised again.
    if (bitmap.pixels.empty()) return image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.left = bitmap.left;
    image.top = bitmap.top;
    // The bitmap carries a one-pixel border on every side, which the size excludes. A glyph 10
    // wide takes 12 columns, a row of 48 bytes at four bytes per pixel.
    const int w = image.width + 2, h = image.height + 2;
    int page = 0, ax = 0, ay = 0;
    const bool fits = w <= kPageSize && h <= kPageSize;
    if (!fits) Log::Warning("A glyph of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large to draw");
    // On failure the size and offsets remain set but the texture is null, so nothing is drawn.
    if (!fits || !Allocate(w, h, page, ax, ay)) return image;
    const SDL_Rect area{ax, ay, w, h};
    Texture* texture = pages_[size_t(page)].texture.get();
    if (SDL_UpdateTexture(texture->native(), &area, bitmap.pixels.data(), w * 4) != 0) {
        Log::Error(std::string("Glyphs couldn't be uploaded: ") + SDL_GetError());
        return image;
    }
    const float size = float(kPageSize);
    image.texture = texture;
    // Texture coordinates skip the border: at ax = 0 a glyph 10 wide spans 1/1024 to 11/1024, so
    // filtering at its edge does not reach a neighbouring glyph.
    image.uv0 = {float(ax + 1) / size, float(ay + 1) / size};
    image.uv1 = {float(ax + 1 + image.width) / size, float(ay + 1 + image.height) / size};
    return image;
}

}  // namespace engine
