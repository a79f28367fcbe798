#include "engine/ui/RectMask2D.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "../../TestScenes.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRenderer.h"
#include "../render/RenderTestSupport.h"

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// A mask 200 x 200 in the middle of the 472 x 1024 screen (screen x 136..336, y 412..612), on a
// white background, with a canvas of one unit per pixel.
struct RectMaskTest : ::testing::Test {
    Harness h;
    Object* canvas = nullptr;
    Object* mask = nullptr;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
        canvas = Object::Create("Masks");
        canvas->transform.isRect = true;
        canvas->AddComponent<Canvas>()->sortingOrder = 40;
        mask = MakeRect("Mask", canvas, {200, 200});
        mask->AddComponent<RectMask2D>();
    }
    static Object* MakeRect(const char* name, Object* parent, Vec2 size) {
        Object* o = Object::Create(name, parent);
        o->transform.isRect = true;
        o->transform.sizeDelta = size;
        return o;
    }
    static Image* MakeImage(Object* parent, Vec2 size, Color color) {
        Image* image = MakeRect("Image", parent, size)->AddComponent<Image>();
        image->color = color;
        image->plainRect = true;
        return image;
    }
    // The frame as drawn, read back from a screenshot.
    using Picture = rendertest::Picture;
    Picture Shoot() { return rendertest::Shoot(h); }
};

::testing::AssertionResult Looks(Color got, Color want) {
    const float d = std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b);
    if (d < 0.1f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ")";
}

TEST_F(RectMaskTest, AnUprightPictureIsCutAtTheMaskWithItsTextureKeptInPlace) {
    // A 400-pixel picture, red on its left half and blue on its right, drawn at 1:1 across
    // screen x 36..436; the mask moved right to show only x 186..386 of it.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 400, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(pixels);
    const SDL_Rect left{0, 0, 200, 4}, right{200, 0, 200, 4};
    SDL_FillRect(pixels, &left, SDL_MapRGBA(pixels->format, 255, 0, 0, 255));
    SDL_FillRect(pixels, &right, SDL_MapRGBA(pixels->format, 0, 0, 255, 255));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::FromSurface(pixels, "halves");
    SDL_FreeSurface(pixels);
    ASSERT_TRUE(sprite->texture);
    sprite->rect = {0, 0, 400, 4};
    mask->transform.anchoredPosition = {50, 0};
    Image* image = MakeImage(mask, {400, 100}, kWhite);
    image->transform().anchoredPosition = {-50, 0};
    image->sprite = sprite;

    const Picture pic = Shoot();
    ASSERT_TRUE(pic.surface);
    const struct {
        int x;
        Color want;
    } row[] = {{100, kWhite}, {184, kWhite}, {188, kRed}, {230, kRed}, {242, kBlue}, {380, kBlue}, {390, kWhite}};
    for (const auto& p : row) EXPECT_TRUE(Looks(pic.At(p.x, 512), p.want)) << "x " << p.x;
    EXPECT_TRUE(Looks(pic.At(300, 450), kWhite)) << "above the 100-unit-high picture";
}

TEST_F(RectMaskTest, SlantedPicturesAndNestedMasksAreCutToWhatEveryMaskShows) {
    // A square as big as the mask, tilted: its corners poke out past the mask's sides, and the
    // mask's own corners are outside it.
    Image* tilted = MakeImage(mask, {200, 200}, kRed);
    tilted->transform().localRotation = 30;
    {
        const Picture pic = Shoot();
        ASSERT_TRUE(pic.surface);
        EXPECT_TRUE(Looks(pic.At(236, 420), kRed)) << "inside both";
        EXPECT_TRUE(Looks(pic.At(140, 416), kWhite)) << "the mask's corner, outside the square";
        EXPECT_TRUE(Looks(pic.At(236, 400), kWhite)) << "the square's corner above the mask";
        EXPECT_TRUE(Looks(pic.At(350, 512), kWhite)) << "and the one to the right";
    }
    // A second mask inside, shifted right by 100: only the overlap of both (x 236..336) shows.
    Object::Destroy(tilted->object());
    Object* inner = MakeRect("Inner", mask, {200, 200});
    inner->transform.anchoredPosition = {100, 0};
    inner->AddComponent<RectMask2D>();
    MakeImage(inner, {472, 400}, kBlue);
    const Picture pic = Shoot();
    ASSERT_TRUE(pic.surface);
    EXPECT_TRUE(Looks(pic.At(200, 512), kWhite)) << "in the outer mask only";
    EXPECT_TRUE(Looks(pic.At(300, 512), kBlue)) << "in both";
    EXPECT_TRUE(Looks(pic.At(380, 512), kWhite)) << "in the inner mask only";
}

TEST_F(RectMaskTest, PointersHitAMaskedGraphicOnlyWhereItShows) {
    // A wide button under the mask, and another one behind everything.
    int front = 0, back = 0;
    Object* behind = MakeRect("Behind", canvas, {472, 1024});
    behind->SetSiblingIndex(0);
    behind->AddComponent<Image>();
    Connection b = behind->AddComponent<Button>()->onClick.Subscribe([&] { ++back; });
    Image* wide = MakeImage(mask, {400, 100}, kRed);
    Connection f = wide->object()->AddComponent<Button>()->onClick.Subscribe([&] { ++front; });
    h.Frames(1);
    h.Tap(Vec2{236, 512});
    EXPECT_EQ(front, 1);
    h.Tap(Vec2{60, 512});
    EXPECT_EQ(front, 1) << "the button's cut-off part takes no tap";
    EXPECT_EQ(back, 1) << "what is behind it does";
    EXPECT_TRUE(EventSystem::IsPointerOverUI({60, 512}));

    mask->GetComponent<RectMask2D>()->SetEnabled(false);
    h.Frames(1);
    h.Tap(Vec2{60, 512});
    EXPECT_EQ(front, 2) << "without the mask the whole button counts";
}

TEST_F(RectMaskTest, ClippingKeepsTextureCoordinatesOnTheSurface) {
    const Rect clip{0, 0, 100, 100};
    std::vector<DrawList::Quad> out;
    auto quad = [](Vec2 bl, Vec2 tl, Vec2 tr, Vec2 br) {
        return DrawList::Quad{nullptr, {bl, tl, tr, br}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, kRed};
    };
    // Entirely inside, entirely outside.
    ClipQuad(quad({10, 90}, {10, 10}, {90, 10}, {90, 90}), clip, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].corners[2], (Vec2{90, 10}));
    out.clear();
    ClipQuad(quad({110, 90}, {110, 10}, {190, 10}, {190, 90}), clip, out);
    EXPECT_TRUE(out.empty());

    // Upright, hanging over the right and bottom edges: one quad, the texture cut with it.
    ClipQuad(quad({50, 150}, {50, 50}, {150, 50}, {150, 150}), clip, out);
    ASSERT_EQ(out.size(), 1u);
    const DrawList::Quad& cut = out[0];
    EXPECT_EQ(cut.corners[0], (Vec2{50, 100}));
    EXPECT_EQ(cut.corners[2], (Vec2{100, 50}));
    EXPECT_EQ(cut.uvs[0], (Vec2{0, 0.5f}));
    EXPECT_EQ(cut.uvs[2], (Vec2{0.5f, 0}));

    // A diamond round the clip's corner (0, 0): the pieces cover exactly the quarter inside,
    // every vertex inside the clip, each with the texture coordinate of its place on the diamond.
    out.clear();
    const DrawList::Quad diamond = quad({0, 50}, {-50, 0}, {0, -50}, {50, 0});
    ClipQuad(diamond, clip, out);
    ASSERT_FALSE(out.empty());
    float area = 0;
    for (const auto& q : out) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(clip.Contains(q.corners[i]));
            // Across this diamond the texture coordinates are u = (x - y + 50) / 100, v = (x + y + 50) / 100.
            const Vec2 p = q.corners[i];
            EXPECT_NEAR(q.uvs[i].x, (p.x - p.y + 50) / 100, 1e-5f);
            EXPECT_NEAR(q.uvs[i].y, (p.x + p.y + 50) / 100, 1e-5f);
        }
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = q.corners[i], b = q.corners[(i + 1) % 4];
            area += (a.x * b.y - b.x * a.y) / 2;
        }
    }
    EXPECT_NEAR(std::abs(area), 50 * 50 / 2.f, 0.01f);
}

}  // namespace
