#include "engine/testing/Script.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

Object* FindObjectByPath(const std::string& path) {
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (Object* o = SceneManager::GetSceneAt(i)->Find(path)) return o;
    return SceneManager::PersistentScene()->Find(path);
}

bool ScriptPlayer::Parse(const std::string& text, std::vector<ScriptStep>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    out.clear();
    while (std::getline(in, line)) {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        ScriptStep s{};
        s.line = number;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        auto numbers = [&](std::initializer_list<float*> into) {
            for (float* f : into)
                if (!(words >> *f)) return false;
            std::string extra;
            return !(words >> extra);
        };
        if (command == "wait") {
            float sec = 0;
            if (!numbers({&sec}) || sec < 0) return fail("wait takes a number of seconds");
            s.kind = ScriptStep::Kind::Wait;
            s.seconds = sec;
        } else if (command == "tap") {
            std::string first;
            if (!(words >> first)) return fail("tap takes X Y or @path");
            if (first[0] == '@') {
                std::string extra;
                if (first.size() < 2 || (words >> extra)) return fail("tap @path takes one object path");
                s.kind = ScriptStep::Kind::TapObject;
                s.text = first.substr(1);
            } else {
                std::istringstream rest(first + " " + std::string(std::istreambuf_iterator<char>(words), {}));
                words.swap(rest);
                if (!numbers({&s.a.x, &s.a.y})) return fail("tap takes X Y or @path");
                s.kind = ScriptStep::Kind::Tap;
            }
        } else if (command == "press" || command == "move") {
            if (!numbers({&s.a.x, &s.a.y})) return fail(command + " takes X Y");
            s.kind = command == "press" ? ScriptStep::Kind::Press : ScriptStep::Kind::Move;
        } else if (command == "release" || command == "back" || command == "quit") {
            std::string extra;
            if (words >> extra) return fail(command + " takes nothing");
            s.kind = command == "release" ? ScriptStep::Kind::Release
                     : command == "back"  ? ScriptStep::Kind::Back
                                          : ScriptStep::Kind::Quit;
        } else if (command == "drag") {
            float sec = 0;
            if (!numbers({&s.a.x, &s.a.y, &s.b.x, &s.b.y, &sec}) || sec < 0)
                return fail("drag takes X1 Y1 X2 Y2 SECONDS");
            s.kind = ScriptStep::Kind::Drag;
            s.seconds = sec;
        } else if (command == "screenshot" || command == "log") {
            std::string rest;
            std::getline(words, rest);
            const size_t start = rest.find_first_not_of(" \t");
            rest = start == std::string::npos ? "" : rest.substr(start);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
            if (command == "screenshot" && rest.empty()) return fail("screenshot takes a file name");
            s.kind = command == "screenshot" ? ScriptStep::Kind::Screenshot : ScriptStep::Kind::Log;
            s.text = rest;
        } else {
            return fail("unknown command [" + command + "]");
        }
        out.push_back(s);
    }
    return true;
}

bool ScriptPlayer::Start(const ScriptStep& s, App& app) {
    using K = ScriptStep::Kind;
    switch (s.kind) {
        case K::Wait:
            until_ = Time::unscaledTime() + s.seconds;
            phase_ = 1;
            return false;
        case K::Tap:
            tapAt_ = s.a;
            Input::PointerDown(0, tapAt_);
            phase_ = 2;
            return false;
        case K::TapObject: {
            Object* o = FindObjectByPath(s.text);
            Vec2 centre;
            if (!o || !ScreenCentreOf(o, centre)) {
                Log::Warning("Script line " + std::to_string(s.line) + ": no object on screen at [" + s.text + "]");
                return true;
            }
            tapAt_ = centre;
            Input::PointerDown(0, tapAt_);
            phase_ = 2;
            return false;
        }
        case K::Press: Input::PointerDown(0, s.a); tapAt_ = s.a; return true;
        case K::Move: Input::PointerMove(0, s.a); tapAt_ = s.a; return true;
        case K::Release: Input::PointerUp(0, tapAt_); return true;
        case K::Drag:
            Input::PointerDown(0, s.a);
            tapAt_ = s.a;
            startedAt_ = Time::unscaledTime();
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
        if (Time::unscaledTime() + 1e-6 < until_) return !quit_;
        phase_ = 0;
        ++next_;
    } else if (phase_ == 2) {
        Input::PointerUp(0, tapAt_);
        phase_ = 0;
        ++next_;
        return !quit_;  // a tap's release gets a frame of its own
    } else if (phase_ == 3) {
        const ScriptStep& s = steps_[next_];
        const double span = s.seconds > 0 ? s.seconds : 1;
        const float t = float(std::min(1.0, (Time::unscaledTime() - startedAt_) / span));
        tapAt_ = s.a + (s.b - s.a) * t;
        Input::PointerMove(0, tapAt_);
        if (t < 1 && s.seconds > 0) return !quit_;
        Input::PointerUp(0, s.b);
        phase_ = 0;
        ++next_;
        return !quit_;
    }
    while (next_ < steps_.size() && !quit_) {
        if (!Start(steps_[next_], app)) return true;
        ++next_;
    }
    return !quit_;
}

}  // namespace engine
