// The sprite-rendered twin of a character: the same operations, frames and wiggle, drawn in
// the world, and a frame swap changes only the part's sprite.
#include "characters/CharacterSpriteRenderer.h"

#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

using namespace engine;
using chartest::Frame;

namespace {

// Adds a hand-built character to the shared fixture; eyes and mouth stay null until Build has run.
struct CharacterSpriteRendererTest : chartest::CharacterFixture {
    SpriteRenderer* eyes = nullptr;
    SpriteRenderer* mouth = nullptr;
    // The panda, put together from sprite renderers in the world.
    CharacterSpriteRenderer* Build() {
        Object* panda = Object::Create("Panda");
        panda->SetActive(false);  // configured before it wakes, as a template's copy is
        // The clips move this child while the wiggle turns the root, so the test can read the
        // wiggle alone from the root's rotation.
        Object* puppet = Object::Create("Puppet", panda);  // what the clips bob and squash
        Object* e = Object::Create("Eyes", puppet);
        Object* m = Object::Create("Mouth", puppet);
        eyes = e->AddComponent<SpriteRenderer>();
        mouth = m->AddComponent<SpriteRenderer>();
        Animator* animator = panda->AddComponent<Animator>();
        // The controller, characterIndex and the atlas must all belong to kind 4, since frame
        // names start with the index, as in 04_eyes_42.png.
        animator->controller = AnimatorController::Load("Art/Characters/4/Anim/Controller");
        auto* c = panda->AddComponent<CharacterSpriteRenderer>();
        c->eyes = eyes;
        c->mouth = mouth;
        c->characterIndex = 4;
        c->characterAnimationAtlas = Resources::LoadAtlas("Art/Characters/4/Face");
        panda->SetActive(true);
        h.Frames(1);
        return c;
    }
};

TEST_F(CharacterSpriteRendererTest, SwapsFramesOnItsRenderersAndReactsAsTheImageCharacterDoes) {
    CharacterSpriteRenderer* c = Build();
    ASSERT_TRUE(c->characterAnimationAtlas);
    ASSERT_TRUE(eyes->sprite && mouth->sprite);
    EXPECT_EQ(eyes->sprite->name, Frame(4, "eyes", 0));
    EXPECT_EQ(mouth->sprite->name, Frame(4, "mouth", 0));
    const Vec3 scale = mouth->transform().localScale;

    c->SetMouthFrame(1);
    EXPECT_EQ(mouth->sprite->name, Frame(4, "mouth", 1));
    EXPECT_EQ(mouth->transform().localScale, scale) << "a renderer is never resized";
    // Emptied first, so the message found below can only come from the next call.
    Log::Clear();
    c->SetEyesFrame(42);
    EXPECT_TRUE(Log::Contains("The frame [04_eyes_42.png] was not found"));
    EXPECT_EQ(eyes->sprite->name, Frame(4, "eyes", 0)) << "it keeps its picture";

    c->Idol();
    h.Frames(2);
    EXPECT_NEAR(c->Thrilled(), 1.1f, 1e-4f) << "the length of the clip it starts";
    // The extra frame allows for the wiggle starting an update late. Going from -4 to 4 in six
    // frames averages 1.33 a frame, so the tolerance of 1.5 forgives about one frame.
    h.RunSeconds(0.1 + 1 / 60.0);
    EXPECT_NEAR(c->object()->transform.localRotation, -4, 1.5f) << "the wiggle: -4 at 0.1 s";
    h.RunSeconds(0.1);
    EXPECT_NEAR(c->object()->transform.localRotation, 4, 1.5f) << "then +4 at 0.2 s";
    // About 0.82 s have now passed and the six steps end at 0.6 s, hence the much tighter
    // tolerance.
    h.RunSeconds(0.6);
    EXPECT_NEAR(c->object()->transform.localRotation, 0, 1e-3f);
    // The 1.1 s clip is still running here, so the frame is checked before another update can
    // change it.
    EXPECT_TRUE(c->object()->SendMessage("SetMouthFrame(0)"));
    EXPECT_EQ(mouth->sprite->name, Frame(4, "mouth", 0));
}

}  // namespace
