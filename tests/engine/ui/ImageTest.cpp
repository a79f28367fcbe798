#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "../render/RenderTestSupport.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

using namespace engine;
using namespace rendertest;

namespace {

// What an image draws, and whether its rectangle takes a tap, with and without a sprite: a
// 200 x 200 image in the middle of the white 472 x 1024 screen, one canvas unit per pixel.
TEST(ImageTest, WithoutASpriteNothingIsDrawnUnlessAskedButTheRectangleStillTakesTaps) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
    Object* canvas = Object::Create("Images");
    canvas->transform.isRect = true;
    canvas->AddComponent<Canvas>()->sortingOrder = 40;

    const struct {
        const char* what;
        bool sprite, plainRect;
        Color drawn;
    } cases[] = {
        {"no sprite: an invisible hit area", false, false, kWhite},
        {"no sprite, a plain rectangle of its colour", false, true, kRed},
        {"a sprite, tinted by the colour", true, false, kRed},
        {"a sprite wins over the plain rectangle", true, true, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Object* o = Object::Create("Image", canvas);
        o->transform.isRect = true;
        o->transform.sizeDelta = {200, 200};
        auto* image = o->AddComponent<Image>();
        int taps = 0;
        auto* button = o->AddComponent<Button>();
        button->transition = Transition::None;  // keeps the image's own colour
        Connection tapped = button->onClick.Subscribe([&] { ++taps; });
        image->color = c.sprite ? kWhite : kRed;
        if (c.sprite) image->sprite = HalvesSprite(20, 20, kRed, kRed);
        image->plainRect = c.plainRect;

        const Picture pic = Shoot(h);
        ASSERT_TRUE(pic.surface);
        EXPECT_TRUE(Looks(pic.At(236, 512), c.drawn));
        EXPECT_TRUE(Looks(pic.At(100, 512), kWhite)) << "outside the rectangle";
        h.Tap(Vec2{236, 512});
        h.Tap(Vec2{100, 512});
        EXPECT_EQ(taps, 1) << "the rectangle, and only it, takes the tap";
        Object::Destroy(o);
        h.Frames(1);
    }
}

// The Inactive material draws the picture grey and dimmed: a red half and a blue half both turn
// to greys, red lighter than blue as luminance has it, and nothing of either hue is left. Set
// back to none, the same image draws in colour again. Templates name it.
TEST(ImageTest, TheInactiveMaterialDrawsGreyAndNoneDrawsTheColoursAgain) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
    Object* canvas = Object::Create("Images");
    canvas->transform.isRect = true;
    canvas->AddComponent<Canvas>()->sortingOrder = 40;
    Object* o = Object::Create("Image", canvas);
    o->transform.isRect = true;
    o->transform.sizeDelta = {200, 200};
    auto* image = o->AddComponent<Image>();
    image->sprite = HalvesSprite(20, 20, kRed, kBlue);
    image->material = Material::Inactive;
    Picture pic = Shoot(h);
    ASSERT_TRUE(pic.surface);
    const Color left = pic.At(180, 512), right = pic.At(290, 512);
    for (const Color& c : {left, right}) {
        EXPECT_NEAR(c.r, c.g, 0.02f);
        EXPECT_NEAR(c.g, c.b, 0.05f);
        EXPECT_LT(c.r, 0.8f) << "dimmed against the white screen";
    }
    EXPECT_GT(left.r, right.r) << "red is the lighter grey";
    image->material = Material::None;
    pic = Shoot(h);
    EXPECT_TRUE(Looks(pic.At(180, 512), kRed));
    EXPECT_TRUE(Looks(pic.At(290, 512), kBlue));

    LoadContext ctx;
    Image configured;
    configured.Configure(Json::parse(R"({"material": "Inactive"})"), ctx);
    EXPECT_EQ(configured.material, Material::Inactive);
    configured.Configure(Json::parse(R"({"material": null})"), ctx);
    EXPECT_EQ(configured.material, Material::None);
    configured.Configure(Json::parse(R"({"material": "Shiny"})"), ctx);
    EXPECT_EQ(configured.material, Material::None) << "an unknown name is reported and draws as it is";
}

}  // namespace
