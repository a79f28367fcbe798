// The animator: a state machine of clips on one layer, driven by triggers, float parameters
// and the end of the playing clip. Its controller is a JSON file (comments allowed) named by
// resource path; the clips it names are files of the format in AnimationClip.h.
//
// Controller format:
//   { "floats": { "BlinkingInterval": 2.5 },          // float parameters with their defaults
//     "triggers": ["Talking", "Blinking"],
//     "states": {                                      // in order; the first is the default
//       "Idle":     { "clip": "Characters/Girl/Anim/Idle" },
//       "Blinking": { "clip": "Characters/Girl/Anim/Blinking", "loop": true },   // loop: the clip's own flag
//       "Talking":  { "clip": "Characters/Girl/Anim/Talking", "speed": 1.2 },    // unless given here
//       "Quiet":    {} },                              // a state may play no clip
//     "default": "Idle",                               // optional
//     "transitions": [
//       { "to": "Talking", "trigger": "Talking" },     // no "from": from any state
//       { "from": "Talking", "to": "Blinking" },       // no trigger or condition: when the clip has ended
//       { "from": "Idle", "to": "Blinking", "trigger": "Blinking" },
//       { "from": "Idle", "to": "Quiet", "if": ["BlinkingInterval", ">", 3], "exitTime": true } ] }
//
// Each update the playing clip advances by scaled time times the animator's and the state's speed,
// then the first transition in file order whose conditions all hold is taken (at most one per
// update). A trigger stays set until a transition takes it or ResetTrigger clears it. "exitTime"
// holds once the clip has ended, or for a looping clip once it has played a whole pass (a state
// without a clip has ended at once). "if" compares a float with ">" or "<". A transition from any
// state leads back into the current state only on a trigger, which restarts it.
//
// A controller or clip that is missing or malformed is logged; an animator without a controller
// does nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1;
    bool loop = false;
    int holdFloat = -1;  // the float that the clip's hold names; -1 for none
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    int trigger = -1;
    bool exitTime = false;
    int conditionFloat = -1;  // -1: no condition
    bool greater = true;
    float threshold = 0;
};

class AnimatorController {
public:
    std::string path;
    std::vector<std::string> floatNames;
    std::vector<float> floatDefaults;
    std::vector<std::string> triggers;
    std::vector<AnimatorState> states;  // never empty
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view name) const;
    int FindFloat(std::string_view name) const;
    int FindTrigger(std::string_view name) const;

    // The controller at this resource path, shared while anything holds it; null, logged, when
    // the file is missing, malformed or has no states.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    static std::shared_ptr<const AnimatorController> FromJson(const Json& data, const std::string& path);
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

class Animator : public ClipDriver {
    ENGINE_COMPONENT(Animator)
public:
    AnimatorControllerPtr controller;
    float speed = 1;  // multiplies every state's speed; below 0 counts as 0
    template <class V>
    void Fields(V& v) {
        v("controller", controller);
        v("speed", speed);
    }

    // A name the controller does not declare is logged and ignored. The animator enters its
    // default state when first used.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);  // 0 for an unknown name
    // Jumps to the state's start now; false, logged, for an unknown state.
    bool Play(std::string_view stateName);
    // "" without a controller.
    std::string CurrentStateName();
    // The clips the layer plays now: 1 while the current state has a clip, else 0.
    int PlayingClipCount();

    // "SetTrigger(name)", "ResetTrigger(name)" and "Play(state)".
    bool HandleMessage(std::string_view operation) override;
    void Advance(float seconds) override;

private:
    // Sets up parameters and the default state for the current controller; false without one.
    bool Bind();
    void Enter(int state);
    float Hold() const;
    int NextTransition() const;

    const AnimatorController* bound_ = nullptr;
    AnimatorControllerPtr keep_;  // the bound controller, alive while in use
    int state_ = -1;
    std::vector<float> floats_;
    std::vector<bool> triggers_;
    ClipPlayback playback_;
};

template <>
struct FieldIO<AnimatorControllerPtr> {
    static void Read(const Json& j, AnimatorControllerPtr& value, LoadContext& context);
    static void Remap(AnimatorControllerPtr&, CloneContext&) {}
    static void Write(Json& out, const AnimatorControllerPtr& value) {
        out = value ? Json(value->path) : Json(nullptr);
    }
};

}  // namespace engine
