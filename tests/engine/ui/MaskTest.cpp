#include "engine/ui/Mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../../TestScenes.h"
#include "../render/RenderTestSupport.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRenderer.h"

using namespace engine;
using namespace rendertest;

namespace {

// A 200 x 200 shape mask in the middle of the 472 x 1024 screen (screen x 136..336, y 412..612)
// on a white background, one canvas unit per pixel. Its sprite is blue, 200 pixels square, with a
// 50-pixel slice border at each corner.
struct MaskTest : ::testing::Test {
    Harness h;
    Object* mask = nullptr;
    Image* maskImage = nullptr;
    std::shared_ptr<Sprite> maskSprite;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
        Object* canvas = Object::Create("Masks");
        canvas->transform.isRect = true;
        canvas->AddComponent<Canvas>()->sortingOrder = 40;
        mask = MakeRect("Mask", canvas, {200, 200});
        maskSprite = std::make_shared<Sprite>(*HalvesSprite(200, 200, kBlue, kBlue));
        maskSprite->border = {50, 50, 50, 50};
        maskImage = mask->AddComponent<Image>();
        maskImage->sprite = maskSprite;
        maskImage->type = ImageType::Sliced;
        mask->AddComponent<Mask>();
    }
    static Object* MakeRect(const char* name, Object* parent, Vec2 size) {
        Object* o = Object::Create(name, parent);
        o->transform.isRect = true;
        o->transform.sizeDelta = size;
        return o;
    }
    Image* Child(Vec2 size) {
        Image* image = MakeRect("Picture", mask, size)->AddComponent<Image>();
        image->color = kRed;
        image->plainRect = true;
        return image;
    }
};

TEST_F(MaskTest, ChildrenAreCutToTheRoundedShapeOfTheSlicedSprite) {
    Child({300, 300});
    const Picture pic = Shoot(h);
    ASSERT_TRUE(pic.surface);
    const struct {
        int x, y;
        Color want;
        const char* where;
    } points[] = {
        {139, 415, kWhite, "the very corner, outside the arc"},
        {148, 424, kWhite, "53 pixels from the arc's centre, just outside"},
        {160, 436, kRed, "well inside the corner's arc"},
        {138, 512, kRed, "along the straight left edge"},
        {236, 414, kRed, "along the top edge"},
        {332, 608, kWhite, "the bottom-right corner"},
        {130, 512, kWhite, "outside the rectangle"},
        {236, 512, kRed, "the middle"},
    };
    for (const auto& p : points) EXPECT_TRUE(Looks(pic.At(p.x, p.y), p.want)) << p.where;
}

TEST_F(MaskTest, TheCornersFollowTheSpritesPixelsPerUnitAndTheMaskImageShowsOnlyWhenAsked) {
    Child({300, 100});
    {
        const Picture pic = Shoot(h);
        ASSERT_TRUE(pic.surface);
        EXPECT_TRUE(Looks(pic.At(236, 440), kWhite)) << "the mask's own picture is hidden";
    }
    // At 250 pixels per unit the 50-pixel border is 20 units: the arc is smaller.
    maskSprite->pixelsPerUnit = 250;
    Child({300, 300});
    {
        const Picture pic = Shoot(h);
        ASSERT_TRUE(pic.surface);
        EXPECT_TRUE(Looks(pic.At(145, 421), kRed)) << "inside the smaller arc";
        EXPECT_TRUE(Looks(pic.At(137, 413), kWhite)) << "still outside it";
    }
    mask->GetComponent<Mask>()->showMaskGraphic = true;
    for (auto& child : mask->children()) Object::Destroy(child.get());
    h.Frames(1);
    const Picture pic = Shoot(h);
    ASSERT_TRUE(pic.surface);
    EXPECT_TRUE(Looks(pic.At(236, 440), kBlue)) << "shown on request";
}

// An upright picture is cut by rectangles inside the outline and only its corners by the
// outline itself: where those pieces meet, at fractions of a pixel, no seam shows.
TEST_F(MaskTest, PiecesOfACutPictureMeetWithoutASeam) {
    mask->transform.anchoredPosition = {0.4f, -0.3f};
    Child({300, 300});
    const Picture pic = Shoot(h);
    ASSERT_TRUE(pic.surface);
    for (int y = 458; y <= 466; ++y) EXPECT_TRUE(Looks(pic.At(140, y), kRed)) << "left edge, y " << y;
    for (int x = 182; x <= 190; ++x) EXPECT_TRUE(Looks(pic.At(x, 415), kRed)) << "top edge, x " << x;
    for (int x = 282; x <= 290; ++x) EXPECT_TRUE(Looks(pic.At(x, 609), kRed)) << "bottom edge, x " << x;
    EXPECT_TRUE(Looks(pic.At(138, 414), kWhite)) << "the corner is still cut";
}

TEST(MaskClip, AQuadCutToAnOutlineKeepsItsTextureCoordinatesOnTheSurface) {
    // A 100-pixel square whose texture coordinates are its position / 100, cut to a diamond
    // touching its sides' middles (given in either winding).
    DrawList::Quad q{};
    const Vec2 corners[4] = {{0, 100}, {0, 0}, {100, 0}, {100, 100}};
    for (int i = 0; i < 4; ++i) q.corners[i] = corners[i], q.uvs[i] = corners[i] / 100.f;
    std::vector<Vec2> diamond = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    for (int winding = 0; winding < 2; ++winding) {
        std::vector<DrawList::Quad> out;
        ClipQuadToOutline(q, diamond, out);
        ASSERT_FALSE(out.empty());
        float area = 0;
        for (const auto& piece : out) {
            for (int k = 0; k < 4; ++k) {
                const Vec2 p = piece.corners[k];
                EXPECT_LE(std::abs(p.x - 50) + std::abs(p.y - 50), 50.01f) << "inside the diamond";
                EXPECT_NEAR(piece.uvs[k].x, p.x / 100, 1e-4f);
                EXPECT_NEAR(piece.uvs[k].y, p.y / 100, 1e-4f);
            }
            auto tri = [](Vec2 a, Vec2 b, Vec2 c) { return std::abs((b - a).x * (c - a).y - (b - a).y * (c - a).x) / 2; };
            area += tri(piece.corners[0], piece.corners[1], piece.corners[2]) +
                    tri(piece.corners[0], piece.corners[2], piece.corners[3]);
        }
        EXPECT_NEAR(area, 5000, 1) << "the pieces cover the diamond once";
        std::reverse(diamond.begin(), diamond.end());
    }
}

}  // namespace
