// The frame log of the real game: frames with their phases, the scene marks, the start-up
// timeline and the windows, in the documented format.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/GameRun.h"

namespace {

using namespace gametest;

// Splits the log once: the first line is the header, lines beginning with "mark " go to marks and
// the rest to frames. A malformed line therefore lands in frames, where a test that matches each
// frame line against the format rejects it.
struct FrameLogFile {
    std::vector<std::string> frames, marks;
    std::string header;
    explicit FrameLogFile(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        std::getline(in, header);
        while (std::getline(in, line)) (line.rfind("mark ", 0) == 0 ? marks : frames).push_back(line);
    }
    // The index of the first mark ending in `what`, or -1.
    int Mark(const std::string& what) const {
        // Comparing only the end skips the time fields in front. It also tells "first frame drawn"
        // from "first frame drawn: Home", which ends differently. The size check comes first
        // because the subtraction would wrap around for a mark shorter than what.
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i].size() >= what.size() && marks[i].compare(marks[i].size() - what.size(), what.size(), what) == 0)
                return int(i);
        return -1;
    }
};

TEST(FrameLog, ANormalLaunchLogsEveryFrameTheScenesAndTheStartUpTimeline) {
    TempDir dir;
    const GameRun r = RunGame("--headless --quit-after 8 --seed 3 --data-dir " + dir / "data" + " --frame-log " +
                              dir / "frames.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const FrameLogFile log(ReadFile(dir / "frames.txt"));
    EXPECT_EQ(log.header.rfind("# cupcake frame log; process_start_steady_ns=", 0), 0u) << log.header;

    const std::regex frame(R"(frame (\d+) t=\d+\.\d{3} scenes=\d+\.\d\d update=\d+\.\d\d layout=\d+\.\d\d )"
                           R"(render=\d+\.\d\d end=\d+\.\d\d total=\d+\.\d\d)");
    // 8 s at 60 frames a second is 480 frames; the limit of 470 leaves room for ten fewer.
    ASSERT_GE(log.frames.size(), 470u);  // 8 s at 1/60 s
    long previous = 0;
    for (const std::string& line : log.frames) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, frame)) << line;
        // Starting from previous = 0, the numbers must run 1, 2, 3 and so on, so a dropped or
        // repeated frame fails at its own line.
        EXPECT_EQ(std::stol(m[1]), previous + 1) << line;
        previous = std::stol(m[1]);
    }

    const std::regex mark(R"(mark t=\d+\.\d{3} ms_since_start=(\d+\.\d\d) .+)");
    double since = 0;
    for (const std::string& line : log.marks) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, mark)) << line;
        // Two marks may carry the same time, since the log rounds to hundredths of a millisecond;
        // only going back fails.
        EXPECT_GE(std::stod(m[1]), since) << "marks out of order at " << line;
        since = std::stod(m[1]);
    }
    // Mark returns the first match, so "scene load started", which is logged three times, counts
    // here with its first.
    const std::vector<std::string> timeline = {
        "process start", "main", "scene load started", "scene loaded: Start", "first frame drawn",
        "scene loaded: CompanySplash", "first frame drawn: CompanySplash", "scene loaded: Home",
        "first frame drawn: Home", "frame log closed"};
    int at = -1;
    for (const std::string& moment : timeline) {
        const int i = log.Mark(moment);
        EXPECT_GT(i, at) << moment << " missing or out of order";
        // A missing moment gives -1 and fails its own check. Keeping the larger index stops it
        // from lowering the bar, so the moments after it are still held to the order.
        at = std::max(at, i);
    }
    // The mark may stand anywhere in the log, but its size may not be 0, as the first digit must
    // be 1 to 9.
    EXPECT_TRUE(std::any_of(log.marks.begin(), log.marks.end(), [](const std::string& m) {
        return std::regex_search(m, std::regex(" peak resident size: [1-9][0-9]* kB$"));
    }));
    // One load for each scene on the way: Start, CompanySplash and Home.
    EXPECT_EQ(std::count_if(log.marks.begin(), log.marks.end(),
                            [](const std::string& m) { return m.ends_with("scene load started"); }),
              3);
}

TEST(FrameLog, WindowsAreMarkedAndTheGameQuitsOnTheFirstFrameOfTheNamedScene) {
    TempDir dir;
    // The waits add up to 2.9 s, which fits in the 4 s of --quit-after. A tap with @ names its
    // target by object path, so the script does not depend on pixel positions. The wait after each
    // tap gives the window time to come up.
    std::ofstream(dir / "parents.txt") << "wait 1.5\n"
                                          "tap @HomeOverlay/TopLeft/ForParentsButton\n"
                                          "wait 0.6\n"
                                          "tap @WindowManager/ParentalControl/Window/Answers/Answer0\n"
                                          "wait 0.8\n";
    GameRun r = RunGame("--headless --scene Home --seed 3 --quit-after 4 --data-dir " + dir / "data" +
                        " --script " + dir / "parents.txt" + " --frame-log " + dir / "parents-frames.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const FrameLogFile parents(ReadFile(dir / "parents-frames.txt"));
    EXPECT_GE(parents.Mark("window opened: ForParents"), 0) << ReadFile(dir / "parents-frames.txt");

    // No time limit is set here: reaching Home is what ends the run.
    r = RunGame("--headless --quit-on-scene Home --data-dir " + dir / "data2" + " --frame-log " + dir / "quit.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const FrameLogFile quit(ReadFile(dir / "quit.txt"));
    const int home = quit.Mark("first frame drawn: Home");
    ASSERT_GE(home, 0);
    // Exactly two marks may follow: if home is index 7, the log holds 10 marks, with 8 and 9 after
    // it. A new closing mark in the game means changing the 3.
    EXPECT_EQ(home + 3, int(quit.marks.size())) << "only the closing marks follow the first Home frame";
}

TEST(FrameLog, AFrameLogThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
    TempDir dir;
    // The parent folders do not exist, and opening a file for writing does not create them.
    const GameRun r = RunGame("--headless --scene Home --quit-after 0.5 --data-dir " + dir / "data" +
                              " --frame-log " + dir / "no/such/folder/frames.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("The frame log " + dir / "no/such/folder/frames.txt" + " cannot be written"),
              std::string::npos)
        << r.err;
}

}  // namespace
