/*
 * Turns quads into SDL draw calls, keeping the order they came in. DrawQuad blits at once where it
 * can; otherwise DrawQuadInBatch clips the quad and queues its triangles until the texture changes
 * or something calls Flush. Code that draws or reads past the queue flushes first, as CopyRect,
 * Present and the two frame readers do. A frame runs from Begin, which resets the counters and
 * stores the size used for clipping, to Present, which publishes the counters.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/PixelImage.h"

#include "engine/render/PolygonClip.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// The default id equals no running thread's, so OnFrameThread is false everywhere until a renderer
// is made.
std::atomic<std::thread::id> g_frameThread{};
}

bool Renderer::OnFrameThread() { return std::this_thread::get_id() == g_frameThread.load(); }

Renderer::Renderer(SDL_Renderer* device) : device_(device) {
    current_ = this;
    g_frameThread = std::this_thread::get_id();
    SDL_RendererInfo info;
    // If the query fails, software_ stays false and every quad goes out as geometry.
    software_ = SDL_GetRendererInfo(device, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Room for 1024 unclipped quads, at four vertices and six indices each.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

Renderer::~Renderer() {
    Texture::DestroyDeferred();
    // A renderer made later may have taken over as current; it is left in place.
    if (current_ == this) current_ = nullptr;
}

int Renderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(device_, &w, &h);
    return w;
}

int Renderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(device_, &w, &h);
    return h;
}

void Renderer::Begin(Color c) {
    Texture::DestroyDeferred();
    batches_ = quads_ = 0;
    // Clipping uses this stored size for the whole frame, while outputWidth() and outputHeight()
    // ask the device on each call.
    SDL_GetRendererOutputSize(device_, &outputWidth_, &outputHeight_);
    auto to8 = [](float f) { return Uint8(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); };
    SDL_SetRenderDrawColor(device_, to8(c.r), to8(c.g), to8(c.b), 255);
    SDL_RenderClear(device_);
}

namespace {
bool Near(float a, float b) { return std::abs(a - b) < 0.01f; }
// In the corner order of DrawQuad, the pairs are the left, right, top and bottom edges; each must
// be level to within the tolerance.
bool AxisAligned(const Vec2 c[4]) {
    return Near(c[0].x, c[1].x) && Near(c[2].x, c[3].x) && Near(c[1].y, c[2].y) && Near(c[0].y, c[3].y);
}
}  // namespace

// Returns false, with nothing drawn or flushed, when the quad is not upright and must go as
// geometry. True means it is dealt with, even if it was too thin to draw.
bool Renderer::CopyRect(const Texture* texture, const Vec2 c[4], const Vec2 uv[4], Color color) {
    if (!AxisAligned(c) || !AxisAligned(uv)) return false;
    auto to8 = [](float f) { return Uint8(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); };
    // Both edges are rounded to whole pixels, so quads that share an edge (the slices of a
    // sliced image) meet exactly; the device would truncate position and size apart.
    const int x0 = int(std::lround(std::min(c[0].x, c[2].x))), x1 = int(std::lround(std::max(c[0].x, c[2].x)));
    const int y0 = int(std::lround(std::min(c[0].y, c[1].y))), y1 = int(std::lround(std::max(c[0].y, c[1].y)));
    // A quad from 10.4 to 20.6 covers 10 to 21 and is 11 wide; a neighbour starting at 20.6 starts
    // at 21.
    const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    if (dst.w <= 0 || dst.h <= 0) return true;
    // Queued geometry is older than this rectangle and must reach the device first, or it would
    // land on top.
    Flush();
    if (!texture) {
        SDL_SetRenderDrawColor(device_, to8(color.r), to8(color.g), to8(color.b), to8(color.a));
        SDL_RenderFillRect(device_, &dst);
        ++quads_;
        return true;
    }
    const float tw = float(texture->width()), th = float(texture->height());
    const float u0 = std::min(uv[0].x, uv[2].x), u1 = std::max(uv[0].x, uv[2].x);
    const float v0 = std::min(uv[0].y, uv[1].y), v1 = std::max(uv[0].y, uv[1].y);
    // At least one texel is read each way, so texture coordinates that meet in a point still give
    // a colour.
    const SDL_Rect src{int(u0 * tw + 0.5f), int(v0 * th + 0.5f), std::max(1, int((u1 - u0) * tw + 0.5f)),
                       std::max(1, int((v1 - v0) * th + 0.5f))};
    int flip = SDL_FLIP_NONE;
    // Taking min and max lost the direction. The picture is mirrored only when corners or texture
    // coordinates run backwards, but not both; two reversals cancel out.
    if ((c[2].x < c[0].x) != (uv[2].x < uv[0].x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((c[1].y < c[0].y) != (uv[1].y < uv[0].y)) flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(texture->native(), to8(color.r), to8(color.g), to8(color.b));
    SDL_SetTextureAlphaMod(texture->native(), to8(color.a));
    SDL_RenderCopyEx(device_, texture->native(), &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    ++quads_;
    ++batches_;
    return true;
}

void Renderer::DrawQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    // The software device blits upright rectangles several times faster than it fills triangles.
    if (software_ && CopyRect(texture, corners, uvs, color)) return;
    DrawQuadInBatch(texture, corners, uvs, color);
}

void Renderer::DrawQuadInBatch(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color) {
    // Geometry reaching far outside the target is clipped here: the software device
    // mis-handles it, and what cannot be seen costs nothing to skip.
    const float w = float(outputWidth_), h = float(outputHeight_);
    bool allInside = true;
    for (int i = 0; i < 4; ++i)
        if (corners[i].x < 0 || corners[i].y < 0 || corners[i].x > w || corners[i].y > h) allInside = false;
    // Each of the four cuts adds at most one vertex, so a quad grows to eight at most.
    ClipVertex a[12], b[12];
    int n = 4;
    for (int i = 0; i < 4; ++i) a[i] = {corners[i], uvs[i]};
    if (!allInside) {
        // The cuts alternate between the two arrays, and an even number of them leaves the result
        // in `a`, which is read below. A quad from x -50 to 50 with u from 0 to 1 is cut at x 0,
        // where u is 0.5.
        n = ClipAgainst(a, n, b, 0, 0, false);
        n = ClipAgainst(b, n, a, 0, w, true);
        n = ClipAgainst(a, n, b, 1, 0, false);
        n = ClipAgainst(b, n, a, 1, h, true);
        // Leaving before the texture check means that an unseen quad does not break up the current
        // batch.
        if (n < 3) return;
    }
    SDL_Texture* t = texture ? texture->native() : nullptr;
    // The old batch must go out before batchTexture_ changes, since Flush draws with that field.
    // The tint is stored per vertex, so a new colour needs no new batch.
    if (t != batchTexture_ && !vertices_.empty()) Flush();
    batchTexture_ = t;
    auto to8 = [](float f) { return (unsigned char)(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); };
    const unsigned char r = to8(color.r), g = to8(color.g), bl = to8(color.b), al = to8(color.a);
    const int base = int(vertices_.size());
    for (int i = 0; i < n; ++i) vertices_.push_back({a[i].p.x, a[i].p.y, r, g, bl, al, a[i].uv.x, a[i].uv.y});
    // A fan around the first vertex, which works because the clipped shape is convex: four
    // vertices give 0 1 2 and 0 2 3, five give three triangles.
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    ++quads_;
}

void Renderer::Flush() {
    if (vertices_.empty()) return;
    static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "vertex layout must match the device's");
    SDL_RenderGeometry(device_, batchTexture_, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                       int(vertices_.size()), indices_.data(), int(indices_.size()));
    // Clearing keeps the capacity, so later batches reuse the memory.
    vertices_.clear();
    indices_.clear();
    ++batches_;
}

void Renderer::Present() {
    Flush();
    // Copied after the flush, so the last batch counts, and kept apart because Begin sets the
    // running counters to zero.
    batchesLastFrame_ = batches_;
    quadsLastFrame_ = quads_;
    SDL_RenderPresent(device_);
}

bool Renderer::SaveScreenshot(const std::string& path) {
    Flush();
    const int w = outputWidth(), h = outputHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(device_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (ok) {
        // The frame is opaque; drop whatever alpha the device left behind.
        auto* px = static_cast<Uint8*>(s->pixels);
        // Rows are `pitch` bytes apart, which may be more than w * 4; alpha is the fourth byte of
        // each pixel.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * s->pitch + x * 4 + 3] = 255;
        ok = IMG_SavePNG(s, path.c_str()) == 0;
    }
    if (!ok) Log::Error("Cannot save the screenshot [" + path + "]: " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool Renderer::ReadFrame(PixelImage& out, std::string& error) {
    Flush();
    const int w = outputWidth(), h = outputHeight();
    if (w <= 0 || h <= 0) {
        error = "the frame has no size";
        return false;
    }
    out.width = w;
    out.height = h;
    // Rows are packed without padding, matching the pitch of w * 3 passed below; 800 × 600 takes
    // 1,440,000 bytes.
    out.rgb.assign(size_t(w) * size_t(h) * 3, 0);
    if (SDL_RenderReadPixels(device_, nullptr, SDL_PIXELFORMAT_RGB24, out.rgb.data(), w * 3) != 0) {
        error = SDL_GetError();
        // A failed read leaves an empty image instead of a black one; the size check above returns
        // with `out` untouched.
        out = {};
        return false;
    }
    return true;
}

}  // namespace engine
