// The brain of a focus-snapping row: exactly one item (a ScrollPoint) is the focused one,
// and when the row stops moving it glides onto the item nearest to the middle.
//
// Put it on the row (the scroll view's object, or any rectangle around it) with an
// EasedScrollRectMover and a ScrollRectController for the view. It listens to the view
// itself: a press or a drag that begins stops a pending snap; the end of a drag snaps at
// once if the row is slow (under minVelocityForSnap units per second), else once its
// inertia has slowed below that; a mouse wheel snaps scrollTimeOut seconds after its last
// notch; a press that catches the coasting row and lets go without a drag snaps it too.
// With snap off, the end of a movement only moves the focus to the nearest item. With
// flingToNext, a drag that ends fast does not coast: the row glides at once onto the nearest
// item ahead in the fling's direction (the one it is on when none is ahead), so it comes to
// rest within one glide of the finger's release.
//
// CurrentFocusPoint is what other parts listen to: its listeners hear the new item at the
// start of a glide (MoveTo, a snap), before the row has begun to move; the item's own
// IsFocused (and its OnFocus) follow at the glide's end.
//
// `first` is focused, and the row centred on it, one frame after the start. With no
// focusPoints configured, every ScrollPoint under the view's content is one, in order.
// When the row's rectangle changes size, every point recomputes its place and a row at
// rest is centred on its focused item again.
#pragma once
#include <vector>

#include "characters/BoundProperty.h"
#include "characters/EasedScrollRectMover.h"
#include "characters/ScrollPoint.h"

namespace SelectTheme {

class ScrollFocusController : public engine::Component {
    ENGINE_COMPONENT(ScrollFocusController)
public:
    using PointFocusEvent = BoundProperty<engine::Ref<ScrollPoint>>;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<EasedScrollRectMover> scrollMover;
    std::vector<engine::Ref<ScrollPoint>> focusPoints;
    engine::Ref<ScrollPoint> first;
    float scrollTimeOut = 0.5f;  // seconds of wheel quiet before a snap
    bool snap = true;
    float minVelocityForSnap = 150;  // units per second
    bool flingToNext = false;
    PointFocusEvent CurrentFocusPoint{nullptr};
    bool scrolling = false;  // a wheel movement is going on
    float scrollPauseTime = 0;
    MeboCore::UniqueRoutine inertiaWatchRoutine;
    template <class V>
    void Fields(V& v) {
        v("scrollRect", scrollRect);
        v("scrollMover", scrollMover);
        v("focusPoints", focusPoints);
        v("first", first);
        v("scrollTimeOut", scrollTimeOut);
        v("snap", snap);
        v("minVelocityForSnap", minVelocityForSnap);
        v("flingToNext", flingToNext);
    }

    // Glides the row to `point` and makes it the focused item (at once for CurrentFocusPoint,
    // at the glide's end for the point itself). To the item already focused: glides back
    // onto it, raising no focus event.
    void MoveTo(ScrollPoint* point);
    // Makes `point` the focused item without moving the row.
    void ChangeFocus(ScrollPoint* point);
    // Jumps the row to `point` at once and focuses it.
    void CenterAndFocus(ScrollPoint* point);
    // The point nearest to the row's position (ties: the earlier in focusPoints), or null.
    ScrollPoint* FindNearest();
    // The point nearest to the row's position among those ahead of it in the direction the
    // content moves (its velocity); FindNearest when none is ahead or the row is still.
    ScrollPoint* FindNextAhead();
    void SetPointsDirty();

    // Movement hooks (the view's own events call them; public for other controls).
    void MovementStarted();
    void MovementFinished();
    void OnScrollMove();  // a wheel notch, or any movement that should snap after a quiet time
    bool VelocityBelowMinimum() const;
    bool HandleMessage(std::string_view operation) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine FocusFirst();
    engine::Routine WatchVelocity();
    void OnRowResized();
    void Glide(ScrollPoint* point, std::function<void()> onEnd);

    engine::Connection pressed_, dragBegun_, dragEnded_, wheeled_, resized_;
    bool caughtCoasting_ = false;  // a press stopped the row while it coasted
};

}  // namespace SelectTheme
