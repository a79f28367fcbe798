#include "promo/FileManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Prefs.h"
#include "engine/testing/Harness.h"
#include "promo/MoreGamesManager.h"
#include "tests/promo/PromoTestSupport.h"

using namespace MeboCore;
using namespace promotest;
namespace fs = std::filesystem;

namespace {

// The game in a data folder two levels below a folder of the test's own, so that anything
// written outside the data folder shows up.
struct FileManagerTest : ::testing::Test {
    std::string root = [] {
        char pattern[] = "/tmp/cupcake-cache-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    std::string data = root + "/outer/data";
    std::unique_ptr<engine::Harness> h;

    void SetUp() override {
        fs::create_directories(data);
        MoreGamesManager::SetCatalogueBaseOverride("https://127.0.0.1:1/");
        Start();
    }
    void TearDown() override {
        h.reset();
        MoreGamesManager::SetCatalogueBaseOverride("");
        fs::remove_all(root);
    }
    void Start(bool clearLog = true) {
        h.reset();
        engine::Harness::Options o;
        o.dataDir = data;
        o.keepData = true;
        h = std::make_unique<engine::Harness>(o);
        ASSERT_TRUE(h->LoadScene("Home"));
        ASSERT_NE(FileManager::instance, nullptr);
        ASSERT_TRUE(FileManager::instance->IsReady());
        if (clearLog) engine::Log::Clear();
    }
    // Files under the test's folder but for the rasterised pictures' own cache.
    std::vector<std::string> Files() {
        std::vector<std::string> files = FilesUnder(root);
        std::erase_if(files, [](const std::string& f) { return f.rfind("outer/data/Cache/Rasters", 0) == 0; });
        return files;
    }
    FileManager& fm() { return *FileManager::instance; }
    std::string PathOf(const std::string& name) { return data + "/Cache/Pictures/" + name + ".png"; }
    bool Listed(const std::string& name) {
        const auto& list = fm().GetFilesList();
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    bool Logged(engine::LogLevel level, const std::string& fragment) {
        return std::any_of(engine::Log::Lines().begin(), engine::Log::Lines().end(), [&](const engine::LogLine& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        });
    }
    void Tidy() { ASSERT_TRUE(h->RunUntil([this] { return !fm().IsTidying(); })); }
    static engine::RgbaPicture Picture() {
        engine::RgbaPicture p;
        p.width = 2, p.height = 2;
        p.rgba.assign(16, 200);
        return p;
    }
};

// A name becomes a path only when it is a plain file name; every operation refuses the rest,
// logs it, and nothing appears anywhere under the test's folder but the game's own files.
TEST_F(FileManagerTest, HostileNamesAreRefusedByEveryOperationAndWriteNothingAnywhere) {
    const std::vector<std::string> before = Files();
    const std::string hostile[] = {"../escape", "../../escape", "a/b", "/tmp/absolute", root + "/outer/x", "..", ".",
                                   ".hidden", std::string("nul\0byte", 8), std::string(129, 'a'), "back\\slash",
                                   "with space", "line\nbreak", "caf\xc3\xa9"};
    for (const std::string& name : hostile) {
        engine::Log::Clear();
        EXPECT_TRUE(fm().CreateTexturePathFromName(name).empty()) << name;
        EXPECT_FALSE(fm().TextureExists(name)) << name;
        EXPECT_FALSE(fm().SaveTexture(name, Picture())) << name;
        EXPECT_FALSE(fm().SaveTextureBytes(name, Png(2, 2))) << name;
        EXPECT_FALSE(fm().DeleteTexture(name)) << name;
        std::shared_ptr<engine::Texture> texture;
        EXPECT_FALSE(fm().TryLoadTexture(name, texture)) << name;
        EXPECT_EQ(fm().GetSprite(name), nullptr) << name;
        EXPECT_TRUE(engine::Log::Contains("is not a plain file name")) << name;
        EXPECT_TRUE(engine::Log::Contains("SaveTexture: Failed! path[]")) << name;
    }
    EXPECT_TRUE(fm().GetFilesList().empty());
    h->Frames(2);
    EXPECT_EQ(Files(), before) << "no file was written, inside the cache folder or out of it";
    EXPECT_TRUE(FileManager::IsValidTextureName(std::string(128, 'a')));
    EXPECT_TRUE(FileManager::IsValidTextureName("0A1B2C-icon_v2.big"));
}

// The list and the disk mend each other on every query, and a save never overwrites.
TEST_F(FileManagerTest, TheListAndTheDiskAreReconciledOnEveryQuery) {
    WriteFile(PathOf("Stray"), Png(3, 3));
    EXPECT_TRUE(fm().TextureExists("Stray"));
    EXPECT_TRUE(engine::Log::Contains("Name Stray is NOT in the list but actually exists!"));
    EXPECT_TRUE(Listed("Stray"));

    fs::remove(PathOf("Stray"));
    EXPECT_FALSE(fm().TextureExists("Stray"));
    EXPECT_TRUE(engine::Log::Contains("Name Stray is in the list but not actually exists!"));
    EXPECT_FALSE(Listed("Stray"));

    ASSERT_TRUE(fm().SaveTexture("Kept", Picture()));
    EXPECT_TRUE(Listed("Kept"));
    const std::string written = ReadFile(PathOf("Kept"));
    engine::RgbaPicture other = Picture();
    other.rgba.assign(16, 9);
    EXPECT_FALSE(fm().SaveTexture("Kept", other));
    EXPECT_TRUE(engine::Log::Contains("Texture Kept already exists!"));
    EXPECT_EQ(ReadFile(PathOf("Kept")), written);

    EXPECT_TRUE(fm().DeleteTexture("Kept"));
    EXPECT_FALSE(fs::exists(PathOf("Kept")));
    EXPECT_FALSE(fm().DeleteTexture("Kept"));
    EXPECT_TRUE(engine::Log::Contains("Texture Kept doesn't exists!"));
    for (const auto& entry : fs::directory_iterator(data + "/Cache/Pictures"))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << "no temporary file stays behind";
}

// The stored list: empty text is an empty list without a word, a damaged one is logged and
// dropped, and hostile names in it never become paths.
TEST_F(FileManagerTest, TheStoredListIsReadBackAndADamagedOneIsReplaced) {
    ASSERT_TRUE(fm().SaveTexture("Kept", Picture()));
    h->Frames(1);
    Start();
    EXPECT_EQ(fm().GetFilesList(), std::vector<std::string>{"Kept"});

    struct Case {
        const char* stored;
        const char* logged;  // null: no error at all
        std::vector<std::string> list;
    };
    for (const Case& c : {Case{"", nullptr, {}},
                          Case{"{not json", "LoadFilesList: Failed! SETTINGS_KEY[MeboCore_FilesList] Exception[", {}},
                          Case{R"({"list": "Kept"})", "LoadFilesList: Failed!", {}},
                          Case{R"({"list": ["Kept", "../../etc/passwd", 5, "Kept"]})", "LoadFilesList: dropped", {"Kept"}}}) {
        engine::Prefs::SetString(FileManager::SETTINGS_KEY, c.stored);
        h->Frames(1);
        Start(false);
        EXPECT_EQ(fm().GetFilesList(), c.list) << c.stored;
        const bool errors = std::any_of(engine::Log::Lines().begin(), engine::Log::Lines().end(),
                                        [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; });
        if (c.logged)
            EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.stored;
        else
            EXPECT_FALSE(errors) << c.stored;
    }
}

// A picture is read from disk once per scene; scene changes and the low-memory notice drop it.
TEST_F(FileManagerTest, APictureIsReadOncePerSceneAndAgainAfterASceneChangeOrLowMemory) {
    ASSERT_TRUE(fm().SaveTextureBytes("Icon", Png(6, 4)));
    std::shared_ptr<engine::Texture> first, second;
    ASSERT_TRUE(fm().TryLoadTexture("Icon", first));
    ASSERT_TRUE(fm().TryLoadTexture("Icon", second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->width(), 6);
    EXPECT_EQ(fm().filesRead(), 1);
    engine::SpritePtr sprite = fm().GetSprite("Icon");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect.width, 6.f);
    EXPECT_EQ(fm().filesRead(), 1);

    ASSERT_TRUE(h->LoadScene("Home"));
    ASSERT_TRUE(fm().TryLoadTexture("Icon", second));
    EXPECT_EQ(fm().filesRead(), 2);

    engine::World::LowMemory();
    EXPECT_TRUE(engine::Log::Contains("OnLowMemory"));
    ASSERT_TRUE(fm().TryLoadTexture("Icon", second));
    EXPECT_EQ(fm().filesRead(), 3);

    // Decoded ahead on the worker, the picture only needs uploading.
    ASSERT_TRUE(h->LoadScene("Home"));
    const int decodedHere = fm().decodedOnFrameThread();
    fm().Prefetch({"Icon"});
    ASSERT_TRUE(h->RunUntil([] { return engine::PictureWorker::pending() == 0; }));
    h->Frames(1);
    ASSERT_TRUE(fm().TryLoadTexture("Icon", second));
    EXPECT_EQ(fm().decodedOnFrameThread(), decodedHere);
}

// A cached file that does not load is deleted and unlisted, so the next fetch downloads it
// again; that includes a small file whose header claims a huge picture.
TEST_F(FileManagerTest, ACachedPictureThatDoesNotLoadIsDeletedAndUnlisted) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const std::string png = Png(8, 8);
    for (const Case& c : {Case{"Empty", "", "byteArray is null for textureName[Empty]"},
                          Case{"Garbage", "not a picture at all", "Failed to load image for textureName[Garbage]"},
                          Case{"Truncated", png.substr(0, png.size() / 2), "Failed to load image for textureName[Truncated]"},
                          Case{"Huge", PngClaiming(30000), "is too large"}}) {
        WriteFile(PathOf(c.name), c.bytes);
        ASSERT_TRUE(fm().TextureExists(c.name));
        engine::Log::Clear();
        std::shared_ptr<engine::Texture> texture;
        EXPECT_FALSE(fm().TryLoadTexture(c.name, texture)) << c.name;
        EXPECT_EQ(texture, nullptr);
        EXPECT_TRUE(engine::Log::Contains(c.logged)) << c.name;
        EXPECT_FALSE(fs::exists(PathOf(c.name))) << c.name;
        EXPECT_FALSE(Listed(c.name)) << c.name;
        EXPECT_FALSE(fm().TextureExists(c.name)) << "gone for good: " << c.name;
    }
}

// A write that fails is reported and leaves the list as it was.
TEST_F(FileManagerTest, AFailedWriteIsReportedAndTheNameIsNotRecorded) {
    // A file where the folder was: nothing can be made inside it, even by root.
    fs::remove_all(data + "/Cache/Pictures");
    WriteFile(data + "/Cache/Pictures", "in the way");
    EXPECT_FALSE(fm().SaveTexture("Blocked", Picture()));
    EXPECT_TRUE(engine::Log::Contains("SaveTexture: Failed! path[" + PathOf("Blocked") + "] Exception["));
    EXPECT_FALSE(Listed("Blocked"));
    EXPECT_EQ(ReadFile(data + "/Cache/Pictures"), "in the way");
}

// This flavour has no folder shared with other apps: every shared operation fails.
TEST_F(FileManagerTest, WithoutASharedFolderTheSharedOperationsFail) {
    std::shared_ptr<engine::Texture> texture;
    EXPECT_FALSE(fm().TryLoadSharedTexture("Icon", texture));
    EXPECT_TRUE(engine::Log::Contains("sharedFolderPath is null or empty"));
    EXPECT_FALSE(fm().SaveSharedTexture("Icon", Picture()));
    EXPECT_FALSE(fm().SharedTextureExists("Icon"));
    EXPECT_FALSE(fm().DeleteSharedTexture("Icon"));
    EXPECT_TRUE(fm().CreateSharedTexturePathFromName("Icon").empty());
    engine::Log::Clear();
    EXPECT_FALSE(fm().TryLoadSharedTexture("", texture));
    EXPECT_TRUE(engine::Log::Contains("textureName is null or empty"));
}

// Whatever stands at a picture's place and is not a regular file is removed when the name is
// asked about, links themselves and never what they point to, and the place takes a new file.
TEST_F(FileManagerTest, AnythingButARegularFileAtAPicturesPlaceIsRemovedWithoutFollowingIt) {
    const std::string outside = root + "/outside.png";
    WriteFile(outside, Png(5, 5));
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"Folder",
         [](const std::string& at) {
             fs::create_directories(at + "/inner");
             WriteFile(at + "/inner/file", "x");
         }},
        {"Fifo", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"ToDevice", [](const std::string& at) { fs::create_symlink("/dev/null", at); }},
        {"ToOutside", [&](const std::string& at) { fs::create_symlink(outside, at); }},
        {"Dangling", [&](const std::string& at) { fs::create_symlink(root + "/nowhere.png", at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fm().SaveTextureBytes(c.name, Png(2, 2)));
        fs::remove(PathOf(c.name));
        c.make(PathOf(c.name));
        engine::Log::Clear();
        std::shared_ptr<engine::Texture> texture;
        EXPECT_FALSE(fm().TryLoadTexture(c.name, texture));
        EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf(c.name)))) << "the entry itself is gone";
        EXPECT_TRUE(Logged(engine::LogLevel::Warning, "was not a regular file: removed"));
        EXPECT_FALSE(Listed(c.name));
        ASSERT_TRUE(fm().SaveTextureBytes(c.name, Png(3, 3)));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PathOf(c.name))));
        ASSERT_TRUE(fm().TryLoadTexture(c.name, texture));
        EXPECT_EQ(texture->width(), 3);
    }
    EXPECT_EQ(ReadFile(outside), Png(5, 5)) << "a link's target is never touched";
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// At start the folder loses the temporary files of writers that are gone and entries that are
// not regular files; temporary files of a process that runs, and names that are not ours, stay.
TEST_F(FileManagerTest, AtStartTheFolderLosesTemporaryFilesOfGoneWritersAndWhatIsNotAFile) {
    int pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    ASSERT_GT(pidMax, 0);
    const std::string folder = data + "/Cache/Pictures/";
    const std::string gone = folder + "Gone.png.tmp-" + std::to_string(pidMax + 1);  // no process has it
    const std::string running = folder + "Running.png.tmp-" + std::to_string(::getppid());
    const std::string own = folder + "Own.png.tmp-" + std::to_string(::getpid());
    const std::string others[] = {folder + "notes.txt", folder + "Other.tmp-1", folder + "Unlisted.png"};
    h.reset();
    for (const std::string& path : {gone, running, own}) WriteFile(path, "half a picture");
    for (const std::string& path : others) WriteFile(path, Png(2, 2));
    fs::create_directories(folder + "Folder.png");
    ASSERT_EQ(::mkfifo((folder + "Fifo.png").c_str(), 0644), 0);

    Start(false);
    Tidy();
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(engine::Log::Contains("removed the unfinished temporary file " + gone));
    for (const std::string& path : {running, own}) EXPECT_TRUE(fs::exists(path)) << path;
    for (const std::string& path : others) EXPECT_TRUE(fs::exists(path)) << path;
    for (const char* entry : {"Folder.png", "Fifo.png"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder + entry))) << entry;
}

// A stored list longer than the cap keeps its newest names and is stored again cut; the files
// of the names it lost go, as every unlisted picture the catalogue no longer names does, after a
// pass; an unlisted picture the catalogue names stays.
TEST_F(FileManagerTest, AStoredListOverTheCapKeepsItsNewestNamesAndTheRestIsCleanedAfterAPass) {
    const size_t cap = FileManager::kMaxListedNames, stored = cap + 2;
    nlohmann::json names = nlohmann::json::array();
    for (size_t i = 0; i < stored; ++i) names.push_back("n" + std::to_string(i));
    const std::string newest = "n" + std::to_string(stored - 1);
    for (const std::string name : {"n0", "n1", "n2"}) WriteFile(PathOf(name), Png(2, 2));
    WriteFile(PathOf(newest), Png(2, 2));
    engine::Prefs::SetString(FileManager::SETTINGS_KEY, nlohmann::json{{"list", names}}.dump());
    h->Frames(1);
    Start(false);

    ASSERT_EQ(fm().GetFilesList().size(), cap);
    EXPECT_EQ(fm().GetFilesList().front(), "n2");
    EXPECT_EQ(fm().GetFilesList().back(), newest);
    EXPECT_FALSE(Listed("n0"));
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "LoadFilesList: the stored list names " + std::to_string(stored)));
    EXPECT_EQ(nlohmann::json::parse(engine::Prefs::GetString(FileManager::SETTINGS_KEY))["list"].size(), cap);
    Tidy();
    EXPECT_TRUE(fs::exists(PathOf("n0"))) << "kept until a pass says what the catalogue names";

    engine::Log::Clear();
    fm().RemoveTexturesExcept({"n1", newest});
    Tidy();
    EXPECT_FALSE(fs::exists(PathOf("n0"))) << "dropped from the list, not named";
    EXPECT_TRUE(fs::exists(PathOf("n1"))) << "dropped from the list, but named";
    EXPECT_FALSE(fs::exists(PathOf("n2"))) << "listed, not named";
    EXPECT_TRUE(fs::exists(PathOf(newest)));
    EXPECT_EQ(fm().GetFilesList(), std::vector<std::string>{newest});
    EXPECT_TRUE(engine::Log::Contains("removed 1 unlisted pictures"));
}

}  // namespace
