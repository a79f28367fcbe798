#include "engine/io/RasterCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"

namespace engine {
namespace {

// An entry "<name>.png" is written as "<name>.png.tmp-<process id>-<thread>-<count>".
constexpr std::string_view kTemporaryMarker = ".png.tmp-";

std::atomic<int> g_hits{0}, g_misses{0}, g_temp{0};
std::mutex g_mutex;           // guards what follows
std::string g_unwritable;     // the folder found unwritable, logged once
std::string g_swept;          // the folder cleared of stale temporaries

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

std::string EntryName(uint64_t hash, size_t size, int w, int h) {
    char name[96];
    std::snprintf(name, sizeof name, "%016llx-%zu-%dx%d.png", static_cast<unsigned long long>(hash), size, w, h);
    return name;
}

SDL_Surface* ReadEntry(const std::string& path, int w, int h) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s && (w <= 0 || (s->w == w && s->h == h))) return s;
    Log::Warning("The cached picture [" + path + "] is damaged (" +
                 (s ? "size " + std::to_string(s->w) + "x" + std::to_string(s->h) : std::string(IMG_GetError())) +
                 "): it is made again");
    if (s) SDL_FreeSurface(s);
    std::filesystem::remove(path, ec);
    return nullptr;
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
        MarkUnwritable(folder, ec.message());
    }
}

}  // namespace

uint64_t RasterCache::Hash(const void* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string RasterCache::Folder() { return Paths::persistentDataPath() + "/Cache/Rasters"; }
int RasterCache::hits() { return g_hits; }
int RasterCache::misses() { return g_misses; }

SDL_Surface* RasterCache::Rasterise(const std::string& svgFile, int w, int h) {
    std::string bytes;
    if (!Assets::ReadText(svgFile, bytes)) {
        IMG_SetError("cannot read %s", svgFile.c_str());
        return nullptr;
    }
    const std::string folder = Folder();
    const bool cached = !Paths::persistentDataPath().empty();
    const std::string entry = folder + "/" + EntryName(Hash(bytes.data(), bytes.size()), bytes.size(), w, h);
    if (cached) {
        SweepOnce(folder);
        if (SDL_Surface* s = ReadEntry(entry, w, h)) {
            ++g_hits;
            return s;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) return nullptr;
    ++g_misses;
    if (cached) WriteEntry(folder, entry, s);
    return s;
}

}  // namespace engine
