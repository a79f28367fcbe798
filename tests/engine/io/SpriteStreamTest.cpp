#include "engine/io/SpriteStream.h"

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"

using namespace engine;

namespace {

constexpr const char* kCatAtlas = "MeboCore/Art/Splash/CatAtlas";

std::vector<std::string> Peaking(int first, int last) {
    std::vector<std::string> names;
    char name[32];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, "cat_peaking%04d", i);
        names.push_back(name);
    }
    return names;
}

// Each frame shown is the one asked for, drawn as the whole atlas would draw it; only the
// window round the frame shown holds textures, and a frame let go of comes back when the
// order reaches it again.
TEST(SpriteStreamTest, ShowsEachFrameInOrderHoldingOnlyTheWindow) {
    Harness h;
    const SpriteAtlasPtr atlas = Resources::LoadAtlas(kCatAtlas);
    ASSERT_NE(atlas, nullptr);
    std::vector<std::string> order = Peaking(1, 12);
    order.push_back("cat_peaking0001");
    constexpr int kAhead = 3;
    SpriteStream stream(kCatAtlas, order, kAhead);
    ASSERT_TRUE(stream.valid());
    std::weak_ptr<const Texture> first;
    for (const std::string& name : order) {
        const SpritePtr shown = stream.Show(name);
        ASSERT_NE(shown, nullptr) << name;
        const SpritePtr whole = atlas->GetSprite(name);
        EXPECT_EQ(shown->name, name);
        EXPECT_EQ(shown->texture->width(), whole->texture->width()) << name;
        EXPECT_EQ(shown->pivot, whole->pivot) << name;
        EXPECT_FLOAT_EQ(shown->pixelsPerUnit, whole->pixelsPerUnit) << name;
        EXPECT_LE(stream.texturesHeld(), kAhead + 1) << name;
        if (stream.position() == 0) first = shown->texture;
        stream.Pump(1e6);
    }
    EXPECT_EQ(stream.position(), int(order.size()) - 1);
    EXPECT_EQ(stream.outOfOrder(), 0);
    EXPECT_TRUE(first.expired()) << "the first frame went once it left the window, and came back anew";
}

TEST(SpriteStreamTest, TheWindowIsDecodedAheadAndFramesOutOfOrderStillCome) {
    Harness h;
    SpriteStream stream(kCatAtlas, Peaking(1, 10), 4);
    stream.FinishPending();
    EXPECT_EQ(stream.texturesHeld(), 5);
    for (const std::string& name : Peaking(1, 5)) EXPECT_NE(stream.Show(name), nullptr);
    EXPECT_EQ(stream.decodedHere(), 0) << "all of them were ready";

    struct Case {
        const char* name;
        bool found;
        int position;  // after it
    };
    for (const Case c : {Case{"cat_peaking0009", true, 8},       // a jump ahead
                         Case{"cat_peaking0002", true, 1},       // back: from the start again
                         Case{"cat_jump0003", true, 1},          // in the atlas, not in the order
                         Case{"no_such_frame", false, 1}}) {
        const SpritePtr shown = stream.Show(c.name);
        EXPECT_EQ(shown != nullptr, c.found) << c.name;
        if (shown) {
            EXPECT_EQ(shown->name, c.name);
        }
        EXPECT_EQ(stream.position(), c.position) << c.name;
    }
    EXPECT_EQ(stream.outOfOrder(), 3);
    EXPECT_FALSE(SpriteStream("MeboCore/Art/Splash/NoAtlas", Peaking(1, 2)).valid());
}

}  // namespace
