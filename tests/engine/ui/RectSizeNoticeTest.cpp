/*
 * Changes a child rectangle in several ways, runs a frame after each, and compares the sizes its
 * watcher was told with the expected list. The steps share one parent and child and build on each
 * other, so their order matters. The same child then goes under a layout group, loses its watch,
 * and is destroyed while watched again.
 */
#include "engine/ui/RectSizeNotice.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../TestScenes.h"
#include "engine/testing/Harness.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;

namespace {

TEST(RectSizeNotice, AWatchedRectangleIsToldOfEachNewSizeOnceWhateverChangedIt) {
    Harness h;
    UseTestScenes();
    ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
    Object* parent = Object::Create("Parent");
    parent->transform.isRect = true;
    parent->transform.sizeDelta = {400, 200};
    Object* child = Object::Create("Child", parent);
    child->transform.isRect = true;
    child->transform.anchorMin = {0, 0};
    child->transform.anchorMax = {0.5f, 1};
    child->transform.sizeDelta = {0, 0};
    std::vector<Vec2> heard;
    Connection watch = RectSizeNotice::Watch(child, [&](Vec2 size) { heard.push_back(size); });
    // Expected sizes follow from the anchors: the child spans half the parent's width and its full
    // height, plus its size delta. With a 400 x 200 parent and a delta of 10 that is 210 x 200; a
    // 600 x 300 parent makes it 310 x 300.
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<Vec2> heard;
    } steps[] = {
        {"nothing changed", [] {}, {}},
        {"its own size delta", [&] { child->transform.sizeDelta = {10, 0}; }, {{210, 200}}},
        {"its parent's size", [&] { parent->transform.sizeDelta = {600, 300}; }, {{310, 300}}},
        {"a move is not a resize", [&] { child->transform.anchoredPosition = {50, 50}; }, {}},
        {"a change and back within a frame", [&] {
             child->transform.sizeDelta = {99, 99};
             child->transform.sizeDelta = {10, 0};
         }, {}},
        {"while inactive: nothing", [&] {
             child->SetActive(false);
             child->transform.sizeDelta = {20, 0};
         }, {}},
        {"once active again: the size it has now", [&] { child->SetActive(true); }, {{320, 300}}},
    };
    for (const auto& s : steps) {
        heard.clear();
        s.change();
        h.Frames(1);
        EXPECT_EQ(heard, s.heard) << s.what;
    }

    // A layout group resizing it is noticed the same frame, before drawing.
    Object* row = Object::Create("Row", parent);
    row->transform.isRect = true;
    row->transform.sizeDelta = {300, 100};
    row->AddComponent<HorizontalLayoutGroup>()->childControlWidth = true;
    child->SetParent(row, false);
    heard.clear();
    h.Frames(1);
    // Reparenting and the group's layout both affect the size, yet one frame yields a single
    // notice.
    ASSERT_EQ(heard.size(), 1u);

    heard.clear();
    watch.Disconnect();
    child->transform.sizeDelta = {1, 1};
    h.Frames(1);
    EXPECT_TRUE(heard.empty()) << "the watch ended with its connection";

    const int before = RectSizeNotice::watchCount();
    // The connection stays alive here, so the count can fall back to its earlier value only
    // through the child's destruction.
    Connection onDead = RectSizeNotice::Watch(child, [&](Vec2 size) { heard.push_back(size); });
    Object::Destroy(child);
    h.Frames(2);
    EXPECT_EQ(RectSizeNotice::watchCount(), before) << "a destroyed rectangle's watch goes with it";
}

}  // namespace
