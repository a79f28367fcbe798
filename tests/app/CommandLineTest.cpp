// The game binary as a person starts it: flags, exit codes, the log and the screenshot.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Options.h"
#include "tests/support/GameRun.h"

namespace {

using namespace gametest;

TEST(CommandLine, AHeadlessRunGoesThroughTheSplashToHomeAndSavesTheLastFrame) {
    TempDir dir;
    // The / binds tighter than the +, so each dir / "name" is already a full path when it is
    // joined to the flags.
    const GameRun r = RunGame("--headless --quit-after 8 --seed 3 --data-dir " + dir / "data" + " --screenshot " +
                          dir / "home.png" + " --log " + dir / "log.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = ReadFile(dir / "log.txt");
    // A text that is missing gives npos, the largest size_t. Once home is known to be found, a
    // missing splash fails splash < home, and a missing start fails start < splash.
    const size_t start = log.find("Scene loaded: Start"), splash = log.find("Scene loaded: CompanySplash"),
                 home = log.find("Scene loaded: Home");
    ASSERT_NE(home, std::string::npos) << log;
    EXPECT_LT(start, splash);
    EXPECT_LT(splash, home);
    // fs::file_size throws when the file does not exist, so this fails for a missing screenshot as
    // well as for a tiny one.
    EXPECT_GT(fs::file_size(dir / "home.png"), 10000u);
    // Fails only when a prefs.json.tmp is left without a prefs.json, as a save broken off halfway
    // would leave them; a run that stored nothing passes.
    EXPECT_TRUE(fs::exists(dir / "data/prefs.json") || !fs::exists(dir / "data/prefs.json.tmp"));
}

// A developer forces the iOS behaviour for the next editor run; that run reads it once.
TEST(CommandLine, AnEditorRunTakesTheForcedPlatformOnceAtStartUp) {
    TempDir dir;
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data/prefs.json") << R"({"version": 1, "ints": {"MeboCore_EditorForcePlatform": 2}})";
    // Both runs share this data folder, which carries the stored value from one to the next; only
    // their log files differ.
    const std::string flags = "--headless --editor --scene Home --quit-after 0.5 --data-dir " + dir / "data";
    GameRun r = RunGame(flags + " --log " + dir / "first.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadFile(dir / "first.txt").find("Editor: this run behaves as iOS"), std::string::npos);
    // The first run has to remove the key from the file, not just act on it, or the second run
    // would read the 2 again.
    EXPECT_EQ(ReadFile(dir / "data/prefs.json").find("MeboCore_EditorForcePlatform"), std::string::npos);
    r = RunGame(flags + " --log " + dir / "second.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "second.txt").find("Editor: this run behaves as"), std::string::npos) << "read once";
}

TEST(CommandLine, BadFlagsAndScriptsExitWithStatusTwo) {
    TempDir dir;
    GameRun r = RunGame("--frobnicate");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: cupcake"), std::string::npos);
    r = RunGame("--size 12by7");
    EXPECT_EQ(r.status, 2);
    std::ofstream(dir / "bad.txt") << "wait 1\n# fine\ntap here\n";
    r = RunGame("--headless --script " + dir / "bad.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
}

// --language starts as a first start on a device in that locale, over a stored choice.
TEST(CommandLine, LanguageChoosesAgainFromTheGivenLocale) {
    TempDir dir;
    fs::create_directories(dir / "data");
    // The stored values, 10 and United States, differ from what he_IL should give, 17 and Israel,
    // so a run that kept the old choice fails both checks.
    std::ofstream(dir / "data/prefs.json")
        << R"({"version": 1, "ints": {"mebocore_language": 10}, "strings": {"mebocore_country": "United States"}})";
    GameRun r = RunGame("--headless --scene Home --quit-after 0.5 --language he_IL --data-dir " + dir / "data");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string prefs = ReadFile(dir / "data/prefs.json");
    EXPECT_NE(prefs.find("\"mebocore_country\": \"Israel\""), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"mebocore_language\": 17"), std::string::npos) << prefs;
    // C is a valid locale name on POSIX systems, but it names no language, so it is refused like
    // any other bad value.
    r = RunGame("--headless --language C");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--language takes a locale tag"), std::string::npos) << r.err;
}

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutputAndExitsZero) {
    // The third case shows that help wins over an unknown flag, although --frobnicate alone exits
    // with status 2.
    for (const char* args : {"--help", "-h", "--headless --help --frobnicate"}) {
        const GameRun r = RunGame(args);
        EXPECT_EQ(r.status, 0) << args;
        // With a start position of 0, rfind can match only at the very beginning, so nothing may
        // be printed before the usage.
        EXPECT_EQ(r.out.rfind("usage: cupcake", 0), 0u) << args << ": " << r.out;
        EXPECT_NE(r.out.find("--assets DIR"), std::string::npos) << args;
        EXPECT_EQ(r.err, "") << args;
    }
}

TEST(CommandLine, AScriptPlaysItsStepsAndAnUnknownSceneIsLogged) {
    TempDir dir;
    // The run has no --quit-after, so the closing quit is what ends it. The picture is taken after
    // the other steps, so mid.png also shows that the script got past them.
    std::ofstream(dir / "walk.txt") << "wait 0.5\n"
                                       "tap 236 512\n"
                                       "log halfway there\n"
                                       "drag 100 800 300 800 0.25\n"
                                       "screenshot " + dir / "mid.png" + "\n"
                                       "quit\n";
    // A start scene that cannot be loaded is not fatal: the error is logged, the script still
    // plays and the status stays 0.
    const GameRun r = RunGame("--headless --scene Nowhere --data-dir " + dir / "data" + " --script " + dir / "walk.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Scene 'Nowhere' couldn't be loaded"), std::string::npos);
    EXPECT_NE(r.err.find("INFO halfway there"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "mid.png"));
}

TEST(CommandLine, OptionsAreParsedStrictly) {
    // 10x10 has the right form, so it is refused for its values. The others fail on form: no
    // height, a seed and a time that are not numbers, and a flag without its value.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "10x10"}, {"--size", "472x"}, {"--seed", "-x"}, {"--quit-after", "soon"}, {"--scene"}};
    for (const auto& args : bad) {
        // ParseOptions takes the arguments in the form main gets them, with the program's name
        // first. The pointers lead into the strings of args, which must outlive argv.
        std::vector<char*> argv{const_cast<char*>("cupcake")};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(int(argv.size()), argv.data(), o, error)) << args[0];
    }
    // Only a size given on the command line is kept exactly; the default may shrink to the display.
    for (const bool given : {false, true}) {
        std::vector<char*> argv{const_cast<char*>("cupcake")};
        if (given) argv.insert(argv.end(), {const_cast<char*>("--size"), const_cast<char*>("600x900")});
        Options o;
        std::string error;
        ASSERT_TRUE(ParseOptions(int(argv.size()), argv.data(), o, error)) << error;
        EXPECT_EQ(o.sizeGiven, given);
        // Without --size the width is 472; with 600x900 it is 600.
        EXPECT_EQ(o.width, given ? 600 : 472);
    }
}

}  // namespace
