#include "engine/io/RasterCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Picture.h"

namespace engine {
namespace {

// An entry "<name>.png" is written as "<name>.png.tmp-<process id>-<thread>-<count>".
constexpr std::string_view kTemporaryMarker = ".png.tmp-";

std::atomic<int> g_hits{0}, g_misses{0}, g_temp{0};
std::mutex g_mutex;           // guards what follows
std::string g_unwritable;     // the folder found unwritable, logged once
std::string g_swept;          // the folder cleared of stale temporaries
std::set<std::string> g_refused;  // entries refused and not written again since: each said once

// SDL keeps a thread's error text in storage it frees only for the threads it starts itself.
// The cache also runs on the loading threads, and a failed read or write leaves that text
// there, so it is freed when such a thread ends (on SDL's own threads this finds nothing).
struct SdlThreadStorageRelease {
    ~SdlThreadStorageRelease() { SDL_TLSCleanup(); }
};

void ReleaseSdlThreadStorageAtExit() {
    thread_local SdlThreadStorageRelease release;
    (void)release;
}

bool Unwritable(const std::string& folder) {
    std::lock_guard lock(g_mutex);
    return g_unwritable == folder;
}

void MarkUnwritable(const std::string& folder, const std::string& why) {
    std::lock_guard lock(g_mutex);
    if (g_unwritable == folder) return;
    g_unwritable = folder;
    Log::Warning("The picture cache [" + folder + "] cannot be written (" + why + "): pictures are rasterised at each start");
}

// Removes what writers of earlier runs left half-done, once per folder and run.
void SweepOnce(const std::string& folder) {
    std::lock_guard lock(g_mutex);
    if (g_swept == folder) return;
    g_swept = folder;
    const std::vector<std::string> removed = RemoveStaleTemporaries(folder, kTemporaryMarker);
    if (!removed.empty())
        Log::Info("The picture cache [" + folder + "]: removed " + std::to_string(removed.size()) +
                  " unfinished temporary file(s) of earlier runs");
}

// For example, 1200 bytes at 64 by 32 give sixteen hex digits followed by "-1200-64x32.png".
std::string EntryName(uint64_t hash, size_t size, int w, int h) {
    char name[96];
    std::snprintf(name, sizeof name, "%016llx-%zu-%dx%d.png", static_cast<unsigned long long>(hash), size, w, h);
    return name;
}

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// A whole number of pixels as an SVG length gives it: digits, "px" or nothing after them.
int PixelLength(std::string_view value) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (value.size() > 2 && value.substr(value.size() - 2) == "px") value.remove_suffix(2);
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    return error == std::errc() && end == value.data() + value.size() && n > 0 ? n : 0;
}

// The width and height the SVG's root element gives in whole pixels, which is the size it
// rasterises at when none is asked for. False when it gives none, or in other units.
bool DeclaredPixelSize(const std::string& svg, int& w, int& h) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return false;
    const std::string_view tag(svg.data() + open, close - open);
    auto attribute = [&](std::string_view name) {
        for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            const size_t quote = at + name.size() + 1;
            if (!std::isspace(static_cast<unsigned char>(tag[at - 1])) || quote >= tag.size() || tag[quote - 1] != '=' ||
                (tag[quote] != '"' && tag[quote] != '\''))
                continue;
            const size_t end = tag.find(tag[quote], quote + 1);
            return end == std::string_view::npos ? 0 : PixelLength(tag.substr(quote + 1, end - quote - 1));
        }
        return 0;
    };
    w = attribute("width");
    h = attribute("height");
    return w > 0 && h > 0;
}

void Refuse(const std::string& path, const std::string& why) {
    {
        std::lock_guard lock(g_mutex);
        if (g_refused.insert(path).second)
            Log::Warning("The cached picture [" + path + "] is damaged (" + why + "): it is made again");
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// The entry when it is a PNG of exactly w × h. Its header is read first, from the same open
// file that is then decoded, so a file of any other size or kind is refused before a pixel
// of it is decoded. A refused entry is logged and deleted.
SDL_Surface* ReadEntry(const std::string& path, int w, int h) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        if (std::filesystem::is_regular_file(path, ec)) Refuse(path, SDL_GetError());
        return nullptr;
    }
    uint8_t head[33];  // the signature and the IHDR chunk
    const size_t got = SDL_RWread(rw, head, 1, sizeof head);
    PictureHeader header;
    std::string why;
    SDL_Surface* s = nullptr;
    static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got > 0 && std::memcmp(head, kPngSignature, std::min(got, sizeof kPngSignature)) != 0) {
        why = "not a PNG picture";
    } else if (!ReadPictureHeader(head, got, header, why)) {
    } else if (header.width != w || header.height != h) {
        why = "it holds " + SizeText(header.width, header.height) + " pixels, not " + SizeText(w, h);
    } else if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || !(s = IMG_LoadPNG_RW(rw))) {
        why = IMG_GetError();
    } else if (s->w != w || s->h != h) {
        why = "it decodes to " + SizeText(s->w, s->h) + " pixels, not " + SizeText(w, h);
        SDL_FreeSurface(s);
        s = nullptr;
    }
    SDL_RWclose(rw);
    if (!s) Refuse(path, why);
    return s;
}

void WriteEntry(const std::string& folder, const std::string& path, SDL_Surface* s) {
    if (Unwritable(folder)) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const size_t thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    const std::string temp = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(thread % 100000) + "-" +
                             std::to_string(++g_temp);
    if (IMG_SavePNG(s, temp.c_str()) != 0) {
        std::filesystem::remove(temp, ec);
        return MarkUnwritable(folder, IMG_GetError());
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return MarkUnwritable(folder, ec.message());
    }
    std::lock_guard lock(g_mutex);
    g_refused.erase(path);
}

}  // namespace

uint64_t RasterCache::Hash(const void* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    const auto* p = static_cast<const unsigned char*>(data);
    // XOR comes before the multiply, as FNV-1a requires; changing this would orphan existing
    // entries.
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string RasterCache::Folder() { return Paths::persistentDataPath() + "/Cache/Rasters"; }
int RasterCache::hits() { return g_hits; }
int RasterCache::misses() { return g_misses; }

SDL_Surface* RasterCache::Rasterise(const std::string& svgFile, int w, int h) {
    ReleaseSdlThreadStorageAtExit();
    std::string bytes;
    if (!Assets::ReadText(svgFile, bytes)) {
        IMG_SetError("cannot read %s", svgFile.c_str());
        return nullptr;
    }
    // The size the raster comes out at must be known before the entry is opened; without
    // it (a natural size in other units, or one side asked for) the raster is not kept.
    int expectedW = w, expectedH = h;
    if (w <= 0 && h <= 0 && !DeclaredPixelSize(bytes, expectedW, expectedH)) expectedW = expectedH = 0;
    const std::string folder = Folder();
    const bool persistent = !Paths::persistentDataPath().empty();
    const bool cached = persistent && expectedW > 0 && expectedH > 0;
    const std::string entry = folder + "/" + EntryName(Hash(bytes.data(), bytes.size()), bytes.size(), w, h);
    if (persistent) SweepOnce(folder);
    if (cached) {
        if (SDL_Surface* s = ReadEntry(entry, expectedW, expectedH)) {
            ++g_hits;
            return s;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return nullptr;
    ++g_misses;
    if (cached && s->w == expectedW && s->h == expectedH) WriteEntry(folder, entry, s);
    return s;
}

}  // namespace engine
