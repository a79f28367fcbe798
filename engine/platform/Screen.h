// The screen: its size in pixels and the device switches the game sets.
#pragma once
#include "engine/core/Event.h"

namespace engine {

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static int width() { return width_; }
    static int height() { return height_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static int sleepTimeout() { return sleepTimeout_; }
    // NeverSleep keeps the screen from dimming or sleeping.
    static void SetSleepTimeout(int timeout);
    static bool multiTouchEnabled() { return multiTouch_; }
    static void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

    // Set by the frame loop when the window changes; raises OnSizeChanged when the size is new.
    static void SetSize(int w, int h) {
        if (w == width_ && h == height_) return;
        width_ = w;
        height_ = h;
        OnSizeChanged.Raise(w, h);
    }
    // A desktop window resized or made fullscreen (a phone's screen never changes shape).
    static inline Event<int, int> OnSizeChanged;

private:
    static inline int width_ = 472, height_ = 1024;
    static inline int targetFrameRate_ = 60;
    static inline int sleepTimeout_ = 0;
    static inline bool multiTouch_ = true;
};

}  // namespace engine
