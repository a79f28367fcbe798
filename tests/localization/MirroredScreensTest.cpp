// The screens in a right-to-left language: the kitchens behind them are drawn turned over and
// the buttons take the mirrored corners, so the art still keeps clear of them.
#include <gtest/gtest.h>

#include "engine/io/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "frame/Constants.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "localization/RTLUtils.h"
#include "localization/SystemLanguage.h"

using namespace MeboCore;
using Keys = Constants::PreferenceKeys;

namespace {

engine::Harness::Options Sized(int w, int h) {
    engine::Harness::Options o;
    o.width = w, o.height = h;
    return o;
}

// Call this after the harness is built and before LoadScene, since the scene is expected to come
// up in the stored language.
void Hebrew() {
    engine::Prefs::SetString(Keys::COUNTRY, "Israel");
    engine::Prefs::SetInt(Keys::LANGUAGE, int(SystemLanguage::Hebrew));
}

// A missing object fails the test but still yields 0, which would pass a check for the left half,
// so the failure recorded here is the one to read.
float X(engine::Harness& h, const char* path) {
    engine::Object* o = h.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? engine::ScreenPointOf(*o).x : 0;
}

TEST(MirroredScreens, HomeTurnsItsKitchenAndSwapsTheCornersOnEveryShape) {
    for (auto [w, hgt] : {std::pair{472, 1024}, {1024, 768}, {2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        engine::Harness h(Sized(w, hgt));
        Hebrew();
        ASSERT_TRUE(h.LoadScene("Home"));
        // The overlay's buttons may not be there as soon as the scene has loaded, so the test
        // waits for one of them before measuring.
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("HomeOverlay/TopRight/RateUsButton") != nullptr; }, 2));
        h.Frames(2);
        EXPECT_LT(h.Find("Canvas/Screen/Background")->transform.localScale.x, 0.f);
        const float half = w / 2.f;
        // The paths keep the names of the designed corners: what sits under TopRight must now be
        // left of the middle, x below 236 on the 472 wide screen.
        EXPECT_LT(X(h, "HomeOverlay/TopRight/RateUsButton"), half) << "the star on the left";
        EXPECT_GT(X(h, "HomeOverlay/TopLeft/ForParentsButton"), half) << "the padlock on the right";
        EXPECT_GT(X(h, "HomeOverlay/Languages/LanguagesButton"), half);
        // The languages button shares the right half with the padlock, so its place is checked
        // against the padlock too: it stays on the inner side.
        EXPECT_LT(X(h, "HomeOverlay/Languages/LanguagesButton"), X(h, "HomeOverlay/TopLeft/ForParentsButton"));
        for (const char* p : {"HomeOverlay/TopRight/RateUsButton", "HomeOverlay/TopLeft/ForParentsButton",
                              "HomeOverlay/Languages/LanguagesButton"}) {
            const float x = X(h, p);
            // This tests one point of each button, not its whole width.
            EXPECT_TRUE(x > 0 && x < w) << p << " on screen";
        }
    }
}

TEST(MirroredScreens, TheEndSceneAndTheThemeSelectionKeepTheirBackgroundsTurnedOver) {
    engine::Harness h(Sized(2340, 1080));
    Hebrew();
    ASSERT_TRUE(h.LoadScene("EndSession"));
    h.RunSeconds(0.5);
    // Fitting the background to the screen also sets its scale, so the sign has to survive that
    // step.
    EXPECT_LT(h.Find("Canvas/Screen/Background")->transform.localScale.x, 0.f) << "through the cover rule";
    // The second scene loads in the same harness without storing the language again, so the
    // setting must carry over.
    ASSERT_TRUE(h.LoadScene("Select"));
    h.RunSeconds(0.5);
    EXPECT_LT(h.Find("Canvas/Screen/Background")->transform.localScale.x, 0.f);
    EXPECT_GT(X(h, "Canvas/Screen/BackButton"), 2340 / 2.f) << "back is at the right";
    EXPECT_LT(h.Find("Canvas/Screen/BackButton/Icon")->transform.localScale.x, 0.f) << "its arrow points right";
}

// The game's own leave question (where no native box can be shown) in Hebrew: its texts in the
// order the element draws right-to-left script, its answers swapped.
TEST(MirroredScreens, TheLeaveQuestionReadsRightToLeftWithItsAnswersSwapped) {
    engine::Harness h;
    Hebrew();
    ASSERT_TRUE(h.LoadScene("Home"));
    h.RunSeconds(1.5);
    h.Back();
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("WindowManager/Message/Panel/No") != nullptr; }, 2));
    // The panel exists by now; the extra time lets it settle before texts and positions are read.
    h.RunSeconds(0.6);
    const std::string title = LocalizationManager::instance->GetLocalizedSentence("android_dialog_title").sentence;
    auto* shown = h.Get<engine::Text>("WindowManager/Message/Panel/Header/Title");
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->text, title) << "not drawn in stored order";
    // No element is passed, so the expected title has no added line breaks, and the match holds
    // only while the title fits on one line.
    EXPECT_EQ(shown->text, RTLUtils::GetRTLText(title));
    EXPECT_GT(X(h, "WindowManager/Message/Panel/No"), X(h, "WindowManager/Message/Panel/GotIt")) << "no on the right";
}

}  // namespace
