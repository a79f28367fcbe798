#include "engine/io/Paths.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// XDG_PICTURES_DIR out of a user-dirs.dirs file: a line XDG_PICTURES_DIR="$HOME/Pictures"
// (a path under the home folder, or an absolute one). Empty when it is not there, or when the
// value is neither of those (a relative path is logged and ignored).
std::string FromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
        value = value.substr(1, value.size() - 2);
        if (value == "$HOME" || value.compare(0, 6, "$HOME/") == 0) return home.empty() ? "" : home + value.substr(5);
        if (IsAbsolute(value)) return value;
        Log::Warning("XDG_PICTURES_DIR [" + value + "] in " + file + " is not an absolute path; it is ignored");
        return {};
    }
    return {};
}

}  // namespace

// A relative folder would depend on the folder the game was started from, so every relative
// value is passed over, as the desktop's own programs do.
std::string Paths::DesktopPicturesFolder() {
    if (std::string set = Env("XDG_PICTURES_DIR"); !set.empty()) {
        if (IsAbsolute(set)) return set;
        Log::Warning("XDG_PICTURES_DIR [" + set + "] is not an absolute path; it is ignored");
    }
    std::string home = Env("HOME");
    if (!home.empty() && !IsAbsolute(home)) {
        Log::Warning("HOME [" + home + "] is not an absolute path; there is no pictures folder under it");
        home.clear();
    }
    std::string config = Env("XDG_CONFIG_HOME");
    if (!IsAbsolute(config)) config = home.empty() ? "" : home + "/.config";
    if (!config.empty())
        if (std::string listed = FromUserDirs(config + "/user-dirs.dirs", home); !listed.empty()) return listed;
    return home.empty() ? "" : home + "/Pictures";
}

}  // namespace engine
