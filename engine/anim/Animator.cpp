/*
 * Turns controller JSON into lists of states, parameters and transitions, and runs them as a state
 * machine on an object. While reading, names are resolved to indices, so the running animator
 * compares numbers and looks names up only for its callers. The animator binds lazily: its public
 * calls set up parameters and the default state on first use, and again after the controller has
 * been replaced. Each update moves the clip, takes at most one transition and then writes the
 * pose.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <initializer_list>

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {

// Returns the first match, so a trigger listed twice resolves to its first entry and the second is
// never set.
int IndexOf(const std::vector<std::string>& names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : int(it - names.begin());
}

// Reads one controller file; every complaint names the file and the place in it.
struct ControllerReader {
    const std::string& path;
    // Filled in place. States and transitions store indices into its lists, so entries are only
    // appended while reading, never moved or removed.
    AnimatorController& controller;

    void Bad(const std::string& where, std::string_view expected, const Json& got) const {
        Log::Error("Animator controller [" + path + "]: " + where + " should be " + std::string(expected) +
                   " but is " + DescribeJson(got) + "; it is left out");
    }
    void Complain(const std::string& what) const { Log::Error("Animator controller [" + path + "]: " + what); }

    // Unknown members are only reported; the rest of the object is still read. The key() calls
    // need a JSON object, so callers check the type first.
    void WarnUnknownMembers(const Json& spec, const std::string& where, std::initializer_list<std::string_view> known) const {
        for (auto it = spec.begin(); it != spec.end(); ++it)
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Complain(where + " has the unknown member [" + it.key() + "]");
    }

    // Has to run before the states and transitions are read, since both look up floats or triggers
    // by name.
    void ReadParameters(const Json& data) {
        if (auto it = data.find("floats"); it != data.end()) {
            if (!it->is_object()) {
                Bad("floats", "an object of names and defaults", *it);
            } else {
                for (auto f = it->begin(); f != it->end(); ++f) {
                    float value = 0;
                    if (!JsonToNumber(f.value(), value)) {
                        Bad("floats." + f.key(), "a number", f.value());
                        continue;
                    }
                    // Name and default are appended together, after the value has proved to be a
                    // number, so one index fits both lists.
                    controller.floatNames.push_back(f.key());
                    controller.floatDefaults.push_back(value);
                }
            }
        }
        if (auto it = data.find("triggers"); it != data.end()) {
            if (!it->is_array()) return Bad("triggers", "a list of names", *it);
            for (const Json& t : *it) {
                if (t.is_string()) controller.triggers.push_back(t.get<std::string>());
                else Bad("triggers", "a list of names", t);
            }
        }
    }

    // Only a spec that is not an object drops the state. A bad member is logged and keeps its
    // default, so transitions can still name the state; without a usable clip it simply plays
    // none.
    void ReadState(const std::string& name, const Json& spec) {
        const std::string where = "states." + name;
        if (!spec.is_object()) return Bad(where, "a state object", spec);
        WarnUnknownMembers(spec, where, {"clip", "speed", "loop"});
        AnimatorState state;
        state.name = name;
        if (auto it = spec.find("clip"); it != spec.end()) {
            if (it->is_string()) state.clip = AnimationClip::Load(it->get<std::string>());
            else Bad(where + ".clip", "a clip path", *it);
        }
        // The clip's own flag comes first, so that a valid "loop" member below can override it.
        if (state.clip) state.loop = state.clip->loop;
        if (auto it = spec.find("speed"); it != spec.end() && !JsonToNumber(*it, state.speed)) {
            Bad(where + ".speed", "a number", *it);
            state.speed = 1;
        }
        // A negative speed becomes 0, which freezes the clip instead of running it backwards.
        state.speed = std::max(0.f, state.speed);
        if (auto it = spec.find("loop"); it != spec.end()) {
            if (it->is_boolean()) state.loop = it->get<bool>();
            else Bad(where + ".loop", "true or false", *it);
        }
        if (state.clip && !state.clip->holdParameter.empty()) {
            // An undeclared float leaves -1 here, which Hold() turns into a pause of 0 seconds.
            state.holdFloat = controller.FindFloat(state.clip->holdParameter);
            if (state.holdFloat < 0)
                Complain("the clip [" + state.clip->path + "] of the state [" + name + "] holds for the float [" +
                         state.clip->holdParameter + "], which is not declared; it does not hold");
        }
        controller.states.push_back(std::move(state));
    }

    // A state by name, -1 (logged) when unknown.
    int StateNamed(const Json& j, const std::string& where) const {
        if (!j.is_string()) {
            Bad(where, "a state name", j);
            return -1;
        }
        // Finds only states already appended, so this is of use only once all of them have been
        // read.
        const int state = controller.FindState(j.get<std::string>());
        if (state < 0) Complain(where + " names the unknown state [" + j.get<std::string>() + "]; it is left out");
        return state;
    }

    void ReadTransition(const Json& spec, const std::string& where) {
        if (!spec.is_object()) return Bad(where, "a transition object", spec);
        WarnUnknownMembers(spec, where, {"from", "to", "trigger", "exitTime", "if"});
        AnimatorTransition t;
        // Without "from" the index stays -1, meaning any state. An unknown name also gives -1, so
        // the transition must be dropped here, or it would apply from every state.
        if (auto it = spec.find("from"); it != spec.end() && (t.from = StateNamed(*it, where + ".from")) < 0) return;
        auto to = spec.find("to");
        if (to == spec.end()) return Complain(where + " has no \"to\" state; it is left out");
        if ((t.to = StateNamed(*to, where + ".to")) < 0) return;
        if (auto it = spec.find("trigger"); it != spec.end()) {
            if (!it->is_string()) return Bad(where + ".trigger", "a trigger name", *it);
            if ((t.trigger = controller.FindTrigger(it->get<std::string>())) < 0)
                return Complain(where + " names the undeclared trigger [" + it->get<std::string>() + "]; it is left out");
        }
        if (auto it = spec.find("if"); it != spec.end()) {
            // The order of the tests matters: the size is checked before elements are indexed, and
            // the types before the operator is compared. A valid example is ["BlinkingInterval",
            // ">", 3], which stores 3 as the threshold.
            const bool shaped = it->is_array() && it->size() == 3 && (*it)[0].is_string() && (*it)[1].is_string() &&
                                ((*it)[1] == ">" || (*it)[1] == "<") && JsonToNumber((*it)[2], t.threshold);
            if (!shaped) return Bad(where + ".if", "[\"float\", \">\" or \"<\", number]", *it);
            if ((t.conditionFloat = controller.FindFloat((*it)[0].get<std::string>())) < 0)
                return Complain(where + " compares the undeclared float [" + (*it)[0].get<std::string>() +
                                "]; it is left out");
            t.greater = (*it)[1] == ">";
        }
        if (auto it = spec.find("exitTime"); it != spec.end()) {
            if (!it->is_boolean()) return Bad(where + ".exitTime", "true or false", *it);
            t.exitTime = it->get<bool>();
        } else {
            // Without a trigger or "if", the transition waits for the clip's end. With either of
            // them it can be taken mid-clip, unless "exitTime": true is given as well.
            t.exitTime = t.trigger < 0 && t.conditionFloat < 0;
        }
        // Reached only with an explicit "exitTime": false and nothing else to wait for; such a
        // transition would hold on every update.
        if (t.trigger < 0 && t.conditionFloat < 0 && !t.exitTime)
            return Complain(where + " has no condition at all; it is left out");
        controller.transitions.push_back(t);
    }

    bool Read(const Json& data) {
        WarnUnknownMembers(data, "the file", {"floats", "triggers", "states", "default", "transitions"});
        ReadParameters(data);
        auto states = data.find("states");
        if (states == data.end() || !states->is_object() || states->empty()) {
            Complain("it should have \"states\", an object of at least one state; the animator does nothing");
            return false;
        }
        for (auto it = states->begin(); it != states->end(); ++it) ReadState(it.key(), it.value());
        if (controller.states.empty()) {
            Complain("none of its states could be read; the animator does nothing");
            return false;
        }
        // StateNamed gives -1 for an unknown name, and max turns that into 0, the first state. As
        // the list is not empty here, defaultState is a valid index.
        if (auto it = data.find("default"); it != data.end()) controller.defaultState = std::max(0, StateNamed(*it, "default"));
        if (auto it = data.find("transitions"); it != data.end()) {
            // A malformed list costs only the transitions: the states remain and can still be
            // entered with Play.
            if (!it->is_array()) Bad("transitions", "a list", *it);
            else
                for (size_t i = 0; i < it->size(); ++i)
                    ReadTransition((*it)[i], "transitions[" + std::to_string(i) + "]");
        }
        return true;
    }
};

}  // namespace

int AnimatorController::FindState(std::string_view name) const {
    const auto it = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == name; });
    return it == states.end() ? -1 : int(it - states.begin());
}
int AnimatorController::FindFloat(std::string_view name) const { return IndexOf(floatNames, name); }
int AnimatorController::FindTrigger(std::string_view name) const { return IndexOf(triggers, name); }

AnimatorControllerPtr AnimatorController::FromJson(const Json& data, const std::string& path) {
    if (!data.is_object()) {
        Log::Error("Animator controller [" + path + "] should be a JSON object but is " + DescribeJson(data));
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->path = path;
    // When Read fails, the partly filled controller is discarded and the caller gets null.
    return ControllerReader{path, *controller}.Read(data) ? controller : nullptr;
}

AnimatorControllerPtr AnimatorController::Load(const std::string& path) {
    // The function runs only when no live controller is cached for the path. A failure is not
    // remembered, so the next Load tries the file again.
    return AnimationAssets<AnimatorController>::Get(path, [&]() -> AnimatorControllerPtr {
        Json data;
        return ReadAnimationFile(path, "animator controller", data) ? FromJson(data, path) : nullptr;
    });
}

void FieldIO<AnimatorControllerPtr>::Read(const Json& j, AnimatorControllerPtr& value, LoadContext& context) {
    // Cleared first, so a null or malformed field leaves no controller rather than the previous
    // one. Null is accepted without a message.
    value = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "an animator controller path", j);
    value = AnimatorController::Load(j.get<std::string>());
}

// Animator

bool Animator::Bind() {
    if (!controller) return false;
    // Comparing addresses is enough because keep_ holds the bound controller alive, so no new
    // controller can reuse its address. Setting controller to null and back to the same one
    // therefore resumes where it was, without a reset.
    if (bound_ == controller.get()) return true;
    bound_ = controller.get();
    keep_ = controller;
    // Floats and triggers set under a previous controller are lost, as their indices mean nothing
    // in the new one.
    floats_ = controller->floatDefaults;
    triggers_.assign(controller->triggers.size(), false);
    Enter(controller->defaultState);
    return true;
}

// Needs keep_ and a valid index. Entering the current state restarts its clip; triggers and floats
// are left as they are.
void Animator::Enter(int state) {
    state_ = state;
    const AnimatorState& s = keep_->states[size_t(state)];
    playback_.Start(s.clip, s.loop, object());
}

// Read afresh for every advance, so a SetFloat during the pause affects the next update.
float Animator::Hold() const {
    const int f = keep_->states[size_t(state_)].holdFloat;
    return f < 0 ? 0.f : floats_[size_t(f)];
}

void Animator::SetTrigger(std::string_view name) {
    if (!Bind()) return;
    const int t = keep_->FindTrigger(name);
    if (t < 0) return Log::Warning("Animator of [" + object()->name + "]: no trigger [" + std::string(name) + "]");
    // A flag, not a count: setting it twice before an update allows one transition, not two.
    triggers_[size_t(t)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!Bind()) return;
    const int t = keep_->FindTrigger(name);
    if (t < 0) return Log::Warning("Animator of [" + object()->name + "]: no trigger [" + std::string(name) + "]");
    triggers_[size_t(t)] = false;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!Bind()) return;
    const int f = keep_->FindFloat(name);
    if (f < 0) return Log::Warning("Animator of [" + object()->name + "]: no float [" + std::string(name) + "]");
    floats_[size_t(f)] = value;
}

float Animator::GetFloat(std::string_view name) {
    if (!Bind()) return 0;
    const int f = keep_->FindFloat(name);
    if (f < 0) {
        Log::Warning("Animator of [" + object()->name + "]: no float [" + std::string(name) + "]");
        return 0;
    }
    return floats_[size_t(f)];
}

bool Animator::Play(std::string_view stateName) {
    if (!Bind()) return false;
    const int s = keep_->FindState(stateName);
    if (s < 0) {
        Log::Error("Animator of [" + object()->name + "]: no state [" + std::string(stateName) + "]");
        return false;
    }
    // Only the playback is restarted here; the pose is written by the next Advance. Triggers
    // already set stay set and may lead out of the state again in that update.
    Enter(s);
    return true;
}

std::string Animator::CurrentStateName() { return Bind() ? keep_->states[size_t(state_)].name : std::string(); }

int Animator::PlayingClipCount() { return Bind() && keep_->states[size_t(state_)].clip ? 1 : 0; }

bool Animator::HandleMessage(std::string_view operation) {
    std::string_view name;
    // For "SetTrigger(Talking)" name becomes a view of "Talking" inside operation, so it is valid
    // only during this call. An unknown name is logged by the callee, yet the message still counts
    // as handled.
    if (ReadOperation(operation, "SetTrigger", name)) SetTrigger(name);
    else if (ReadOperation(operation, "ResetTrigger", name)) ResetTrigger(name);
    else if (ReadOperation(operation, "Play", name)) Play(name);
    else return false;
    return true;
}

// Only picks the transition; Advance clears its trigger and enters the state. The first match in
// file order wins, so earlier entries have priority.
int Animator::NextTransition() const {
    for (size_t i = 0; i < keep_->transitions.size(); ++i) {
        const AnimatorTransition& t = keep_->transitions[i];
        // A transition from any state into the current one is skipped unless it has a trigger.
        // Otherwise a float condition that stays true would restart the state on every update.
        if (t.from >= 0 ? t.from != state_ : (t.to == state_ && t.trigger < 0)) continue;
        if (t.trigger >= 0 && !triggers_[size_t(t.trigger)]) continue;
        // After the first pass of a looping clip this stays true, so a trigger or float that comes
        // later is acted on mid-loop. A state without a clip passes at once.
        if (t.exitTime && !(playback_.ended() || playback_.passes() > 0 || !playback_.clip())) continue;
        if (t.conditionFloat >= 0) {
            const float v = floats_[size_t(t.conditionFloat)];
            // Both comparisons are strict and negated: a value equal to the threshold fails either
            // way, and so does NaN. With ">" and 3, a value of 3 does not pass but 3.5 does.
            if (t.greater ? !(v > t.threshold) : !(v < t.threshold)) continue;
        }
        return int(i);
    }
    return -1;
}

void Animator::Advance(float seconds) {
    if (!Bind()) return;
    const AnimatorControllerPtr hold = keep_;  // an event may swap the controller
    // With a frame of 0.1 s, an animator speed of 2 and a state speed of 1.2, the playhead moves
    // by 0.24 s.
    playback_.Advance(seconds * std::max(0.f, speed) * hold->states[size_t(state_)].speed, Hold());
    // An event handler may have assigned another controller that is not bound yet. The update then
    // ends without writing a pose, and the next use binds the new controller.
    if (bound_ != controller.get()) return;
    if (const int t = NextTransition(); t >= 0) {
        const AnimatorTransition& taken = hold->transitions[size_t(t)];
        // Only the trigger of the transition taken is used up; other triggers that are set wait
        // for later updates.
        if (taken.trigger >= 0) triggers_[size_t(taken.trigger)] = false;
        Enter(taken.to);
        // Advancing by 0 sends the new clip's events at time 0 in this same update, not a frame
        // later.
        playback_.Advance(0, Hold());
    }
    // Comes last, so after a transition the new clip's first pose is what gets written this frame.
    playback_.Apply();
}

}  // namespace engine
