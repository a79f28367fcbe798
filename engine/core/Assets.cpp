#include "engine/core/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::string& RootRef() {
    static std::string root = CUPCAKE_ASSETS_DIR;
    return root;
}
std::vector<std::string>& Extra() {
    static std::vector<std::string> roots;
    return roots;
}
}  // namespace

void Assets::SetRoot(std::string root) { RootRef() = std::move(root); }
const std::string& Assets::Root() { return RootRef(); }
void Assets::AddSearchRoot(std::string root) { Extra().push_back(std::move(root)); }
void Assets::ClearSearchRoots() { Extra().clear(); }

std::string Assets::Find(const std::string& path, std::initializer_list<const char*> extensions) {
    std::error_code ec;
    for (const char* ext : extensions) {
        std::string full = Root() + "/" + path + ext;
        if (std::filesystem::is_regular_file(full, ec)) return full;
    }
    for (const std::string& root : Extra())
        for (const char* ext : extensions) {
            std::string full = root + "/" + path + ext;
            if (std::filesystem::is_regular_file(full, ec)) return full;
        }
    return {};
}

std::vector<std::string> Assets::ListFolder(const std::string& folder, std::initializer_list<const char*> extensions) {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path dir = Root() + "/" + folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        for (const char* e : extensions)
            if (ext == e) out.push_back(folder + "/" + entry.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool Assets::ReadText(const std::string& fullPath, std::string& out) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace engine
