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

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;
    template <class V>
    void Fields(V& v) {
        v("padding", padding);
        v("spacing", spacing);
        v("childAlignment", childAlignment);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
        v("childForceExpandWidth", childForceExpandWidth);
        v("childForceExpandHeight", childForceExpandHeight);
        v("reverseArrangement", reverseArrangement);
    }

    // Places (and, where controlled, sizes) the children now.
    void SetLayout();
    // What the group needs: padding, the children's preferred (or minimum) sizes and spacing.
    Vec2 PreferredSize() const;
    Vec2 MinSize() const;

    // Every enabled fitter and group among live objects, fitters bottom-up, then groups top-down.
    static void LayoutAll();

protected:
    // 0: children in a row, left to right; 1: in a column, top to bottom.
    virtual int axis() const = 0;
    // Right from the start, for code that reads the children's places before the next frame.
    void OnEnable() override { SetLayout(); }

private:
    struct Item {
        Object* object;
        Vec2 size, preferred, min;
    };
    std::vector<Item> Items() const;
    Vec2 Needed(bool preferred) const;
};

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
protected:
    int axis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup)
protected:
    int axis() const override { return 1; }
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
