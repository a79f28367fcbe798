// The game started on a damaged copy of its assets, as a bad install or a careless edit
// would leave it: each fault is logged and the game still reaches its home screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/GameRun.h"

namespace {

using namespace gametest;

// Replaces the first `from` in the file with `to`.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

const char* const kOverlay = "Prefabs/HomeOverlay.json";

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    const char* logged;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedAssets : public testing::TestWithParam<Damage> {};

TEST_P(DamagedAssets, AreLoggedAndTheGameGoesOn) {
    const Damage& d = GetParam();
    TempDir dir;
    // Sounds decode on a worker while the game runs; 3 s gives it time to reach the damaged one.
    const GameRun r = RunOnAssetsCopy(dir, "--scene Home --quit-after 3", d.apply);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.log.find("Scene loaded: Home"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(d.logged), std::string::npos) << r.log;
}

INSTANTIATE_TEST_SUITE_P(
    Copies, DamagedAssets,
    testing::Values(
        Damage{"TruncatedSound",
               [](const fs::path& a) {
                   fs::resize_file(a / "MeboCore/Sound/GatePopUp.ogg", fs::file_size(a / "MeboCore/Sound/GatePopUp.ogg") / 2);
               },
               "Audio clip couldn't be decoded: path[MeboCore/Sound/GatePopUp]"},
        Damage{"SoundCutToItsHeader", [](const fs::path& a) { fs::resize_file(a / "MeboCore/Sound/WindowClose.ogg", 60); },
               "Audio clip couldn't be decoded: path[MeboCore/Sound/WindowClose]"},
        Damage{"TemplateIncludesItself",
               [](const fs::path& a) {
                   Edit(a / kOverlay, R"("name": "HomeOverlay",)", R"("name": "HomeOverlay", "template": "Prefabs/HomeOverlay",)");
               },
               "Template [Prefabs/HomeOverlay] includes itself: Prefabs/HomeOverlay -> Prefabs/HomeOverlay"},
        Damage{"DeeplyNestedTemplate",
               [](const fs::path& a) {
                   Edit(a / kOverlay, R"("sortingOrder": 10)",
                        "\"sortingOrder\": " + std::string(100000, '[') + std::string(100000, ']'));
               },
               "nested deeper than"},
        Damage{"WrongTypedFields",
               [](const fs::path& a) {
                   Edit(a / kOverlay, R"("name": "TopLeft",)", R"("name": 5, "tag": [], )");
                   Edit(a / kOverlay, R"("sortingOrder": 10)", R"("sortingOrder": 2e22)");
               },
               "The field [HomeOverlay/Canvas.sortingOrder] in "},
        Damage{"SpriteOutsideTheAssets",
               [](const fs::path& a) {
                   Edit(a / kOverlay, "MeboCore/Art/UI/icon_star", "../../../../../../../../usr/share/pixmaps/debian-logo");
               },
               "leaves the assets folder"}),
    [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

}  // namespace
