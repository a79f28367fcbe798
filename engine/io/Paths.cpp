#include "engine/io/Paths.h"

#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_PICTURES_DIR out of a user-dirs.dirs file: a line XDG_PICTURES_DIR="$HOME/Pictures"
// (a path relative to the home folder, or an absolute one). Empty when it is not there.
std::string FromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
        value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) return home.empty() ? "" : home + value.substr(5);
        return !value.empty() && value.front() == '/' ? value : "";
    }
    return {};
}

}  // namespace

std::string Paths::DesktopPicturesFolder() {
    if (std::string set = Env("XDG_PICTURES_DIR"); !set.empty()) return set;
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty())
        if (std::string listed = FromUserDirs(config + "/user-dirs.dirs", home); !listed.empty()) return listed;
    return home.empty() ? "" : home + "/Pictures";
}

}  // namespace engine
