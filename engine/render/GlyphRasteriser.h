// Glyph pictures drawn off the frame thread.
//
// RenderBitmap draws one glyph white on transparent and keeps only its inked part, with a
// clear border of one pixel; the atlas copies that into a page as it is. GlyphRasteriser is
// a worker thread that does the same with faces it opens itself (the same file, index, size
// and style as the frame thread's), since a face must not be used by two threads at once.
#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/render/GlyphCache.h"

namespace engine {

struct GlyphBitmap {
    std::vector<uint32_t> pixels;  // ARGB, (width + 2) × (height + 2); empty: nothing inked
    int width = 0, height = 0;
    int left = 0, top = 0;  // as in GlyphImage
};

// `ascent` is the face's: the rasteriser puts the baseline that far below the picture's top.
GlyphBitmap RenderBitmap(_TTF_Font* face, char32_t c, int ascent);

class GlyphRasteriser {
public:
    struct Finished {
        const SizedFace* face;
        char32_t c;
        GlyphBitmap bitmap;
    };
    GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;
    // Stops after the glyph in hand; requests not yet started are dropped.
    ~GlyphRasteriser();

    // `face` must outlive the request (faces live for the whole run).
    void Request(const SizedFace& face, char32_t c);
    // Up to `most` finished glyphs (0: all there are), oldest first. With `wait`, blocks until
    // at least one is finished when any is still being drawn.
    std::vector<Finished> TakeFinished(int most, bool wait = false);

private:
    struct Job {
        const SizedFace* face;
        char32_t c;
    };
    void Run();
    _TTF_Font* FaceFor(const SizedFace& face);

    std::mutex mutex_;
    std::condition_variable wake_, finishedOne_;
    std::deque<Job> jobs_;
    std::deque<Finished> finished_;
    int drawing_ = 0;
    bool stop_ = false;
    // The worker's own faces; touched by the worker only.
    std::map<std::tuple<std::string, long, int, int>, _TTF_Font*> faces_;
    std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace engine
