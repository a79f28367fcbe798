// Play scripts and the harness aiming at objects: where an object is on screen, the script
// lines that say so, and drags that follow the objects wherever the layout put them.
#include "engine/testing/Script.h"

#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRenderer.h"

using namespace engine;

namespace {

// Something a child carries: notes each drag position and what lies under the release.
class Carried : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    ENGINE_COMPONENT(Carried)
public:
    std::vector<Vec2> path;
    std::string droppedOn;
    template <class V>
    void Fields(V&) {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override { path.push_back(e.position); }
    void OnEndDrag(PointerEventData& e) override {
        Graphic* under = UIRenderer::Raycast(e.position);
        droppedOn = under ? under->object()->name : "nothing";
    }
};
ENGINE_REGISTER_COMPONENT(Carried);

// A canvas scaled to the window's height with a piece in the bottom-left corner and a bowl in
// the top-right one, neither pivoted at its centre: their pixels depend on the window's shape.
struct Kitchen {
    Carried* piece = nullptr;
    Object* bowl = nullptr;
    explicit Kitchen(Harness& h) {
        Object* canvas = Object::Create("Kitchen");
        canvas->transform.isRect = true;
        canvas->AddComponent<Canvas>()->sortingOrder = 40;
        canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
        Object* p = Object::Create("Piece", canvas);
        p->transform.isRect = true;
        p->transform.anchorMin = p->transform.anchorMax = {0, 0};
        p->transform.pivot = {0, 0};
        p->transform.anchoredPosition = {60, 60};
        p->transform.sizeDelta = {200, 120};
        p->AddComponent<Image>();
        piece = p->AddComponent<Carried>();
        bowl = Object::Create("Bowl", canvas);
        bowl->transform.isRect = true;
        bowl->transform.anchorMin = bowl->transform.anchorMax = {1, 1};
        bowl->transform.pivot = {1, 1};
        bowl->transform.anchoredPosition = {-60, -60};
        bowl->transform.sizeDelta = {160, 160};
        bowl->AddComponent<Image>();
        h.Frames(1);
    }
};

// Plays a script to its end in the harness; `each` runs after every frame.
void Play(Harness& h, const std::string& text, const std::function<void()>& each = {}) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ScriptPlayer::Parse(text, steps, error)) << error;
    ScriptPlayer player(std::move(steps));
    for (int frame = 0; frame < 600 && !player.finished(); ++frame) {
        ASSERT_TRUE(player.BeforeFrame(h.app()));
        h.Frames(1);
        if (each) each();
    }
    EXPECT_TRUE(player.finished());
}

// One move a frame, evenly spaced on the line from the press to the release.
void ExpectSmooth(const std::vector<Vec2>& path, Vec2 from, Vec2 to, size_t moves) {
    ASSERT_EQ(path.size(), moves);
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec2 want = from + (to - from) * (float(i + 1) / float(moves));
        EXPECT_NEAR(path[i].x, want.x, 0.5f) << "move " << i;
        EXPECT_NEAR(path[i].y, want.y, 0.5f) << "move " << i;
    }
}

TEST(Script, LinesAreParsedStrictly) {
    struct Line {
        const char* text;
        bool ok;
    };
    const Line lines[] = {
        {"wait 2.5", true},        {"wait", false},           {"tap 1 2", true},         {"tap @Canvas/Screen/Play", true},
        {"tap 1", false},          {"press 3 4", true},       {"move 3", false},         {"release", true},
        {"release now", false},    {"drag 1 2 3 4 0.5", true}, {"drag 1 2 3 4", false},  {"back", true},
        {"screenshot", false},     {"screenshot a b.png", true}, {"log", true},          {"quit", true},
        {"jump 3", false},         {"   # only a comment", true},
        {"tap @", false},          {"tap @A @B", false},      {"tap @A 3", false},       {"wait -1", false},
        {"wait nan", false},       {"tap 1 2x", false},
        {"press @Kitchen/Piece", true}, {"move @Kitchen/Bowl", true}, {"press @A 1", false}, {"move @", false},
        {"move @A 0 -80", true},   {"tap @A 5 5", true},      {"move @A 0 -80 1", false}, {"move 1 2 3", false},
        {"drag @A @B 0.5", true},  {"drag @A 10 20 0.5", true}, {"drag @A @B 0", true},
        {"drag @A @B", false},     {"drag @A @B -1", false},  {"drag @A @B soon", false}, {"drag @A 10 0.5", false},
        {"drag @A @B 0.5 1", false}, {"drag 1 2 @B 0.5", false}, {"drag @ @B 0.5", false}, {"drag @A", false},
    };
    for (const Line& l : lines) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_EQ(ScriptPlayer::Parse(l.text, steps, error), l.ok) << l.text << " " << error;
    }
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ScriptPlayer::Parse("wait 1\n\nwait x\n", steps, error));
    EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
    EXPECT_FALSE(ScriptPlayer::Parse("wait 1\ndrag @A 1 0.5\n", steps, error));
    EXPECT_EQ(error, "line 2: drag takes X1 Y1 X2 Y2 SECONDS, @From @To SECONDS or @From X Y SECONDS");

    ASSERT_TRUE(ScriptPlayer::Parse("drag @Kitchen/Piece 10 20 0.25 # to the corner", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Drag);
    EXPECT_EQ(steps[0].pathA, "Kitchen/Piece");
    EXPECT_EQ(steps[0].pathB, "");
    EXPECT_EQ(steps[0].b, (Vec2{10, 20}));
    EXPECT_DOUBLE_EQ(steps[0].seconds, 0.25);
}

TEST(Script, AnObjectsScreenPointIsItsRectanglesCentreOrItsPosition) {
    Harness h;  // 472x1024; the scene's camera is at the origin and 10 units tall
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("TestA"));
    Object* overlay = Object::Create("Overlay");
    overlay->transform.isRect = true;
    overlay->AddComponent<Canvas>();
    Object* corner = Object::Create("Corner", overlay);
    corner->transform.isRect = true;
    corner->transform.pivot = {0, 0};
    corner->transform.sizeDelta = {100, 40};
    Object* mark = Object::Create("Mark", overlay);
    mark->transform.SetLocalPosition({10, 20, 0});
    Object* ball = Object::Create("Ball");
    ball->transform.SetPosition({1, -2, 0});
    h.Frames(1);
    const struct {
        const Object* object;
        Vec2 want;
    } cases[] = {
        {corner, {236 + 50, 512 - 20}},          // pivot at the screen's centre, the rectangle up and right of it
        {mark, {236 + 10, 512 - 20}},            // a plain child of the canvas
        {ball, {236 + 102.4f, 512 + 204.8f}},    // in the world: 102.4 pixels a unit
    };
    for (const auto& c : cases) {
        const Vec2 got = ScreenPointOf(*c.object);
        EXPECT_NEAR(got.x, c.want.x, 0.01f) << c.object->name;
        EXPECT_NEAR(got.y, c.want.y, 0.01f) << c.object->name;
    }
}

// The same drags at window shapes that put the corners far apart in pixels; the script's
// bowl also moves after the script was read, while it waits.
TEST(Script, DragsBetweenObjectsLandOnTheTargetWhateverTheLayout) {
    const struct {
        int width, height;
    } windows[] = {{472, 1024}, {1024, 600}};
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        Harness::Options o;
        o.width = w.width;
        o.height = w.height;
        Harness h(o);
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        Kitchen k(h);
        const Vec2 from = ScreenPointOf(*k.piece->object());
        ASSERT_TRUE(h.Drag("Kitchen/Piece", "Kitchen/Bowl", 0.5));
        EXPECT_EQ(k.piece->droppedOn, "Bowl");
        ExpectSmooth(k.piece->path, from, ScreenPointOf(*k.bowl), 30);

        k.piece->path.clear();
        k.piece->droppedOn.clear();
        bool moved = false;
        Play(h, "wait 0.1\ndrag @Kitchen/Piece @Kitchen/Bowl 0.25\n", [&] {
            if (!moved) k.bowl->transform.anchoredPosition = {-300, -200};
            moved = true;
        });
        EXPECT_EQ(k.piece->droppedOn, "Bowl");
        ExpectSmooth(k.piece->path, from, ScreenPointOf(*k.bowl), 15);

        // To pixels: halfway down the window's left edge, where nothing is drawn.
        k.piece->path.clear();
        k.piece->droppedOn.clear();
        const Vec2 aside{20, w.height / 2.f};
        Play(h, "drag @Kitchen/Piece 20 " + std::to_string(aside.y) + " 0.2\n");
        EXPECT_EQ(k.piece->droppedOn, "nothing");
        ExpectSmooth(k.piece->path, from, aside, 12);
        k.piece->path.clear();
        ASSERT_TRUE(h.Drag("Kitchen/Piece", aside, 0.2));
        ExpectSmooth(k.piece->path, from, aside, 12);

        // Press and move by path make the same drag by hand.
        k.piece->path.clear();
        k.piece->droppedOn.clear();
        Play(h, "press @Kitchen/Piece\nwait 0.05\nmove @Kitchen/Bowl\nwait 0.05\nrelease\n");
        EXPECT_EQ(k.piece->droppedOn, "Bowl");
    }
}

TEST(Script, AMissingObjectIsLoggedWithItsLineAndTheScriptGoesOn) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("TestA"));
    Kitchen k(h);
    Play(h, "drag @Kitchen/Nope @Kitchen/Bowl 0.2\n"
            "drag @Kitchen/Piece @Kitchen/Gone 0.2\n"
            "tap @Kitchen/Nothing\n"
            "log still going\n"
            "drag @Kitchen/Piece @Kitchen/Bowl 0.2\n");
    EXPECT_TRUE(Log::Contains("Script line 1: no object at path[Kitchen/Nope]"));
    EXPECT_TRUE(Log::Contains("Script line 2: no object at path[Kitchen/Gone]"));
    EXPECT_TRUE(Log::Contains("Script line 3: no object at path[Kitchen/Nothing]"));
    EXPECT_TRUE(Log::Contains("still going"));
    EXPECT_EQ(k.piece->droppedOn, "Bowl");
    EXPECT_EQ(k.piece->path.size(), 12u) << "only the last drag moved the piece";

    k.piece->path.clear();
    EXPECT_FALSE(h.Drag("Kitchen/Nope", "Kitchen/Bowl", 0.2));
    EXPECT_FALSE(h.Drag("Kitchen/Piece", "Kitchen/Gone", 0.2));
    EXPECT_FALSE(h.Drag("Kitchen/Nope", Vec2{10, 10}, 0.2));
    EXPECT_TRUE(k.piece->path.empty());
}

}  // namespace
