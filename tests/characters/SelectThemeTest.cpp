// The theme selection: the entry glide to the theme in turn, a tap that focuses and a tap that
// chooses, the focus dots, the click blocker, and the choice read by the game.
#include <gtest/gtest.h>

#include "characters/CharacterUtils.h"
#include "characters/SelectThemeButton.h"
#include "characters/SelectThemeManager.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/platform/Screen.h"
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
