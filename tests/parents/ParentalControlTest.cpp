/*
 * Puts the parental gate's multiplication question on the Home scene, answers it by taps or direct
 * calls, and checks what opens, what sounds and how long the openers then stay shut. The first
 * tests share a fixture that borrows the gate from the window manager and records the clips
 * played. The later ones run Home with a shell script in place of the browser, so that opened
 * store pages can be counted from a text file. The rest outlives a scene through the preferences
 * in the data folder, which is why the restart test runs several harnesses, one after another, on
 * one folder. Taps need frames to run before their effect is read.
 */
#include "parents/ParentalControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "frame/WindowManager.h"
#include "parents/GateOpener.h"
#include "promo/MoreGamesManager.h"
#include "sound/SoundManager.h"

using namespace MeboCore;
using engine::Harness;

namespace {

// Members are destroyed in reverse order: the subscription goes before the list its callback
// writes to, and the harness goes last.
struct GateTest : ::testing::Test {
    Harness h;
    std::vector<std::string> played;
    engine::Connection listening;
    ParentalControl* gate = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.LoadScene("Home"));
        h.Frames(2);
        ASSERT_NE(WindowManager::instance, nullptr);
        // Borrowed from the window manager, so the pointer is good only as long as that manager
        // lives.
        gate = WindowManager::instance->parentalControl.get();
        ASSERT_NE(gate, nullptr);
        listening = SoundManager::OnClipPlayed.Subscribe([this](const std::string& clip) { played.push_back(clip); });
    }
    // A label that does not start with a number makes stoi throw, which fails the test.
    int Label(int i) const { return std::stoi(gate->answersTexts[i]->text); }
    std::string AnswerPath(int i) const {
        return "WindowManager/ParentalControl/Window/Answers/Answer" + std::to_string(i);
    }
    // The index after the right one, wrapping round: with the right answer at 2 it gives (2 + 1) %
    // 3 = 0.
    int WrongIndex() const { return (gate->correctAnswerIndex() + 1) % 3; }
};

TEST_F(GateTest, EveryPairOfFactorsGetsOneRightAndTwoDistinctWrongAnswers) {
    std::set<std::pair<int, int>> seen;
    // Two factors from 2 to 5 make 4 x 4 = 16 ordered pairs. The loop stops once all were seen;
    // the cap of 2000 keeps a pair that never comes from hanging the test.
    for (int round = 0; round < 2000 && seen.size() < 16; ++round) {
        gate->Init(nullptr);
        const std::string& q = gate->drill->text;
        // The text has the shape of "3x4=", one digit to a factor, so the factors can be read
        // straight from characters 0 and 2.
        ASSERT_EQ(q.size(), 4u);
        ASSERT_EQ(q.substr(1, 1), "x");
        ASSERT_EQ(q.back(), '=');
        const int a = q[0] - '0', b = q[2] - '0';
        ASSERT_TRUE(a >= 2 && a <= 5 && b >= 2 && b <= 5) << q;
        seen.insert({a, b});
        const int right = gate->correctAnswerIndex();
        ASSERT_EQ(Label(right), a * b) << q;
        std::set<int> wrong;
        for (int i = 0; i < 3; ++i) {
            if (i == right) continue;
            const int v = Label(i);
            EXPECT_NE(v, a * b) << q;
            // The products run from 4 to 25, so a wrong answer stays positive and at most 2 above
            // the largest of them.
            EXPECT_TRUE(v >= 1 && v <= 27) << q << " gave " << v;
            wrong.insert(v);
        }
        // The set merges equal values, so two alike wrong answers would leave a size of 1.
        EXPECT_EQ(wrong.size(), 2u) << "wrong answers differ for " << q;
    }
    EXPECT_EQ(seen.size(), 16u);
    // No answer has the index -1: the last question is put away without one being chosen.
    gate->Hide(-1);
}

TEST_F(GateTest, ARightTapRunsOnlyTheRightAction) {
    int right = 0, wrong = 0;
    WindowManager::instance->OpenPerentalControlWithAction([&] { ++right; }, [&] { ++wrong; });
    h.Frames(2);
    EXPECT_TRUE(gate->IsShowing());
    // Drops the sounds of the gate's opening, so that the count below covers the tap alone.
    played.clear();
    ASSERT_TRUE(h.Tap(AnswerPath(gate->correctAnswerIndex())));
    h.Frames(1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(gate->IsShowing());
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
    // The cast gives null both when no window is active and when the active one is of another
    // type; the assertion covers both.
    auto* window = dynamic_cast<Window*>(WindowManager::instance->GetActiveWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->object()->name, "ForParents");
}

// --- the rest after wrong answers ------------------------------------------------------------

const std::string kPadlock = "HomeOverlay/TopLeft/ForParentsButton";
const std::string kStar = "HomeOverlay/TopRight/RateUsButton";
const std::string kBanners = "WindowManager/MoreGames/Panel/Scroll/Viewport/Content/Banners";

std::string Answer(int i) { return "WindowManager/ParentalControl/Window/Answers/Answer" + std::to_string(i); }

// An empty name stands for no active window, and also for an active one that is not a Window.
std::string TopWindowName() {
    auto* w = dynamic_cast<Window*>(WindowManager::instance->GetActiveWindow());
    return w ? w->object()->name : "";
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCount(const std::string& fragment) {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

// Home on a fresh data folder where no game is installed and links go to a recorder.
struct HomeWithRecorder {
    Harness h;
    // Must stay below the harness: members are initialised in the order they are declared, and
    // this one asks the harness for its folder.
    std::string recorded = h.dataDir() + "/opened.txt";
    explicit HomeWithRecorder(Harness::Options options = {}) : h(options) {
        const std::string browser = h.dataDir() + "/browser.sh";
        // The script appends the link it is given as one line. The temporary stream closes at the
        // end of the statement, so the script is fully written before it is made executable.
        std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << recorded << "'\n";
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
        engine::Device::SetBrowserCommand(browser);
    }
    // The browser command is shared by the whole process; left alone, it would point later tests
    // at this one's script.
    ~HomeWithRecorder() { engine::Device::SetBrowserCommand("xdg-open"); }
    int StorePagesOpened() const {
        // Before the first link there is no file; reading then ends at once and the count is 0.
        std::ifstream in(recorded);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += !line.empty();
        return n;
    }
    bool Open() {
        if (!h.LoadScene("Home")) return false;
        return h.RunUntil([&] { return h.Find(kPadlock) && h.Find(kStar); }, 3);
    }
    bool OpenMoreGames() {
        // The window is opened only once the manager reports itself ready, and the banner is
        // looked up after a further 0.6 s.
        if (!h.RunUntil([] { return MoreGamesManager::instance && MoreGamesManager::instance->IsReady(); })) return false;
        if (!WindowManager::instance->OpenWindow("MoreGames")) return false;
        h.RunSeconds(0.6);
        return h.Find(kBanners + "/Banner0") != nullptr;
    }
};

enum class Way { ParentsMenu, RateUs, StorePage };

struct RandomChild : ::testing::TestWithParam<Way> {};

// A child taps the opener and then whatever answer, again and again, for five minutes, now
// and then tapping anywhere on the question instead; whatever opens is closed again with the
// back key. Every way the gate guards opens at most three times. (At the smallest window, so
// that the five minutes of frames draw quickly.)
TEST_P(RandomChild, FiveMinutesOfRandomAnswersGetThroughAtMostThreeTimes) {
    Harness::Options small;
    small.width = 288;
    small.height = 480;
    HomeWithRecorder home(small);
    Harness& h = home.h;
    ASSERT_TRUE(home.Open());
    std::string opener = GetParam() == Way::ParentsMenu ? kPadlock : kStar;
    if (GetParam() == Way::StorePage) {
        ASSERT_TRUE(home.OpenMoreGames());
        opener = kBanners + "/Banner0";
    }
    ParentalControl* gate = WindowManager::instance->parentalControl.get();
    // Seeds 7, 8 and 9 give each way its own sequence, the same on every run with the same
    // standard library.
    std::mt19937 child(7 + int(GetParam()));
    std::uniform_real_distribution<float> pause(0.1f, 0.6f), x(0, float(small.width)),
        y(0, float(small.height));
    // The openings are counted from log lines later, so lines from the setup must not be among
    // them.
    engine::Log::Clear();

    int asked = 0, refused = 0;
    const double end = engine::Time::unscaledTime() + 300;
    while (engine::Time::unscaledTime() < end) {
        h.RunSeconds(pause(child));
        const std::string top = TopWindowName();
        if (gate->IsShowing()) {
            // Counts turns on which the question was up, not separate questions: a tap that misses
            // the answers can leave it up for the next turn.
            ++asked;
            // One tap in four lands anywhere and may hit nothing, so its result is not asserted as
            // the answer taps are.
            if (child() % 4 == 0) h.Tap(engine::Vec2{x(child), y(child)});
            else ASSERT_TRUE(h.Tap(Answer(int(child() % 3))));
        } else if (!top.empty() && top != "MoreGames") {
            // More Games is left open by the condition above, because the banner that serves as
            // opener lies inside it.
            h.Back();
            h.RunSeconds(0.7);
        } else {
            // Read before the tap, so it counts the taps made on an opener while the gate rests.
            refused += ParentalControl::IsResting();
            ASSERT_TRUE(h.Tap(opener));
        }
    }
    const int through = GetParam() == Way::ParentsMenu ? LogCount("Window opened: ForParents")
                        : GetParam() == Way::RateUs    ? LogCount("Window opened: RateUs")
                                                       : home.StorePagesOpened();
    EXPECT_LE(through, 3) << "asked " << asked << " times";
    // Without these two lower bounds the test would also pass if the child never reached the
    // question or never met a rest.
    EXPECT_GE(asked, 4) << "the child kept reaching the question";
    EXPECT_GT(refused, 20) << "and kept tapping the resting opener";
}

// The last argument names each instance; googletest wants these names unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(EveryOpener, RandomChild, ::testing::Values(Way::ParentsMenu, Way::RateUs, Way::StorePage),
                         [](const auto& param) {
                             return param.param == Way::ParentsMenu ? "ParentsButton"
                                    : param.param == Way::RateUs    ? "RateUsStar"
                                                                   : "StoreBanner";
                         });

// After a wrong answer every opener shows the rest, a tap on one only wiggles it and nothing
// opens; once the rest is over the same opener asks again and a right answer opens the way.
TEST(GateRestOnScreen, OpenersShowTheRestWiggleAndOpenAgainAfterIt) {
    HomeWithRecorder home;
    Harness& h = home.h;
    ASSERT_TRUE(home.Open());
    ParentalControl* gate = WindowManager::instance->parentalControl.get();
    std::vector<std::string> played;
    auto listening = SoundManager::OnClipPlayed.Subscribe([&](const std::string& clip) { played.push_back(clip); });
    auto* padlock = h.Get<GateOpener>(kPadlock);
    auto* star = h.Get<GateOpener>(kStar);
    ASSERT_NE(padlock, nullptr);
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(padlock->restBadge->activeSelf());

    ASSERT_TRUE(h.Tap(kPadlock));
    h.Frames(2);
    // A first mistake, so the rest is 5 s. The wiggle checks and the store banner below must all
    // fit into it; longer waits there would let the banner open the question.
    ASSERT_TRUE(h.Tap(Answer((gate->correctAnswerIndex() + 1) % 3)));
    h.Frames(1);
    ASSERT_TRUE(ParentalControl::IsResting());
    for (GateOpener* opener : {padlock, star}) {
        SCOPED_TRACE(opener->object()->name);
        EXPECT_TRUE(opener->restBadge->activeSelf()) << "a sand glass on the opener";
        EXPECT_EQ(opener->dimmed.back()->material, engine::Material::Inactive) << "its icon greyed";
    }

    played.clear();
    for (const std::string& path : {kStar, kPadlock}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(h.Tap(path));
        // Six frames catch the opener in mid-wiggle; the half second after them lets it come back
        // to exactly 0.
        h.Frames(6);
        EXPECT_FALSE(gate->IsShowing());
        EXPECT_GT(std::abs(h.Find(path)->transform.localRotation), 1.f) << "the opener wiggles";
        h.RunSeconds(0.5);
        EXPECT_FLOAT_EQ(h.Find(path)->transform.localRotation, 0.f) << "and stands upright again";
    }
    EXPECT_EQ(std::count(played.begin(), played.end(), "GatePopUp"), 0) << "the question does not pop up";
    ASSERT_TRUE(home.OpenMoreGames());
    ASSERT_TRUE(h.Tap(kBanners + "/Banner0"));
    h.Frames(2);
    EXPECT_FALSE(gate->IsShowing()) << "the store banner honours the same rest";
    EXPECT_TRUE(h.Get<GateOpener>(kBanners + "/Banner0")->showsRest());
    h.Back();

    ASSERT_TRUE(h.RunUntil([] { return !ParentalControl::IsResting(); }, 6));
    // One more frame lets the openers notice that the rest has ended.
    h.Frames(1);
    EXPECT_FALSE(padlock->restBadge->activeSelf());
    EXPECT_NE(padlock->dimmed.back()->material, engine::Material::Inactive);
    // More Games was closed with the back key above; the padlock is tapped only after no window is
    // active any more.
    ASSERT_TRUE(h.RunUntil([] { return TopWindowName().empty(); }, 2));
    ASSERT_TRUE(h.Tap(kPadlock));
    h.Frames(2);
    ASSERT_TRUE(gate->IsShowing()) << "after the rest the question comes again";
    ASSERT_TRUE(h.Tap(Answer(gate->correctAnswerIndex())));
    h.Frames(2);
    EXPECT_EQ(TopWindowName(), "ForParents");
    EXPECT_EQ(home.StorePagesOpened(), 0);
}

// The rest is in the preferences: a restart goes on with what was left of it, and a stored
// rest that cannot be read is dropped with a warning.
TEST(GateRestOnScreen, ARestartKeepsTheRestAndAnUnreadableOneIsDropped) {
    const std::string data = testing::TempDir() + "gate_rest_restart";
    // Clears what an earlier run left behind: a failed assertion returns before the removal at the
    // end of the test.
    std::filesystem::remove_all(data);
    Harness::Options o;
    o.dataDir = data;
    o.keepData = true;
    {
        // The block ends this harness before the next one starts on the same folder, as a real
        // restart would.
        Harness h(o);
        ASSERT_TRUE(h.LoadScene("Home"));
        ParentalControl* gate = WindowManager::instance->parentalControl.get();
        gate->Init(nullptr);
        gate->Hide((gate->correctAnswerIndex() + 1) % 3);
        h.RunSeconds(2);
    }
    {
        Harness h(o);
        ASSERT_TRUE(h.LoadScene("Home"));
        EXPECT_TRUE(ParentalControl::IsResting());
        // 5 s for a first mistake less the 2 s run above leaves 3; the tolerance takes in the
        // frames around them.
        EXPECT_NEAR(WindowManager::instance->parentalControl->RestLeft(), 3, 0.2);
    }
    {
        std::ifstream in(data + "/prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string prefs = text.str();
        // Matches the file's text as it is written, with one space after the colon; another layout
        // of the file would fail the search below.
        const std::string key = std::string("\"") + ParentalControl::kRestPreference + "\": \"";
        const size_t at = prefs.find(key);
        ASSERT_NE(at, std::string::npos) << prefs;
        const size_t from = at + key.size();
        // Replaces what stands between the value's quotes, up to the next quote, and leaves the
        // rest of the file valid.
        prefs.replace(from, prefs.find('"', from) - from, "soon");
        std::ofstream(data + "/prefs.json") << prefs;
    }
    {
        Harness h(o);
        // Cleared before the scene loads, because the warning is expected from that load.
        engine::Log::Clear();
        ASSERT_TRUE(h.LoadScene("Home"));
        EXPECT_FALSE(ParentalControl::IsResting());
        EXPECT_TRUE(engine::Log::Contains("The parental gate's stored rest [soon] cannot be read: the gate starts without one"));
        // The unreadable entry is removed as well, so the next start does not meet it again.
        EXPECT_FALSE(engine::Prefs::HasKey(ParentalControl::kRestPreference));
    }
    std::filesystem::remove_all(data);
}

}  // namespace
