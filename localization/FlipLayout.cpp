/*
 * Mirrors a container between left-to-right and right-to-left. With a layout group, the group's
 * own settings and child order are changed and the group lays itself out again; without one, each
 * direct child's rectangle is mirrored. The flipped_ flag records the present state, and
 * FollowLanguage compares it with the language to decide whether a flip is due.
 */
#include "localization/FlipLayout.h"

#include "engine/ui/LayoutGroup.h"
#include "frame/UniversalRectTransfromToScreen.h"
#include "localization/LocalizationManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(FlipParams);
ENGINE_REGISTER_COMPONENT(FlipLayout);

namespace {

// Relies on anchors being numbered three to a row from left to right: 3 has column 0 and becomes
// 5, 5 becomes 3, and the middle 4 stays.
engine::TextAnchor Mirrored(engine::TextAnchor a) {
    const int i = int(a), column = i % 3;
    return engine::TextAnchor(i - column + (2 - column));
}

engine::GridCorner Mirrored(engine::GridCorner c) {
    switch (c) {
        case engine::GridCorner::UpperLeft: return engine::GridCorner::UpperRight;
        case engine::GridCorner::UpperRight: return engine::GridCorner::UpperLeft;
        case engine::GridCorner::LowerLeft: return engine::GridCorner::LowerRight;
        case engine::GridCorner::LowerRight: return engine::GridCorner::LowerLeft;
    }
    return c;
}

}  // namespace

void FlipLayout::Awake() { FollowLanguage(); }

// No manager counts as left to right. Comparing with flipped_ means that repeated calls under the
// same language change nothing.
void FlipLayout::FollowLanguage() {
    const LocalizationManager* manager = LocalizationManager::instance;
    const bool rtl = manager && manager->currentLanguage.isRTL;
    if (rtl != flipped_) Flip();
}

void FlipLayout::Flip() {
    flipped_ = !flipped_;
    engine::Object* container = object();
    if (auto* group = container->GetComponent<engine::LayoutGroup>()) {
        auto* grid = dynamic_cast<engine::GridLayoutGroup*>(group);
        if (grid) grid->startCorner = Mirrored(grid->startCorner);
        if (dynamic_cast<engine::HorizontalLayoutGroup*>(group)) {
            const int count = int(container->children().size());
            // Moves the last child to each place in turn, which reverses the row: A B C becomes C
            // A B, then C B A.
            for (int i = 0; i < count; ++i) container->children().back()->SetSiblingIndex(i);
        }
        // A grid mirrors its child alignment only when gridChildAlignment asks for it; other
        // groups always do.
        if (!grid || gridChildAlignment) group->childAlignment = Mirrored(group->childAlignment);
        group->SetLayout();
        // The group places its children itself, so their own anchors and positions are not
        // mirrored, and FlipParams is not read.
        return;
    }
    // Each child by a handle of its own: the list is not reordered here, but a child could be.
    std::vector<engine::Object*> children;
    for (const auto& child : container->children()) children.push_back(child.get());
    for (engine::Object* child : children) {
        const FlipParams* params = child->GetComponent<FlipParams>();
        // A child without FlipParams gets the defaults, which mirror anchor, pivot and position
        // but do not turn it over.
        const FlipParam p = params ? params->param : FlipParam{};
        engine::Transform& t = child->transform;
        if (p.dontFlip || !t.isRect) continue;
        const float x0 = t.anchoredPosition.x;
        if (!p.dontChangeAnchor) {
            // Only anchors pinned to one side swap. Centred or fully stretched ones are their own
            // mirror image, and other values are left as they are.
            if (t.anchorMin.x == 0 && t.anchorMax.x == 0) t.anchorMin.x = t.anchorMax.x = 1;
            else if (t.anchorMin.x == 1 && t.anchorMax.x == 1) t.anchorMin.x = t.anchorMax.x = 0;
        }
        // With the anchor and position this mirrors the gap: a child at the left edge with pivot 0
        // and x 20 gets the right edge, pivot 1 and x -20.
        if (!p.dontChangePivot) t.pivot.x = 1 - t.pivot.x;
        if (!p.dontChangePosition) {
            t.anchoredPosition = {-x0, t.anchoredPosition.y};
            // A child placed per screen shape keeps its places mirrored too.
            if (auto* placed = child->GetComponent<UniversalRectTransfromToScreen>())
                for (engine::Vec2* place : {&placed->_positionPortrait, &placed->_positionTall, &placed->_positionVeryTall,
                                            &placed->_positionLandscape, &placed->_positionWide, &placed->_positionVeryWide})
                    place->x = -place->x;
        }
        // Negated rather than set to -1, so the size is kept and a second flip restores the sign.
        if (p.mirror) t.localScale.x = -t.localScale.x;
    }
}

}  // namespace MeboCore
