// Mistakes in content files (a careless edit, a damaged install) are logged with the file and
// field, the object keeps its default, and loading goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../TestScenes.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// Writes faulty JSON files into the harness's data directory, loads them through Template or
// SceneManager, and checks both the log and what was left in place; a few checks call the JSON
// functions directly. SetUp makes that directory a search root, so a path given to Write can be
// loaded by the same path without its extension. The template cache, log, asset root and build
// list are static state: tests clear the log before a case so that an older message can't satisfy
// it, and those that replace the asset root put it back.
struct BadContentTest : ::testing::Test {
    Harness h;
    std::string root;
    void SetUp() override {
        UseTestScenes();
        root = h.dataDir() + "/assets";
        Assets::AddSearchRoot(root);
        Template::ClearCache();
        // Cleared last, so nothing logged by the setup steps can count for a test.
        Log::Clear();
    }
    void TearDown() override { Template::ClearCache(); }
    void Write(const std::string& path, const std::string& text) {
        // An ofstream doesn't create missing folders. The stream below is a temporary that closes
        // at the end of its statement, so the file is complete before a test loads it.
        std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
        std::ofstream(root + "/" + path) << text;
    }
};

std::string LogText() {
    std::string text;
    for (const LogLine& line : Log::Lines()) text += line.text + "\n";
    return text;
}

// Nested(2) is "[[]]": the depth is the number of opening brackets, and the innermost list is
// empty.
std::string Nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

TEST_F(BadContentTest, WrongTypedOrOutOfRangeMembersAreLoggedAndKeepTheirDefaults) {
    // Each entry has one mistake, and `logged` is the place the message must name: the object,
    // then the field. In the first row the name itself is wrong, so the place is just [name].
    struct Case {
        const char* entry;
        const char* logged;
    } cases[] = {
        {R"({"name": 5})", "[name] in "},
        {R"({"name": "P", "tag": [1]})", "[P/tag] in "},
        {R"({"name": "P", "active": "no"})", "[P/active] in "},
        {R"({"name": "P", "template": 3})", "[P/template] in "},
        {R"({"name": "P", "rect": {"stretch": "yes"}})", "[P/rect.stretch] in "},
        {R"({"name": "P", "rect": [0, 0]})", "[P/rect] in "},
        {R"({"name": "P", "rect": {"sizeDelta": [1e39, 0]}})", "[P/rect.sizeDelta] in "},
        {R"({"name": "P", "rotation": 1e300})", "[P/rotation] in "},
        {R"({"name": "P", "scale": [1, "big", 1]})", "[P/scale] in "},
        {R"({"name": "P", "components": {"type": "Canvas"}})", "[P/components] in "},
        {R"({"name": "P", "components": [{"type": 7}]})", "[P/type] in "},
        {R"({"name": "P", "components": [{"type": "Canvas", "sortingOrder": 2e22}]})", "[P/Canvas.sortingOrder] in "},
        {R"({"name": "P", "components": [{"type": "Canvas", "sortingOrder": -3000000000}]})",
         "[P/Canvas.sortingOrder] in "},
        {R"({"name": "P", "components": [{"type": "Canvas", "renderMode": 1e30}]})", "[P/Canvas.renderMode] in "},
        {R"({"name": "P", "components": [{"type": "Canvas", "enabled": 1}]})", "[P/Canvas.enabled] in "},
        {R"({"name": "P", "children": "none"})", "[P/children] in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Log::Clear();
        Write("Bad/Entry.json", c.entry);
        // Every case reuses the path Bad/Entry, so the template cached for the previous case has
        // to go first.
        Template::ClearCache();
        Template t = Template::Load("Bad/Entry");
        ASSERT_TRUE(t);
        EXPECT_TRUE(Log::Contains(c.logged)) << LogText();
        EXPECT_TRUE(Log::Contains(root + "/Bad/Entry.json")) << "the message names the file";
        const Object& o = *t.root();
        // "Object" is for the row whose name is the number 5; the others are called "P".
        EXPECT_TRUE(o.name == "P" || o.name == "Object");
        // No row sets a valid value that differs from a default, so the same checks serve them
        // all. For example, 1e39 is beyond a float's largest value, about 3.4e38, and sizeDelta.x
        // must still be 100.
        EXPECT_EQ(o.tag, "Untagged");
        EXPECT_TRUE(o.activeSelf());
        EXPECT_EQ(o.transform.localRotation, 0.f);
        EXPECT_EQ(o.transform.sizeDelta.x, 100.f);
        EXPECT_EQ(o.transform.localScale.y, 1.f);
        // Rows without components have no Canvas and skip these checks. In the others, -3000000000
        // is below the smallest 32-bit int, -2147483648, so sortingOrder must stay 0.
        if (const Canvas* canvas = o.GetComponent<Canvas>()) {
            EXPECT_EQ(canvas->sortingOrder, 0);
            EXPECT_EQ(int(canvas->renderMode), 0);
            EXPECT_TRUE(canvas->enabled());
        }
    }
}

TEST_F(BadContentTest, DeeplyNestedDocumentsAreRefusedAndValuesAreNeverPrintedWhole) {
    Write("Bad/Deep.json", R"({"name": "P", "components": [{"type": "Canvas", "sortingOrder": )" + Nested(200000) + "}]}");
    EXPECT_FALSE(Template::Load("Bad/Deep"));
    EXPECT_TRUE(Log::Contains("nested deeper than")) << LogText();

    // Just within the limit a document parses, and a message about it stays short.
    Json value;
    std::string error;
    ASSERT_TRUE(ParseJson(Nested(kMaxJsonDepth), value, error)) << error;
    EXPECT_FALSE(ParseJson(Nested(kMaxJsonDepth + 1), value, error));
    // The entry, its components list and the component already make three levels, so the document
    // is kMaxJsonDepth - 1 deep. It parses, and the list is refused only as the value of
    // sortingOrder.
    Write("Bad/Edge.json", R"({"name": "P", "components": [{"type": "Canvas", "sortingOrder": )" +
                               Nested(kMaxJsonDepth - 4) + "}]}");
    Log::Clear();
    ASSERT_TRUE(Template::Load("Bad/Edge"));
    EXPECT_TRUE(Log::Contains("should be a number that fits its field but is a list [[[[...]]]]")) << LogText();

    // A value built in memory, deeper than any parse allows.
    Json deep = Json::array();
    // Each pass puts the list so far inside a new one; moving it avoids copying the whole nest
    // 100000 times.
    for (int i = 0; i < 100000; ++i) deep = Json::array({std::move(deep), i});
    EXPECT_LE(DescribeJson(deep).size(), 80u);
    // A text of 10000 letters is described in 70 characters.
    EXPECT_EQ(DescribeJson(Json(std::string(10000, 'a'))).size(), size_t(7 + 60 + 3));
}

TEST_F(BadContentTest, ATemplateThatIncludesItselfIsLoggedWithItsChain) {
    Write("Cycle/Self.json", R"({"name": "S", "template": "Cycle/Self"})");
    Write("Cycle/A.json", R"({"name": "A", "children": [{"name": "Keep"}, {"template": "Cycle/B"}]})");
    // The child here asks for Cycle/A while Cycle/A is still being built, so the logged chain has
    // three names where Self's has two.
    Write("Cycle/B.json", R"({"name": "B", "children": [{"template": "Cycle/A"}]})");

    Template self = Template::Load("Cycle/Self");
    ASSERT_TRUE(self);
    EXPECT_EQ(self.root()->name, "S");
    EXPECT_TRUE(Log::Contains("Template [Cycle/Self] includes itself: Cycle/Self -> Cycle/Self")) << LogText();

    Log::Clear();
    Template a = Template::Load("Cycle/A");
    ASSERT_TRUE(a);
    EXPECT_TRUE(Log::Contains("Template [Cycle/A] includes itself: Cycle/A -> Cycle/B -> Cycle/A")) << LogText();
    ASSERT_NE(a.root()->Find("Keep"), nullptr);
    ASSERT_NE(a.root()->Find("B"), nullptr) << "the cycle is cut where it closes, the rest stays";
}

TEST_F(BadContentTest, TemplatesNestedPastTheLimitAreLoggedAndTheInnerCopyIsLeftOut) {
    // Far past the limit: each template starts from the next, the last holds "Core".
    constexpr int kLong = 50000;
    // Gives the template path, such as "Long/T3"; the writes add ".json", the loads and the
    // expected message don't.
    auto name = [](const char* folder, int i) { return std::string(folder) + "/T" + std::to_string(i); };
    for (int i = 0; i < kLong; ++i)
        Write(name("Long", i) + ".json",
              i + 1 < kLong ? R"({"name": "T", "template": ")" + name("Long", i + 1) + R"("})"
                            : R"({"name": "T", "children": [{"name": "Core"}]})");
    Template chain = Template::Load(name("Long", 0));
    ASSERT_TRUE(chain);
    const int limit = Template::kMaxNesting;
    // The chain from T0 to T(limit) has limit + 1 names. The message shows the first two and the
    // last three, which leaves limit - 4: with a limit of 10, 11 names less 5 is 6 more.
    const std::string line = "Template [" + name("Long", limit) + "] is nested deeper than " +
                             std::to_string(limit) + " templates: Long/T0 -> Long/T1 -> ... (" +
                             std::to_string(limit - 4) + " more) -> " + name("Long", limit - 2) + " -> " +
                             name("Long", limit - 1) + " -> " + name("Long", limit) +
                             "; the inner copy is left out";
    EXPECT_TRUE(Log::Contains(line)) << LogText();
    EXPECT_EQ(chain.root()->childCount(), 0) << "the copy holding Core is left out";

    // At the limit, with each file nested as deep as JSON allows and its innermost object
    // holding the next template: the whole chain loads, down to "Core".
    Log::Clear();
    constexpr int kLevels = 60;  // objects per file: two JSON levels each, 128 at most
    // Files T0 to T(limit - 1), one template fewer than the chain that was refused above.
    for (int i = 0; i < limit; ++i) {
        std::string text;
        // Only the outermost object of each file is called "T", so counting that name later counts
        // the templates.
        for (int level = 0; level < kLevels; ++level)
            text += R"({"name": ")" + std::string(level == 0 ? "T" : "L") + R"(", "children": [)";
        // With the 60 objects around it, this innermost one brings the file to 121 JSON levels.
        text += i + 1 < limit ? R"({"template": ")" + name("Deep", i + 1) + R"("})" : R"({"name": "Core"})";
        for (int level = 0; level < kLevels; ++level) text += "]}";
        Write(name("Deep", i) + ".json", text);
    }
    Template deep = Template::Load(name("Deep", 0));
    ASSERT_TRUE(deep);
    EXPECT_FALSE(Log::Contains("nested deeper than")) << LogText();
    int templates = 0;
    const Object* o = deep.root();
    // Every object on the way has a single child, so following the first child visits the whole
    // chain. An object that holds only a template reference takes the name "T" from that template,
    // so each file counts once. The loop ends on the childless "Core" without counting it.
    for (; o->childCount() > 0; o = o->GetChild(0)) templates += o->name == "T";
    EXPECT_EQ(o->name, "Core");
    EXPECT_EQ(templates, limit);
}

TEST_F(BadContentTest, DocumentsThatAreNotScenesAreLoggedAndTheSceneStays) {
    // A good scene has to be active first, to show that the failed loads don't replace it.
    ASSERT_TRUE(h.LoadScene("TestA"));
    SceneManager::SetBuildList({"Start", "CompanySplash", "Home", "TestA", "Bad"});
    // Each text is valid JSON, so it is the shape that is refused, not the syntax: four roots that
    // aren't objects, and one object whose "objects" is a number.
    for (const char* text : {"null", "0", "[]", "\"scene\"", R"({"objects": 5})"}) {
        SCOPED_TRACE(text);
        Log::Clear();
        Write("Scenes/Bad.json", text);
        h.LoadScene("Bad");
        EXPECT_TRUE(Log::Contains("Scene 'Bad' couldn't be loaded: [" + root + "/Scenes/Bad.json] is not a scene"))
            << LogText();
        EXPECT_EQ(SceneManager::GetActiveScene()->name, "TestA");
    }
}

TEST_F(BadContentTest, ABuildListThatIsNotAnObjectIsLogged) {
    const std::string gameRoot = Assets::Root();
    for (const char* text : {"[\"Home\"]", "null", R"({"scenes": {"a": 1}})", "{\"scenes\": [1, \"Home\"]}"}) {
        SCOPED_TRACE(text);
        Log::Clear();
        Write("Scenes/BuildList.json", text);
        // The asset root points at the test's folder for this one call and is put back before any
        // check.
        Assets::SetRoot(root);
        const bool read = SceneManager::LoadBuildList();
        Assets::SetRoot(gameRoot);
        EXPECT_TRUE(Log::Contains("build list")) << LogText();
        // A list may be refused or read in part. If [1, "Home"] is read, the bad entry must not
        // take a place: "Home" has to be at index 0.
        if (read) {
            EXPECT_EQ(SceneManager::NameOfBuildIndex(0), "Home");
        }
    }
    // Loads the game's own list again, since the list outlives this test.
    ASSERT_TRUE(SceneManager::LoadBuildList());
}

// A list of more scenes than a game has is refused whole, naming the file, and the scenes known
// before stay: the game goes on with them.
TEST_F(BadContentTest, ABuildListOfMoreScenesThanAGameHasIsRefused) {
    // 1024 names are the most accepted and 1025 the fewest refused; the limit holds for
    // "byNameOnly" as well.
    struct Case {
        const char* list;
        int count;
        bool read;
    } cases[] = {{"scenes", 1024, true}, {"scenes", 1025, false}, {"byNameOnly", 1025, false}};
    const std::string gameRoot = Assets::Root();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.count));
        // Starts each case from a list that differs from the file's at index 0, so "TestA" there
        // afterwards proves the old list stayed.
        SceneManager::SetBuildList({"TestA"});
        std::string names = "[\"Home\"";
        // "Home" is the first name, so counting from 1 gives c.count names in all; with 1024 the
        // last is "Scene1023", at index 1023.
        for (int i = 1; i < c.count; ++i) names += ", \"Scene" + std::to_string(i) + "\"";
        names += "]";
        const bool scenes = std::string(c.list) == "scenes";
        // In the "byNameOnly" case "scenes" is a valid list, yet it must not be taken over either:
        // the file is refused as a whole.
        Write("Scenes/BuildList.json", scenes ? R"({"scenes": )" + names + "}"
                                              : R"({"scenes": ["Home"], "byNameOnly": )" + names + "}");
        Log::Clear();
        Assets::SetRoot(root);
        const bool read = SceneManager::LoadBuildList();
        Assets::SetRoot(gameRoot);
        EXPECT_EQ(read, c.read);
        // Compared with !c.read, so the message must appear when the list is refused and must be
        // absent when it is read.
        EXPECT_EQ(Log::Contains("The scene build list [" + root + "/Scenes/BuildList.json] names " +
                                std::to_string(c.count) + " scenes in \"" + c.list +
                                "\", more than the 1024 a game may have"),
                  !c.read)
            << LogText();
        if (read) {
            EXPECT_EQ(SceneManager::NameOfBuildIndex(1023), "Scene1023");
        } else {
            EXPECT_EQ(SceneManager::NameOfBuildIndex(0), "TestA");
            EXPECT_TRUE(h.LoadScene("TestA")) << "the game goes on with the scenes it knew";
        }
    }
    ASSERT_TRUE(SceneManager::LoadBuildList());
}

}  // namespace
