/*
 * Checks the static helpers of Utils from plain conversions up to work that needs a running
 * engine. The conversion, formatting, digest and Base64 cases call Utils directly. The others use
 * the UtilsHarness fixture, which loads a scene, steps frames on request and sends opened links to
 * a recording script. Log lines are part of the expected behaviour, and the log is shared, so it
 * is cleared where an older line could satisfy or spoil a check.
 */
#include "frame/Utils.h"

#include <gtest/gtest.h>

#include <climits>

#include <filesystem>
#include <fstream>

#include "../TestScenes.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "frame/IOSMeboAPI.h"
#include "frame/SettingsManager.h"

using namespace MeboCore;
using engine::Json;
namespace Log = engine::Log;

namespace {

TEST(UtilsJson, ConversionsAndTheirLogLines) {
    const Json d = Json::parse(R"({"n": 5, "s": "7", "x": "x", "f": 2.5, "b": true, "inner": {"deep": {"v": "9"}},
                                    "flat": 3, "list": [1]})");
    // The emptiness check further down covers just the calls between here and there, so lines left
    // by earlier work must go first.
    Log::Clear();
    EXPECT_EQ(Utils::GetValueFromJsonDictionary<int>(d, {"n"}), 5);
    // A string of digits converts like a number, and a longer path steps through nested objects:
    // inner, deep, then the text "9" at v gives 9.
    EXPECT_EQ(Utils::GetValueFromJsonDictionary<int>(d, {"s"}), 7);
    EXPECT_EQ(Utils::GetValueFromJsonDictionary<int>(d, {"inner", "deep", "v"}), 9);
    EXPECT_FLOAT_EQ(Utils::GetValueFromJsonDictionary<float>(d, {"f"}), 2.5f);
    EXPECT_FLOAT_EQ(Utils::GetValueFromJsonDictionary<float>(d, {"n"}), 5.f);
    EXPECT_EQ(Utils::GetValueFromJsonDictionary<std::string>(d, {"n"}), "5");
    EXPECT_EQ(Utils::GetValueFromJsonDictionary<bool>(d, {"b"}), true);
    // An empty path gives the type's zero value and stays silent, unlike a path whose key is
    // missing.
    EXPECT_EQ(Utils::GetValueFromJsonDictionary<int>(d, {}), 0);
    EXPECT_TRUE(Log::Lines().empty()) << "the good cases log nothing";

    struct Bad {
        std::vector<std::string> path;
        const char* line;
    };
    // All rows return 0, so the log line is what tells the failures apart. A fraction is refused
    // rather than cut to 2, a missing key on the way is worded differently from a missing last
    // key, and stepping into the number 3 is reported as not being a dictionary.
    const Bad bad[] = {
        {{"x"}, "Cant parse to int stringValue[x]"},
        {{"f"}, "Cant parse to int stringValue[2.5]"},
        {{"missing", "v"}, "No key found! key[missing]"},
        {{"flat", "v"}, "object is not Dictionary<string, object>! key[flat]"},
        {{"inner", "nope"}, "No value found for key[nope]"},
    };
    for (const Bad& b : bad) {
        // Cleared per row, so a line from an earlier row cannot satisfy this one.
        Log::Clear();
        EXPECT_EQ(Utils::GetValueFromJsonDictionary<int>(d, b.path), 0);
        EXPECT_TRUE(Log::Contains(b.line)) << b.line;
    }
    Log::Clear();
    EXPECT_EQ(Utils::GetValueFromJsonDictionary<float>(d, {"x"}), 0.f);
    EXPECT_TRUE(Log::Contains("Cant parse to float stringValue[x]"));
    // A list has no conversion to bool: the result is false, and the log names both the wanted and
    // the found type.
    EXPECT_EQ(Utils::GetValueFromJsonDictionary<bool>(d, {"list"}), false);
    EXPECT_TRUE(Log::Contains("Wrong type! T[bool] and got type list"));
}

TEST(UtilsText, FormatTextFillsNumberedPlaceholders) {
    struct Case { const char* format; std::vector<std::string> args; const char* expected; };
    // Inserted text is not scanned again, so an argument "{1}" stays as it is even though a second
    // argument exists. A number without an argument keeps its placeholder, and braces with a
    // space, nothing or a letter inside are plain text.
    for (const Case& c : {Case{"{0}x{1}=", {"3", "4"}, "3x4="},
                          Case{"Leave {0}? {0}!", {"Cupcake"}, "Leave Cupcake? Cupcake!"},
                          Case{"{0} and {1}", {"{1}", "b"}, "{1} and b"},
                          Case{"{0} of {1}", {"one"}, "one of {1}"}, Case{"{ 0}{}{x}", {"a"}, "{ 0}{}{x}"},
                          Case{"no places", {"x"}, "no places"}})
        EXPECT_EQ(Utils::FormatText(c.format, c.args), c.expected) << c.format;
}

TEST(UtilsText, DigestsAndBase64) {
    // The digest is written in upper-case hex, and the string comparison would reject lower case.
    EXPECT_EQ(Utils::CalculateMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Utils::CalculateMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Each character outside ASCII counts as one "?", whatever its UTF-8 length.
    EXPECT_EQ(Utils::CalculateMD5Hash("caf\xC3\xA9 \xE2\x82\xAC"), Utils::CalculateMD5Hash("caf? ?"));
    EXPECT_EQ(Utils::CalculateMD5Hash("\xF0\x9F\x8E\x82"), Utils::CalculateMD5Hash("?"));

    // Lengths 0 to 3 cover each padding form: "a" encodes with two "=", "ab" with one and "abc"
    // with none. The last text shows that multi-byte UTF-8 comes back byte for byte.
    for (const char* s : {"", "a", "ab", "abc", "cupcake \xD7\xA2\xD7\x95\xD7\x92\xD7\x94 \xF0\x9F\xA7\x81"}) {
        const std::string encoded = Utils::ConvertStringToBase64String(s);
        EXPECT_EQ(Utils::ConvertBase64StringToString(encoded), s);
    }
    EXPECT_EQ(Utils::ConvertStringToBase64String("hello"), "aGVsbG8=");
    // The inputs fail in different ways: a length of three, a character outside the alphabet, and
    // padding before the data ends. The empty result equals that of decoding an empty text, so the
    // log line is the sign of failure.
    for (const char* bad : {"abc", "a$bc", "ab=c", "====x==="}) {
        Log::Clear();
        EXPECT_EQ(Utils::ConvertBase64StringToString(bad), "");
        EXPECT_TRUE(Log::Contains(std::string("Failed to convert Base64String to string! base64String[") + bad + "]"))
            << bad;
    }
}

// Swaps the browser for a shell script that appends its first argument to a file, so a test can
// read back which pages were opened, in order.
struct UtilsHarness : ::testing::Test {
    engine::Harness h;
    std::string recorded;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        recorded = h.dataDir() + "/opened.txt";
        const std::string script = h.dataDir() + "/browser.sh";
        // The temporary stream closes at the end of this statement, so the script is completely
        // written before it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << recorded << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        engine::Device::SetBrowserCommand(script);
    }
    // The command is set on Device, not on the harness, so it would otherwise still name this
    // test's script afterwards.
    void TearDown() override { engine::Device::SetBrowserCommand("xdg-open"); }
    // Reads the file afresh on each call. If nothing was opened the file does not exist, and the
    // result is an empty string.
    std::string Opened() {
        std::ifstream in(recorded);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(UtilsHarness, StoreLinksAndTheFallbackChain) {
    auto [app, web] = Utils::GetStoreUrl("com.mebo.pizza");
    EXPECT_EQ(app, "market://details?id=com.mebo.pizza");
    EXPECT_EQ(web, "https://play.google.com/store/apps/details?id=com.mebo.pizza");
    // The settings are copied into a new record and swapped in, so the store type changes without
    // editing the record that was in use.
    auto amazon = std::make_shared<GameSettings>(SettingsManager::instance->MainSettings());
    amazon->androidStore = AndroidStoreType::AmazonAppStore;
    SettingsManager::instance->_settings = amazon;
    std::tie(app, web) = Utils::GetStoreUrl("com.mebo.pizza&x=1");
    EXPECT_EQ(app, "amzn://apps/android?p=com.mebo.pizza%26x%3D1") << "an identifier cannot add query parameters";
    EXPECT_EQ(web, "https://www.amazon.com/gp/mas/dl/android?p=com.mebo.pizza%26x%3D1");

    // No app handles a store link on the desktop: the web page opens instead.
    bool fallbackRan = false;
    EXPECT_TRUE(Utils::OpenSpecialUrlAndroid("market://details?id=a", "https://example.org/a", [&] { fallbackRan = true; }));
    EXPECT_FALSE(fallbackRan);
    // With no web address there is nothing left to try, so the fallback runs and the call reports
    // false.
    EXPECT_FALSE(Utils::OpenSpecialUrlAndroid("market://details?id=b", "", [&] { fallbackRan = true; }));
    EXPECT_TRUE(fallbackRan);
    EXPECT_TRUE(Utils::OpenSpecialUrlAndroid("https://example.org/b"));
    // The exact match also shows that neither market link was handed to the browser.
    EXPECT_EQ(Opened(), "https://example.org/a\nhttps://example.org/b\n");
}

TEST_F(UtilsHarness, TimersRunOnceAndNeverAfterTheirOwnerDied) {
    engine::Object* owner = engine::Object::Create("Owner");
    auto* c = owner->AddComponent<engine::Canvas>();
    int fired = 0, orphan = 0, nextFrame = 0;
    Utils::SetTimer(c, 0.5f, [&] { ++fired; });
    // The action waits for the next frame even though the call is made between frames, hence the
    // zero checked before stepping.
    Utils::ExecuteNextFrame(c, [&] { ++nextFrame; });
    EXPECT_EQ(nextFrame, 0);
    h.Frames(1);
    EXPECT_EQ(nextFrame, 1);
    // One second spans the 0.5 s delay twice, so a repeating timer would have counted 2.
    h.RunSeconds(1);
    EXPECT_EQ(fired, 1);

    engine::Object* doomed = engine::Object::Create("Doomed");
    // The component given to SetTimer owns the timer. Destroying its object before the delay is
    // over must drop the callback.
    Utils::SetTimer(doomed->AddComponent<engine::Canvas>(), 0.5f, [&] { ++orphan; });
    engine::Object::Destroy(doomed);
    h.RunSeconds(1);
    EXPECT_EQ(orphan, 0);

    engine::RoutineHandle stopped = Utils::SetTimer(c, 0.2f, [&] { ++fired; });
    // Stopping through the returned handle cancels the timer: 0.5 s is well past its 0.2 s delay,
    // yet the count stays at 1.
    stopped.Stop();
    h.RunSeconds(0.5);
    EXPECT_EQ(fired, 1);
}

TEST_F(UtilsHarness, PreferenceHelpersAndPlatformForcing) {
    Utils::IncrementPreferenceInt("counter");
    Utils::IncrementPreferenceInt("counter");
    EXPECT_EQ(engine::Prefs::GetInt("counter"), 2);
    // From INT_MAX - 1 the first increment reaches INT_MAX and the second must leave it there,
    // since signed overflow is undefined in C++.
    engine::Prefs::SetInt("counter", INT_MAX - 1);
    Utils::IncrementPreferenceInt("counter");
    Utils::IncrementPreferenceInt("counter");
    EXPECT_EQ(engine::Prefs::GetInt("counter"), INT_MAX) << "a counter stops at its largest value";

    std::shared_ptr<BackSceneLoadConfig> loaded;
    // The last argument is the type name that goes into the log line when stored text cannot be
    // read.
    EXPECT_FALSE(Utils::TryLoadFromPreferences("absent", loaded, "BackSceneLoadConfig"));
    engine::Prefs::SetString("good", R"({"backScene": "Home", "withAnimation": true})");
    ASSERT_TRUE(Utils::TryLoadFromPreferences("good", loaded, "BackSceneLoadConfig"));
    EXPECT_EQ(loaded->backScene, "Home");
    EXPECT_TRUE(loaded->withAnimation);
    engine::Prefs::SetString("broken", "{not json");
    EXPECT_FALSE(Utils::TryLoadFromPreferences("broken", loaded, "BackSceneLoadConfig"));
    EXPECT_TRUE(Log::Contains("cannot read a BackSceneLoadConfig from [{not json]"));

    Utils::SetEditorRun(true);
    Utils::SetForcePlatformForNextPlayMode(EditorForcePlatformType::IOS);
    // Loading applies the platform chosen for the next play mode, and its preference key is gone
    // afterwards, so the choice does not carry over to a later start.
    Utils::LoadEditorForcePlatformIfNeeded();
    EXPECT_TRUE(Utils::IsIOS());
    EXPECT_FALSE(Utils::IsAndroid());
    EXPECT_FALSE(engine::Prefs::HasKey("MeboCore_EditorForcePlatform"));
    EXPECT_FALSE(IOSMeboAPI::GetAppGroupSharedFolder());
    EXPECT_TRUE(Log::Contains("Called IOSMeboAPI[GetAppGroupSharedFolder] in the Editor."));
    // None has to be loaded while the editor flag is still on; then the flag is cleared and the
    // platform is Android again.
    Utils::SetForcePlatformForNextPlayMode(EditorForcePlatformType::None);
    Utils::LoadEditorForcePlatformIfNeeded();
    Utils::SetEditorRun(false);
    EXPECT_TRUE(Utils::IsAndroid());
    IOSMeboAPI::OpenMoreGames();
    EXPECT_TRUE(Log::Contains("Current platform is not IOS!"));
}

}  // namespace

#include "../engine/io/LoopbackServer.h"

namespace {

// An empty component that serves as the owner on which the download routines are started.
class Downloader : public engine::Component {
    ENGINE_COMPONENT(Downloader)
};
ENGINE_REGISTER_COMPONENT(Downloader);

TEST_F(UtilsHarness, DownloadTextureHandsOverPicturesAndLogsFailures) {
    engine::test::LoopbackServer server;
    ASSERT_TRUE(server.ok());
    auto* owner = engine::Object::Create("Downloader")->AddComponent<Downloader>();
    std::shared_ptr<engine::Texture> got;
    int assigned = 0;
    // Counting the calls as well as keeping the texture shows whether a failed download also
    // reached the callback.
    auto keep = [&](std::shared_ptr<engine::Texture> t) {
        got = std::move(t);
        ++assigned;
    };
    owner->StartRoutine(Utils::DownloadTexture(server.Url("/picture"), keep));
    ASSERT_TRUE(h.RunUntil([&] { return assigned > 0; }, 5));
    EXPECT_EQ(got->width(), 256);

    // One address answers with an HTTP error, the other succeeds with a body that is not a
    // picture; each has its own log line.
    const std::string missing = server.Url("/missing"), notPicture = server.Url("/ok");
    owner->StartRoutine(Utils::DownloadTexture(missing, keep));
    owner->StartRoutine(Utils::DownloadTexture(notPicture, keep));
    // Both downloads run side by side, so the wait needs both lines, whichever comes first.
    ASSERT_TRUE(h.RunUntil([&] { return Log::Contains("uri[" + missing + "]") && Log::Contains(notPicture); }, 5));
    EXPECT_TRUE(Log::Contains("DownloadTexture: error[HTTP 404: no such cupcake"));
    EXPECT_TRUE(Log::Contains("The picture [" + notPicture + "] couldn't be decoded"));
    EXPECT_EQ(assigned, 1);

    // The sprite covers the whole texture with a centred pivot; at 100 pixels per unit, 256 pixels
    // make 2.56 units.
    auto sprite = Utils::CreateSprite(got);
    EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, 256, 256}));
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit, 100.f);
}

}  // namespace
