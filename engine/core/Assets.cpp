/*
 * Turns relative resource paths into files on disk by trying a main root and then the search roots
 * in order. The roots are process-wide statics: the main one is worked out at first use from the
 * executable's folder and can be replaced, the others are added at run time. Lookups and listings
 * check the path first, then walk a fresh copy of the root list. Reading is a separate step that
 * takes a full path.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/BasePath.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// The initialiser runs once, at the first call from anywhere, so even SetRoot first searches the
// candidates and then overwrites the result.
std::string& RootRef() {
    static std::string root = Assets::LocateRoot(ExecutableDir());
    return root;
}
std::vector<std::string>& Extra() {
    static std::vector<std::string> roots;
    return roots;
}

// A resource path is relative and never steps up: "Themes/0/item" but not "/etc/x" or "a/../../x".
bool IsPlainResourcePath(const std::string& path) {
    const fs::path p(path);
    if (p.has_root_path()) return false;
    // Whole parts are compared, so a name such as "a..b" passes, while "a/../b" is refused even
    // though it would stay inside.
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

// Both paths made absolute and normal; links inside the roots are the installer's and are
// followed as they are.
bool IsUnder(const fs::path& file, const std::string& root) {
    std::error_code ec;
    const fs::path f = fs::absolute(file, ec).lexically_normal();
    const fs::path base = fs::absolute(root, ec).lexically_normal();
    if (ec || base.empty()) return false;
    // Compared part by part, not as text: with the root /g/assets, the file /g/assets2/x differs
    // at "assets2" and is outside, where a test of the text's prefix would let it in.
    auto at = f.begin();
    for (const fs::path& part : base) {
        if (part.empty()) continue;  // a trailing slash
        if (at == f.end() || *at != part) return false;
        ++at;
    }
    return true;
}

// The root, then the search roots, in the order they are searched.
std::vector<std::string> AllRoots() {
    std::vector<std::string> roots{RootRef()};
    roots.insert(roots.end(), Extra().begin(), Extra().end());
    return roots;
}

std::string FindIn(const std::string& root, const std::string& path, std::initializer_list<const char*> extensions) {
    if (root.empty()) return {};  // never the file system's own root
    std::error_code ec;
    for (const char* ext : extensions) {
        std::string full = root + "/" + path + ext;
        if (fs::is_regular_file(full, ec)) return full;
    }
    return {};
}
}  // namespace

void Assets::SetRoot(std::string root) { RootRef() = std::move(root); }
const std::string& Assets::Root() { return RootRef(); }

std::vector<std::string> Assets::RootCandidates(const std::string& exeDir) {
    // An empty folder would make the candidates relative to the working directory.
    if (exeDir.empty()) return {};
    const fs::path dir(exeDir);
    return {(dir / "assets").string(), (dir / CUPCAKE_INSTALLED_ASSETS).lexically_normal().string()};
}

std::string Assets::LocateRoot(const std::string& exeDir) {
    for (const std::string& candidate : RootCandidates(exeDir))
        if (HoldsBuildList(candidate)) return candidate;
    return {};
}

bool Assets::HoldsBuildList(const std::string& root) {
    std::error_code ec;
    return !root.empty() && fs::is_regular_file(fs::path(root) / "Scenes/BuildList.json", ec);
}

void Assets::AddSearchRoot(std::string root) { Extra().push_back(std::move(root)); }
void Assets::ClearSearchRoots() { Extra().clear(); }

std::string Assets::Find(const std::string& path, std::initializer_list<const char*> extensions) {
    if (!IsPlainResourcePath(path)) {
        Log::Error("Resource path [" + path + "] leaves the assets folder; it is not read");
        return {};
    }
    // Roots are the outer loop, so an earlier root wins whatever the extension: for {".png",
    // ".jpg"}, a.jpg in the root is chosen over a.png in a search root.
    for (const std::string& root : AllRoots())
        if (std::string full = FindIn(root, path, extensions); !full.empty()) return full;
    return {};
}

std::vector<std::string> Assets::ListFolder(const std::string& folder, std::initializer_list<const char*> extensions) {
    std::vector<std::string> out;
    if (!IsPlainResourcePath(folder)) {
        Log::Error("Resource folder [" + folder + "] leaves the assets folder; it is not listed");
        return out;
    }
    for (const std::string& root : AllRoots()) {
        if (root.empty()) continue;  // never the file system's own root
        std::error_code ec;
        // A folder missing from one root sets ec and gives an empty loop, so the other roots are
        // still listed.
        for (const auto& entry : fs::directory_iterator(root + "/" + folder, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            const std::string ext = entry.path().extension().string();
            for (const char* e : extensions)
                if (ext == e) out.push_back(folder + "/" + entry.path().stem().string());
        }
    }
    // unique drops only neighbours, so the list must be sorted first. Repeats come from the same
    // name in two roots or under two extensions.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool Assets::IsInside(const std::string& fullPath) {
    const std::vector<std::string> roots = AllRoots();
    return std::any_of(roots.begin(), roots.end(), [&](const std::string& root) { return IsUnder(fullPath, root); });
}

bool Assets::ReadText(const std::string& fullPath, std::string& out) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file inserts nothing and sets the fail bit of ss, but str() still gives an empty
    // text and the read counts as a success.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace engine
