// Where the game's resources live. A resource path ("MeboCore/Windows/RateUs") is that
// path under the assets folder, whatever the file's extension.
//
// A resource path always stays inside the asset roots: an absolute path or a ".." step is
// refused with a log line, so content can never make the game read a file of the system's.
// Links inside a root were put there by whoever installed the game and are followed.
//
// Unless set, the root is the first folder that holds a build list (Scenes/BuildList.json):
//   <exe dir>/assets                  a copied game; in the build tree, a link to the source's
//   <exe dir>/../share/<game>/assets  an install, wherever its prefix was moved
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class Assets {
public:
    static void SetRoot(std::string root);
    // "" when no root was set and none was found.
    static const std::string& Root();
    // The folders tried for the root, in order, for an executable in `exeDir`.
    static std::vector<std::string> RootCandidates(const std::string& exeDir);
    // The first candidate that holds a build list; "" when none does.
    static std::string LocateRoot(const std::string& exeDir);
    static bool HoldsBuildList(const std::string& root);
    // Further folders searched after the root, in order (tests add their own fixtures).
    static void AddSearchRoot(std::string root);
    static void ClearSearchRoots();
    // The full path of the first existing file `path` + one of `extensions` inside a root
    // ("" when none, logged when the path would leave the roots).
    static std::string Find(const std::string& path, std::initializer_list<const char*> extensions);
    // Resource paths (without extension) of every file with one of the extensions in that folder
    // of the root and of each search root, each path once.
    static std::vector<std::string> ListFolder(const std::string& folder,
                                               std::initializer_list<const char*> extensions);
    // True when `fullPath`, made absolute with its ".." steps resolved, lies inside the root or
    // a search root.
    static bool IsInside(const std::string& fullPath);
    static bool ReadText(const std::string& fullPath, std::string& out);
};

}  // namespace engine
