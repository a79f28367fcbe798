/*
 * Checks that the Prefs store survives being saved, reopened, damaged, blocked, shared and killed
 * mid-save. Tests on the PrefsTest fixture work in a fresh temporary folder: they change values in
 * memory, make Flush() or Close() write them, then reopen the file or read its raw bytes to see
 * what really reached the disk. Prefs and Log are shared by the whole process, so the fixture
 * closes the one and clears the other before each test. The last two tests run a separate writer
 * program, kill it with SIGKILL and accept only a file that holds one whole iteration.
 */
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "gtest/gtest.h"

// POSIX leaves this declaration to the program. SpawnWriter hands it to posix_spawn so the child
// gets the same environment as the test.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with non-empty bytes also
// proves that the file exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is flushed and closed on return, so a Prefs::Open() straight after sees all the
// bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Counts everything logged since the last Log::Clear(). A test that wants the errors of one step
// has to clear the log before it.
int CountErrors() {
    int count = 0;
    for (const LogLine& line : Log::Lines()) count += line.level == LogLevel::Error;
    return count;
}

bool ErrorContains(const std::string& fragment) {
    for (const LogLine& line : Log::Lines())
        if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X characters in place, so it needs a mutable
        // string, and dir_ can be set only afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.json").string();
        // Closing comes before clearing, so anything logged while an earlier test's store closes
        // is not counted against this one.
        Prefs::Close();
        Log::Clear();
    }
    void TearDown() override {
        // Close() saves pending changes, so it has to come before the folder is removed.
        Prefs::Close();
        std::error_code ec;
        // The error_code overload reports failure without throwing, which keeps cleanup from
        // failing a test that has passed.
        fs::remove_all(dir_, ec);
    }

    // Lists the unreadable files that Open() has moved out of the way. The order is whatever the
    // directory gives, so callers with several files must not rely on it.
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
        return found;
    }

    // Matches by prefix, so both "prefs.json.tmp" and a name with a suffix such as
    // "prefs.json.tmp-999999" are found.
    std::vector<fs::path> Temporaries() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.json.tmp")) found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(PrefsTest, IntsAndTextsRoundTripAcrossReopen) {
    const std::vector<std::pair<std::string, int>> ints = {{"character index", 3}, {"zero", 0},      {"negative", -17},
                                                           {"min", INT_MIN},       {"max", INT_MAX}, {"clé ✓", 5}};
    const std::vector<std::pair<std::string, std::string>> texts = {{"mebocore_country", "FR"},
                                                                    {"empty", ""},
                                                                    {"hebrew", "שלום עולם"},
                                                                    {"cjk and emoji", "蛋糕 🧁"},
                                                                    {"escapes", "quote \" back \\ tab\t"},
                                                                    {"line break", "one\ntwo"},
                                                                    {"", "an empty key"}};

    Prefs::Open(path_);
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::FilePath(), path_);
    for (const auto& [key, value] : ints) Prefs::SetInt(key, value);
    for (const auto& [key, value] : texts) Prefs::SetString(key, value);
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_FALSE(Prefs::IsDirty());
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    // Closing also empties the memory, so the values read after the next Open() can only come from
    // the file.
    EXPECT_FALSE(Prefs::HasKey("character index"));

    Prefs::Open(path_);
    // The defaults 99 and "default" are not among the stored values, so a lost key cannot pass as
    // a match.
    for (const auto& [key, value] : ints) EXPECT_EQ(Prefs::GetInt(key, 99), value) << key;
    for (const auto& [key, value] : texts) EXPECT_EQ(Prefs::GetString(key, "default"), value) << key;
    EXPECT_EQ(Prefs::GetInt("absent", 42), 42);
    EXPECT_EQ(Prefs::GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(Prefs::IsDirty());

    // The file is the documented shape, readable by any JSON reader.
    const nlohmann::json doc = nlohmann::json::parse(ReadBytes(path_));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["ints"]["character index"], 3);
    EXPECT_EQ(doc["strings"]["hebrew"], "שלום עולם");
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(PrefsTest, OverwritesDeletesAndKindsReplaceEachOtherOnDisk) {
    Prefs::Open(path_);
    Prefs::SetInt("sessions played", 1);
    Prefs::SetInt("sessions played", 2);
    // A key holds one kind at a time. "kind" goes from integer to text and "flip" the other way,
    // and after reopening, asking for the old kind must give the caller's default.
    Prefs::SetInt("kind", 7);
    Prefs::SetString("kind", "text now");
    Prefs::SetString("flip", "text first");
    Prefs::SetInt("flip", 9);
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    // There is no Flush() here: the reads after reopening show that Close() saves by itself.
    Prefs::Close();

    Prefs::Open(path_);
    EXPECT_EQ(Prefs::GetInt("sessions played"), 2);
    EXPECT_EQ(Prefs::GetString("kind"), "text now");
    EXPECT_EQ(Prefs::GetInt("kind", -1), -1);
    EXPECT_EQ(Prefs::GetInt("flip"), 9);
    EXPECT_EQ(Prefs::GetString("flip", "none"), "none");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_TRUE(Prefs::HasKey("kind"));

    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::IsDirty());
    Prefs::Close();
    Prefs::Open(path_);
    EXPECT_FALSE(Prefs::HasKey("sessions played"));
    EXPECT_FALSE(Prefs::HasKey("kind"));
    // Deleting everything saves a store without keys; it does not remove the file.
    EXPECT_TRUE(fs::exists(path_));
}

TEST_F(PrefsTest, IllFormedUtf8IsStoredReplacedSoMemoryAndDiskAgree) {
    Prefs::Open(path_);
    Prefs::SetString("bad \xff key", "caf\xc3 \xfe");
    EXPECT_TRUE(Log::Contains("not valid UTF-8"));
    // 0xFF can never occur in UTF-8, and EF BF BD is the encoding of U+FFFD, the replacement
    // character. The key is repaired like the value, so it must be looked up in its repaired form.
    const std::string key = "bad \xef\xbf\xbd key";
    // Taken from memory before the save and compared again after reopening. The test thus requires
    // both to agree without fixing how many replacement characters a bad sequence yields.
    const std::string expected = Prefs::GetString(key);
    EXPECT_NE(expected.find("\xef\xbf\xbd"), std::string::npos);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Close();
    Prefs::Open(path_);
    EXPECT_EQ(Prefs::GetString(key), expected);
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(PrefsTest, OnlyRealChangesMakeTheStoreDirty) {
    Prefs::Open(path_);
    EXPECT_TRUE(Prefs::Flush()) << "an unchanged store is already on disk";
    EXPECT_FALSE(fs::exists(path_));

    Prefs::SetInt("a", 1);
    Prefs::SetString("s", "x");
    ASSERT_TRUE(Prefs::Flush());
    // Setting the value a key already has, or deleting a key that is not there, must not count as
    // a change.
    Prefs::SetInt("a", 1);
    Prefs::SetString("s", "x");
    Prefs::DeleteKey("absent");
    EXPECT_FALSE(Prefs::IsDirty());

    // A clean store does not write again, so a per-frame Flush() costs nothing.
    fs::remove(path_);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_FALSE(fs::exists(path_));

    // One real change writes the whole store again, so the file removed above comes back.
    Prefs::SetInt("a", 2);
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_TRUE(fs::exists(path_));
}

TEST_F(PrefsTest, WithoutOpenItWorksInMemoryAndWarnsOnce) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("s", "x");
    Prefs::SetInt("a", 2);
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    EXPECT_EQ(Prefs::GetString("s"), "x");
    // With no file to write to, Flush() reports failure and the store stays dirty. Neither this
    // nor the three sets above may add a second warning.
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_TRUE(Prefs::IsDirty());
    int warnings = 0;
    for (const LogLine& line : Log::Lines()) warnings += line.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);

    // Opening a store replaces what was only in memory.
    Prefs::Open(path_);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::IsDirty());
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(PrefsTest, CreatesAMissingFolder) {
    const std::string nested = (dir_ / "deeper" / "still" / "prefs.json").string();
    Prefs::Open(nested);
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Close();
    Prefs::Open(nested);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(PrefsTest, LeftoverTemporaryFileIsIgnoredAndRemoved) {
    Prefs::Open(path_);
    Prefs::SetInt("a", 1);
    Prefs::Close();
    const fs::path leftover = path_ + ".tmp";
    // Cut off in the middle of a key, and with a different value for "a". If Open() read this
    // file, the test would see either 2 or a parse error, not the saved 1.
    WriteBytes(leftover, R"({"version":1,"ints":{"a":2},"str)");

    Prefs::Open(path_);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(KeptAside().empty());
    EXPECT_EQ(CountErrors(), 0);
}

struct UnreadableCase {
    // Becomes the end of the test's name through the lambda in the instantiation below, so it must
    // be unique and hold only letters, digits or underscores.
    const char* name;
    std::string bytes;
    const char* reason;  // a fragment of the logged reason
};

class PrefsUnreadableTest : public PrefsTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(PrefsUnreadableTest, IsLoggedKeptAsideAndReplacedByAFreshFile) {
    const UnreadableCase& c = GetParam();
    WriteBytes(path_, c.bytes);

    Prefs::Open(path_);
    EXPECT_TRUE(ErrorContains(path_)) << "the error names the file";
    EXPECT_TRUE(ErrorContains(c.reason)) << "the error gives the reason";
    const std::vector<fs::path> kept = KeptAside();
    // Stops the test here if nothing was kept, because kept[0] is read next.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), c.bytes);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("s"));

    Prefs::SetInt("fresh", 1);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Close();
    // Clears the error expected from the first Open(), so the count below covers only the
    // reopening of the fresh file.
    Log::Clear();
    Prefs::Open(path_);
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    EXPECT_EQ(CountErrors(), 0);
    EXPECT_EQ(KeptAside().size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), c.bytes);
}

const std::string kGoodFile = R"({"version":1,"ints":{"a":1},"strings":{"s":"value"}})";

// "Truncated" keeps 26 of 52 characters and ends right after "a":1, inside the inner object.
// 4294967296 is 2^32, which would become 0 if it were merely cut to 32 bits. The ill-formed case
// needs an ordinary literal, since raw strings do not interpret \xff. The 500000 brackets are
// balanced, so depth is what must be reported; the 100-deep value must instead get past that limit
// and be refused for its type, with a shortened rendering in the message.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsUnreadableTest,
    ::testing::Values(UnreadableCase{"Garbage", "not json at all {", "syntax error"},
                      UnreadableCase{"Truncated", kGoodFile.substr(0, kGoodFile.size() / 2), "unexpected end of input"},
                      UnreadableCase{"Empty", "", "unexpected end of input"},
                      UnreadableCase{"NotAnObject", "[1, 2, 3]", "not a JSON object"},
                      UnreadableCase{"NoVersion", R"({"ints":{"a":1}})", "version"},
                      UnreadableCase{"NewerVersion", R"({"version":2,"ints":{"a":1}})", "unsupported version 2"},
                      UnreadableCase{"IntsNotAnObject", R"({"version":1,"ints":[1]})", "\"ints\" is not an object"},
                      UnreadableCase{"IntTooBig", R"({"version":1,"ints":{"a":4294967296}})", "not a 32-bit integer"},
                      UnreadableCase{"FractionInInts", R"({"version":1,"ints":{"a":1.5}})", "not a 32-bit integer"},
                      UnreadableCase{"NumberInStrings", R"({"version":1,"strings":{"s":5}})", "is not a text"},
                      UnreadableCase{"BothKinds", R"({"version":1,"ints":{"a":1},"strings":{"a":"x"}})",
                                     "both an integer and a text"},
                      UnreadableCase{"IllFormedUtf8", "{\"version\":1,\"strings\":{\"s\":\"\xff\xfe\"}}", "UTF-8"},
                      UnreadableCase{"NestedTooDeeply", std::string(500000, '[') + std::string(500000, ']'),
                                     "nested deeper than"},
                      UnreadableCase{"DeepValueInInts",
                                     R"({"version":1,"ints":{"a":)" + std::string(100, '[') + std::string(100, ']') + "}}",
                                     "\"a\" is not a 32-bit integer: a list [[[[...]]]]"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& param) { return std::string(param.param.name); });

TEST_F(PrefsTest, KeepingAsideNeverReplacesAnEarlierKeptFile) {
    // Claim the names this second and the next would get, so the new copy must find another.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::vector<std::pair<fs::path, std::string>> decoys;
    for (long long t = now; t <= now + 1; ++t) {
        decoys.emplace_back(path_ + ".corrupt-" + std::to_string(t), "earlier " + std::to_string(t));
        WriteBytes(decoys.back().first, decoys.back().second);
    }
    // Both files are usually handled within the same second, so the second copy must avoid the
    // first copy's name as well as the decoys.
    for (const char* bytes : {"first broken file", "second broken file"}) {
        WriteBytes(path_, bytes);
        Prefs::Open(path_);
        Prefs::Close();
    }

    for (const auto& [decoy, bytes] : decoys) EXPECT_EQ(ReadBytes(decoy), bytes);
    std::vector<std::string> contents;
    for (const fs::path& kept : KeptAside()) contents.push_back(ReadBytes(kept));
    // Two decoys and two newly kept files: nothing was overwritten and nothing was lost.
    EXPECT_EQ(contents.size(), 4u);
    EXPECT_NE(std::find(contents.begin(), contents.end(), "first broken file"), contents.end());
    EXPECT_NE(std::find(contents.begin(), contents.end(), "second broken file"), contents.end());
}

TEST_F(PrefsTest, FolderThatCannotExistFailsWithoutThrowingAndStaysDirty) {
    // A regular file where the folder should be stops even root.
    WriteBytes(dir_ / "blocker", "a file, not a folder");
    const std::string blocked = (dir_ / "blocker" / "prefs.json").string();

    Prefs::Open(blocked);
    EXPECT_TRUE(ErrorContains("cannot create the folder"));
    EXPECT_EQ(CountErrors(), 1) << "there is no file to load or keep aside";
    // Cleared once, before the first of three failing saves, so the count of 1 further down covers
    // all three.
    Log::Clear();
    Prefs::SetInt("a", 1);
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_TRUE(ErrorContains("cannot save " + blocked));
    EXPECT_TRUE(ErrorContains("Not a directory"));
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_EQ(Prefs::GetInt("a"), 1);

    // Retried every frame, but the same failure is logged once.
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(CountErrors(), 1);
    EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file, not a folder");
}

// Lowers the file-size limit, which binds root too, so a save runs out of room like a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process when a write crosses the limit. Ignored, the write
        // fails with EFBIG instead, whose text is the "File too large" that the test looks for.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged
        // process can raise the soft one again.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { Lift(); }
    void Lift() {
        // Lift() runs once by hand and again from the destructor; the second call must leave the
        // restored settings alone.
        if (lifted_) return;
        lifted_ = true;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool lifted_ = false;
};

TEST_F(PrefsTest, FailedWriteKeepsTheOldFileAndRetriesOnTheNextFlush) {
    Prefs::Open(path_);
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Flush());
    const std::string before = ReadBytes(path_);
    // The old file has to fit under the limit, so that only the new one, with its 65536-byte text,
    // crosses it.
    ASSERT_LT(before.size(), 4096u);

    const std::string big(64 * 1024, 'x');
    {
        FileSizeLimit limit(4096);
        Prefs::SetInt("a", 2);
        Prefs::SetString("big", big);
        EXPECT_FALSE(Prefs::Flush());
        EXPECT_TRUE(Prefs::IsDirty());
        // The limit binds the whole process, including test output redirected to a file, so it is
        // lifted before the checks that may print.
        limit.Lift();
        EXPECT_TRUE(ErrorContains(path_));
        EXPECT_TRUE(ErrorContains("File too large"));
        EXPECT_EQ(ReadBytes(path_), before);
        EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    }

    // Nothing is set between the failure and this call. The dirty flag alone makes the save happen
    // again.
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_FALSE(Prefs::IsDirty());
    Prefs::Close();
    Prefs::Open(path_);
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    EXPECT_EQ(Prefs::GetString("big"), big);
}

TEST_F(PrefsTest, TheFileIsWrittenInTheShapeOfAPrettyPrintedJsonDocument) {
    Prefs::Open(path_);
    ASSERT_TRUE(Prefs::Flush() || !Prefs::IsDirty());
    Prefs::SetInt("level", 1);
    Prefs::Flush();
    // ordered_json keeps "version", "ints", "strings" in the order given here; plain json would
    // sort "version" last.
    nlohmann::ordered_json expected = {{"version", 1}, {"ints", {{"level", 1}}}, {"strings", nlohmann::json::object()}};
    EXPECT_EQ(ReadBytes(path_), expected.dump(2) + "\n");
    for (const auto& [key, value] : {std::pair{"b", "two"}, {"a \"quoted\"", "line\nbreak"}, {"é", "蛋糕"}})
        Prefs::SetString(key, value);
    // Set after "level" but expected before it, because '-' sorts below 'l'. Keys are written in
    // sorted order, not in the order they were set.
    Prefs::SetInt("-1", -1);
    Prefs::Flush();
    expected = {{"version", 1},
                {"ints", {{"-1", -1}, {"level", 1}}},
                {"strings", {{"a \"quoted\"", "line\nbreak"}, {"b", "two"}, {"é", "蛋糕"}}}};
    EXPECT_EQ(ReadBytes(path_), expected.dump(2) + "\n");
}

TEST_F(PrefsTest, ASecondCopyOfTheGameReadsButNeverWritesOrTidiesTheFile) {
    Prefs::Open(path_);
    Prefs::SetInt("a", 1);
    Prefs::Close();
    // Another copy of the game holds the folder, with a save of its own under way.
    const int other = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file description, so this second open() conflicts with the
    // one Prefs makes even inside one process. LOCK_NB fails at once if the lock is still held,
    // which also shows that Close() gave it up.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    const fs::path theirs = path_ + ".tmp-999999";
    WriteBytes(theirs, "half a save");
    const std::string before = ReadBytes(path_);

    Log::Clear();
    Prefs::Open(path_);
    EXPECT_TRUE(Prefs::IsMemoryOnly());
    EXPECT_TRUE(Log::Contains("another copy of the game is using " + path_));
    EXPECT_EQ(Prefs::GetInt("a"), 1) << "it reads what is stored";
    Prefs::SetInt("a", 2);
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(Prefs::GetInt("a"), 2) << "its changes live on in memory";
    // Closes with an unsaved change pending. A store that is memory-only must drop it, not write
    // it as Close() otherwise does.
    Prefs::Close();
    EXPECT_EQ(ReadBytes(path_), before);
    EXPECT_TRUE(fs::exists(theirs)) << "another copy's temporary file is left alone";

    // Nor does it set aside a file it cannot read: the writer will.
    WriteBytes(path_, "{ torn");
    Prefs::Open(path_);
    EXPECT_TRUE(KeptAside().empty());
    EXPECT_EQ(ReadBytes(path_), "{ torn");
    Prefs::Close();

    // This is the only descriptor for the lock, so closing it releases the lock. The next Open()
    // becomes the writer and does the tidying refused before: the temporary file goes and the torn
    // file is kept aside.
    close(other);
    Log::Clear();
    Prefs::Open(path_);
    EXPECT_FALSE(Prefs::IsMemoryOnly()) << "once the other copy has gone the store is this one's";
    EXPECT_FALSE(fs::exists(theirs));
    EXPECT_EQ(KeptAside().size(), 1u);
}

// --- Kill test -----------------------------------------------------------------------------

// Starts tests/support/prefs_writer on `path`; its standard output arrives on `output`.
pid_t SpawnWriter(const std::string& program, const std::string& path, int& output) {
    int fds[2];
    // With O_CLOEXEC a child does not inherit spare pipe ends, including those of another writer
    // started earlier, which could otherwise hold a pipe open after its own writer has died.
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not carry the close-on-exec flag, so standard output survives the
    // exec.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number and leaves pid unspecified on failure, so it is set back
    // to -1 for the callers' check.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or a writer that dies early would never show up as end
    // of file in WaitReady.
    close(fds[1]);
    // The caller owns this end and closes it once the writer has been reaped.
    output = fds[0];
    return pid;
}

// Waits for the writer's "ready" line.
bool WaitReady(int output) {
    std::string got;
    char c = 0;
    while (got.find('\n') == std::string::npos) {
        pollfd p{output, POLLIN, 0};
        // The ten seconds apply to each byte, not to the whole line. End of file, when the writer
        // has exited, makes read return 0 and fails the wait at once.
        if (poll(&p, 1, 10000) <= 0 || read(output, &c, 1) != 1) return false;
        got += c;
    }
    return got == "ready\n";
}

// Must give the same text as the writer stores for n. For n = 100 it is 3700 % 3000 = 700 times
// 'w'. The length also drops sharply, from 2997 at n = 81 to 34 at n = 82, so leftovers of a
// longer save would show.
std::string Pad(int n) { return std::string(size_t(n) * 37 % 3000, char('a' + n % 26)); }

// The store as the writer leaves it holds one whole iteration n, or none (n = 0).
void ExpectWholeIteration(int n) {
    // GetInt("n") gives 0 for a missing key, so 0 means that nothing was saved yet, and then no
    // other key may be there either.
    if (n == 0) {
        EXPECT_FALSE(Prefs::HasKey("n") || Prefs::HasKey("b") || Prefs::HasKey("s") || Prefs::HasKey("pad"));
        return;
    }
    // For n = 5 this expects b = 10, s = "value-5" and 185 times 'f'. A failed ASSERT leaves only
    // this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(Prefs::GetInt("b"), 2 * n);
    ASSERT_EQ(Prefs::GetString("s"), "value-" + std::to_string(n));
    ASSERT_EQ(Prefs::GetString("pad"), Pad(n));
}

std::string WriterProgram() { return std::string(CUPCAKE_BINARY_DIR) + "/prefs_writer"; }

// Random moments to kill at, log-uniform between 200 µs and 5 ms: many kills early in a save,
// some after several.
struct KillMoments {
    explicit KillMoments(unsigned seed) : random(seed) {}
    // Drawing the logarithm evenly puts the median at 1 ms, the square root of 200 x 5000. An even
    // draw of the delay itself would put only about one wait in six below that.
    void Wait() { std::this_thread::sleep_for(std::chrono::microseconds(std::lround(std::exp(logDelay(random))))); }
    // The fixed seed repeats the delays, though not the scheduling around them. The two-writer
    // test also draws from this generator to choose which child dies first.
    std::mt19937 random;
    std::uniform_real_distribution<double> logDelay{std::log(200.0), std::log(5000.0)};
};

TEST_F(PrefsTest, KillingTheWriterAtRandomMomentsAlwaysLeavesOneCompleteIteration) {
    const std::string program = WriterProgram();
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program << " is not built";

    constexpr int kKills = 300;
    constexpr unsigned kSeed = 20240611;
    KillMoments moments(kSeed);

    // The file is kept between kills, so the iteration number may only stay or grow. "previous"
    // holds the last one seen, "advanced" counts the runs that raised it.
    int previous = 0, advanced = 0, leftovers = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(kSeed));
        int output = -1;
        const pid_t child = SpawnWriter(program, path_, output);
        ASSERT_GT(child, 0);
        const bool ready = WaitReady(output);
        if (ready) moments.Wait();
        ::kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before Prefs::Open() below, or it could still hold the store.
        waitpid(child, &status, 0);
        close(output);
        // Checked only after the child is killed and reaped and the pipe closed, so a failed start
        // leaves no process behind.
        ASSERT_TRUE(ready) << "the writer did not start";
        // Ending by SIGKILL proves that the writer was still running when it was killed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself with exit code " << WEXITSTATUS(status);

        // Counted before Open(), which removes such files.
        leftovers += !Temporaries().empty();
        Log::Clear();
        Prefs::Open(path_);
        ASSERT_EQ(CountErrors(), 0) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
        const int n = Prefs::GetInt("n");
        ASSERT_NO_FATAL_FAILURE(ExpectWholeIteration(n));
        ASSERT_GE(n, previous) << "a saved iteration was lost";
        advanced += n > previous;
        previous = n;
        // Gives the store up so that the next writer can take it.
        Prefs::Close();
        ASSERT_TRUE(Temporaries().empty()) << "Open() removes a leftover temporary file";
        ASSERT_TRUE(KeptAside().empty());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_GT(advanced, 0) << "the writer never saved before being killed";
    RecordProperty("kills", kKills);
    RecordProperty("iterations_saved", previous);
    std::printf(
        "[ measured ] %d kills in %.2f s; %d of the runs saved at least once, %d iterations saved in all, "
        "%d kills left a temporary file\n",
        kKills, seconds, advanced, previous, leftovers);
}

// Two copies of the game on one data folder, both saving and both killed at random moments:
// the file always holds one complete iteration of one of them.
TEST_F(PrefsTest, TwoCopiesKilledTogetherNeverLeaveATornFile) {
    const std::string program = WriterProgram();
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program << " is not built";
    constexpr int kRounds = 200;
    constexpr unsigned kSeed = 20261224;
    KillMoments moments(kSeed);
    int saved = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(kSeed));
        int outputs[2] = {-1, -1};
        const pid_t children[2] = {SpawnWriter(program, path_, outputs[0]), SpawnWriter(program, path_, outputs[1])};
        ASSERT_GT(children[0], 0);
        ASSERT_GT(children[1], 0);
        // If the first writer is not ready the second is not waited for, but both are still killed
        // and reaped below.
        const bool ready = WaitReady(outputs[0]) && WaitReady(outputs[1]);
        if (ready) moments.Wait();
        // The order is random because the first death may free the store while the other copy is
        // still running.
        const int first = int(moments.random() % 2);
        ::kill(children[first], SIGKILL);
        ::kill(children[1 - first], SIGKILL);
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            waitpid(children[i], &status, 0);
            close(outputs[i]);
            ASSERT_TRUE(WIFSIGNALED(status)) << "a writer ended by itself with exit code " << WEXITSTATUS(status);
        }
        ASSERT_TRUE(ready) << "the writers did not start";

        Log::Clear();
        Prefs::Open(path_);
        ASSERT_EQ(CountErrors(), 0) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
        ASSERT_TRUE(KeptAside().empty());
        const int n = Prefs::GetInt("n");
        ASSERT_NO_FATAL_FAILURE(ExpectWholeIteration(n));
        // Overwritten in each round, so the check after the loop asks whether the file held a
        // saved iteration at the end.
        saved = n;
        Prefs::Close();
    }
    EXPECT_GT(saved, 0) << "the writers never saved";
}

}  // namespace
}  // namespace engine
