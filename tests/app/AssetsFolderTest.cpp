// Where the game binary finds its assets: --assets, beside itself, under its install prefix.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "tests/support/GameRun.h"

namespace {

using namespace gametest;

// Starts directly on Home and quits after 1 s, so a run that finds its assets ends by itself with
// status 0.
const std::string kToHome = "--scene Home --quit-after 1";

TEST(AssetsFolder, TheGameRunsOnTheFolderNamedWithAssets) {
    {
        TempDir dir;
        const GameRun r = RunOnAssetsCopy(dir, kToHome);
        EXPECT_EQ(r.status, 0) << r.err;
        // The newline in the searched text makes the match end with the folder's path, so a longer
        // path that merely begins the same way does not pass.
        EXPECT_NE(r.log.find("Assets folder: " + (dir / "assets") + "\n"), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("Scene loaded: Home"), std::string::npos) << r.log;
    }
    {
        // Without its Home scene the copy cannot reach Home, though the build's assets could.
        TempDir dir;
        const GameRun r = RunOnAssetsCopy(dir, kToHome, [](const fs::path& assets) { fs::remove(assets / "Scenes/Home.json"); });
        EXPECT_EQ(r.log.find("Scene loaded: Home"), std::string::npos) << r.log;
        // Home's absence from the log would also be seen if the game had not run, so the load
        // error has to be there too.
        EXPECT_NE(r.log.find("Scene 'Home' couldn't be loaded"), std::string::npos) << r.log;
    }
}

// A folder named from the working folder is read as the absolute folder it names, so the
// shipped catalogue, read from the assets by a file address, is found too.
TEST(AssetsFolder, ARelativeFolderIsMadeAbsolute) {
    TempDir dir;
    ASSERT_TRUE(CopyAssets(dir.path / "game/assets"));
    for (const char* given : {"game/assets", "./game/../game/assets/"}) {
        const GameRun r = RunBinary("cd " + dir.path.string() + " && " + GameBinary(),
                                    std::string("--headless --assets ") + given +
                                        " --data-dir data --log log.txt " + kToHome);
        const std::string log = ReadFile(dir / "log.txt");
        EXPECT_EQ(r.status, 0) << given << ": " << r.err;
        EXPECT_NE(log.find("Assets folder: " + (dir / "game/assets") + "\n"), std::string::npos) << given << ": " << log;
        EXPECT_NE(log.find("Scene loaded: Home"), std::string::npos) << given << ": " << log;
        EXPECT_EQ(log.find("Refused"), std::string::npos) << given << ": " << log;
        EXPECT_EQ(log.find("The catalogue couldn't be"), std::string::npos) << given << ": " << log;
    }
}

TEST(AssetsFolder, AFolderThatIsNotTheGamesIsRefusedWithStatusTwo) {
    TempDir dir;
    // This folder exists and has a Scenes folder but no BuildList.json, so it gets past the check
    // for a folder and is refused on its contents.
    fs::create_directories(dir.path / "empty/Scenes");
    std::ofstream(dir / "file.json") << "{}";
    struct Case {
        std::string args;
        std::string message;
    };
    // file.json exists but is no folder, so it gets the same message as a path that is absent. The
    // bare --assets works as a case because the loop puts c.args at the end of the line, where no
    // value follows.
    const Case cases[] = {
        {"--assets " + (dir / "nowhere"), "--assets: there is no folder " + (dir / "nowhere")},
        {"--assets " + (dir / "file.json"), "--assets: there is no folder " + (dir / "file.json")},
        {"--assets " + (dir / "empty"), "holds no Scenes/BuildList.json"},
        {"--assets", "--assets needs a value"},
    };
    for (const Case& c : cases) {
        const GameRun r = RunGame("--headless --data-dir " + (dir / "data") + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        // The data folder is named on the command line but not created here, so its absence shows
        // that the run stopped before writing there.
        EXPECT_FALSE(fs::exists(dir / "data")) << c.args << ": the game started";
    }
}

// A game laid out in a temporary folder: the binary (linked, or copied) and copies of the assets.
struct Layout {
    const char* name;
    std::string exe;                   // relative to the folder
    std::vector<std::string> assets;   // copies of the assets, relative to the folder
    std::vector<std::string> strays;   // folders named like an assets folder but without a build list
    // An empty value selects the failure branch of the test, which expects status 1.
    std::string found;                 // the folder the game should use; "" for none
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class AssetsLayout : public testing::TestWithParam<Layout> {};

TEST_P(AssetsLayout, TheGameFindsItsAssetsBesideItselfOrUnderItsPrefix) {
    const Layout& l = GetParam();
    TempDir dir;
    const fs::path exe = dir.path / l.exe;
    fs::create_directories(exe.parent_path());
    std::error_code ec;
    // The error_code overload reports a failed link in ec instead of throwing. Hard links cannot
    // cross file systems, so a temporary folder on another disk gets a real copy.
    fs::create_hard_link(GameBinary(), exe, ec);
    if (ec) fs::copy_file(GameBinary(), exe);
    for (const std::string& a : l.assets) ASSERT_TRUE(CopyAssets(dir.path / a)) << a;
    for (const std::string& s : l.strays) fs::create_directories(dir.path / s / "Scenes");

    const GameRun r = RunBinary(exe.string(), "--headless --data-dir " + (dir / "data") + " --log " + (dir / "log.txt") +
                                                  " " + kToHome);
    const std::string log = ReadFile(dir / "log.txt");
    if (l.found.empty()) {
        // Status 1, not the 2 of a refused --assets: no flag was wrong here.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("The game's assets folder was not found"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find((exe.parent_path() / "assets").string()), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "data")) << "the game started";
    } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(log.find("Assets folder: " + (dir / l.found) + "\n"), std::string::npos) << log;
        EXPECT_NE(log.find("Scene loaded: Home"), std::string::npos) << log;
    }
}

// For bin/cupcake, beside means bin/assets and the prefix is one level up, giving
// share/cupcake/assets. NoBuildListBeside puts an unlisted folder in the first place, so the
// search must go on to the second; Nowhere has the same stray folder and nothing after it, so the
// search must fail.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetsLayout,
    testing::Values(Layout{"Beside", "game/cupcake", {"game/assets"}, {}, "game/assets"},
                    Layout{"Installed", "bin/cupcake", {"share/cupcake/assets"}, {}, "share/cupcake/assets"},
                    Layout{"BesideComesFirst", "bin/cupcake", {"bin/assets", "share/cupcake/assets"}, {}, "bin/assets"},
                    Layout{"NoBuildListBeside", "bin/cupcake", {"share/cupcake/assets"}, {"bin/assets"},
                           "share/cupcake/assets"},
                    Layout{"Nowhere", "bin/cupcake", {}, {"bin/assets"}, ""}),
    [](const testing::TestParamInfo<Layout>& param) { return std::string(param.param.name); });

}  // namespace
