// Font faces at pixel sizes, and the glyph atlas that text draws from.
//
// Faces: a font file is opened once per (file, face index, pixel size, style) and kept for
// the whole run. Faces need no graphics device, so text can be measured without one.
//
// Atlas: each glyph is rasterised once, white (the quad colour tints it), into one of a few
// large textures packed in shelves, so a text is a batch of quads sharing one texture. The
// textures belong to the renderer's device: whoever draws glyphs holds a GlyphAtlas handle,
// and the textures go with the last handle. Text components hold one, and they are all
// destroyed before the renderer is. When the pages are full the atlas starts over: it bumps
// its generation, and pages already drawn from this frame stay alive until the next one.
//
// New glyphs are rasterised on a worker thread with faces of its own (a face must not be
// shared between threads); the frame thread copies finished ones into the pages, a few per
// frame. A glyph still on its way reads as pending, and the text asks again next frame. With
// waiting on (a fixed time step: tests, headless runs) every glyph is ready when asked for.
// Something newly shown can wait for its words: it is drawn unseen in its first frame, which
// asks for its glyphs, and shown once none asked for since that frame is pending
// (PendingAskedSince).
//
// Main thread only, but for the worker it starts.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Font.h"

struct _TTF_Font;

namespace engine {

class Texture;

// Line metrics in pixels; `descent` is negative (below the baseline).
struct FaceMetrics {
    int ascent = 0, descent = 0, lineSkip = 0;
};

// One face of a font at one pixel size and style.
class SizedFace {
public:
    // The face that draws `font` in `style` at `pixelSize`, opened on first use. Null when
    // the file cannot be opened (logged once per file).
    static SizedFace* Get(const Font& font, int pixelSize, FontStyle style);
    // Faces opened so far.
    static int openCount();
    // Opens and closes a native face for another thread's own use; null when it cannot be opened.
    static _TTF_Font* OpenNative(const Font::Face& face, int pixelSize, int ttfStyle);
    static void CloseNative(_TTF_Font* native);

    SizedFace(_TTF_Font* native, int pixelSize, Font::Face source, int ttfStyle)
        : native_(native), pixelSize_(pixelSize), source_(std::move(source)), ttfStyle_(ttfStyle) {}
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;
    ~SizedFace();

    bool Has(char32_t c) const { return Info(c).present; }
    // Pixels the pen moves after `c`; 0 for a character the face lacks.
    int Advance(char32_t c) const { return Info(c).advance; }
    // Pixels added between two characters (negative pulls them together); 0 when the face
    // has no kerning table.
    int Kerning(char32_t previous, char32_t c) const;
    const FaceMetrics& metrics() const { return metrics_; }
    int pixelSize() const { return pixelSize_; }
    _TTF_Font* native() const { return native_; }
    // What it was opened from, so that another thread can open the same face.
    const Font::Face& source() const { return source_; }
    int ttfStyle() const { return ttfStyle_; }

private:
    struct CharInfo {
        bool present = false;
        int advance = 0;
    };
    const CharInfo& Info(char32_t c) const;
    _TTF_Font* native_;
    int pixelSize_;
    Font::Face source_;
    int ttfStyle_;
    FaceMetrics metrics_;
    mutable std::unordered_map<char32_t, CharInfo> chars_;
};

// A character with the combining marks after it, drawn as one picture shaped by the font's
// own rules, so that marks stack on their base where the font puts them (Thai vowels and
// tone marks, Arabic and Hebrew points). It takes the place of a character code in the
// glyph atlas: a code above every character's. Any thread.
namespace cluster {
// Whether clusters can be shaped here (the font rasteriser was built with a shaper).
bool Shaped();
// The code standing for `chars` (registered on first use; the same chars give the same code).
char32_t CodeFor(std::u32string_view chars);
bool IsCode(char32_t c);
// The characters a code stands for; empty for any other code.
std::u32string CharsOf(char32_t code);
}  // namespace cluster

// Where a glyph's picture sits in the atlas and how it stands on the pen.
struct GlyphImage {
    const Texture* texture = nullptr;  // null: nothing to draw (a space, or no device)
    Vec2 uv0, uv1;                     // top-left and bottom-right, in texture coordinates
    int left = 0, top = 0;             // picture's offset from the pen: rightwards, and up from the baseline
    int width = 0, height = 0;         // pixels
    bool pending = false;              // being rasterised: ask again next frame
};

class GlyphRasteriser;
struct GlyphBitmap;

class GlyphAtlas {
public:
    // The shared atlas, created when nobody holds it.
    static std::shared_ptr<GlyphAtlas> Acquire();
    static constexpr int kPageSize = 1024, kMaxPages = 4;
    // Glyphs a frame may rasterise on the frame thread, and finished ones it copies in.
    static constexpr int kFrameRasterBudget = 4, kFramePackBudget = 48;
    // On: every glyph is rasterised when first asked for, so frames are reproducible.
    static void SetWaitForGlyphs(bool wait);
    static bool waitsForGlyphs();

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    // The picture of `c` in `face`, rasterised on first use (or `pending` while the worker
    // draws it). Its texture stays valid while the generation is unchanged, and until the
    // next frame after it changes.
    GlyphImage Get(SizedFace& face, char32_t c);
    // Copies in the glyphs the worker has finished, up to the frame's budget; once per frame,
    // later calls in the same frame do nothing.
    void Pump();
    // Waits for every pending glyph and copies them all in.
    void FinishPending();
    uint32_t generation() const { return generation_; }
    // Grows by one whenever a pending glyph arrives: a text that waited lays out again.
    uint64_t arrivals() const { return arrivals_; }
    int pendingCount() const { return int(pending_.size()); }
    // Whether a glyph asked for in frame `frame` (Time::frameCount()) or later is still pending.
    bool PendingAskedSince(int64_t frame) const;
    int glyphCount() const { return int(glyphs_.size()); }
    int pageCount() const { return int(pages_.size()); }
    // Glyphs rasterised on the frame thread so far.
    int64_t rasterisedHere() const { return rasterisedHere_; }

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::unique_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int bottom = 0;  // first row below the last shelf
    };
    bool Allocate(int w, int h, int& page, int& x, int& y);
    bool AddPage();
    void StartOver();
    void NewFrame();
    GlyphImage Pack(const GlyphBitmap& bitmap);

    std::unique_ptr<GlyphRasteriser> worker_;
    // Glyphs on their way, each with the last frame it was asked for.
    std::map<std::pair<const SizedFace*, char32_t>, int64_t> pending_;
    int64_t frame_ = -1, pumpedFrame_ = -1;
    int rasterisedThisFrame_ = 0;
    int64_t rasterisedHere_ = 0;
    uint64_t arrivals_ = 0;
    std::map<std::pair<const SizedFace*, char32_t>, GlyphImage> glyphs_;
    std::vector<Page> pages_;
    std::vector<Page> retired_;  // dropped by StartOver, freed once their frame has passed
    int64_t retiredFrame_ = -1;
    uint32_t generation_ = 0;
};

}  // namespace engine
