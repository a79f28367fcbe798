/*
 * Drives the parental gate through the running game, both by starting it directly and by tapping
 * its answers. The fixture loads Home, takes the gate from the window manager and records the name
 * of each clip played. One test redraws the question until all pairs of factors have come up; the
 * others open the gate through the manager, tap an answer and check which action ran, which window
 * is open and whether the closing sound was heard.
 */
#include "parents/ParentalControl.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/testing/Harness.h"
#include "frame/WindowManager.h"
#include "sound/SoundManager.h"

using namespace MeboCore;
using engine::Harness;

namespace {

struct GateTest : ::testing::Test {
    Harness h;
    std::vector<std::string> played;
    // Declared after played and so destroyed before it, because the callback appends to that
    // vector.
    engine::Connection listening;
    // Borrowed from the window manager, which owns the gate.
    ParentalControl* gate = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.LoadScene("Home"));
        h.Frames(2);
        ASSERT_NE(WindowManager::instance, nullptr);
        gate = WindowManager::instance->parentalControl.get();
        ASSERT_NE(gate, nullptr);
        listening = SoundManager::OnClipPlayed.Subscribe([this](const std::string& clip) { played.push_back(clip); });
    }
    int Label(int i) const { return std::stoi(gate->answersTexts[i]->text); }
    std::string AnswerPath(int i) const {
        return "WindowManager/ParentalControl/Window/Answers/Answer" + std::to_string(i);
    }
    // The next index, wrapping round: if the right answer is at 2, this gives 0.
    int WrongIndex() const { return (gate->correctAnswerIndex() + 1) % 3; }
};

TEST_F(GateTest, EveryPairOfFactorsGetsOneRightAndTwoDistinctWrongAnswers) {
    std::set<std::pair<int, int>> seen;
    // Factors run from 2 to 5, which makes 4 x 4 = 16 ordered pairs. The cap of 2000 ends the loop
    // if some pair never comes up.
    for (int round = 0; round < 2000 && seen.size() < 16; ++round) {
        gate->Init(nullptr);
        const std::string& q = gate->drill->text;
        ASSERT_EQ(q.size(), 4u);
        ASSERT_EQ(q.substr(1, 1), "x");
        ASSERT_EQ(q.back(), '=');
        // Both factors are single digits, so "3x4=" has four characters and gives a = 3 and b = 4.
        const int a = q[0] - '0', b = q[2] - '0';
        ASSERT_TRUE(a >= 2 && a <= 5 && b >= 2 && b <= 5) << q;
        seen.insert({a, b});
        const int right = gate->correctAnswerIndex();
        ASSERT_EQ(Label(right), a * b) << q;
        // A set drops duplicates, so a size of 2 at the end proves that the wrong answers differ.
        std::set<int> wrong;
        for (int i = 0; i < 3; ++i) {
            if (i == right) continue;
            const int v = Label(i);
            EXPECT_NE(v, a * b) << q;
            // The largest product is 25, so a wrong answer may lie up to 2 above it.
            EXPECT_TRUE(v >= 1 && v <= 27) << q << " gave " << v;
            wrong.insert(v);
        }
        EXPECT_EQ(wrong.size(), 2u) << "wrong answers differ for " << q;
    }
    EXPECT_EQ(seen.size(), 16u);
    gate->Hide(-1);
}

TEST_F(GateTest, ARightTapRunsOnlyTheRightAction) {
    int right = 0, wrong = 0;
    WindowManager::instance->OpenPerentalControlWithAction([&] { ++right; }, [&] { ++wrong; });
    h.Frames(2);
    EXPECT_TRUE(gate->IsShowing());
    // Cleared once the gate is open, so only sounds from the tap onwards are counted.
    played.clear();
    ASSERT_TRUE(h.Tap(AnswerPath(gate->correctAnswerIndex())));
    h.Frames(1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(gate->IsShowing());
    // A right answer closes the gate without this clip; a wrong one plays it, as the next test
    // checks.
    EXPECT_EQ(std::count(played.begin(), played.end(), "GateHide"), 0);
}

TEST_F(GateTest, AWrongTapClosesTheGateWithoutTheGuardedWindowAndGivesNoRetry) {
    WindowManager::instance->OpenWindowWithPerentalControl("ForParents");
    h.Frames(2);
    played.clear();
    ASSERT_TRUE(h.Tap(AnswerPath(WrongIndex())));
    h.Frames(1);
    EXPECT_FALSE(gate->IsShowing()) << "no retry";
    EXPECT_EQ(WindowManager::instance->GetActiveWindow(), nullptr);
    EXPECT_NE(std::find(played.begin(), played.end(), "GateHide"), played.end());
    // Tapping where the right answer was does nothing now.
    h.Tap(AnswerPath(gate->correctAnswerIndex()));
    h.Frames(2);
    EXPECT_EQ(WindowManager::instance->GetActiveWindow(), nullptr);
}

TEST_F(GateTest, TheRightAnswerOpensTheGuardedWindow) {
    WindowManager::instance->OpenWindowWithPerentalControl("ForParents");
    h.Frames(2);
    ASSERT_TRUE(h.Tap(AnswerPath(gate->correctAnswerIndex())));
    h.Frames(2);
    // The cast gives null both when no window is open and when the active one is of another type,
    // so one check covers both.
    auto* window = dynamic_cast<Window*>(WindowManager::instance->GetActiveWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->object()->name, "ForParents");
}

}  // namespace
