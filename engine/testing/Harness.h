// The headless test harness: the real engine with offscreen video, the software renderer,
// a fixed step of 1/60 s, a seeded random source and a fresh data folder of its own.
// Tests drive it the way a child would: load a scene, let time pass, tap, drag, press back.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/platform/App.h"

namespace engine {

class Harness {
public:
    struct Options {
        int width = 472, height = 1024;
        uint64_t seed = 1;
        std::string dataDir;  // empty: a new temporary folder, removed afterwards
        bool keepData = false;
        bool windowed = false;  // a real window (needs a display) instead of the offscreen frame
    };
    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    bool ok() const { return ok_; }
    App& app() { return app_; }
    const std::string& dataDir() const { return dataDir_; }
    static constexpr float kStep = 1.f / 60.f;

    // Loads a scene the plain way and runs frames until it is on screen.
    bool LoadScene(const std::string& name);
    void Frames(int count = 1);
    void RunSeconds(double seconds);
    // Runs frames until `done` holds or `maxSeconds` of game time pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10);

    // Pointer 0 at window pixels (origin top-left); each call runs a frame. An object path
    // aims at the object's ScreenPointOf, taken when the call starts; the call is false, with
    // no input given, when no object is at the path.
    void Press(Vec2 at);
    void Move(Vec2 to);
    void Release();
    void Tap(Vec2 at);
    bool Tap(const std::string& objectPath);
    // Presses, moves once a frame in a straight line for `seconds`, then releases.
    void Drag(Vec2 from, Vec2 to, double seconds);
    bool Drag(const std::string& fromPath, const std::string& toPath, double seconds);
    bool Drag(const std::string& fromPath, Vec2 to, double seconds);
    void Back();
    // Turns the mouse wheel by `notches` (x to the right, y away from the user) with the mouse
    // at `at`; runs a frame.
    void Scroll(Vec2 at, Vec2 notches);

    Object* Find(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        Object* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Screenshot(const std::string& path) { return app_.SaveScreenshot(path); }

private:
    App app_;
    std::string dataDir_;
    bool ownsData_ = false, ok_ = false;
    Vec2 pointer_;
};

}  // namespace engine
