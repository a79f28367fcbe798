// Where the game's resources live. A resource path ("MeboCore/Windows/RateUs") is that
// path under the assets folder, whatever the file's extension.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class Assets {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Further folders searched after the root, in order (tests add their own fixtures).
    static void AddSearchRoot(std::string root);
    static void ClearSearchRoots();
    // The full path of the first existing file `path` + one of `extensions` ("" when none).
    static std::string Find(const std::string& path, std::initializer_list<const char*> extensions);
    // Resource paths (without extension) of every file in a folder with one of the extensions.
    static std::vector<std::string> ListFolder(const std::string& folder,
                                               std::initializer_list<const char*> extensions);
    static bool ReadText(const std::string& fullPath, std::string& out);
};

}  // namespace engine
