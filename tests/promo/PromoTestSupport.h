// Pictures and folders for the picture cache and catalogue tests.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/io/Picture.h"

namespace promotest {

// A w x h picture of one colour, as PNG bytes.
inline std::string Png(int w, int h, uint8_t r = 250, uint8_t g = 140, uint8_t b = 60) {
    engine::RgbaPicture picture;
    picture.width = w, picture.height = h;
    for (int i = 0; i < w * h; ++i) picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
    std::string png, error;
    picture.EncodePng(png, error);
    return png;
}

// A small, valid PNG whose header claims `side` x `side` pixels.
inline std::string PngClaiming(int side) {
    std::string png = Png(4, 4);
    for (int at : {16, 20}) {
        png[at] = char(side >> 24), png[at + 1] = char(side >> 16), png[at + 2] = char(side >> 8), png[at + 3] = char(side);
    }
    return png;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `folder`, as paths relative to it (by name alone, so a file that vanishes
// meanwhile, such as a writer's temporary file, is no error).
inline std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        out.push_back(it->path().lexically_relative(folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace promotest
