// Shared by the fuzz targets: a private asset root in a temporary folder, where each input
// is written as the file the reader under test expects, and a quiet log.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace fuzz {

// A fresh folder, made once per process and used as the only asset root.
inline const std::filesystem::path& AssetRoot() {
    static const std::filesystem::path root = [] {
        char pattern[] = "/tmp/cupcake-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        engine::Assets::SetRoot(made);
        engine::Assets::ClearSearchRoots();
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(AssetRoot(), ec);
        });
        return std::filesystem::path(made);
    }();
    return root;
}

// Writes the input as `relativePath` under the asset root and returns the full path.
inline std::string WriteAsset(const std::string& relativePath, const uint8_t* data, size_t size) {
    const std::filesystem::path file = AssetRoot() / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file.string();
}

}  // namespace fuzz
