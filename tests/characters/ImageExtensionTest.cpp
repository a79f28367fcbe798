/*
 * Checks that SetNativePivot gives an image's transform the pivot of its sprite, for atlas frames
 * and for a standalone picture, and that an image with no sprite is logged and left alone.
 */
#include "characters/ImageExtension.h"

#include "CharacterTestSupport.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

using namespace engine;

namespace {

// Adds a maker of bare images to the shared fixture; the images hang under the scene's canvas.
struct ImageExtensionTest : chartest::CharacterFixture {
    Image* MakeImage(Vec2 pivot) {
        Object* o = Object::Create("Part", h.Find("Canvas"));
        o->transform.isRect = true;
        o->transform.pivot = pivot;
        return o->AddComponent<Image>();
    }
};

TEST_F(ImageExtensionTest, SetNativePivotTakesTheSpritesPivotOverItsSize) {
    const SpriteAtlasPtr atlas = Resources::LoadAtlas("Art/Characters/0/Face");
    ASSERT_NE(atlas, nullptr);
    const struct {
        SpritePtr sprite;
        Vec2 pivot;  // pixels from the bottom-left corner over the picture's size (frames.json)
    } cases[] = {{FindAtlasSprite(*atlas, "00_mouth_00.png"), {65.f / 130, 66.f / 100}},
                 {FindAtlasSprite(*atlas, "00_eyes_03.png"), {100.f / 200, 42.f / 104}},
                 {Resources::LoadSprite("Art/Characters/0/head"), {150.f / 300, 20.f / 300}}};
    for (const auto& c : cases) {
        ASSERT_NE(c.sprite, nullptr);
        // This pivot matches none of the expected ones, so a call that changed nothing would fail.
        // The first case must move it to 65 / 130 = 0.5 and 66 / 100 = 0.66.
        Image* image = MakeImage({0.1f, 0.9f});
        image->sprite = c.sprite;
        ImageExtension::SetNativePivot(*image);
        EXPECT_NEAR(image->transform().pivot.x, c.pivot.x, 1e-3f) << c.sprite->name;
        EXPECT_NEAR(image->transform().pivot.y, c.pivot.y, 1e-3f) << c.sprite->name;
    }
}

TEST_F(ImageExtensionTest, AnImageWithoutASpriteIsLoggedAndLeftAsItWas) {
    Image* image = MakeImage({0.1f, 0.9f});
    Log::Clear();
    ImageExtension::SetNativePivot(*image);
    EXPECT_TRUE(Log::Contains("SetNativePivot"));
    // Exact comparison is right here, since an untouched pivot still holds the very floats it was
    // given.
    EXPECT_EQ(image->transform().pivot.x, 0.1f);
    EXPECT_EQ(image->transform().pivot.y, 0.9f);
}

}  // namespace
