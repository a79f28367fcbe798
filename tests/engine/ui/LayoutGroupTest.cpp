/*
 * Checks how layout groups and size fitters place and size rectangles. Most tests build a small
 * tree under the fixture's canvas, set a group's fields, run a layout pass and compare child
 * corners and sizes with sums worked out by hand. A pass starts in one of three ways: SetLayout on
 * one group, LayoutGroup::LayoutAll for a whole tree, or a frame of the harness. Passes write
 * their results back into the transforms, so later steps in a test start from sizes left by
 * earlier ones. Two tests also configure components from JSON and read the fields back.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// Gives each test a fresh harness, a loaded scene and a canvas to hang rectangles on. The ASSERT
// in SetUp is fatal, so if the scene fails to load the test body does not run and canvas is never
// used while null.
struct LayoutGroupTest : ::testing::Test {
    Harness h;
    Object* canvas = nullptr;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("CanvasNoChild"));
        canvas = Object::Create("Layout");
        canvas->transform.isRect = true;
        canvas->AddComponent<Canvas>()->sortingOrder = 40;
    }
    // The pivot defaults to the centre. Tests pass another one to show that placement goes by the
    // rectangle's edges, or to keep the top edge fixed while a fitter changes the height.
    static Object* MakeRect(const char* name, Object* parent, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        Object* o = Object::Create(name, parent);
        o->transform.isRect = true;
        o->transform.pivot = pivot;
        o->transform.sizeDelta = size;
        return o;
    }
    // Where a child's top-left corner is, measured from its parent's top-left corner (y down).
    static Vec2 TopLeftIn(const Object* child) {
        // Corner 1 is the top left. World y points up, so the parent's y minus the child's gives a
        // distance that grows downwards, while x is subtracted the other way round. Working from
        // corners keeps the result independent of either pivot. The child must have a parent.
        Vec3 c[4], p[4];
        child->transform.GetWorldCorners(c);
        child->parent()->transform.GetWorldCorners(p);
        return {c[1].x - p[1].x, p[1].y - c[1].y};
    }
};

// A failure is reported at the lines in here, not at the caller, so the text in what is the
// quickest way to tell which check failed.
void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

// Padding is given as left, right, top, bottom, so the 300 x 500 group leaves 270 x 430 for its
// children. The inactive child and the one with ignoreLayout take neither room nor spacing: B
// starts at 30 + 50 + 5 = 85.
TEST_F(LayoutGroupTest, AColumnStacksActiveChildrenInsideThePaddingAndKeepsTheirSizes) {
    Object* group = MakeRect("Group", canvas, {300, 500});
    Object* a = MakeRect("A", group, {100, 50});
    Object* hidden = MakeRect("Hidden", group, {100, 70});
    hidden->SetActive(false);
    Object* loose = MakeRect("Loose", group, {40, 40});
    loose->AddComponent<LayoutElement>()->ignoreLayout = true;
    loose->transform.anchoredPosition = {7, 9};
    // An off-centre pivot: B must still land by its top-left corner, and the group must not change
    // the pivot to get it there.
    Object* b = MakeRect("B", group, {80, 60}, {0.2f, 0.9f});
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 20, 30, 40};
    v->spacing = 5;
    // Force expand is on unless switched off. Left on, it would share the free height out between
    // the children and B would not follow A directly.
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    h.Frames(1);

    ExpectNear(TopLeftIn(a), {10, 30}, "first child at the padding");
    ExpectNear(TopLeftIn(b), {10, 85}, "the next one below it, after the spacing");
    ExpectNear(b->transform.size(), {80, 60}, "sizes kept");
    ExpectNear(b->transform.pivot, {0.2f, 0.9f}, "pivot kept");
    ExpectNear(loose->transform.anchoredPosition, {7, 9}, "ignored child left alone");
    // Across the column the widest child counts, giving 130; along it heights and spacing add up,
    // giving 185.
    ExpectNear(v->PreferredSize(), {10 + 20 + 100, 30 + 40 + 50 + 5 + 60}, "padding, children and spacing");

    // The block (270 x 115 inside 270 x 430) goes where the alignment says.
    for (int anchor = 0; anchor < 9; ++anchor) {
        v->childAlignment = TextAnchor(anchor);
        v->SetLayout();
        // Anchors run row by row, so the remainder by 3 is the horizontal place and the quotient
        // the vertical one, each as 0, 0.5 or 1. Anchor 4 gives 0.5 and 0.5: A lands at (10 + 85,
        // 30 + 157.5). Vertically the block moves as one through the 430 - 115 = 315 free units,
        // but horizontally each child is aligned by its own width.
        const float column = float(anchor % 3) * 0.5f, row = float(anchor / 3) * 0.5f;
        ExpectNear(TopLeftIn(a), {10 + (270 - 100) * column, 30 + 315 * row}, "aligned");
        ExpectNear(TopLeftIn(b), {10 + (270 - 80) * column, 85 + 315 * row}, "aligned");
    }

    // With the hidden child back, the reversed order is B, Hidden, A: 30, then 30 + 60 + 5 = 95,
    // then 95 + 70 + 5 = 170. Loose is still skipped.
    hidden->SetActive(true);
    v->childAlignment = TextAnchor::UpperLeft;
    v->reverseArrangement = true;
    h.Frames(1);
    ExpectNear(TopLeftIn(b), {10, 30}, "reversed: the last child first");
    ExpectNear(TopLeftIn(hidden), {10, 95}, "a child switched on takes its place");
    ExpectNear(TopLeftIn(a), {10, 170}, "reversed");
}

// One pair of children goes through four modes in turn. The free height is 500 - 70 of padding -
// 50 - 60 - 5 of spacing = 315, or 157.5 for each child.
TEST_F(LayoutGroupTest, ForceExpandSpreadsFixedChildrenAndGrowsControlledOnes) {
    Object* group = MakeRect("Group", canvas, {300, 500});
    Object* a = MakeRect("A", group, {100, 50});
    Object* b = MakeRect("B", group, {320, 60});
    auto* v = group->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 20, 30, 40};
    v->spacing = 5;

    // Not controlled: each keeps its size and sits in an equal share of the 315 free units.
    v->SetLayout();
    ExpectNear(TopLeftIn(a), {10, 30}, "share, upper left");
    ExpectNear(TopLeftIn(b), {10, 30 + 50 + 157.5f + 5}, "after the first share");
    ExpectNear(a->transform.size(), {100, 50}, "size kept");
    v->childAlignment = TextAnchor::MiddleCenter;
    v->SetLayout();
    // A is centred in its own slot, not with the whole block: half of 270 - 100 across, and half
    // of its 157.5 share down.
    ExpectNear(TopLeftIn(a), {10 + 85, 30 + 78.75f}, "centred in its share");
    v->childAlignment = TextAnchor::UpperLeft;

    // Controlled with force expand: the free space goes into the sizes, the width fills the padding.
    v->childControlWidth = v->childControlHeight = true;
    // B now prefers 100 instead of its current 60, so the free height falls to 430 - 50 - 100 - 5
    // = 275 and each share to 137.5.
    b->AddComponent<LayoutElement>()->preferredHeight = 100;
    v->SetLayout();
    ExpectNear(a->transform.size(), {270, 50 + 137.5f}, "preferred plus a share");
    ExpectNear(b->transform.size(), {270, 100 + 137.5f}, "the layout element's preferred height plus a share");
    ExpectNear(TopLeftIn(b), {10, 30 + 187.5f + 5}, "");

    // Controlled without expanding: preferred sizes, no wider than the padded width.
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    // The last pass stored 270 x 187.5 in A, and a child without a preferred size is measured by
    // its current one. Without this reset the stretched size would be taken as preferred. B gets
    // its 320 back so that the width limit has something to cut.
    a->transform.sizeDelta = {100, 50};
    b->transform.sizeDelta = {320, 60};
    v->SetLayout();
    ExpectNear(a->transform.size(), {100, 50}, "current size as the preferred one");
    ExpectNear(b->transform.size(), {270, 100}, "limited to the padded width");

    // Short of room: every child gives up the same fraction between preferred and minimum.
    v->padding = {};
    v->spacing = 0;
    group->transform.sizeDelta = {300, 80};
    // A's new element sets no preferred height, so its current 50 still counts. Preferred heights
    // total 110 and minimums 30 for a room of 80, so each child keeps (80 - 30) / (110 - 30) =
    // 0.625 of its range: 10 + 40 * 0.625 = 35 and 20 + 40 * 0.625 = 45.
    a->AddComponent<LayoutElement>()->minHeight = 10;
    b->GetComponent<LayoutElement>()->minHeight = 20;
    b->GetComponent<LayoutElement>()->preferredHeight = 60;
    v->SetLayout();
    EXPECT_NEAR(a->transform.size().y, 35, 0.01f);
    EXPECT_NEAR(b->transform.size().y, 45, 0.01f);
    ExpectNear(v->MinSize(), {0, 30}, "minimums: 0 where a controlled child has none");
}

// The same rules with the axes swapped: widths add up along the row and the tallest child sets the
// preferred height. Top padding of 8 leaves 92 units, and LowerLeft rests each child on the bottom
// of them.
TEST_F(LayoutGroupTest, ARowLaysOutLeftToRight) {
    Object* group = MakeRect("Row", canvas, {400, 100});
    Object* a = MakeRect("A", group, {100, 40});
    Object* b = MakeRect("B", group, {50, 80});
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    row->padding = {5, 0, 8, 0};
    row->spacing = 10;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = TextAnchor::LowerLeft;
    row->SetLayout();
    ExpectNear(TopLeftIn(a), {5, 8 + 92 - 40}, "bottom of the padded space");
    ExpectNear(TopLeftIn(b), {5 + 100 + 10, 8 + 92 - 80}, "");
    ExpectNear(row->PreferredSize(), {5 + 100 + 10 + 50, 8 + 80}, "");
    row->childControlHeight = row->childForceExpandHeight = true;
    row->SetLayout();
    ExpectNear(b->transform.size(), {50, 92}, "across the row: the padded height");
}

TEST_F(LayoutGroupTest, AFitterGrowsTheContentToItsChildrenBeforeAnOuterGroupPlacesIt) {
    // A fitted column holding two fitted lists: the column measures the lists once they are
    // fitted, and places the second below the first one's fitted height, all in one pass.
    Object* outer = MakeRect("Outer", canvas, {400, 900});
    auto* column = outer->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = column->childForceExpandWidth = false;
    outer->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    Object* lists[2];
    for (int i = 0; i < 2; ++i) {
        // The height of 10 is deliberately wrong for the contents. An outer column that measured
        // too early would put the second list at y 10 instead of 370.
        lists[i] = MakeRect(i ? "Second" : "First", outer, {300, 10}, {0.5f, 1});
        auto* v = lists[i]->AddComponent<VerticalLayoutGroup>();
        v->padding = {0, 0, 20, 30};
        v->spacing = 10;
        lists[i]->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int k = 0; k < 3; ++k) MakeRect("Item", lists[i], {300, 100});
    }
    LayoutGroup::LayoutAll();  // one pass settles it
    // Top padding, three items of 100, two gaps of 10 and bottom padding make 370; two such lists
    // make the outer 740.
    EXPECT_NEAR(lists[0]->transform.size().y, 20 + 300 + 20 + 30, 0.01f);
    EXPECT_NEAR(lists[0]->transform.size().x, 300, 0.01f) << "an unconstrained axis keeps its size";
    ExpectNear(TopLeftIn(lists[1]), {0, 370}, "the outer column saw the fitted height");
    EXPECT_NEAR(outer->transform.size().y, 740, 0.01f) << "fitted after what it holds";

    // The first list gains an item and a gap, 370 + 110 = 480, and the second loses the same, 370
    // - 110 = 260. The outer total stays 740, so it is the second list's new position that shows
    // the column was laid out again.
    MakeRect("More", lists[0], {300, 100});
    lists[1]->GetChild(0)->SetActive(false);
    h.Frames(1);  // the frame loop lays out too
    EXPECT_NEAR(lists[0]->transform.size().y, 480, 0.01f) << "grows with a new child";
    EXPECT_NEAR(lists[1]->transform.size().y, 260, 0.01f) << "shrinks when one goes";
    ExpectNear(TopLeftIn(lists[1]), {0, 480}, "");
    EXPECT_NEAR(outer->transform.size().y, 740, 0.01f);
}

TEST_F(LayoutGroupTest, TemplateFieldsConfigureTheComponents) {
    // One object serves all three components, each of which picks out its own fields. Enums are
    // stored as numbers: alignment 4 is the middle of the nine anchors, fit 1 is MinSize and fit 2
    // is PreferredSize.
    const Json data = Json::parse(R"({
        "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}, "spacing": 6, "childAlignment": 4,
        "childControlWidth": true, "childControlHeight": true, "childForceExpandWidth": false,
        "childForceExpandHeight": false, "reverseArrangement": true,
        "horizontalFit": 2, "verticalFit": 1,
        "ignoreLayout": true, "preferredWidth": 11, "preferredHeight": 12, "minWidth": 13, "minHeight": 14})");
    LoadContext ctx;
    auto group = ComponentRegistry::Create("HorizontalLayoutGroup");
    auto fitter = ComponentRegistry::Create("ContentSizeFitter");
    auto element = ComponentRegistry::Create("LayoutElement");
    ASSERT_TRUE(group && fitter && element && ComponentRegistry::Create("VerticalLayoutGroup"));
    group->Configure(data, ctx);
    fitter->Configure(data, ctx);
    element->Configure(data, ctx);
    const auto& g = static_cast<HorizontalOrVerticalLayoutGroup&>(*group);
    EXPECT_EQ(g.padding.left, 1);
    EXPECT_EQ(g.padding.right, 2);
    EXPECT_EQ(g.padding.top, 3);
    EXPECT_EQ(g.padding.bottom, 4);
    EXPECT_EQ(g.spacing, 6);
    EXPECT_EQ(g.childAlignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(g.childControlWidth && g.childControlHeight && g.reverseArrangement);
    EXPECT_FALSE(g.childForceExpandWidth || g.childForceExpandHeight);
    const auto& f = static_cast<ContentSizeFitter&>(*fitter);
    EXPECT_EQ(f.horizontalFit, FitMode::PreferredSize);
    EXPECT_EQ(f.verticalFit, FitMode::MinSize);
    const auto& e = static_cast<LayoutElement&>(*element);
    EXPECT_TRUE(e.ignoreLayout);
    EXPECT_EQ(e.preferredWidth, 11);
    EXPECT_EQ(e.preferredHeight, 12);
    EXPECT_EQ(e.minWidth, 13);
    EXPECT_EQ(e.minHeight, 14);
}

// Cells of 100 x 50 with gaps of 10 x 5 in a 340 x 400 rectangle padded by 10 all round: three
// columns fit a line. Each case names the cell (column, row) that each of five children lands in.
TEST_F(LayoutGroupTest, AGridFillsFromItsStartCornerAlongItsStartAxis) {
    // The cells are listed in child order, counted from the block's upper left whatever the start
    // corner is.
    struct Case {
        const char* name;
        GridCorner corner;
        GridAxis axis;
        GridConstraint constraint;
        int count;
        std::vector<std::pair<int, int>> cells;
    };
    // The start corner is a corner of the block of used cells, not of the padded rectangle. Five
    // children in two columns need three rows, so the lower right case starts at cell (1, 2),
    // climbs to (1, 0) and goes on at (0, 2). The count of 0 plays no part in the flexible cases.
    const Case cases[] = {
        {"upper left, rows first", GridCorner::UpperLeft, GridAxis::Horizontal, GridConstraint::Flexible, 0,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"upper right, rows first", GridCorner::UpperRight, GridAxis::Horizontal, GridConstraint::Flexible, 0,
         {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}},
        {"lower left, rows first", GridCorner::LowerLeft, GridAxis::Horizontal, GridConstraint::Flexible, 0,
         {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}}},
        {"two fixed columns", GridCorner::UpperLeft, GridAxis::Horizontal, GridConstraint::FixedColumnCount, 2,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"two fixed rows, columns first", GridCorner::UpperLeft, GridAxis::Vertical, GridConstraint::FixedRowCount, 2,
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {"lower right, columns first, two columns", GridCorner::LowerRight, GridAxis::Vertical,
         GridConstraint::FixedColumnCount, 2, {{1, 2}, {1, 1}, {1, 0}, {0, 2}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* group = MakeRect("Grid", canvas, {340, 400});
        std::vector<Object*> kids;
        // Children start at 7 x 7, so a width of 100 afterwards can only come from the grid's cell
        // size.
        for (int i = 0; i < 5; ++i) kids.push_back(MakeRect("Cell", group, {7, 7}, {0.5f, 0.5f}));
        auto* grid = group->AddComponent<GridLayoutGroup>();
        grid->padding = {10, 10, 10, 10};
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->SetLayout();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(kids[i]->transform.size().x, 100.f) << "cells are sized";
            // A step is a cell plus its gap, 110 across and 55 down: cell (1, 2) has its corner at
            // (120, 120).
            ExpectNear(TopLeftIn(kids[i]), {10.f + 110.f * c.cells[i].first, 10.f + 55.f * c.cells[i].second},
                       ("child " + std::to_string(i)).c_str());
        }
        Object::Destroy(group);
    }
}

// The column count comes from the width, which the fitter leaves at 300, so the rows and the
// fitted height can follow from it even though the content starts only 10 high.
TEST_F(LayoutGroupTest, AGridCentresItsBlockAndAFitterGrowsAScrollingListToItsRows) {
    Object* content = MakeRect("Content", canvas, {300, 10}, {0.5f, 1});
    for (int i = 0; i < 7; ++i) MakeRect("Cell", content, {1, 1});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {20, 20};
    grid->childAlignment = TextAnchor::UpperCenter;
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    LayoutGroup::LayoutAll();
    // Two columns of 100 with a gap of 20 fit 300 (three would need 340); seven cells take four rows.
    EXPECT_NEAR(content->transform.size().y, 4 * 100 + 3 * 20, 0.01f);
    // The block is 100 + 20 + 100 = 220 wide, leaving 40 on each side.
    ExpectNear(TopLeftIn(content->children()[0].get()), {(300 - 220) / 2.f, 0}, "the block is centred");
    int columns = 0, rows = 0;
    grid->CellCounts(7, columns, rows);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 4);
    const Json data = Json::parse(R"({"startCorner": 1, "startAxis": 1, "cellSize": [30, 40], "spacing": [5, 6],
                                      "constraint": 2, "constraintCount": 3, "childAlignment": 4})");
    LoadContext ctx;
    auto made = ComponentRegistry::Create("GridLayoutGroup");
    ASSERT_TRUE(made);
    made->Configure(data, ctx);
    const auto& g = static_cast<GridLayoutGroup&>(*made);
    EXPECT_EQ(g.startCorner, GridCorner::UpperRight);
    EXPECT_EQ(g.startAxis, GridAxis::Vertical);
    EXPECT_EQ(g.constraint, GridConstraint::FixedRowCount);
    EXPECT_EQ(g.constraintCount, 3);
    EXPECT_EQ(g.cellSize.y, 40.f);
    EXPECT_EQ(g.spacing.x, 5.f);
    EXPECT_EQ(g.childAlignment, TextAnchor::MiddleCenter);
}

}  // namespace
