/*
 * Runs the disk cache of rasterised SVGs against real files and checks what it returns, what it
 * leaves in its folder, what it logs and how its hit and miss counts move. The fixture supplies a
 * data folder and the path of one picture; a test writes that SVG, rasterises it, spoils the entry
 * or the folder and rasterises again. Small helpers build PNG and JPEG bytes to plant as false
 * entries. Counts and log are static state, so tests compare counts with values read beforehand,
 * and the damage tests clear the log first. One test runs the whole game as a separate process on
 * a spoiled cache.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Picture.h"
#include "engine/io/RasterCache.h"
#include "engine/testing/Harness.h"
#include "tests/support/GameRun.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// `fill` goes into the attribute unescaped, so it must be a plain colour such as #ff0000.
std::string Svg(const char* fill) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill=")") +
           fill + R"("/></svg>)";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Shifts bind tighter than `&`, so each byte is shifted down first and masked after. 100000 is
// 0x000186A0 and gives the bytes 00 01 86 A0; the braced list keeps the leading zero, which a C
// string would end at.
std::string BigEndian(uint32_t v) {
    return {char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
}

// The length field counts the data alone, while the checksum covers the type and the data. An
// empty IEND thus has length 0 but still a checksum over its four letters.
std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return BigEndian(uint32_t(data.size())) + body +
           BigEndian(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A PNG whose valid header declares w × h, followed by the first few pixels and its end: a
// few dozen bytes that a decoder takes at their word until it runs out of pixels.
std::string PngHeaderOnly(uint32_t w, uint32_t h) {
    // One filter byte and 63 bytes of RGBA, not quite 16 pixels. A row 100000 pixels wide needs
    // 400001 bytes, so the data ends inside the first row.
    const std::string row(64, '\0');
    Bytef packed[128];
    // Holds the room in `packed` on the way in and the number of bytes written on the way out;
    // only that many go into the IDAT chunk.
    uLongf packedSize = sizeof packed;
    EXPECT_EQ(compress(packed, &packedSize, reinterpret_cast<const Bytef*>(row.data()), uLong(row.size())), Z_OK);
    // The explicit count of 5 keeps the zero bytes at the end of the IHDR data, where the plain
    // constructor would stop at the first of them.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", BigEndian(w) + BigEndian(h) + std::string("\x08\x06\x00\x00\x00", 5)) +
           PngChunk("IDAT", std::string(reinterpret_cast<const char*>(packed), packedSize)) + PngChunk("IEND", "");
}

// A real blue picture of w × h as the image library writes it, as PNG or JPEG.
std::string PictureFile(int w, int h, bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Blue, so that a planted picture can be told from the red SVG by a single pixel.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    // The process id keeps test processes running side by side from overwriting each other's file.
    // Calls within one process share the name, which works because each removes the file before it
    // returns.
    const fs::path file = fs::temp_directory_path() / ("raster-test-" + std::to_string(getpid()) + (jpeg ? ".jpg" : ".png"));
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(jpeg ? IMG_SaveJPG(s, file.c_str(), 90) : IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    std::string bytes = ReadAll(file);
    fs::remove(file);
    return bytes;
}

// Counts log lines, not occurrences: a line holding the fragment twice adds one. Lines logged
// before the last Log::Clear() are not meant to count, so clear first.
int WarningsWith(const std::string& fragment) {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.level == LogLevel::Warning && l.text.find(fragment) != std::string::npos;
    return n;
}

struct RasterCacheTest : ::testing::Test {
    // Must stay above `svg`: members are initialised in the order they are declared, and `svg`
    // asks the harness for its data folder.
    Harness h;
    std::string svg = h.dataDir() + "/picture.svg";

    // Replaces whatever the file held. The stream is a temporary that closes at the end of the
    // statement, so the bytes are on file before the next call reads them.
    void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::vector<fs::path> Entries() {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error code, a folder that does not exist yet gives an empty list instead of an
        // exception. The order of the entries is unspecified.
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
    // The counts carry on from whatever ran earlier in the process, so only their growth from here
    // means anything.
    const int hits = RasterCache::hits(), misses = RasterCache::misses();
    ASSERT_TRUE(Load());
    EXPECT_EQ(RasterCache::misses(), misses + 1);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].extension(), ".png") << "no temporary file is left behind";

    ASSERT_TRUE(Load());
    EXPECT_EQ(RasterCache::hits(), hits + 1);
    EXPECT_EQ(RasterCache::misses(), misses + 1);

    // Both colours have seven characters, so the file keeps its length and a check of the size
    // alone would miss the change.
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
    // Half of a real PNG, text that is no picture, and an empty file. Each round's load puts the
    // good entry back, so the next round again starts from a whole one.
    for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string("not a picture"), std::string()}) {
        Write(entry.string(), damaged);
        // Without this, the message of the round before would satisfy the check below.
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
    // The second load meets the same obstacle, which is what puts the count of one warning to the
    // test.
    EXPECT_TRUE(Load());
    int warnings = 0;
    for (const LogLine& l : Log::Lines()) warnings += l.text.find("cannot be written") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "said once";
    // The path was set through a static call, so it is put back to the harness's folder before the
    // test ends.
    Paths::SetPersistentDataPath(h.dataDir());
}

// Entries planted in place of good ones, for the SVG's own size (40 × 20, as its root element
// says) and for an asked size (80 × 40). Each is refused from its header, before its pixels
// are decoded: a header claiming 100000 × 100000 would otherwise ask for 40 GB.
TEST_F(RasterCacheTest, AnEntryThatIsNotAPngOfItsRasterSizeIsRefusedBeforeDecoding) {
    // `ownSize` asks for 0 × 0, which means the size the SVG states. `bytes` gets the good entry,
    // so that a case can cut it short instead of making a new picture.
    struct Planted {
        const char* what;
        bool ownSize;
        std::function<std::string(const std::string& good)> bytes;
    };
    // The cut at 20 bytes leaves the 8 of the signature, the 8 of the chunk's length and type and
    // the 4 of the width, so the height is gone.
    const Planted cases[] = {
        {"a bigger picture at the own size", true, [](const std::string&) { return PictureFile(64, 64, false); }},
        {"another size at an asked size", false, [](const std::string&) { return PictureFile(160, 80, false); }},
        {"a huge header at the own size", true, [](const std::string&) { return PngHeaderOnly(100000, 100000); }},
        {"a huge header at an asked size", false, [](const std::string&) { return PngHeaderOnly(100000, 100000); }},
        {"a JPEG of the right size", false, [](const std::string&) { return PictureFile(80, 40, true); }},
        {"cut short", false, [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"cut inside its header", true, [](const std::string& good) { return good.substr(0, 20); }},
        {"not a picture", true, [](const std::string&) { return std::string("not a picture"); }},
    };
    Write(svg, Svg("#ff0000"));
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.what);
        const int askW = c.ownSize ? 0 : 80, askH = c.ownSize ? 0 : 40;
        const int w = c.ownSize ? 40 : 80, h = c.ownSize ? 20 : 40;
        // Makes sure a good entry exists to be replaced. The first case of each size creates it;
        // later ones find the one repaired by the case before.
        SDL_FreeSurface(RasterCache::Rasterise(svg, askW, askH));
        // Entries are named by the size asked for, not the size that results: the SVG's own size
        // ends in -0x0.png, though its picture is 40 × 20.
        const std::string suffix = "-" + std::to_string(askW) + "x" + std::to_string(askH) + ".png";
        fs::path entry;
        for (const fs::path& e : Entries())
            if (e.string().ends_with(suffix)) entry = e;
        ASSERT_FALSE(entry.empty());
        // The argument is evaluated before Write opens the file, so the good bytes are read before
        // the entry is emptied.
        Write(entry.string(), c.bytes(ReadAll(entry)));

        Log::Clear();
        const int misses = RasterCache::misses(), hits = RasterCache::hits();
        SDL_Surface* s = RasterCache::Rasterise(svg, askW, askH);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        uint8_t r = 0, g = 0, b = 0, a = 0;
        SDL_LockSurface(s);
        // The middle pixel, at four bytes each. Rows are `pitch` bytes apart, which may exceed the
        // width times four. For 80 × 40 it is row 20, byte 160.
        SDL_GetRGBA(*reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4),
                    s->format, &r, &g, &b, &a);
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        EXPECT_TRUE(r == 255 && g == 0 && b == 0 && a == 255) << "the SVG's own red, not the planted picture";
        EXPECT_EQ(WarningsWith("is damaged"), 1);
        EXPECT_EQ(RasterCache::misses(), misses + 1) << "rasterised again";

        PictureHeader header;
        std::string error;
        // The file itself is read back, since a right surface alone would not show that the
        // planted entry was replaced on disk.
        const std::string rewritten = ReadAll(entry);
        ASSERT_TRUE(ReadPictureHeader(reinterpret_cast<const uint8_t*>(rewritten.data()), rewritten.size(), header, error))
            << error;
        EXPECT_EQ(header.width, w);
        EXPECT_EQ(header.height, h);
        SDL_FreeSurface(RasterCache::Rasterise(svg, askW, askH));
        // `hits` was read before the planted entry was met, so a growth of one also shows that the
        // refused entry was not counted as a hit.
        EXPECT_EQ(RasterCache::hits(), hits + 1) << "the entry made again is read";
        EXPECT_EQ(WarningsWith("is damaged"), 1) << "said once";
    }
}

TEST_F(RasterCacheTest, AnSvgWithoutAPixelSizeIsNotKeptAtItsOwnSize) {
    Write(svg, R"(<svg xmlns="http://www.w3.org/2000/svg" width="2cm" height="1cm" viewBox="0 0 40 20"><rect width="40" height="20"/></svg>)");
    const int misses = RasterCache::misses();
    // Two loads, both misses: the second finds no entry left by the first. The viewBox of 40 × 20
    // does not stand in for a size in pixels.
    for (int i = 0; i < 2; ++i) {
        SDL_Surface* s = RasterCache::Rasterise(svg, 0, 0);
        ASSERT_NE(s, nullptr);
        SDL_FreeSurface(s);
    }
    EXPECT_EQ(RasterCache::misses(), misses + 2);
    EXPECT_TRUE(Entries().empty()) << "its size cannot be checked before decoding, so nothing is kept";
}

// Temporary names carry the writer's process id. The first use of the folder in a run
// deletes those of processes that have gone (or whose id a later process took) and keeps
// those of processes still writing, and every other file.
TEST_F(RasterCacheTest, TemporariesOfGoneProcessesAreRemovedAtTheFirstUse) {
    const pid_t child = fork();
    // _exit skips the exit handlers and buffered output the child copied from the test process.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child still occupies its process id and would not count as
    // gone.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child), self = std::to_string(getpid()), parent = std::to_string(getppid());
    const std::string folder = RasterCache::Folder() + "/";
    // A gone writer with and without the trailing numbers, and this process's own id, which only
    // the file's age set below marks as stale.
    const std::vector<std::string> stale = {"a-1x1.png.tmp-" + gone + "-123-1", "b-1x1.png.tmp-" + gone,
                                            "c-1x1.png.tmp-" + self + "-123-2"};
    // Two writers still running, then names that carry no clean process id: none at all, a letter
    // before it, a letter after it. The last is no temporary at all.
    const std::vector<std::string> kept = {"d-1x1.png.tmp-" + self + "-123-3", "e-1x1.png.tmp-" + parent + "-7-1",
                                           "f-1x1.png.tmp",  "g-1x1.png.tmp-x" + gone,
                                           "h-1x1.png.tmp-" + gone + "x", "notes.txt"};
    fs::create_directories(folder);
    for (const auto& name : stale) Write(folder + name, "half");
    for (const auto& name : kept) Write(folder + name, "half");
    // Written a day ago under this process's id: by an earlier process that had it.
    fs::last_write_time(folder + stale[2], fs::file_time_type::clock::now() - std::chrono::hours(24));

    // The files must be planted before this load, because it is the load that triggers the
    // clearing.
    Write(svg, Svg("#ff00ff"));
    ASSERT_TRUE(Load());
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder + name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder + name)) << name;
    EXPECT_TRUE(Log::Contains("removed 3 unfinished temporary file(s)"));
}

// The game on a damaged cache, then on one whose folder cannot be written. A read or write
// that fails there leaves the image library's error text on the loading thread that did it;
// under the leak checker the game exits with 0 only when that text went with the thread.
TEST(RasterCacheGame, DamagedOrUnwritableCacheLeavesNothingForTheLeakChecker) {
    gametest::TempDir dir;
    const std::string flags = "--headless --scene Home --quit-after 1 --data-dir " + (dir / "data");
    const fs::path rasters = dir.path / "data/Cache/Rasters";
    // Fills the cache, so that the next run has entries to stumble over.
    const gametest::GameRun first = gametest::RunGame(flags);
    ASSERT_EQ(first.status, 0) << first.err;
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(rasters)) entries.push_back(e.path());
    ASSERT_FALSE(entries.empty());
    // The kinds of damage take turns: entry 0 is halved, entry 1 becomes text, entry 2 gets the
    // huge header, entry 3 is halved again.
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string good = ReadAll(entries[i]);
        std::ofstream(entries[i], std::ios::binary | std::ios::trunc)
            << (i % 3 == 0 ? good.substr(0, good.size() / 2) : i % 3 == 1 ? "junk" : PngHeaderOnly(100000, 100000));
    }
    const gametest::GameRun damaged = gametest::RunGame(flags);
    // Shows at most the last 4000 characters: output of 5000 starts at 1000. The comparison
    // matters because the unsigned subtraction would wrap round for shorter output.
    EXPECT_EQ(damaged.status, 0) << damaged.err.substr(damaged.err.size() > 4000 ? damaged.err.size() - 4000 : 0);
    EXPECT_NE(damaged.err.find("is damaged"), std::string::npos);

    fs::remove_all(rasters);
    // A plain file under the folder's name stops the folder from being made even for a user whom
    // permission bits do not hold back.
    std::ofstream(rasters) << "a file where the folder goes";
    const gametest::GameRun unwritable = gametest::RunGame(flags);
    EXPECT_EQ(unwritable.status, 0) << unwritable.err.substr(unwritable.err.size() > 4000 ? unwritable.err.size() - 4000 : 0);
    EXPECT_NE(unwritable.err.find("cannot be written"), std::string::npos);
}

TEST_F(RasterCacheTest, AMissingPictureGivesNothingAndLeavesNoEntry) {
    EXPECT_EQ(RasterCache::Rasterise(h.dataDir() + "/absent.svg", 10, 10), nullptr);
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
