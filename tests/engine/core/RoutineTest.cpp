/*
 * Checks coroutine-style routines by letting a test component log what it reaches and then
 * stepping the engine frame by frame. Each test starts a routine on the component made in the
 * fixture, runs a chosen number of frames, and compares the component's event list or a counter.
 * Starting a routine already runs it up to its first wait, so something can be recorded before any
 * frame has passed. The counters and flags live on the test's stack and are reached through
 * pointers.
 */
#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class Runner : public Component {
    ENGINE_COMPONENT(Runner)
public:
    std::vector<std::string> events;
    // The list is taken by value so the suspended routine owns its copy; a reference could dangle
    // once the caller moved on.
    Routine Steps(std::vector<double> waits) {
        for (double w : waits) {
            co_await Wait(w);
            // Adding 0.5 before the cut to int rounds to the nearest millisecond, and the
            // two-character prefix is what the timing test strips with substr(2).
            events.push_back("t=" + std::to_string(int(Time::time() * 1000 + 0.5)));
        }
    }
    Routine Child(std::string name) {
        events.push_back(name + " begins");
        co_await NextFrame();
        events.push_back(name + " ends");
    }
    Routine Parent() {
        co_await Child("a");
        events.push_back("after a");
        co_await Child("b");
        events.push_back("after b");
        co_await EndOfFrame();
        events.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
    // The pointer is used again on each resume, so the counter must outlive the routine; the tests
    // end it by deactivation, Stop or Destroy.
    Routine Forever(int* ticks) {
        while (true) {
            ++*ticks;
            co_await NextFrame();
        }
    }
    Routine WaitFor(bool* flag) {
        co_await Until([flag] { return *flag; });
        events.push_back("until");
        co_await While([flag] { return *flag; });
        events.push_back("while");
    }
};
ENGINE_REGISTER_COMPONENT(Runner);

struct RoutineTest : ::testing::Test {
    Harness h;
    Runner* r = nullptr;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        r = Object::Create("Runner")->AddComponent<Runner>();
    }
};

TEST_F(RoutineTest, BackToBackWaitsKeepTheirTotalWhateverTheFrameStep) {
    // 0.14 + 0.76 + 39 x 0.05 ... : each wait is measured from when the previous one was due.
    const double start = Time::time();
    std::vector<double> waits{0.14, 0.76};
    for (int i = 0; i < 39; ++i) waits.push_back(0.05);
    r->StartRoutine(r->Steps(waits));
    h.RunSeconds(3.0);
    ASSERT_EQ(r->events.size(), waits.size());
    // 0.14 + 0.76 + 1.95 = 2.85 s, which leaves 0.15 s of slack in the 3 s run.
    const double total = 0.14 + 0.76 + 39 * 0.05;
    const int lastMs = std::stoi(r->events.back().substr(2));
    // A wait can end only on a frame, so one step of lateness is allowed for the whole chain, plus
    // 1 ms for rounding. If every wait restarted from the frame that resumed it, the lateness of
    // 41 waits could add up past this.
    EXPECT_NEAR(lastMs / 1000.0 - start, total, Harness::kStep + 1e-3);
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParentAndEndOfFrameFollowsDrawing) {
    r->StartRoutine(r->Parent());
    EXPECT_EQ(r->events, (std::vector<std::string>{"a begins"})) << "a routine runs at once up to its first wait";
    h.Frames(3);
    const std::string frame = std::to_string(Time::frameCount() - 1);
    EXPECT_EQ(r->events, (std::vector<std::string>{"a begins", "a ends", "after a", "b begins", "b ends", "after b",
                                                   "end of frame " + frame}));
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwnerAndStopWhenItsObjectIsDeactivated) {
    int ticks = 0;
    r->StartRoutine(r->Forever(&ticks));
    h.Frames(3);
    const int running = ticks;
    r->object()->SetActive(false);
    h.Frames(3);
    r->object()->SetActive(true);
    h.Frames(3);
    EXPECT_EQ(ticks, running) << "deactivation ends the routine; reactivating does not revive it";

    int otherTicks = 0;
    RoutineHandle handle = r->StartRoutine(r->Forever(&otherTicks));
    h.Frames(2);
    handle.Stop();
    const int stoppedAt = otherTicks;
    h.Frames(2);
    EXPECT_EQ(otherTicks, stoppedAt);
    EXPECT_FALSE(handle.Running());

    int orphanTicks = 0;
    r->StartRoutine(r->Forever(&orphanTicks));
    Object::Destroy(r->object());
    h.Frames(3);
    EXPECT_EQ(orphanTicks, 1) << "only the synchronous first step ran";
}

TEST_F(RoutineTest, UntilAndWhileAreCheckedOncePerFrame) {
    bool flag = false;
    r->StartRoutine(r->WaitFor(&flag));
    h.Frames(3);
    EXPECT_TRUE(r->events.empty());
    flag = true;
    // The flag is still true when the second wait begins, so this frame gets past the first wait
    // and stops at the second.
    h.Frames(1);
    EXPECT_EQ(r->events, (std::vector<std::string>{"until"}));
    h.Frames(2);
    flag = false;
    h.Frames(1);
    EXPECT_EQ(r->events, (std::vector<std::string>{"until", "while"}));
}

}  // namespace
