/*
 * Loads the Select scene and checks it in two ways, as a layout and as a control. The layout test
 * repeats for four window sizes: ScreenRect turns each character's box into window pixels, which
 * are compared with the window's edges and, through Overlap, with the boxes before it. The tap
 * test follows one touch through its effects: the talking animation, the stored choice and the
 * change to GamePlay. Each size and each name gets its own Harness, and two frames pass after
 * loading before anything is read.
 */
#include "characters/CharacterShowcase.h"

#include <set>

#include "CharacterTestSupport.h"
#include "characters/CharacterUtils.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "frame/ScreenLoader.h"

using namespace engine;

namespace {

// The box's rectangle on screen, in window pixels.
Rect ScreenRect(const Object* o) {
    // The object must sit under a Canvas, which does the conversion from world to screen.
    const Canvas* canvas = o->GetComponentInParent<Canvas>();
    Vec3 corners[4];
    o->transform.GetWorldCorners(corners);
    // The bounds start inside out, so the first corner replaces all four values. Taking the
    // extremes of every corner keeps the result right when the box is turned or the y axis is
    // flipped.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vec3& c : corners) {
        const Vec2 s = canvas->WorldToScreen({c.x, c.y});
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so boxes that only touch do not overlap: one from 0 to 10 and
    // one starting at 10 fail 10 < 10.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// All five characters, idling, fully on screen, apart, and big enough to tap, at each shape.
TEST(CharacterShowcase, TheSelectSceneShowsTheFiveCharactersIdlingAtEveryScreenShape) {
    const struct {
        // The tall windows are to give two rows and the wide ones a single row.
        int width, height, rows;
    } screens[] = {{472, 1024, 2}, {768, 1024, 2}, {1024, 768, 1}, {2340, 1080, 1}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Harness::Options options;
        options.width = s.width;
        options.height = s.height;
        Harness h(options);
        ASSERT_TRUE(h.LoadScene("Select"));
        h.Frames(2);
        ASSERT_NE(h.Find("Canvas/Screen/BackButton"), nullptr);
        auto* showcase = h.Get<CharacterShowcase>("Canvas/Screen/Characters");
        ASSERT_NE(showcase, nullptr);
        EXPECT_EQ(showcase->rows(), s.rows);
        const std::vector<Character*> characters = showcase->object()->GetComponentsInChildren<Character>();
        ASSERT_EQ(characters.size(), 5u);
        std::set<int> kinds;
        std::vector<Rect> boxes;
        for (Character* c : characters) {
            kinds.insert(c->characterIndex);
            EXPECT_EQ(c->animator->CurrentStateName(), "Blinking") << c->characterIndex;
            const Rect r = ScreenRect(c->object());
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, float(s.width));
            EXPECT_LE(r.y + r.height, float(s.height));
            EXPECT_GE(r.width, 120) << "a child's finger finds it";
            // Each box is compared only with those already stored, which covers every pair once: 0
            // + 1 + 2 + 3 + 4 = 10 for five characters.
            for (const Rect& other : boxes) EXPECT_FALSE(Overlap(r, other)) << c->characterIndex;
            boxes.push_back(r);
        }
        // Together with the count of five, this also rules out a kind that appears twice.
        EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
    }
}

// A tap makes the character talk at once, stores it as the chosen one and slides on to the game.
TEST(CharacterShowcase, ATapOnACharacterMakesItTalkAndStartsTheGameWithIt) {
    for (const char* name : {"Girl", "Panda"}) {
        SCOPED_TRACE(name);
        Harness h;
        ASSERT_TRUE(h.LoadScene("Select"));
        h.Frames(2);
        const std::string box = std::string("Canvas/Screen/Characters/") + name;
        auto* tapped = h.Get<Character>(box + "/Character");
        // A bystander that is not the tapped one: Cow for Girl, Boy for Panda. It has to go on
        // blinking.
        auto* other = h.Get<Character>(std::string("Canvas/Screen/Characters/") + (name[0] == 'G' ? "Cow" : "Boy") +
                                       "/Character");
        ASSERT_NE(tapped, nullptr);
        ASSERT_NE(other, nullptr);
        const int kind = tapped->characterIndex;
        ASSERT_TRUE(h.Tap(box + "/Character/Puppet/Body"));
        h.Frames(1);
        EXPECT_EQ(tapped->animator->CurrentStateName(), "Talking");
        EXPECT_EQ(chartest::SpriteName(tapped->mouth.get()), chartest::Frame(kind, "mouth", 21));
        EXPECT_EQ(other->animator->CurrentStateName(), "Blinking");
        // The default of -1 is no character's index, so a choice that was not stored cannot pass.
        EXPECT_EQ(Prefs::GetInt(CharacterUtils::CHARACTER_INDEX_KEY, -1), kind);
        // The scene's name alone is not enough, as GamePlay can be active while the loading screen
        // is still up. The Select characters are not read again from here on, since their scene is
        // being left.
        ASSERT_TRUE(h.RunUntil([] {
            const Scene* s = SceneManager::GetActiveScene();
            return s && s->name == "GamePlay" && !MeboCore::ScreenLoader::IsLoadingScreen;
        }, 10));
    }
}

}  // namespace
