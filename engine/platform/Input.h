// Keys and pointers as the frame loop saw them this frame. Mouse and touch both arrive as
// pointers (the mouse is pointer 0); the device back key is Escape or AC_BACK.
//
// With multi-touch off (Screen::multiTouchEnabled()), the first pointer to go down is the only
// one followed until it comes up, whatever its id: other fingers are ignored, and their
// release does not end its press or drag.
#pragma once
#include <set>

#include "engine/math/Vec.h"

namespace engine {

class Input {
public:
    static bool BackKeyDown() { return backDown_; }
    static bool PointerDownThisFrame() { return pointerDown_; }
    static bool PointerUpThisFrame() { return pointerUp_; }
    static bool PointerHeld() { return !held_.empty(); }
    static Vec2 pointerPosition() { return pointerPosition_; }  // screen pixels, origin top-left

    // Frame loop and automation.
    static void BeginFrame() { backDown_ = pointerDown_ = pointerUp_ = false; }
    static void PressBack() { backDown_ = true; }
    static void PointerDown(int id, Vec2 p);
    static void PointerMove(int id, Vec2 p);
    static void PointerUp(int id, Vec2 p);
    // A mouse wheel turn of `notches` (x to the right, y away from the user) with the mouse at `at`.
    static void Scroll(Vec2 at, Vec2 notches);
    // Forgets every pointer (tests, scene resets).
    static void ResetPointers() { held_.clear(); }

private:
    // False for a pointer that single-touch mode ignores.
    static bool Follows(int id);

    static inline bool backDown_ = false, pointerDown_ = false, pointerUp_ = false;
    static inline std::set<int> held_;
    static inline Vec2 pointerPosition_;
};

}  // namespace engine
