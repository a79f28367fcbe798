#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/RasterCache.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string Svg(const char* fill) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill=")") +
           fill + R"("/></svg>)";
}

struct RasterCacheTest : ::testing::Test {
    Harness h;
    std::string svg = h.dataDir() + "/picture.svg";

    void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::vector<fs::path> Entries() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(RasterCache::Folder(), ec)) out.push_back(e.path());
        return out;
    }
    // Rasterises at 80 × 40; false when no picture of that size came back.
    bool Load() {
        SDL_Surface* s = RasterCache::Rasterise(svg, 80, 40);
        const bool ok = s && s->w == 80 && s->h == 40;
        if (s) SDL_FreeSurface(s);
        return ok;
    }
};

TEST_F(RasterCacheTest, ASecondLoadReadsTheEntryAndAChangedPictureGetsItsOwn) {
    Write(svg, Svg("#ff0000"));
    const int hits = RasterCache::hits(), misses = RasterCache::misses();
    ASSERT_TRUE(Load());
    EXPECT_EQ(RasterCache::misses(), misses + 1);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].extension(), ".png") << "no temporary file is left behind";

    ASSERT_TRUE(Load());
    EXPECT_EQ(RasterCache::hits(), hits + 1);
    EXPECT_EQ(RasterCache::misses(), misses + 1);

    Write(svg, Svg("#00ff00"));
    ASSERT_TRUE(Load());
    EXPECT_EQ(RasterCache::misses(), misses + 2);
    EXPECT_EQ(Entries().size(), 2u);

    SDL_Surface* other = RasterCache::Rasterise(svg, 40, 20);
    ASSERT_NE(other, nullptr);
    SDL_FreeSurface(other);
    EXPECT_EQ(Entries().size(), 3u) << "each raster size is an entry of its own";
}

TEST_F(RasterCacheTest, ADamagedEntryIsLoggedAndMadeAgain) {
    Write(svg, Svg("#0000ff"));
    ASSERT_TRUE(Load());
    const fs::path entry = Entries().at(0);
    const std::string whole = [&] {
        std::ifstream in(entry, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string("not a picture"), std::string()}) {
        Write(entry.string(), damaged);
        Log::Clear();
        const int misses = RasterCache::misses();
        ASSERT_TRUE(Load()) << damaged.size() << " bytes";
        EXPECT_TRUE(Log::Contains("is damaged")) << damaged.size() << " bytes";
        EXPECT_EQ(RasterCache::misses(), misses + 1);
        EXPECT_EQ(fs::file_size(entry), whole.size()) << "the entry is written again";
    }
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenStillGivesPictures) {
    Write(svg, Svg("#ffff00"));
    const std::string blocker = h.dataDir() + "/not-a-folder";
    Write(blocker, "x");
    Paths::SetPersistentDataPath(blocker);  // Cache/ cannot be made under a file
    Log::Clear();
    EXPECT_TRUE(Load());
    EXPECT_TRUE(Load());
    int warnings = 0;
    for (const LogLine& l : Log::Lines()) warnings += l.text.find("cannot be written") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "said once";
    Paths::SetPersistentDataPath(h.dataDir());
}

// Temporary names carry the writer's process id. The first use of the folder in a run
// deletes those of processes that have gone (or whose id a later process took) and keeps
// those of processes still writing, and every other file.
TEST_F(RasterCacheTest, TemporariesOfGoneProcessesAreRemovedAtTheFirstUse) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child), self = std::to_string(getpid()), parent = std::to_string(getppid());
    const std::string folder = RasterCache::Folder() + "/";
    const std::vector<std::string> stale = {"a-1x1.png.tmp-" + gone + "-123-1", "b-1x1.png.tmp-" + gone,
                                            "c-1x1.png.tmp-" + self + "-123-2"};
    const std::vector<std::string> kept = {"d-1x1.png.tmp-" + self + "-123-3", "e-1x1.png.tmp-" + parent + "-7-1",
                                           "f-1x1.png.tmp",  "g-1x1.png.tmp-x" + gone,
                                           "h-1x1.png.tmp-" + gone + "x", "notes.txt"};
    fs::create_directories(folder);
    for (const auto& name : stale) Write(folder + name, "half");
    for (const auto& name : kept) Write(folder + name, "half");
    // Written a day ago under this process's id: by an earlier process that had it.
    fs::last_write_time(folder + stale[2], fs::file_time_type::clock::now() - std::chrono::hours(24));

    Write(svg, Svg("#ff00ff"));
    ASSERT_TRUE(Load());
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder + name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder + name)) << name;
    EXPECT_TRUE(Log::Contains("removed 3 unfinished temporary file(s)"));
}

TEST_F(RasterCacheTest, AMissingPictureGivesNothingAndLeavesNoEntry) {
    EXPECT_EQ(RasterCache::Rasterise(h.dataDir() + "/absent.svg", 10, 10), nullptr);
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
