/*
 * Follows objects from template text through copying, layout and reparenting to their destruction.
 * A small component logs its hook calls in one global list, which the fixture empties after
 * loading the scene, so a test sees only the calls it caused. Trees from Build stay detached and
 * run no hooks, while Object::Create and Instantiate make live objects that advance as the harness
 * runs frames. Destruction waits for the end of a frame, so tests must run one before they check
 * for it.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"

#include "../../TestScenes.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Shared by all Lifecycle instances, in call order. An entry carries the label as it is when the
// hook runs, so a later change of label doesn't alter it.
std::vector<std::string> g_calls;

// Has a text, an object reference, a component reference and a list, so that loading and copying
// can be tested on each kind. The names given in Fields are the keys used in the template texts
// below.
class Lifecycle : public Component {
    ENGINE_COMPONENT(Lifecycle)
public:
    std::string label = "x";
    Ref<Object> partner;
    Ref<Lifecycle> other;
    std::vector<int> numbers;
    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("partner", partner);
        v("other", other);
        v("numbers", numbers);
    }

protected:
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override {
        // Only the first update is logged, so the list doesn't grow with the number of frames a
        // test runs.
        if (updates_++ == 0) g_calls.push_back(label + ".Update");
    }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }

private:
    int updates_ = 0;
};
ENGINE_REGISTER_COMPONENT(Lifecycle);

// The arguments make a syntax error throw and let the text contain comments.
Json Parse(const char* text) { return Json::parse(text, nullptr, true, true); }

struct ObjectTest : ::testing::Test {
    Harness h;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        g_calls.clear();
    }
    // Builds a detached tree from a template text, as a template file would.
    std::unique_ptr<Object> Build(const char* text) {
        LoadContext ctx;
        ctx.source = "test";
        ctx.singleRoot = true;
        auto root = scenefile::BuildObject(Parse(text), ctx);
        // References are resolved only once the whole tree exists, because "#Child" on a parent
        // names an object that is built after the parent's component. The context gets a plain
        // pointer; the caller receives the ownership.
        ctx.roots.push_back(root.get());
        ctx.RunFixups();
        return root;
    }
};

TEST_F(ObjectTest, LifecycleHooksRunInOrder) {
    Object* o = Object::Create("o");
    Lifecycle* c = o->AddComponent<Lifecycle>();
    c->label = "a";  // set after Awake and OnEnable ran with the default label
    h.Frames(1);
    // Switching the object off and on runs OnDisable and OnEnable at once, but neither Awake nor
    // Start a second time.
    o->SetActive(false);
    o->SetActive(true);
    Object::Destroy(o);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable", "a.Start", "a.Update", "a.OnDisable",
                                                 "a.OnEnable"}))
        << "nothing is destroyed before the end of the frame";
    h.Frames(1);
    // The object was still enabled when it was destroyed, so OnDisable has to come right before
    // OnDestroy.
    EXPECT_EQ(g_calls.back(), "a.OnDestroy");
    EXPECT_EQ(g_calls[g_calls.size() - 2], "a.OnDisable");
}

TEST_F(ObjectTest, RefsTurnEmptyWhenTheTargetIsDestroyedAtTheEndOfTheFrameOrLater) {
    Ref<Object> now = Object::Create("now");
    Ref<Object> later = Object::Create("later");
    Ref<Lifecycle> part = now->AddComponent<Lifecycle>();
    Object::Destroy(now.get());
    Object::Destroy(later.get(), 0.5f);
    EXPECT_TRUE(now) << "still there until the frame ends";
    h.Frames(1);
    EXPECT_FALSE(now);
    // The component dies with its object, so a reference to it turns empty too.
    EXPECT_FALSE(part);
    EXPECT_TRUE(later);
    // Together with the frame above this is more than 0.5 s of game time, so the delay has surely
    // run out.
    h.RunSeconds(0.5);
    EXPECT_FALSE(later);
}

TEST_F(ObjectTest, InstantiateCopiesDeeplyAndRemapsReferencesInsideTheCopy) {
    Object* outside = Object::Create("Outside");
    // "#Child" names an object in the tree and "#" its root. For a field that refers to a
    // component, such as `other`, the matching component on the named object is taken.
    auto tpl = Build(R"({
        "name": "Panel",
        "components": [ { "type": "Lifecycle", "label": "panel", "partner": "#Child", "other": "#Child",
                          "numbers": [1, 2, 3] } ],
        "children": [ { "name": "Child", "active": false,
                        "components": [ { "type": "Lifecycle", "label": "child", "partner": "#" } ] } ] })");
    EXPECT_TRUE(g_calls.empty()) << "a template never runs";
    tpl->GetComponent<Lifecycle>()->partner = tpl->Find("Child");

    Object* copy = Object::Instantiate(*tpl);
    Object* child = copy->Find("Child");
    ASSERT_NE(child, nullptr);
    auto* pc = copy->GetComponent<Lifecycle>();
    auto* cc = child->GetComponent<Lifecycle>();
    EXPECT_EQ(pc->partner.get(), child);
    EXPECT_EQ(pc->other.get(), cc);
    EXPECT_EQ(cc->partner.get(), copy);
    EXPECT_EQ(pc->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"panel.Awake", "panel.OnEnable"})) << "the inactive child sleeps";

    // A reference to something outside the copied tree keeps pointing there.
    pc->partner = outside;
    // The source is a live object this time, not a detached template. Its `other` points inside
    // the copied tree and is remapped, while `partner` points outside and is kept.
    Object* second = Object::Instantiate(*copy);
    EXPECT_EQ(second->GetComponent<Lifecycle>()->partner.get(), outside);
    EXPECT_EQ(second->GetComponent<Lifecycle>()->other.get(), second->Find("Child")->GetComponent<Lifecycle>());
}

TEST_F(ObjectTest, BadTemplateDataIsLoggedAndTheRestStillLoads) {
    // The unknown type comes first, so the Lifecycle after it shows that loading goes on; its bad
    // label leaves the default "x".
    auto tpl = Build(R"({ "name": "P", "components": [ { "type": "NoSuchThing" },
                          { "type": "Lifecycle", "label": 5, "partner": "#Missing", "numbers": "no" } ] })");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(Log::Contains("Unknown component type [NoSuchThing]"));
    EXPECT_TRUE(Log::Contains("The field [P/Lifecycle.label] in test should be a text but is a number 5"));
    EXPECT_TRUE(Log::Contains("No object at path[#Missing]"));
    EXPECT_TRUE(Log::Contains("should be a list"));
    EXPECT_EQ(tpl->GetComponent<Lifecycle>()->label, "x");
    EXPECT_FALSE(Template::Load("No/Such/Template"));
    EXPECT_TRUE(Log::Contains("No template at path[No/Such/Template]"));
}

TEST_F(ObjectTest, AnEntryBasedOnATemplateChangesTheTemplatesNamedChildren) {
    // Label matches a child of the template by name and is changed in place. Extra matches none,
    // so both are added, and the second is not merged into the first although they share a name.
    auto made = Build(R"({ "template": "MeboCore/Prefabs/PillButton", "name": "Ok",
                           "children": [ { "name": "Label", "rect": { "anchoredPosition": [0, 20] },
                                           "components": [ { "type": "Lifecycle", "label": "changed" } ] },
                                         { "name": "Extra" }, { "name": "Extra" } ] })");
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->children().size(), 3u) << "Label changed in place, two new children added";
    Object* label = made->Find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetComponent<engine::Text>(), nullptr) << "the template's own parts stay";
    EXPECT_EQ(label->GetComponent<Lifecycle>()->label, "changed");
    EXPECT_EQ(label->transform.anchoredPosition.y, 20.f);
    EXPECT_EQ(made->children()[1]->name, "Extra");
    EXPECT_EQ(made->children()[2]->name, "Extra");
}

TEST_F(ObjectTest, RectanglesLayOutInsideTheirParent) {
    auto tpl = Build(R"({ "name": "Parent", "rect": { "sizeDelta": [400, 200] },
        "children": [
          { "name": "Stretch", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20] } },
          { "name": "TopRight", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                          "anchoredPosition": [-10, -5], "sizeDelta": [50, 40] } } ] })");
    // With the anchors on opposite corners the size is the parent's plus sizeDelta: 400 - 20 = 380
    // and 200 - 20 = 180.
    EXPECT_EQ(tpl->Find("Stretch")->transform.size(), Vec2(380, 180));
    Object* tr = tpl->Find("TopRight");
    // Positions count from the parent's centre, so its top right corner is (200, 100), and the
    // anchored offset of (-10, -5) leads to (190, 95).
    EXPECT_EQ(tr->transform.localPosition().xy(), Vec2(190, 95));
    tr->transform.SetLocalPosition({0, 0, 0});
    // The reverse way: a pivot at the parent's centre lies 200 to the left of its anchor and 100
    // below it.
    EXPECT_EQ(tr->transform.anchoredPosition, Vec2(-200, -100));
    tpl->transform.localScale = {2, 2, 1};
    tpl->transform.SetLocalPosition({100, 100, 0});
    Vec3 corners[4];
    tr->transform.GetWorldCorners(corners);
    EXPECT_EQ(corners[2].xy(), Vec2(100, 100)) << "the pivot corner sits on the parent's centre";
    // Corner 0 is the bottom left and corner 2 the top right. The parent's scale of 2 makes the 50
    // x 40 rectangle 100 x 80, so from (100, 100) the bottom left is (0, 20).
    EXPECT_EQ(corners[0].xy(), Vec2(0, 20));
}

}  // namespace

namespace {

TEST_F(ObjectTest, AReparentedObjectKeepsItsPlaceTurnAndMirrorInTheWorld) {
    Object* mirror = Object::Create("Mirror");
    mirror->transform.localEulerY = 180;
    mirror->transform.localRotation = 30;
    mirror->transform.SetPosition({100, 0, 0});
    Object* item = Object::Create("Item", mirror);
    item->transform.SetLocalPosition({50, 20, 0});
    const Vec3 before = item->transform.position();

    // Passing true keeps the placement in the world: without a parent, the item itself must carry
    // the turn of 180 and the rotation of 30 that it had through Mirror.
    item->SetParent(nullptr, true);
    EXPECT_FLOAT_EQ(item->transform.localEulerY, 180) << "still drawn mirrored";
    EXPECT_FLOAT_EQ(item->transform.localRotation, 30);
    EXPECT_NEAR(item->transform.position().x, before.x, 1e-3f);
    EXPECT_NEAR(item->transform.position().y, before.y, 1e-3f);

    // Back under the same parent the two turns cancel out, which gives the local position (50, 20)
    // again, within float rounding.
    item->SetParent(mirror, true);
    EXPECT_FLOAT_EQ(item->transform.localEulerY, 0);
    EXPECT_NEAR(item->transform.localPosition().x, 50, 1e-3f);
    EXPECT_NEAR(item->transform.localPosition().y, 20, 1e-3f);
}

}  // namespace
