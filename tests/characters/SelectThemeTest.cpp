// The theme selection: the entry glide to the theme in turn, a tap that focuses and a tap that
// chooses, the focus dots, the click blocker, and the choice read by the game.
#include <gtest/gtest.h>

#include "characters/Character.h"
#include "characters/CharacterUtils.h"
#include "characters/SelectThemeButton.h"
#include "characters/SelectThemeManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "frame/ScreenLoader.h"
#include "gameplay/GamePlayManager.h"

using namespace engine;
using namespace SelectTheme;

namespace {

const std::string kContent = "Canvas/Screen/Row/Viewport/Content/";
const char* const kNames[] = {"Girl", "Cow", "Witch", "Boy", "Panda"};

ScrollPoint* Focused() {
    SelectThemeManager* m = SelectThemeManager::Instance();
    return m && m->_scrollFocusController ? m->_scrollFocusController->CurrentFocusPoint.Value().get() : nullptr;
}

// Opens "Select" and waits for the entry glide to end (the click blocker goes).
bool Enter(Harness& h) {
    if (!h.LoadScene("Select")) return false;
    return h.RunUntil([] {
        SelectThemeManager* m = SelectThemeManager::Instance();
        return m && !m->Blocked() && Focused() && Focused()->IsFocused();
    }, 3);
}

int FocusedIndex() {
    for (int k = 0; k < 5; ++k)
        if (Focused() && Focused()->object()->name == kNames[k]) return k;
    return -1;
}

TEST(SelectTheme, EachEntryGlidesToTheNextThemeInTurnAndOnlyOneIsFocused) {
    Harness h;
    for (int entry = 0; entry < 6; ++entry) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(Enter(h));
        EXPECT_EQ(FocusedIndex(), entry % 5);
        int focused = 0, selectedDots = 0;
        for (const char* name : kNames) {
            auto* b = h.Get<SelectThemeButton>(kContent + name);
            ASSERT_NE(b, nullptr);
            focused += b->scrollPoint()->IsFocused();
            selectedDots += SelectThemeFocusButton::current() == b->focusButton();
        }
        EXPECT_EQ(focused, 1);
        EXPECT_EQ(selectedDots, 1);
        EXPECT_EQ(SelectThemeFocusButton::current(), h.Get<SelectThemeButton>(kContent + kNames[entry % 5])->focusButton());
    }
}

TEST(SelectTheme, AStoredFocusBeyondTheRowStillReleasesTheBlocker) {
    Harness h;
    Prefs::SetInt(SelectThemeManager::FOCUS_INDEX_KEY, 9);
    ASSERT_TRUE(Enter(h));
    EXPECT_EQ(FocusedIndex(), 0);
    EXPECT_EQ(Prefs::GetInt(SelectThemeManager::FOCUS_INDEX_KEY, -1), 1);
}

TEST(SelectTheme, AFirstTapFocusesATheSecondChoosesItAndTheGameReadsTheChoice) {
    Harness h;
    ASSERT_TRUE(Enter(h));
    ASSERT_EQ(FocusedIndex(), 0);
    // The cow is not in focus: a tap on the edge of her card that shows brings her in and
    // opens nothing.
    const Vec2 girl = ScreenPointOf(*h.Find(kContent + "Girl"));
    h.Tap(Vec2{float(engine::Screen::width()) - 6, girl.y});
    ASSERT_TRUE(h.RunUntil([] { return FocusedIndex() == 1 && Focused()->IsFocused(); }, 2));
    EXPECT_FALSE(MeboCore::ScreenLoader::IsLoadingScreen);
    EXPECT_FALSE(SelectThemeManager::Instance()->Blocked());
    // In focus, a tap chooses her: the blocker goes up and the choice is stored at once,
    // before the game comes in.
    Ref<Object> blocker = SelectThemeManager::Instance()->_clickBlocker;
    h.Press(ScreenPointOf(*h.Find(kContent + "Cow")));
    h.Release();
    EXPECT_TRUE(blocker && blocker->activeSelf());
    EXPECT_EQ(Prefs::GetInt(CharacterUtils::CHARACTER_INDEX_KEY, -1), 1);
    ASSERT_TRUE(h.RunUntil([] {
        const Scene* s = SceneManager::GetActiveScene();
        return s && s->name == "GamePlay" && !MeboCore::ScreenLoader::IsLoadingScreen;
    }, 6));
    h.Frames(2);
    EXPECT_EQ(GamePlayManager::characterKind, 1);
}

// The chosen character's reaction (the boy talks, the others do their own) is seen whole: the
// slide to the kitchen begins only once it has played.
TEST(SelectTheme, TheChosenCharacterReactsForTheWholeReactionBeforeTheSlide) {
    const struct {
        int theme;
        const char* reaction;
    } choices[] = {{0, "Unique"}, {3, "Talking"}};
    for (const auto& c : choices) {
        SCOPED_TRACE(kNames[c.theme]);
        Harness h;
        Prefs::SetInt(SelectThemeManager::FOCUS_INDEX_KEY, c.theme);
        ASSERT_TRUE(Enter(h));
        ASSERT_EQ(FocusedIndex(), c.theme);
        Character* character = h.Get<Character>(kContent + kNames[c.theme] + "/CharacterBox/Character");
        ASSERT_TRUE(character && character->animator && character->animator->controller);
        const AnimatorController& controller = *character->animator->controller;
        const int state = controller.FindState(c.reaction);
        ASSERT_TRUE(state >= 0 && controller.states[size_t(state)].clip);
        const float length = controller.states[size_t(state)].clip->length;
        ASSERT_TRUE(h.Tap(kContent + kNames[c.theme]));
        int frames = 0, reacting = 0;
        for (; !MeboCore::ScreenLoader::IsLoadingScreen && frames < 600; ++frames) {
            reacting += character->animator->CurrentStateName() == c.reaction;
            h.Frames(1);
        }
        EXPECT_GE(float(frames) * Harness::kStep, length - Harness::kStep) << "the slide waits for the reaction";
        EXPECT_GE(reacting, frames - 2) << "and the character reacts all that time";
    }
}

// A quick flick does not coast: the row glides at once onto the next card that way (the last
// card stays put) and rests there within half a second; while it glides, a tap on the card it
// goes to chooses nothing.
TEST(SelectTheme, AFastSwipeSettlesOnTheNextCardAtOnceAndTheGlidingRowTakesNoTap) {
    const struct {
        int from;
        float pixels;  // the finger's way, to the right
        int restsOn;
    } flicks[] = {{0, -140, 1}, {2, 140, 1}, {4, -140, 4}};
    Harness h;
    for (const auto& f : flicks) {
        SCOPED_TRACE("from " + std::to_string(f.from) + " by " + std::to_string(int(f.pixels)));
        Prefs::SetInt(SelectThemeManager::FOCUS_INDEX_KEY, f.from);
        ASSERT_TRUE(Enter(h));
        ASSERT_EQ(FocusedIndex(), f.from);
        auto* mover = h.Get<EasedScrollRectMover>("Canvas/Screen/Row");
        auto* view = h.Get<ScrollRect>("Canvas/Screen/Row");
        ASSERT_TRUE(mover && view);
        const Vec2 mid{float(engine::Screen::width()) / 2, ScreenPointOf(*h.Find(kContent + kNames[f.from])).y};
        h.Press(mid);
        for (int i = 1; i <= 4; ++i) h.Move(mid + Vec2{f.pixels * float(i) / 4, 0});
        h.Release();
        const bool glides = f.restsOn != f.from;
        if (glides) {
            EXPECT_TRUE(mover->Moving) << "the glide begins at the release";
            ASSERT_TRUE(h.Tap(kContent + kNames[f.restsOn]));
            EXPECT_TRUE(mover->Moving);
            EXPECT_FALSE(SelectThemeManager::Instance()->Blocked()) << "nothing was chosen";
            EXPECT_EQ(Prefs::GetInt(CharacterUtils::CHARACTER_INDEX_KEY, -1), -1);
        }
        EXPECT_TRUE(h.RunUntil([&] {
            return !mover->Moving && !view->dragging() && view->velocity == Vec2{0, 0} && Focused() &&
                   Focused()->IsFocused();
        }, 0.5)) << "at rest within half a second";
        EXPECT_EQ(FocusedIndex(), f.restsOn);
        const CanvasGroup* group = h.Get<CanvasGroup>("Canvas/Screen/Row");
        EXPECT_TRUE(group && group->blocksRaycasts) << "touches come back at rest";
    }
    // A dot's glide takes no tap either: the card it brings in is already the focus, but a tap
    // on it before it arrives chooses nothing.
    ASSERT_TRUE(h.Tap("Canvas/Screen/Dots/Dot3"));
    ASSERT_TRUE(h.Get<EasedScrollRectMover>("Canvas/Screen/Row")->Moving);
    ASSERT_TRUE(h.Tap(kContent + kNames[3]));
    EXPECT_FALSE(SelectThemeManager::Instance()->Blocked());
    EXPECT_EQ(Prefs::GetInt(CharacterUtils::CHARACTER_INDEX_KEY, -1), -1);
}

TEST(SelectTheme, AFocusDotBringsItsThemeIntoFocus) {
    Harness h;
    ASSERT_TRUE(Enter(h));
    ASSERT_TRUE(h.Tap("Canvas/Screen/Dots/Dot4"));
    ASSERT_TRUE(h.RunUntil([] { return FocusedIndex() == 4 && Focused()->IsFocused(); }, 2));
    EXPECT_EQ(SelectThemeFocusButton::current(), h.Get<SelectThemeFocusButton>("Canvas/Screen/Dots/Dot4"));
}

TEST(SelectTheme, TheBackButtonSlidesHomeOnce) {
    Harness h;
    ASSERT_TRUE(Enter(h));
    ASSERT_TRUE(h.Tap("Canvas/Screen/BackButton"));
    ASSERT_TRUE(h.RunUntil([] {
        const Scene* s = SceneManager::GetActiveScene();
        return s && s->name == "Home" && !MeboCore::ScreenLoader::IsLoadingScreen;
    }, 3));
}

}  // namespace
