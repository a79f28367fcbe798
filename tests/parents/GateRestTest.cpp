// The rules of the gate's rest, answer by answer on a clock of seconds.
#include "parents/GateRest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using MeboCore::GateRest;

namespace {

// Times are absolute seconds on the case's own clock, not gaps since the answer before.
struct Answer {
    double at;
    bool right;
    double restAfter;  // the rest left just after the answer
};

TEST(GateRest, TheRestFollowsTheAnswers) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
    };
    // Where each quiet minute forgets one, the second rest ends at 35. The answer at 95 comes 60 s
    // later, so one mistake is dropped and the new one is again the second: 30 s. That rest ends
    // at 125; by 245 two minutes have passed and the next mistake counts as a first: 5 s.
    const Case cases[] = {
        {"a right answer costs nothing", {{0, true, 0}, {1, true, 0}}},
        {"a mis-tap waits 5 s", {{0, false, 5}}},
        {"wrong answers in a row wait longer, up to 3 min",
         {{0, false, 5}, {5, false, 30}, {35, false, 180}, {215, false, 180}}},
        {"a lucky answer after a wrong one rests as long as that one", {{0, false, 5}, {5, true, 5}}},
        {"a quiet minute after the rest forgets a wrong answer", {{0, false, 5}, {65, false, 5}}},
        {"a shorter pause forgets nothing", {{0, false, 5}, {64, false, 30}}},
        {"each quiet minute forgets one", {{0, false, 5}, {5, false, 30}, {95, false, 30}, {245, false, 5}}},
        {"the way opens three times in five minutes at most",
         {{0, true, 0}, {10, true, 0}, {20, true, 280}, {300, true, 10}}},
        {"openings further apart than five minutes rest nothing", {{0, true, 0}, {200, true, 0}, {400, true, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateRest rest;
        for (const Answer& a : c.answers) {
            // A rest begun at 0 for 5 s must be over at 5 itself, since several cases answer on
            // the second it ends.
            ASSERT_FALSE(rest.Resting(a.at)) << "no answer can come during a rest, at " << a.at;
            a.right ? rest.Right(a.at) : rest.Wrong(a.at);
            EXPECT_NEAR(rest.RestLeft(a.at), a.restAfter, 1e-6) << "after the answer at " << a.at;
        }
    }
}

TEST(GateRest, TheStoredTextCarriesTheRestOnAndBadTextLeavesTheGateFresh) {
    GateRest rest;
    rest.Right(0);
    rest.Wrong(10);
    rest.Wrong(15);  // 30 s from 15
    // At 20 the text holds two wrong answers, 45 - 20 = 25 s of rest and the opening's age of 20
    // s. These are spans, not clock times, so a clock standing at 1000 can take them up.
    const std::string saved = rest.Save(20);
    EXPECT_EQ(saved, "2 25.0 20.0");

    GateRest again;
    ASSERT_TRUE(again.Load(saved, 1000));
    EXPECT_NEAR(again.RestLeft(1000), 25, 1e-6);
    EXPECT_EQ(again.wrongAnswers(), 2);

    struct Case {
        const char* text;
        bool read;
        double restLeft;
        int wrong;
    };
    // Numbers out of range are pulled back and still count as read: 99999 s becomes 300, 99
    // mistakes become 10. A missing second number, a word or a number that is not finite refuses
    // the whole text.
    const Case cases[] = {
        {"", false, 0, 0},          {"rested", false, 0, 0},      {"1", false, 0, 0},
        {"1 4 x", false, 0, 0},     {"1 nan", false, 0, 0},       {"1 4 inf", false, 0, 0},
        {"-3 -7", true, 0, 0},      {"1 99999", true, 300, 1},    {"99 2", true, 2, 10},
        {"0 0 10 20 30 400", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GateRest loaded;
        EXPECT_EQ(loaded.Load(c.text, 50), c.read);
        EXPECT_NEAR(loaded.RestLeft(50), c.restLeft, 1e-6);
        EXPECT_EQ(loaded.wrongAnswers(), c.wrong);
    }
    GateRest fresh;
    EXPECT_TRUE(fresh.Fresh(0));
    fresh.Wrong(0);
    EXPECT_FALSE(fresh.Fresh(64));
    fresh.Tick(65);
    EXPECT_TRUE(fresh.Fresh(65)) << "nothing is left to store once the wrong answer is forgotten";

    // Of the stored openings only the two newest can still decide a rest: the next opening
    // makes the third within five minutes, counted from the one 20 s old.
    GateRest openings;
    ASSERT_TRUE(openings.Load("0 0 10 20 30 400", 50));
    // Ages 10 and 20 at clock 50 mean openings at 40 and 30, so the rest runs to 330.
    openings.Right(50);
    EXPECT_NEAR(openings.RestLeft(50), 300 - 20, 1e-6);
}

}  // namespace
