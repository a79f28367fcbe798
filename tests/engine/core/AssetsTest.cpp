/*
 * Hands escaping paths to the asset lookup and to the sprite, template and text loaders, expecting
 * an empty result and a logged refusal, then checks IsInside on single paths.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/testing/Harness.h"

using namespace engine;

// Content names resources by path; whatever it names, nothing outside the asset roots is read.
TEST(AssetsTest, ResourcePathsNeverLeaveTheAssetRoots) {
    Harness h;
    ASSERT_TRUE(h.ok());
    // The last path goes two folders down and three up, so it ends one level above the root.
    const std::string outside[] = {
        "../../../../../../../../usr/share/pixmaps/debian-logo",
        "/usr/share/pixmaps/debian-logo",
        "MeboCore/../../../../../../../etc/hostname",
        "MeboCore/Sprites/../../..",
    };
    for (const std::string& path : outside) {
        Log::Clear();
        EXPECT_EQ(Assets::Find(path, {"", ".svg", ".png", ".json"}), "") << path;
        EXPECT_FALSE(Resources::LoadSprite(path)) << path;
        EXPECT_FALSE(Template::Load(path)) << path;
        std::string text;
        EXPECT_FALSE(Resources::LoadText(path, text)) << path;
        EXPECT_TRUE(Log::Contains("[" + path + "] leaves the assets folder")) << path;
    }
    EXPECT_TRUE(Assets::ListFolder("../..", {".json"}).empty());

    EXPECT_TRUE(Assets::IsInside(Assets::Root() + "/Scenes/BuildList.json"));
    // A `..` that stays within the root is allowed, so the path must be resolved before it is
    // judged.
    EXPECT_TRUE(Assets::IsInside(Assets::Root() + "/Scenes/../Scenes/BuildList.json"));
    EXPECT_FALSE(Assets::IsInside(Assets::Root() + "/../CMakeLists.txt"));
    EXPECT_FALSE(Assets::IsInside("/etc/hostname"));
    // The root's text is a prefix of this path, so a plain text comparison would wrongly accept
    // it.
    EXPECT_FALSE(Assets::IsInside(Assets::Root() + "-sibling/file"));
}
