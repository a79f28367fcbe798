/*
 * Draws a character or a cluster code with SDL_ttf, trims the picture to its inked rectangle and
 * returns it with its offsets from the pen. The worker puts two queues around that, both under one
 * mutex: Request appends a job and wakes the thread, Run draws the oldest job with the mutex
 * released, and TakeFinished moves the results out. Every job that is started gives one result, an
 * empty bitmap if its face could not be opened.
 */
#include "engine/render/GlyphRasteriser.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>

namespace engine {

namespace {

// The writing system whose shaping rules place a cluster's marks, by its base character.
const char* ScriptOf(char32_t base) {
    if (base >= 0x0E00 && base <= 0x0E7F) return "Thai";
    if ((base >= 0x0600 && base <= 0x06FF) || (base >= 0xFB50 && base <= 0xFDFF) || (base >= 0xFE70 && base <= 0xFEFF))
        return "Arab";
    if ((base >= 0x0590 && base <= 0x05FF) || (base >= 0xFB1D && base <= 0xFB4F)) return "Hebr";
    if (base >= 0x0370 && base <= 0x03FF) return "Grek";
    if (base >= 0x0400 && base <= 0x052F) return "Cyrl";
    return "Latn";
}

std::string Utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+0E01 becomes E0 B8 81: the top four bits, then six, then six.
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

GlyphBitmap RenderBitmap(_TTF_Font* face, char32_t c, int ascent) {
    GlyphBitmap out;
    SDL_Surface* rendered = nullptr;
    char32_t metricsOf = c;
    if (cluster::IsCode(c)) {
        // Shaped as a line of its own, left to right, in its script; the picture starts at
        // the pen like a single glyph's.
        const std::u32string chars = cluster::CharsOf(c);
        if (chars.empty()) return out;
        // A cluster code has no metrics in the font, so those of its first character stand in
        // below.
        metricsOf = chars[0];
        // Direction and script stay set on the face, so both are set again for each cluster; the
        // last one may have used another script.
        TTF_SetFontDirection(face, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(face, ScriptOf(chars[0]));
        rendered = TTF_RenderUTF8_Blended(face, Utf8(chars).c_str(), SDL_Color{255, 255, 255, 255});
    } else {
        rendered = TTF_RenderGlyph32_Blended(face, Uint32(c), SDL_Color{255, 255, 255, 255});
    }
    if (!rendered) return out;
    SDL_Surface* s = rendered;
    // The scan below reads 32-bit pixels with alpha in the top byte. After a conversion only `s`
    // is left to free.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!s) return out;
    }
    // The rasteriser draws into a box as tall as the line, baseline at `ascent`, its left
    // edge at the glyph's left bearing when that is negative and at the pen otherwise.
    // Only the inked part is kept.
    SDL_LockSurface(s);
    auto rowAt = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    };
    // The bounds start inside out, so the first inked pixel sets all four; `r` still at -1 means
    // that nothing was inked.
    int l = s->w, r = -1, t = s->h, b = -1;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = rowAt(y);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) {
                l = std::min(l, x), r = std::max(r, x);
                t = std::min(t, y), b = std::max(b, y);
            }
    }
    if (r >= 0) {
        int minx = 0, maxx, miny, maxy, advance;
        TTF_GlyphMetrics32(face, Uint32(metricsOf), &minx, &maxx, &miny, &maxy, &advance);
        out.width = r - l + 1;
        out.height = b - t + 1;
        // With minx -2 the box starts two pixels left of the pen, so ink in column 0 gives left
        // -2. With minx 3 the box starts at the pen, and ink in column 3 gives left 3.
        out.left = std::min(0, minx) + l;
        out.top = ascent - t;
        const int w = out.width + 2;
        // The zero fill makes the clear border: a 5 × 7 glyph takes 7 × 9 pixels, and its first
        // inked row starts at index 8.
        out.pixels.assign(size_t(w) * size_t(out.height + 2), 0);
        for (int y = 0; y < out.height; ++y)
            std::copy(rowAt(t + y) + l, rowAt(t + y) + l + out.width, out.pixels.begin() + (y + 1) * w + 1);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

GlyphRasteriser::GlyphRasteriser() : thread_([this] { Run(); }) {}

GlyphRasteriser::~GlyphRasteriser() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The worker uses faces_ without the mutex, so the faces can be closed only after it has
    // ended.
    thread_.join();
    for (auto& [key, native] : faces_) SizedFace::CloseNative(native);
}

void GlyphRasteriser::Request(const SizedFace& face, char32_t c) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({&face, c});
    }
    wake_.notify_one();
}

std::vector<GlyphRasteriser::Finished> GlyphRasteriser::TakeFinished(int most, bool wait) {
    std::unique_lock lock(mutex_);
    // The second condition ends the wait when no job is queued or in hand; without it the call
    // would block for good. One result is enough to return, so draining everything takes repeated
    // calls.
    if (wait) finishedOne_.wait(lock, [&] { return !finished_.empty() || (jobs_.empty() && drawing_ == 0); });
    const size_t n = most > 0 ? std::min(finished_.size(), size_t(most)) : finished_.size();
    std::vector<Finished> out(std::make_move_iterator(finished_.begin()),
                              std::make_move_iterator(finished_.begin() + std::ptrdiff_t(n)));
    finished_.erase(finished_.begin(), finished_.begin() + std::ptrdiff_t(n));
    return out;
}

_TTF_Font* GlyphRasteriser::FaceFor(const SizedFace& face) {
    const auto key = std::make_tuple(face.source().file, face.source().index, face.pixelSize(), face.ttfStyle());
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    // A face that fails to open is stored as null, so later glyphs do not try the file again.
    return faces_[key] = SizedFace::OpenNative(face.source(), face.pixelSize(), face.ttfStyle());
}

void GlyphRasteriser::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        const Job job = jobs_.front();
        jobs_.pop_front();
        // Raised under the same lock as the pop, or a waiting TakeFinished could see no work while
        // a glyph is in hand.
        ++drawing_;
        lock.unlock();
        GlyphBitmap bitmap;
        if (_TTF_Font* native = FaceFor(*job.face)) bitmap = RenderBitmap(native, job.c, job.face->metrics().ascent);
        lock.lock();
        --drawing_;
        finished_.push_back({job.face, job.c, std::move(bitmap)});
        finishedOne_.notify_all();
    }
}

}  // namespace engine
