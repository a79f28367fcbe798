/*
 * Runs an App in steps of kStep and feeds it pointer, wheel and back input. Each basic input call
 * hands its event to Input and then runs one frame, so two events in a row don't fall into the
 * same frame. The versions that take object paths work out screen points first and pass them to
 * the pixel versions.
 */
#include "engine/testing/Harness.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/testing/Script.h"

namespace engine {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options o) {
    Log::Clear();
    Log::SetConsoleLevel(LogLevel::Warning);
    dataDir_ = o.dataDir;
    if (dataDir_.empty()) {
        char pattern[] = "/tmp/cupcake-test-XXXXXX";
        if (char* made = mkdtemp(pattern)) dataDir_ = made;
        // Only a folder made here may be deleted; one named by the caller stays.
        ownsData_ = !o.keepData;
    }
    AppConfig c;
    c.headless = !o.windowed;
    c.width = o.width;
    c.height = o.height;
    c.dataDir = dataDir_;
    c.seed = o.seed;
    c.seeded = true;
    c.fixedStep = kStep;
    ok_ = app_.Init(c);
}

Harness::~Harness() {
    // The app stops before its data folder is removed. The error_code form keeps a failed removal
    // from throwing out of the destructor.
    app_.Shutdown();
    if (ownsData_ && !dataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool Harness::LoadScene(const std::string& name) {
    auto op = SceneManager::LoadSceneAsync(name);
    if (!op) return false;
    // At most 10 s of steps, 600 frames. A finished load still counts as failure when another
    // scene is the active one.
    return RunUntil([op] { return op->isDone(); }, 10) && SceneManager::GetActiveScene() &&
           SceneManager::GetActiveScene()->name == name;
}

void Harness::Frames(int count) {
    for (int i = 0; i < count; ++i) app_.Frame(kStep);
}

void Harness::RunSeconds(double seconds) {
    // Rounds to the nearest frame: 0.1 s gives 6 frames, 0.02 s (1.2 steps) gives 1.
    const int frames = int(seconds / kStep + 0.5);
    Frames(frames);
}

bool Harness::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const int limit = int(maxSeconds / kStep + 0.5);
    for (int i = 0; i < limit; ++i) {
        // Tested before each frame, so a condition that already holds costs none; the test after
        // the loop covers the last frame.
        if (done()) return true;
        app_.Frame(kStep);
    }
    return done();
}

void Harness::Press(Vec2 at) {
    // Remembered so that Release lifts the pointer where it last was.
    pointer_ = at;
    Input::PointerDown(0, at);
    Frames(1);
}

void Harness::Move(Vec2 to) {
    pointer_ = to;
    Input::PointerMove(0, to);
    Frames(1);
}

void Harness::Release() {
    Input::PointerUp(0, pointer_);
    Frames(1);
}

void Harness::Tap(Vec2 at) {
    Press(at);
    Release();
}

bool Harness::Tap(const std::string& path) {
    const Object* o = Find(path);
    if (!o) return false;
    Tap(ScreenPointOf(*o));
    return true;
}

void Harness::Drag(Vec2 from, Vec2 to, double seconds) {
    Press(from);
    // At least one move, so even a drag of 0 seconds reaches `to`. With 0.5 s there are 30 moves,
    // 32 frames counting press and release.
    const int frames = std::max(1, int(seconds / kStep + 0.5));
    for (int i = 1; i <= frames; ++i) Move(from + (to - from) * (float(i) / float(frames)));
    Release();
}

bool Harness::Drag(const std::string& fromPath, const std::string& toPath, double seconds) {
    const Object* to = Find(toPath);
    return to && Drag(fromPath, ScreenPointOf(*to), seconds);
}

bool Harness::Drag(const std::string& fromPath, Vec2 to, double seconds) {
    const Object* from = Find(fromPath);
    if (!from) return false;
    Drag(ScreenPointOf(*from), to, seconds);
    return true;
}

void Harness::Back() {
    Input::PressBack();
    Frames(1);
}

void Harness::Scroll(Vec2 at, Vec2 notches) {
    Input::Scroll(at, notches);
    Frames(1);
}

Object* Harness::Find(const std::string& path) const { return FindObjectByPath(path); }

}  // namespace engine
