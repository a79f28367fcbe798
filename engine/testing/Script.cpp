/*
 * Turns script text into steps and plays them as input, one BeforeFrame call at a time. Parse
 * checks the whole text and stops at the first bad line. Start begins a step and tells whether it
 * is already done; a wait, tap or drag instead leaves a phase that later BeforeFrame calls finish
 * before `next_` moves on. Pointer steps share tapAt_, the last pointer position, which is where a
 * release lands. Object paths are looked up when their step starts, not while parsing, so a script
 * may name objects that appear later.
 */
#include "engine/testing/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

// The first scene that has the path wins, so a path found in two loaded scenes gives the object
// from the lower index.
Object* FindObjectByPath(const std::string& path) {
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (Object* o = SceneManager::GetSceneAt(i)->Find(path)) return o;
    return SceneManager::PersistentScene()->Find(path);
}

Vec2 ScreenPointOf(const Object& object) {
    const Transform& t = object.transform;
    const Vec2 world = t.isRect ? t.WorldMatrix().Apply(t.rect().center()) : t.position().xy();
    if (const Canvas* canvas = object.GetComponentInParent<Canvas>()) return canvas->WorldToScreen(world);
    if (const Camera* camera = Camera::main()) return camera->WorldToScreen(world);
    // Only the y axis turns over: on a screen 1024 high, y 100 from the bottom becomes 924 from
    // the top.
    return {world.x, float(Screen::height()) - world.y};
}

namespace {

bool Number(const std::string& word, float& out) {
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    // strtof stops at the first character it can't use, so the end test demands the whole word:
    // "12px" fails. The finite test refuses "inf", "nan" and overflow such as "1e50".
    return !word.empty() && *end == 0 && std::isfinite(out);
}

// Reads one point at `words[i]`: "@path" or two numbers. Advances `i` past it.
bool Point(const std::vector<std::string>& words, size_t& i, Vec2& at, std::string& path) {
    if (i >= words.size()) return false;
    if (words[i][0] == '@') {
        path = words[i].substr(1);
        ++i;
        return !path.empty();
    }
    // On failure `i` stays where it was, though `at.x` may already be written.
    if (i + 1 >= words.size() || !Number(words[i], at.x) || !Number(words[i + 1], at.y)) return false;
    i += 2;
    return true;
}

}  // namespace

bool ScriptPlayer::Parse(const std::string& text, std::vector<ScriptStep>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // After a failure `out` holds the steps of the lines before the bad one, so the return value
    // decides whether it is usable.
    out.clear();
    while (std::getline(in, line)) {
        ++number;
        // Cut before the line is split, so "#" also ends a log text, a file name or a path. The
        // line is counted first, which keeps error numbers in step with the text.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream stream(line);
        std::string command;
        if (!(stream >> command)) continue;
        ScriptStep s{};
        s.line = number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        // These two take the rest of the line with its inner spaces, so they are handled before
        // the split into words. The trimming also drops the "\r" of a CRLF line.
        if (command == "screenshot" || command == "log") {
            std::string rest;
            std::getline(stream, rest);
            const size_t start = rest.find_first_not_of(" \t");
            rest = start == std::string::npos ? "" : rest.substr(start);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
            if (command == "screenshot" && rest.empty()) return fail("screenshot takes a file name");
            s.kind = command == "screenshot" ? ScriptStep::Kind::Screenshot : ScriptStep::Kind::Log;
            s.text = rest;
            out.push_back(s);
            continue;
        }
        std::vector<std::string> words;
        for (std::string w; stream >> w;) words.push_back(w);
        size_t i = 0;
        // A number of seconds, not negative, as the last word.
        auto seconds = [&] {
            float sec = 0;
            // `i` must already stand just past the points, so the drag check calls this last.
            // Extra words fail here as well, because the number has to be the final word.
            if (i + 1 != words.size() || !Number(words[i], sec) || sec < 0) return false;
            s.seconds = sec;
            return true;
        };
        // One point and nothing after it.
        auto onePoint = [&] { return Point(words, i, s.a, s.pathA) && i == words.size(); };
        if (command == "wait") {
            if (!seconds()) return fail("wait takes a number of seconds");
            s.kind = ScriptStep::Kind::Wait;
        } else if (command == "tap" || command == "press" || command == "move") {
            // An object's point may be followed by an offset in pixels: "move @Thumb 0 -80".
            const bool offset = words.size() == 3 && !words[0].empty() && words[0][0] == '@';
            // Point moves `i` past the path only; the offsets are read from their fixed places,
            // words 1 and 2.
            if (offset) {
                if (!Point(words, i, s.a, s.pathA) || !Number(words[1], s.offset.x) || !Number(words[2], s.offset.y))
                    return fail(command + " takes X Y, @path or @path DX DY");
            } else if (!onePoint()) {
                return fail(command + " takes X Y, @path or @path DX DY");
            }
            s.kind = command == "tap"     ? ScriptStep::Kind::Tap
                     : command == "press" ? ScriptStep::Kind::Press
                                          : ScriptStep::Kind::Move;
        } else if (command == "release" || command == "back" || command == "quit") {
            if (!words.empty()) return fail(command + " takes nothing");
            s.kind = command == "release" ? ScriptStep::Kind::Release
                     : command == "back"  ? ScriptStep::Kind::Back
                                          : ScriptStep::Kind::Quit;
        } else if (command == "drag") {
            // From pixels the drag goes to pixels; from an object, to an object or to pixels.
            if (!Point(words, i, s.a, s.pathA) || !Point(words, i, s.b, s.pathB) ||
                (s.pathA.empty() && !s.pathB.empty()) || !seconds())
                return fail("drag takes X1 Y1 X2 Y2 SECONDS, @From @To SECONDS or @From X Y SECONDS");
            s.kind = ScriptStep::Kind::Drag;
        } else {
            return fail("unknown command [" + command + "]");
        }
        out.push_back(s);
    }
    return true;
}

// An empty path means the point was given in pixels and is kept as it is. When the result is
// false, `a` and `b` may be partly filled in and must not be used.
bool ScriptPlayer::Resolve(const ScriptStep& s, Vec2& a, Vec2& b) const {
    a = s.a;
    b = s.b;
    for (auto [path, at] : {std::pair{&s.pathA, &a}, std::pair{&s.pathB, &b}}) {
        if (path->empty()) continue;
        const Object* o = FindObjectByPath(*path);
        if (!o) {
            Log::Warning("Script line " + std::to_string(s.line) + ": no object at path[" + *path + "]");
            return false;
        }
        *at = ScreenPointOf(*o);
        // Only the first point is shifted. For "move @Thumb 0 -80" with the object at (200, 500),
        // the result is (200, 420).
        if (path == &s.pathA) *at = *at + s.offset;
    }
    return true;
}

// True lets the caller go on to the next step; false means `phase_` is set and `next_` must stay
// on this step. A step whose object isn't found returns true without giving any input, which is
// how it is skipped.
bool ScriptPlayer::Start(const ScriptStep& s, App& app) {
    using K = ScriptStep::Kind;
    Vec2 a, b;
    switch (s.kind) {
        case K::Wait:
            until_ = Time::unscaledTime() + s.seconds;
            phase_ = 1;
            return false;
        case K::Tap:
            if (!Resolve(s, a, b)) return true;
            tapAt_ = a;
            Input::PointerDown(0, tapAt_);
            phase_ = 2;
            return false;
        case K::Press:
            if (!Resolve(s, a, b)) return true;
            Input::PointerDown(0, a);
            // Kept for a later release step, which has no point of its own.
            tapAt_ = a;
            return true;
        case K::Move:
            if (!Resolve(s, a, b)) return true;
            Input::PointerMove(0, a);
            tapAt_ = a;
            return true;
        case K::Release: Input::PointerUp(0, tapAt_); return true;
        case K::Drag:
            if (!Resolve(s, dragFrom_, dragTo_)) return true;
            Input::PointerDown(0, dragFrom_);
            tapAt_ = dragFrom_;
            startedAt_ = Time::unscaledTime();
            // Same clock as in BeforeFrame, which measures the drag's progress from startedAt_.
            until_ = startedAt_ + s.seconds;
            phase_ = 3;
            return false;
        case K::Back: Input::PressBack(); return true;
        case K::Screenshot: app.SaveScreenshot(s.text); return true;
        case K::Log: Log::Info(s.text); return true;
        case K::Quit: quit_ = true; return true;
    }
    return true;
}

bool ScriptPlayer::BeforeFrame(App& app) {
    // Finish what the previous frame left running.
    if (phase_ == 1) {
        // The small allowance absorbs rounding in the summed clock, which could otherwise stretch
        // a wait by a frame. Once the wait is over, control falls through to the loop, so the next
        // step starts in this same call.
        if (Time::unscaledTime() + 1e-6 < until_) return !quit_;
        phase_ = 0;
        ++next_;
    } else if (phase_ == 2) {
        // The press was given in an earlier call, so a frame has run with the pointer down.
        Input::PointerUp(0, tapAt_);
        phase_ = 0;
        ++next_;
        return !quit_;  // a tap's release gets a frame of its own
    } else if (phase_ == 3) {
        const ScriptStep& s = steps_[next_];
        // For a drag of 0 seconds this only avoids dividing by zero; the test below then ends it
        // on this first pass, whatever `t` is. Otherwise `t` is the share of time gone: 0.25 s
        // into a 0.5 s drag gives about 0.5, halfway.
        const double span = s.seconds > 0 ? s.seconds : 1;
        const float t = float(std::min(1.0, (Time::unscaledTime() - startedAt_ + 1e-6) / span));
        tapAt_ = dragFrom_ + (dragTo_ - dragFrom_) * t;
        Input::PointerMove(0, tapAt_);
        if (t < 1 && s.seconds > 0) return !quit_;
        Input::PointerUp(0, dragTo_);
        phase_ = 0;
        ++next_;
        // Returns before the loop, so the next step waits for another call and the release isn't
        // mixed with its input.
        return !quit_;
    }
    while (next_ < steps_.size() && !quit_) {
        // Steps done at once run on within one call: press, move and release without a wait
        // between them all reach Input before the next frame.
        if (!Start(steps_[next_], app)) return true;
        ++next_;
    }
    // Running out of steps doesn't make this false, only quit does; finished() tells when the
    // script has ended.
    return !quit_;
}

}  // namespace engine
