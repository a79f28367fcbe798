// Every button a child can use on the theme selection and on the end scene is wholly on screen
// and at least a finger's size at each of the four screen shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TouchTargets.h"
#include "characters/SelectThemeManager.h"
#include "engine/testing/Harness.h"
#include "frame/HomeLayout.h"

using namespace engine;

namespace {

// Loads a scene once for each shape in touch::kShapes, waits until it has settled, then hands the
// paths of its buttons to ExpectTargets. That helper looks up each path and expects an empty text
// from touch::TargetProblem; a text that isn't empty fails with the path beside it. Paths of the
// scene are found through the harness, overlay paths from the overlay object itself, and null goes
// to the check when there is no overlay. These are expectations, not assertions, so one bad button
// doesn't hide the next.
void ExpectTargets(const Harness& h, const touch::Shape& shape, const std::vector<std::string>& paths,
                   Object* overlay = nullptr, const std::vector<std::string>& overlayPaths = {}) {
    for (const std::string& path : paths)
        EXPECT_EQ(touch::TargetProblem(h.Find(path), shape), "") << path;
    for (const std::string& path : overlayPaths)
        EXPECT_EQ(touch::TargetProblem(overlay ? overlay->Find(path) : nullptr, shape), "") << path;
}

TEST(TouchTargets, TheThemeSelectionsCardInFocusDotsAndBackButtonAreWholeAndBigAtEveryShape) {
    for (const touch::Shape& shape : touch::kShapes) {
        SCOPED_TRACE(shape.Name());
        Harness h(touch::OptionsFor(shape));
        ASSERT_TRUE(h.LoadScene("Select"));
        // Instance() is tested for null at each poll before Blocked() is asked, so the wait can
        // start before a manager exists.
        ASSERT_TRUE(h.RunUntil([] {
            const auto* m = SelectTheme::SelectThemeManager::Instance();
            return m && !m->Blocked();
        }, 4));
        h.Frames(2);
        // The first visit focuses the first card.
        std::vector<std::string> paths = {"Canvas/Screen/BackButton", "Canvas/Screen/Row/Viewport/Content/Girl"};
        for (int k = 0; k < 5; ++k) paths.push_back("Canvas/Screen/Dots/Dot" + std::to_string(k));
        ExpectTargets(h, shape, paths);
    }
}

TEST(TouchTargets, TheEndScenesButtonsAndItsOverlaysAreWholeAndBigAtEveryShape) {
    for (const touch::Shape& shape : touch::kShapes) {
        SCOPED_TRACE(shape.Name());
        Harness h(touch::OptionsFor(shape));
        ASSERT_TRUE(h.LoadScene("EndSession"));
        h.RunSeconds(0.5);
        // An assertion, since the call below reads canvasInstance() through this pointer.
        ASSERT_TRUE(MeboCore::EndSessionLayout::Instance);
        ExpectTargets(h, shape,
                      {"Canvas/Screen/SnapshotButtonHolder/SnapshotButton",
                       "Canvas/Screen/PlayAgainButtonHolder/PlayAgainButton",
                       "Canvas/Screen/MoreGamesButtonHolder/MoreGamesButton"},
                      MeboCore::EndSessionLayout::Instance->canvasInstance(),
                      {"TopLeft/ForParentsButton", "TopRight/RateUsButton"});
    }
}

}  // namespace
