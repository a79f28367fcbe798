// Folders of the running game: where it keeps its data (preferences, cache, snapshots).
#pragma once
#include <string>

namespace engine {

class Paths {
public:
    static const std::string& persistentDataPath() { return persistent_; }
    // Snapshots saved "to the gallery" on the desktop.
    static std::string picturesPath() { return persistent_ + "/Pictures"; }
    static void SetPersistentDataPath(std::string path) { persistent_ = std::move(path); }

private:
    static inline std::string persistent_ = ".";
};

}  // namespace engine
