// Pictures of the frame as drawn: asked for during a frame, there by that frame's end-of-frame
// routines, and showing what was drawn, not what the end of the frame changes afterwards.
// The windowed case needs an X server and is asked for by CUPCAKE_WINDOW_TESTS=1; the system's
// GL and session-bus libraries keep allocations for the process's life, so run it without
// leak detection:
//   CUPCAKE_WINDOW_TESTS=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a build/cupcake_tests --gtest_filter='*FrameCapture*'

#include "engine/render/FrameCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "../../TestScenes.h"
#include "RenderTestSupport.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using namespace rendertest;

namespace {

// Shows its image red, asks for the frame, and turns the image blue once the frame is over.
class ShootsAtEndOfFrame : public Component {
    ENGINE_COMPONENT(ShootsAtEndOfFrame)
public:
    Ref<Image> image;
    std::shared_ptr<const FrameCapture::Shot> shot;
    bool doneAtEndOfFrame = false;
    void Take() { StartRoutine(Shoot()); }

private:
    Routine Shoot() {
        image->color = kRed;
        shot = FrameCapture::Request();
        co_await EndOfFrame();
        doneAtEndOfFrame = shot->done;
        image->color = kBlue;
    }
};
ENGINE_REGISTER_COMPONENT(ShootsAtEndOfFrame);

struct Case {
    const char* name;
    bool windowed;
};

class FrameCaptureTest : public ::testing::TestWithParam<Case> {};

TEST_P(FrameCaptureTest, ReadsTheFrameAsDrawnBeforeTheEndOfTheFrameChangesIt) {
    if (GetParam().windowed && (!std::getenv("DISPLAY") || !std::getenv("CUPCAKE_WINDOW_TESTS")))
        GTEST_SKIP() << "windowed: set CUPCAKE_WINDOW_TESTS=1 and run under an X server";
    Harness::Options options;
    options.width = 300;
    options.height = 200;
    options.windowed = GetParam().windowed;
    Harness h(options);
    ASSERT_TRUE(h.ok());
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("NoCanvas"));  // a white camera background

    Object* canvas = Object::Create("Canvas");
    canvas->transform.isRect = true;
    canvas->AddComponent<Canvas>();
    Object* square = Object::Create("Square", canvas);
    square->transform.isRect = true;
    square->transform.sizeDelta = {60, 60};
    square->transform.anchoredPosition = {-80, 40};  // centred on pixel (70, 60)
    auto* shooter = canvas->AddComponent<ShootsAtEndOfFrame>();
    shooter->image = square->AddComponent<Image>();
    shooter->image->plainRect = true;
    h.Frames(2);

    shooter->Take();
    EXPECT_EQ(FrameCapture::pending(), 1);
    h.Frames(1);
    ASSERT_TRUE(shooter->shot);
    EXPECT_TRUE(shooter->doneAtEndOfFrame) << "ready for the routine that asked";
    EXPECT_EQ(FrameCapture::pending(), 0);
    const FrameCapture::Shot& shot = *shooter->shot;
    ASSERT_TRUE(shot.ok) << shot.error;
    EXPECT_EQ(shot.image.width, Screen::width());
    EXPECT_EQ(shot.image.height, Screen::height());
    const int w = shot.image.width, ht = shot.image.height;
    // The square where it was drawn, and not mirrored either way.
    EXPECT_TRUE(Looks(shot.image.At(w * 70 / 300, ht * 60 / 200), kRed));
    EXPECT_TRUE(Looks(shot.image.At(w * 230 / 300, ht * 60 / 200), kWhite));
    EXPECT_TRUE(Looks(shot.image.At(w * 70 / 300, ht * 140 / 200), kWhite));

    // The next frame draws it blue; the picture taken stays as it was.
    h.Frames(1);
    EXPECT_TRUE(Looks(shot.image.At(w * 70 / 300, ht * 60 / 200), kRed));
    EXPECT_TRUE(Looks(Shoot(h).At(70, 60), kBlue)) << "and the square did turn blue";
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameCaptureTest, ::testing::Values(Case{"Headless", false}, Case{"Windowed", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
