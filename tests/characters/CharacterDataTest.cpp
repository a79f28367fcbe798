// The character templates, animators and clips are data: these checks hold them to the art.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "CharacterTestSupport.h"
#include "characters/CharacterKind.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimationClip.h"

using namespace engine;
using chartest::Frame;

namespace {

struct CharacterDataTest : chartest::CharacterFixture {
    static nlohmann::json Manifest() {
        std::ifstream in(CUPCAKE_SOURCE_DIR "/assets/Art/Characters/frames.json");
        // With exceptions turned off, a missing or malformed file gives a discarded value instead
        // of a throw. Such a value contains no keys, so the caller's check for "characters" fails
        // cleanly.
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(CharacterDataTest, EachTemplateHasItsKindAtlasAndAnimatorWithEveryReaction) {
    for (int kind = 0; kind < CHARACTER_KIND_COUNT; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const Template t = Template::Load(chartest::BoxTemplate(kind));
        ASSERT_TRUE(t);
        // The checks read the template's own objects; no character is spawned, so what is tested
        // is the data as loaded.
        const Object* character = t.root()->Find("Character");
        ASSERT_NE(character, nullptr);
        const auto* c = character->GetComponent<Character>();
        const auto* animator = character->GetComponent<Animator>();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(c->characterIndex, kind);
        ASSERT_NE(c->characterAnimationAtlas, nullptr);
        // Frame names begin with the kind, as in 04_eyes_42.png, so an atlas that belongs to
        // another kind has no match.
        EXPECT_NE(FindAtlasSprite(*c->characterAnimationAtlas, Frame(kind, "eyes", 0)), nullptr) << "its own atlas";

        const AnimatorControllerPtr controller = animator->controller;
        ASSERT_NE(controller, nullptr);
        EXPECT_GE(controller->FindFloat("BlinkingInterval"), 0);
        // Each name is needed twice, as a trigger and as a state that has a clip.
        for (const char* state : {"Talking", "Unique", "Yuck", "Thrilled", "Yawn", "Blinking"}) {
            EXPECT_GE(controller->FindTrigger(state), 0) << state;
            const int s = controller->FindState(state);
            // This must stop the test, because s is used as an index next and -1 cast to size_t
            // would be far out of range.
            ASSERT_GE(s, 0) << state;
            EXPECT_NE(controller->states[size_t(s)].clip, nullptr) << state;
        }
        const AnimationClipPtr& blink = controller->states[size_t(controller->FindState("Blinking"))].clip;
        ASSERT_NE(blink, nullptr);
        // The clip refers to its hold parameter by name, so the text must equal the float
        // parameter looked up in the controller above.
        EXPECT_EQ(blink->holdParameter, "BlinkingInterval");
        EXPECT_TRUE(blink->loop);
    }
}

// Every frame a clip or a smile names is in the kind's atlas, and each reaction leaves the
// resting face (eyes and mouth 00) when it ends.
TEST_F(CharacterDataTest, EveryFrameTheClipsAndSmilesUseExistsAndReactionsEndAtRest) {
    for (int kind = 0; kind < CHARACTER_KIND_COUNT; ++kind) {
        const Template t = Template::Load(chartest::BoxTemplate(kind));
        ASSERT_TRUE(t);
        const Object* character = t.root()->Find("Character");
        const SpriteAtlasPtr atlas = character->GetComponent<Character>()->characterAnimationAtlas;
        const AnimatorControllerPtr controller = character->GetComponent<Animator>()->controller;
        ASSERT_NE(atlas, nullptr);
        ASSERT_NE(controller, nullptr);
        for (const AnimatorState& state : controller->states) {
            if (!state.clip) continue;
            SCOPED_TRACE("kind " + std::to_string(kind) + " clip " + state.clip->path);
            // For a clip that sends SetMouthFrame(21) and then SetMouthFrame(0), the mouth's entry
            // goes from 21 to 0 and passes; if 21 came last it would fail. A part the clip does
            // not touch gets no entry and is not checked.
            std::map<std::string, int> last;  // part -> the frame it is left on
            for (const ClipEvent& e : state.clip->events) {
                int n = 0;
                for (const char* part : {"mouth", "eyes"}) {
                    const std::string op = std::string("Set") + (part[0] == 'm' ? "Mouth" : "Eyes") + "Frame";
                    // Each event is tried against both operations. One that is neither, such as a
                    // call to something else, is passed over, so clips may carry other events.
                    if (!ReadOperation(e.message, op, n)) continue;
                    EXPECT_NE(FindAtlasSprite(*atlas, Frame(kind, part, n)), nullptr) << e.message;
                    last[part] = n;
                }
            }
            for (const auto& [part, frame] : last) EXPECT_EQ(frame, 0) << part << " at the end";
        }
        // The smiles are stored as text. std::stoi reads in base 10 by default, so a leading zero
        // does no harm: "08" gives 8.
        for (const std::string& smile : Character::SmileFrames(kind))
            EXPECT_NE(FindAtlasSprite(*atlas, Frame(kind, "mouth", std::stoi(smile))), nullptr) << kind << " " << smile;
    }
}

TEST_F(CharacterDataTest, TheFacePartsSitWhereTheArtPlacesThem) {
    const nlohmann::json manifest = Manifest();
    ASSERT_TRUE(manifest.contains("characters"));
    // The manifest drives the loop, so a character added there is checked without a change here;
    // the entry's own kind, not its place in the list, decides which one is spawned.
    for (const auto& entry : manifest["characters"]) {
        const int kind = entry["kind"];
        SCOPED_TRACE("kind " + std::to_string(kind));
        Character* c = Spawn(kind);
        ASSERT_NE(c, nullptr);
        Object* head = c->object()->Find("Puppet/Head");
        ASSERT_NE(head, nullptr);
        // The offsets are references into manifest, so it must stay alive and unchanged while
        // parts is in use. The head is measured from the body, but the eyes and mouth from the
        // head, the same parents their local positions are relative to.
        const struct {
            const Object* part;
            const nlohmann::json& offset;  // of its pivot from its parent's pivot
        } parts[] = {{head, entry["head"]["onBody"]},
                     {c->eyes->object(), entry["eyes"]["onHead"]},
                     {c->mouth->object(), entry["mouth"]["onHead"]}};
        for (const auto& p : parts) {
            EXPECT_NEAR(p.part->transform.localPosition().x, p.offset[0].get<float>(), 0.01f) << p.part->name;
            EXPECT_NEAR(p.part->transform.localPosition().y, p.offset[1].get<float>(), 0.01f) << p.part->name;
        }
    }
}

}  // namespace
