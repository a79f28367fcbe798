// The real game binary, run the way a person starts it: on the build's assets, or on a
// copy of them that a test may damage first (a truncated sound, a broken template).
//
//   TempDir dir;
//   GameRun r = RunOnAssetsCopy(dir, "--quit-after 8", [](const fs::path& assets) {
//       fs::resize_file(assets / "Sound/pop.ogg", 100);
//   });
//   EXPECT_EQ(r.status, 0);  EXPECT_NE(r.log.find("..."), std::string::npos);
#pragma once
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace gametest {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;   // the exit status; -1 when the game did not exit by itself
    std::string out;   // standard output
    std::string err;   // standard error (the log lines go here too)
    std::string log;   // the log file, for RunOnAssetsCopy
};

inline std::string GameBinary() { return CUPCAKE_BINARY_DIR "/cupcake"; }
inline fs::path SourceAssets() { return CUPCAKE_SOURCE_DIR "/assets"; }

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempDir {
    fs::path path;
    TempDir() {
        static std::atomic<int> count = 0;
        path = fs::temp_directory_path() /
               ("cupcake-test-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        fs::remove_all(path);
        fs::create_directories(path);
        path = fs::canonical(path);  // as the game sees its own folder, with links resolved
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Runs `exe` with `args`, words for the shell (the temporary paths above need no quoting).
inline GameRun RunBinary(const std::string& exe, const std::string& args) {
    static std::atomic<int> count = 0;
    const fs::path errFile =
        fs::temp_directory_path() / ("cupcake-stderr-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    GameRun r;
    const std::string cmd = exe + " " + args + " 2>" + errFile.string();
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        const int raw = pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    r.err = ReadFile(errFile);
    std::error_code ec;
    fs::remove(errFile, ec);
    return r;
}

inline GameRun RunGame(const std::string& args) { return RunBinary(GameBinary(), args); }

// Copies the game's assets into `to` as plain files, so that any of them may be damaged
// without touching the originals (about 2.4 MB in 350 files: a few milliseconds).
inline bool CopyAssets(const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::copy(SourceAssets(), to, fs::copy_options::recursive, ec);
    return !ec;
}

// Copies the assets into `dir`/assets, lets `change` alter the copy, then runs the headless
// game on it with `flags`, a fresh data folder and a log file, which comes back in `log`.
inline GameRun RunOnAssetsCopy(const TempDir& dir, const std::string& flags,
                               const std::function<void(const fs::path& assets)>& change = {}) {
    const fs::path assets = dir.path / "assets";
    if (!CopyAssets(assets)) return {};
    if (change) change(assets);
    const fs::path log = dir.path / "log.txt";
    GameRun r = RunGame("--headless --assets " + assets.string() + " --data-dir " + (dir / "data") + " --log " +
                        log.string() + " " + flags);
    r.log = ReadFile(log);
    return r;
}

}  // namespace gametest
