// Folders of the running game: where it keeps its data (preferences, cache) and where the
// pictures it saves "to the gallery" go.
#pragma once
#include <string>

namespace engine {

class Paths {
public:
    static const std::string& persistentDataPath() { return persistent_; }
    static void SetPersistentDataPath(std::string path) { persistent_ = std::move(path); }

    // The desktop's gallery: each album is a folder in it. The app sets it at start-up (see
    // DesktopPicturesFolder); empty until then.
    static const std::string& picturesPath() { return pictures_; }
    static void SetPicturesPath(std::string path) { pictures_ = std::move(path); }
    // The user's pictures folder: $XDG_PICTURES_DIR, else XDG_PICTURES_DIR in the user's
    // user-dirs.dirs, else ~/Pictures; a value that is not an absolute path is logged and
    // passed over. Empty when there is no home folder either.
    static std::string DesktopPicturesFolder();

private:
    static inline std::string persistent_ = ".";
    static inline std::string pictures_;
};

}  // namespace engine
