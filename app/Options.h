// The game's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    int width = 472, height = 1024;
    bool sizeGiven = false;  // --size: the window opens at exactly that size
    std::string dataDir;
    std::string scene;
    std::optional<uint64_t> seed;
    std::optional<double> quitAfter;  // seconds of game time
    std::string screenshot;
    std::string script;
    std::string log;
    std::string frameLog;
    std::string quitOnScene;  // exit once the first frame of this scene is drawn
    bool editor = false;
    std::string catalogueUrl;  // base address of the more-games catalogue server; empty: the setting
    std::string assets;  // the asset root, made absolute; empty: found beside the executable
    std::string language;  // --language: a locale tag ("he_IL") to start as a device set to it
    bool help = false;
};

// False with a message in `error` for an unknown flag or a bad value. `--help` stops the
// parse: whatever follows it is not read.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();
