#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "RenderTestSupport.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using namespace rendertest;

namespace {

// A white 472 x 1024 screen under a camera of orthographic size 5: 102.4 pixels per unit,
// world (0, 0) at screen (236, 512).
struct SpriteRendererTest : ::testing::Test {
    Harness h;
    Camera* camera = nullptr;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("NoCanvas"));
        camera = Camera::main();
        ASSERT_TRUE(camera);
    }
    static Object* MakeCanvas(const char* name, RenderMode mode, Camera* by, int order) {
        Object* o = Object::Create(name);
        o->transform.isRect = true;
        auto* canvas = o->AddComponent<Canvas>();
        canvas->renderMode = mode;
        canvas->worldCamera = by;
        canvas->sortingOrder = order;
        return o;
    }
    static Image* MakeImage(Object* parent, Vec2 size, Color color) {
        Object* o = Object::Create("Image", parent);
        o->transform.isRect = true;
        o->transform.sizeDelta = size;
        auto* image = o->AddComponent<Image>();
        image->color = color;
        image->plainRect = true;
        return image;
    }
};

TEST_F(SpriteRendererTest, DrawsInWorldUnitsUnderTheCameraAmongCameraCanvasesByOrder) {
    // 200 x 100 pixels at 100 per unit: 2 x 1 units, 204.8 x 102.4 pixels on screen.
    Object* o = Object::Create("Sprite");
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = HalvesSprite(200, 100, kRed, kBlue);
    ASSERT_TRUE(sr->sprite);
    o->transform.SetPosition({1, 1, 0});  // centre at screen (338.4, 409.6)
    {
        const Picture pic = Shoot(h);
        ASSERT_TRUE(pic.surface);
        EXPECT_TRUE(Looks(pic.At(250, 410), kRed));
        EXPECT_TRUE(Looks(pic.At(420, 410), kBlue));
        EXPECT_TRUE(Looks(pic.At(230, 410), kWhite)) << "left of the sprite";
        EXPECT_TRUE(Looks(pic.At(338, 470), kWhite)) << "below the sprite";
    }
    // The camera follows: the sprite comes to the middle of the screen.
    camera->transform().SetPosition({1, 1, 0});
    EXPECT_TRUE(Looks(Shoot(h).At(150, 512), kRed));

    // A green camera canvas at order 0 over the whole screen, an overlay strip on the left.
    Object* camCanvas = MakeCanvas("CameraCanvas", RenderMode::ScreenSpaceCamera, camera, 0);
    Image* back = MakeImage(camCanvas, {}, kGreen);
    back->transform().anchorMin = {0, 0};
    back->transform().anchorMax = {1, 1};
    back->transform().sizeDelta = {0, 0};
    Object* overlay = MakeCanvas("Overlay", RenderMode::ScreenSpaceOverlay, nullptr, -100);
    MakeImage(overlay, {100, 2000}, kWhite)->transform().anchoredPosition = {-186, 0};  // x 0..100
    struct Case {
        int order;
        Color atSprite;
    } cases[] = {{1, kRed}, {-1, kGreen}, {0, kGreen}};  // a tie keeps scene order: the sprite came first
    sr->sprite = HalvesSprite(400, 100, kRed, kBlue);  // covers x 31..236 red
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        sr->sortingOrder = c.order;
        const Picture pic = Shoot(h);
        ASSERT_TRUE(pic.surface);
        EXPECT_TRUE(Looks(pic.At(150, 512), c.atSprite));
        EXPECT_TRUE(Looks(pic.At(50, 512), kWhite)) << "the overlay is over the world pass whatever its order";
        EXPECT_TRUE(Looks(pic.At(150, 200), kGreen)) << "the camera canvas away from the sprite";
    }
}

TEST_F(SpriteRendererTest, AHalfTurnAboutYDrawsAMirrorOnEveryPath) {
    // A 200 x 100 picture, red on its left and blue on its right, centred on the screen at
    // 1:1 both as a UI image and as a world sprite; a z turn sends it down the triangle path.
    struct Case {
        const char* name;
        bool world;
        float turn, eulerY;
        Color left, right;
    } cases[] = {
        {"image", false, 0, 0, kRed, kBlue},
        {"image mirrored", false, 0, 180, kBlue, kRed},
        {"image turned and mirrored", false, 10, 180, kBlue, kRed},
        {"sprite", true, 0, 0, kRed, kBlue},
        {"sprite mirrored", true, 0, 180, kBlue, kRed},
        {"sprite turned and mirrored", true, -10, 180, kBlue, kRed},
        {"sprite flipped and mirrored", true, 0, -180, kRed, kBlue},
    };
    Object* canvas = MakeCanvas("Canvas", RenderMode::ScreenSpaceOverlay, nullptr, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = nullptr;
        if (c.world) {
            o = Object::Create("Sprite");
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->sprite = HalvesSprite(200, 100, kRed, kBlue, camera->pixelsPerUnit());
            sr->flipX = c.eulerY < 0;
        } else {
            Image* image = MakeImage(canvas, {200, 100}, kWhite);
            image->sprite = HalvesSprite(200, 100, kRed, kBlue);
            o = image->object();
        }
        o->transform.localRotation = c.turn;
        o->transform.localEulerY = c.eulerY;
        const Picture pic = Shoot(h);
        ASSERT_TRUE(pic.surface);
        EXPECT_TRUE(Looks(pic.At(186, 512), c.left));
        EXPECT_TRUE(Looks(pic.At(286, 512), c.right));
        EXPECT_TRUE(Looks(pic.At(236, 450), kWhite)) << "the mirror keeps the height";
        Object::Destroy(o);
        h.Frames(1);
    }
}

TEST_F(SpriteRendererTest, TemplatesGiveTheYTurnAsTheMiddleOfThreeAngles) {
    LoadContext ctx;
    ctx.source = "test";
    ctx.singleRoot = true;
    const char* text = R"({"name": "A", "rotation": [0, 180, 30],
                           "children": [{"name": "B", "rotation": 15}]})";
    auto root = scenefile::BuildObject(Json::parse(text), ctx);
    ASSERT_TRUE(root);
    EXPECT_FLOAT_EQ(root->transform.localEulerY, 180);
    EXPECT_FLOAT_EQ(root->transform.localRotation, 30);
    const Object* b = root->GetChild(0);
    EXPECT_FLOAT_EQ(b->transform.localEulerY, 0);
    EXPECT_FLOAT_EQ(b->transform.localRotation, 15);
    // A copy keeps the turn, and its world matrix mirrors.
    auto copy = Object::Clone(*root);
    EXPECT_FLOAT_EQ(copy->transform.localEulerY, 180);
    const Affine m = copy->transform.WorldMatrix();
    EXPECT_LT(m.a * m.d - m.b * m.c, 0);
}

}  // namespace
