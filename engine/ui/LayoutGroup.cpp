/*
 * Measures and places UI rectangles: rows, columns and grids write their children's anchors, sizes
 * and positions, and fitters resize a rectangle to what its group or element asks for.
 * LaidOutChildren picks the children for measuring and placing alike. Needed only reads sizes
 * while SetLayout and Apply write transforms, so results depend on which ran before; LayoutAll
 * fixes that order. Nothing is cached: children are gathered again on each call.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
// Only concrete classes are registered; LayoutGroup and HorizontalOrVerticalLayoutGroup are
// abstract.
ENGINE_REGISTER_COMPONENT(LayoutElement);
ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup);
ENGINE_REGISTER_COMPONENT(GridLayoutGroup);
ENGINE_REGISTER_COMPONENT(ContentSizeFitter);

namespace {

// Axis 0 is x and anything else y, so one piece of code serves rows and columns; 1 - axis gives
// the other one.
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A disabled element counts as absent, so its sizes and its ignoreLayout have no effect.
const LayoutElement* ElementOf(const Object* o) {
    for (const LayoutElement* e : o->GetComponents<LayoutElement>())
        if (e->enabled()) return e;
    return nullptr;
}

template <class T>
T* EnabledComponent(const Object* o) {
    for (T* c : o->GetComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

}  // namespace

std::vector<Object*> LayoutGroup::LaidOutChildren() const {
    std::vector<Object*> out;
    for (const auto& child : object()->children()) {
        Object* o = child.get();
        if (!o->activeSelf() || o->IsPendingDestroy() || !o->transform.isRect) continue;
        const LayoutElement* e = ElementOf(o);
        if (e && e->ignoreLayout) continue;
        out.push_back(o);
    }
    return out;
}

std::vector<HorizontalOrVerticalLayoutGroup::Item> HorizontalOrVerticalLayoutGroup::Items() const {
    std::vector<Item> items;
    const bool control[2] = {childControlWidth, childControlHeight};
    for (Object* o : LaidOutChildren()) {
        const LayoutElement* e = ElementOf(o);
        Item it{o, o->transform.size(), {}, {}};
        const float preferred[2] = {e ? e->preferredWidth : -1, e ? e->preferredHeight : -1};
        const float minimum[2] = {e ? e->minWidth : -1, e ? e->minHeight : -1};
        for (int a = 0; a < 2; ++a) {
            // An axis the group leaves alone needs exactly the child's size.
            if (!control[a]) {
                At(it.preferred, a) = At(it.min, a) = At(it.size, a);
                continue;
            }
            At(it.min, a) = minimum[a] >= 0 ? minimum[a] : 0;
            // The minimum wins over a smaller preferred size: minimum 80 with preferred 50 gives
            // 80. So preferred never falls below minimum, which the shrinking in SetLayout relies
            // on.
            At(it.preferred, a) = std::max(At(it.min, a), preferred[a] >= 0 ? preferred[a] : At(it.size, a));
        }
        items.push_back(it);
    }
    if (reverseArrangement) std::reverse(items.begin(), items.end());
    return items;
}

// Sums along the layout axis and takes the largest child across it. Three children 100 wide in a
// row with spacing 10 and padding 5 + 5 need 10 + 300 + 20 = 330. Without children only the
// padding remains.
Vec2 HorizontalOrVerticalLayoutGroup::Needed(bool preferred) const {
    const int main = axis();
    Vec2 out{float(padding.horizontal()), float(padding.vertical())};
    const std::vector<Item> items = Items();
    float sum = 0, largest = 0;
    for (const Item& it : items) {
        const Vec2& s = preferred ? it.preferred : it.min;
        sum += At(s, main);
        largest = std::max(largest, At(s, 1 - main));
    }
    // The check matters because size() is unsigned: 0 - 1 would wrap to a huge number of gaps.
    if (!items.empty()) sum += spacing * float(items.size() - 1);
    At(out, main) += sum;
    At(out, 1 - main) += largest;
    return out;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    if (!object() || !transform().isRect) return;
    std::vector<Item> items = Items();
    if (items.empty()) return;
    const int main = axis(), cross = 1 - main;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    // Distances from the rectangle's top-left corner: x to the right, y downwards.
    const Vec2 size = transform().size();
    const Vec2 inner{std::max(0.f, size.x - float(padding.horizontal())),
                     std::max(0.f, size.y - float(padding.vertical()))};
    const Vec2 start{float(padding.left), float(padding.top)};
    const int anchor = int(childAlignment);
    // The anchor number counts row by row in threes: 5 gives x = 2 * 0.5 = 1 (right) and y = 1 *
    // 0.5 (middle).
    const Vec2 align{float(anchor % 3) * 0.5f, float(anchor / 3) * 0.5f};
    const float n = float(items.size());
    const float gaps = spacing * (n - 1);

    // Sizes along the layout axis.
    if (control[main]) {
        // Both sums start with the gaps, so spacing is never shrunk, only the children are.
        float preferred = gaps, minimum = gaps;
        for (const Item& it : items) preferred += At(it.preferred, main), minimum += At(it.min, main);
        const float room = At(inner, main);
        if (room < preferred) {
            // Short of room: everyone gives up the same fraction of the way from preferred to minimum.
            const float t = preferred > minimum ? std::clamp((room - minimum) / (preferred - minimum), 0.f, 1.f) : 0;
            // Two children with preferred 150 and minimum 50, no spacing and room 200: t = (200 -
            // 100) / (300 - 100) = 0.5, so each gets 100. Below the summed minimum t stays 0 and
            // the children run past the rectangle.
            for (Item& it : items) At(it.size, main) = At(it.min, main) + (At(it.preferred, main) - At(it.min, main)) * t;
        } else {
            const float share = expand[main] ? (room - preferred) / n : 0;
            for (Item& it : items) At(it.size, main) = At(it.preferred, main) + share;
        }
    }
    // Sizes across it.
    if (control[cross]) {
        // The child's minimum is applied last, so it can make the child larger than the room.
        const float room = At(inner, cross);
        for (Item& it : items)
            At(it.size, cross) = std::max(At(it.min, cross), expand[cross] ? room : std::min(At(it.preferred, cross), room));
    }

    // Measured again from the final sizes, so space already handed out as shares above is not
    // counted as free.
    float used = gaps;
    for (const Item& it : items) used += At(it.size, main);
    // Clamped at 0 so that children that overflow start at the leading padding, whatever the
    // alignment.
    const float free = std::max(0.f, At(inner, main) - used);
    // Children that keep their size but are told to expand share the free space as slots.
    const float slotExtra = !control[main] && expand[main] ? free / n : 0;
    // Free space either widens the slots or shifts the whole block, not both. With 60 free and
    // three expanding children each slot gains 20, and a centred child sits 10 into its slot.
    float pos = At(start, main) + (slotExtra > 0 ? 0 : free * At(align, main));
    for (const Item& it : items) {
        Vec2 topLeft;
        At(topLeft, main) = pos + slotExtra * At(align, main);
        At(topLeft, cross) = At(start, cross) + std::max(0.f, At(inner, cross) - At(it.size, cross)) * At(align, cross);
        pos += At(it.size, main) + slotExtra + spacing;

        Transform& t = it.object->transform;
        t.anchorMin = t.anchorMax = {0, 1};
        t.sizeDelta = it.size;
        // The position is that of the pivot, measured from the parent's top-left corner with y
        // upwards, hence the minus sign. Top-left (10, 20), size 100 x 40 and a centred pivot give
        // (60, -40).
        t.anchoredPosition = {topLeft.x + t.pivot.x * it.size.x, -(topLeft.y + (1 - t.pivot.y) * it.size.y)};
    }
}

// Settles one count from the constraint or the available room, then derives the other from the
// number of children. Both are 0 when there are none.
void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
    columns = rows = 0;
    if (count <= 0) return;
    const int fixed = std::max(1, constraintCount);
    // n cells take n * cell + (n - 1) * gap, hence the extra gap added to the room: room 320, cell
    // 100 and gap 10 give 330 / 110 = 3. A cell wider than the room still gets a line, and a step
    // of zero or less gives 1 instead of a bad division.
    auto fitting = [](float room, float cell, float gap) {
        // A hair of slack so that cells that fit exactly are not pushed to the next line.
        return cell + gap > 0 ? std::max(1, int(std::floor((room + gap + 0.001f) / (cell + gap)))) : 1;
    };
    const Vec2 size = transform().size();
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
    } else if (startAxis == GridAxis::Horizontal) {
        columns = fitting(size.x - float(padding.horizontal()), cellSize.x, spacing.x);
    } else {
        rows = fitting(size.y - float(padding.vertical()), cellSize.y, spacing.y);
    }
    // Just one count is set by now; the other is rounded up, so 7 children in 3 columns take (7 +
    // 2) / 3 = 3 rows.
    if (columns > 0) rows = (count + columns - 1) / columns;
    else columns = (count + rows - 1) / rows;
    // A line is never longer than the children it holds.
    if (startAxis == GridAxis::Horizontal || constraint == GridConstraint::FixedColumnCount) columns = std::min(columns, count);
    else rows = std::min(rows, count);
}

// Preferred and minimum differ only in width, and only for a flexible grid: 10 children prefer 4
// columns, while the minimum is 1.
Vec2 GridLayoutGroup::Needed(bool preferred) const {
    const int n = int(LaidOutChildren().size());
    int columns = 1;
    if (constraint == GridConstraint::FixedColumnCount) columns = std::max(1, constraintCount);
    else if (constraint == GridConstraint::FixedRowCount) columns = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    else if (preferred) columns = int(std::ceil(std::sqrt(float(n))));
    columns = std::max(1, std::min(columns, std::max(n, 1)));
    // The rows come from the current rectangle, not from the column count above, so width and
    // height may describe different arrangements.
    int atWidth = 0, rows = 0;
    CellCounts(n, atWidth, rows);
    // Without the check, zero cells would count as minus one gap.
    auto extent = [](int cells, float cell, float gap) { return cells > 0 ? cells * cell + (cells - 1) * gap : 0.f; };
    return {float(padding.horizontal()) + extent(n > 0 ? columns : 0, cellSize.x, spacing.x),
            float(padding.vertical()) + extent(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::SetLayout() {
    if (!object() || !transform().isRect) return;
    const std::vector<Object*> children = LaidOutChildren();
    const int n = int(children.size());
    if (n == 0) return;
    int columns = 0, rows = 0;
    // With n above 0 both counts are at least 1, which the divisions and remainders below need.
    CellCounts(n, columns, rows);
    const Vec2 size = transform().size();
    const Vec2 inner{std::max(0.f, size.x - float(padding.horizontal())), std::max(0.f, size.y - float(padding.vertical()))};
    // The block may exceed the padded space. The difference is not clamped as it is for rows and
    // columns, so a centred block of 320 in 300 starts 10 before the padding edge.
    const Vec2 block{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    const int anchor = int(childAlignment);
    const Vec2 align{float(anchor % 3) * 0.5f, float(anchor / 3) * 0.5f};
    // Distances from the rectangle's top-left corner: x to the right, y downwards.
    const Vec2 start{float(padding.left) + (inner.x - block.x) * align.x, float(padding.top) + (inner.y - block.y) * align.y};
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 columns filled horizontally, child 3 lands in column 0, row 1; starting from the
        // right mirrors it to column 2.
        int column = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
        if (fromRight) column = columns - 1 - column;
        if (fromBottom) row = rows - 1 - row;
        const Vec2 topLeft{start.x + column * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)};
        Transform& t = children[i]->transform;
        t.anchorMin = t.anchorMax = {0, 1};
        // Each cell has the same size, whatever a child's LayoutElement asks for.
        t.sizeDelta = cellSize;
        t.anchoredPosition = {topLeft.x + t.pivot.x * cellSize.x, -(topLeft.y + (1 - t.pivot.y) * cellSize.y)};
    }
}

void ContentSizeFitter::Apply() {
    Transform& t = transform();
    if (!t.isRect) return;
    // An enabled group takes precedence; the element is consulted only without one.
    const LayoutGroup* group = EnabledComponent<LayoutGroup>(object());
    const LayoutElement* element = ElementOf(object());
    const FitMode modes[2] = {horizontalFit, verticalFit};
    // Both axes are measured before SetSize runs, so a grid's height here still follows its old
    // width; a new width shows in the height at the next Apply.
    Vec2 size = t.size();
    const Vec2 before = size;
    for (int a = 0; a < 2; ++a) {
        if (modes[a] == FitMode::Unconstrained) continue;
        const bool preferred = modes[a] == FitMode::PreferredSize;
        if (group) {
            At(size, a) = At(preferred ? group->PreferredSize() : group->MinSize(), a);
        } else if (element) {
            const float v = a == 0 ? (preferred ? element->preferredWidth : element->minWidth)
                                   : (preferred ? element->preferredHeight : element->minHeight);
            // An unset (negative) value leaves the axis at its current size.
            if (v >= 0) At(size, a) = v;
        }
    }
    if (!(size == before)) t.SetSize(size);
}

namespace {
// Adds an object before its descendants, and an inactive or dying object hides its whole subtree.
// Enabled flags are left to LayoutAll.
void Collect(Object* o, std::vector<Object*>& out) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    for (const auto& c : o->components())
        if (dynamic_cast<LayoutGroup*>(c.get()) || dynamic_cast<ContentSizeFitter*>(c.get())) {
            out.push_back(o);
            // One entry per object is enough, since LayoutAll goes through all its fitters and
            // groups.
            break;
        }
    for (const auto& child : o->children()) Collect(child.get(), out);
}
}  // namespace

void LayoutGroup::LayoutAll() {
    std::vector<Object*> laidOut;  // hierarchy order: every object before its descendants
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (Object* r : SceneManager::GetSceneAt(i)->GetRootObjects()) Collect(r, laidOut);
    for (Object* r : SceneManager::PersistentScene()->GetRootObjects()) Collect(r, laidOut);
    // Walking the list backwards reaches descendants before their ancestors, so a fitter measures
    // children that are already fitted.
    for (auto it = laidOut.rbegin(); it != laidOut.rend(); ++it)
        for (ContentSizeFitter* f : (*it)->GetComponents<ContentSizeFitter>())
            if (f->enabled()) f->Apply();
    for (Object* o : laidOut)
        for (LayoutGroup* g : o->GetComponents<LayoutGroup>())
            if (g->enabled()) g->SetLayout();
}

}  // namespace engine
