// Automatic layout of rectangles: groups that stack their children in a column or a row,
// per-child overrides, and a fitter that sizes a rectangle to what its group needs.
//
// A group lays out its active children in order (skipping those whose LayoutElement says
// ignoreLayout). Each child is anchored to the top-left corner of the group's rectangle and
// keeps its own pivot; the group's rectangle less `padding` is the space it fills.
//   - Along an axis the group controls, a child's preferred size is its LayoutElement's
//     preferredWidth/Height when set (>= 0), else its current size, and its minimum size is
//     minWidth/Height when set, else 0. Along an axis it does not control, both are the
//     child's current size.
//   - With childControlWidth/Height the group sets the child's size on that axis: along the
//     layout axis its preferred size (shrunk towards the minimum when space runs short) plus
//     an equal share of the free space with childForceExpand; across it the padded width
//     (force expand) or the preferred size limited to it. Without control the child keeps
//     its size, and force expand only spreads the children out over the free space.
//   - childAlignment places the block (or each child in its share) where space is left over.
//
// Layout runs every frame before Update and again before drawing, through LayoutAll():
// content size fitters bottom-up (a child's size is known before its parent measures it),
// then groups top-down (a parent sets a child's size before the child arranges its own).
// Controlled children without a LayoutElement take their current size as the preferred one,
// so give them a LayoutElement when their size must not follow earlier expansions.
#pragma once
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutElement : public Component {
    ENGINE_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1, preferredHeight = -1;  // < 0: not set
    float minWidth = -1, minHeight = -1;
    template <class V>
    void Fields(V& v) {
        v("ignoreLayout", ignoreLayout);
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
        v("minWidth", minWidth);
        v("minHeight", minHeight);
    }
};

// The base of the layout groups: the padding inside the rectangle, where the children's block
// sits in the space left over, and the pass that runs every group.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    template <class V>
    void Fields(V& v) {
        v("padding", padding);
        v("childAlignment", childAlignment);
    }

    // Places (and, where controlled, sizes) the children now.
    virtual void SetLayout() = 0;
    // What the group needs: padding, the children's preferred (or minimum) sizes and spacing.
    virtual Vec2 PreferredSize() const = 0;
    virtual Vec2 MinSize() const = 0;

    // Every enabled fitter and group among live objects, fitters bottom-up, then groups top-down.
    static void LayoutAll();

protected:
    // Right from the start, for code that reads the children's places before the next frame.
    void OnEnable() override { SetLayout(); }
    // The children the group lays out: active rectangles not marked ignoreLayout, in order.
    std::vector<Object*> LaidOutChildren() const;
};

// A row or a column (see the top of this file).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;
    template <class V>
    void Fields(V& v) {
        LayoutGroup::Fields(v);
        v("spacing", spacing);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
        v("childForceExpandWidth", childForceExpandWidth);
        v("childForceExpandHeight", childForceExpandHeight);
        v("reverseArrangement", reverseArrangement);
    }

    void SetLayout() override;
    Vec2 PreferredSize() const override { return Needed(true); }
    Vec2 MinSize() const override { return Needed(false); }

protected:
    // 0: children in a row, left to right; 1: in a column, top to bottom.
    virtual int axis() const = 0;

private:
    struct Item {
        Object* object;
        Vec2 size, preferred, min;
    };
    std::vector<Item> Items() const;
    Vec2 Needed(bool preferred) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
protected:
    int axis() const override { return 0; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
protected:
    int axis() const override { return 1; }
};

// Cells of one size in rows and columns. Children are sized to `cellSize` and placed from
// `startCorner`, filling along `startAxis` first (a row at a time for Horizontal). How many
// fit on a line follows `constraint`: as many as the padded rectangle holds (Flexible), or a
// fixed number of columns or rows. The block of cells sits in the padded rectangle by
// `childAlignment`. The preferred width is the columns a fixed count asks for (about the
// square root of the count when flexible); the preferred height is the rows needed at the
// rectangle's current width, so a content size fitter grows a scrolling list to its cells.
enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
public:
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    template <class V>
    void Fields(V& v) {
        LayoutGroup::Fields(v);
        v("startCorner", startCorner);
        v("startAxis", startAxis);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }

    void SetLayout() override;
    Vec2 PreferredSize() const override { return Needed(true); }
    Vec2 MinSize() const override { return Needed(false); }
    // Columns and rows that `count` children take in the current rectangle.
    void CellCounts(int count, int& columns, int& rows) const;

private:
    Vec2 Needed(bool preferred) const;
};

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

// Sizes its rectangle to the needs of a layout group on the same object (else to the
// preferred or minimum size of a LayoutElement there), on each axis that is not Unconstrained.
class ContentSizeFitter : public Component {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    template <class V>
    void Fields(V& v) {
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }
    void Apply();

protected:
    void OnEnable() override { Apply(); }
};

}  // namespace engine
