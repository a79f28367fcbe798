// Animation clips: key-frame tracks on an object and its named children, and events that
// call named operations, read from JSON files (comments allowed) by resource path.
//
// File format:
//   { "length": 0.6,                 // seconds; default: the time of the last key or event
//     "loop": false,
//     "holdParameter": "BlinkingInterval",  // optional: after the last key, hold the pose for
//                                           // that many seconds (the animator's float) before
//                                           // the clip counts as ended or loops
//     "atlas": "Characters/Girl/Face",      // optional: sprite keys name sprites of this atlas
//     "tracks": [
//       { "path": "Eyes",                   // a child path ("Head/Mouth"); "" or absent: the object
//         "sprite": [[0, "00_eyes_00.png"], [0.1, "00_eyes_03.png"]] },  // atlas names or sprite paths
//       { "path": "Head", "curve": "easeOutQuad",                         // the track's default curve
//         "rotation": [[0, 0], [0.2, 8], [0.4, -8, "step"], [0.6, 0]],   // degrees about z
//         "scale": [[0, 1], [0.3, [1.1, 0.9]]] },                          // uniform, [x, y] or [x, y, z]
//       { "position": [[0, [0, 0]], [0.6, [0, 12]]],                       // local position
//         "color": [[0, "#ffffff"], [0.6, [1, 0.8, 0.8, 1]]],              // every UI graphic of the target
//         "alpha": [[0, 1], [0.6, 0.5]],
//         "active": [[0, true], [0.5, false]] } ],
//     "events": [[0.1, "SetMouthFrame", 3], [0.2, "NodeHead", 2], [0.3, "Say", "hi"], [0.4, "Blink"]] }
//
// A key is [time, value] or [time, value, curve]; the curve shapes the way to the next key:
// "step" (or "constant") holds the value, "linear" (the default) or any easing name that
// EaseFromName knows. Sprite and active keys always step. Before its first key a track has the
// first key's value, after its last key the last one's.
//
// An event [time, "Operation", argument] sends "Operation(argument)" (or "Operation" without an
// argument) to the animated object with Object::SendMessage; an integer, a fraction or a text
// argument is written into the text as it is. Each event fires once each time the playhead
// passes its time, in time order, however long the frame; a looping clip fires them again on
// every pass. A receiver reads the argument with ReadOperation.
//
// A file that is missing or malformed is logged and gives no clip; a bad track, key or event is
// logged and left out.
#pragma once
#include <array>
#include <charconv>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Texture.h"

namespace engine {

// The sprite of `atlas` named `name`, also when the name carries the picture's ".png" ending
// ("00_eyes_03.png" finds "00_eyes_03"). Null when there is none.
SpritePtr FindAtlasSprite(const SpriteAtlas& atlas, std::string_view name);

// True when `operation` is `name(argument)` with an argument of type T (int, float or text),
// which is then stored in `argument`.
template <class T>
bool ReadOperation(std::string_view operation, std::string_view name, T& argument) {
    if (!operation.starts_with(name) || !operation.ends_with(')') || operation.size() < name.size() + 2 ||
        operation[name.size()] != '(')
        return false;
    const std::string_view text = operation.substr(name.size() + 1, operation.size() - name.size() - 2);
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        argument = T(text);
        return true;
    } else {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size()) return false;
        argument = value;
        return true;
    }
}

enum class ClipProperty { Sprite, Position, Scale, Rotation, Color, Alpha, Active };

struct ClipKey {
    float time = 0;
    std::array<float, 4> value{};  // as many as the property has: 1, 3 (x, y, z) or 4 (r, g, b, a)
    SpritePtr sprite;
    bool step = false;  // the way to the next key holds this value
    Ease ease = Ease::Linear;
};

struct ClipTrack {
    std::string path;  // below the animated object; empty for the object itself
    ClipProperty property = ClipProperty::Position;
    std::vector<ClipKey> keys;  // by time
};

struct ClipEvent {
    float time = 0;
    std::string message;  // "Operation(argument)"
};

class AnimationClip {
public:
    std::string path;
    float length = 0;
    bool loop = false;
    std::string holdParameter;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // by time

    // The clip at this resource path, shared while anything holds it; null, logged, when the
    // file is missing or malformed.
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);
    // The clip described by `data`; `path` names it in messages.
    static std::shared_ptr<const AnimationClip> FromJson(const Json& data, const std::string& path);
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Parsed animation files by path, held weakly: a file is read again once nothing holds it.
// Safe to use from the loading thread.
template <class T>
class AnimationAssets {
public:
    template <class Make>
    static std::shared_ptr<const T> Get(const std::string& path, Make make) {
        {
            std::lock_guard lock(mutex_);
            if (auto cached = cache_[path].lock()) return cached;
        }
        std::shared_ptr<const T> made = make();  // unlocked: it may load further assets
        if (!made) return nullptr;
        std::lock_guard lock(mutex_);
        if (auto raced = cache_[path].lock()) return raced;
        cache_[path] = made;
        return made;
    }

private:
    static inline std::mutex mutex_;
    static inline std::unordered_map<std::string, std::weak_ptr<const T>> cache_;
};

// Reads an animation JSON file (comments allowed); false, logged with `kind`, when missing or malformed.
bool ReadAnimationFile(const std::string& path, const char* kind, Json& out);

// One clip playing on an object: the playhead, the events it passes and the pose it writes.
class ClipPlayback {
public:
    // Starts `clip` (null: nothing) from its beginning on `owner`; events at time 0 fire with the
    // first Advance.
    void Start(AnimationClipPtr clip, bool loop, Object* owner);
    void Stop();
    // Moves the playhead by `seconds`, sending the events it passes to the owner. `hold` is the
    // pause after the last key. Stops early when an event starts or stops a clip here.
    void Advance(float seconds, float hold);
    // Writes the tracks' values at the playhead.
    void Apply();

    const AnimationClip* clip() const { return clip_.get(); }
    // A non-looping clip at its end (after its hold).
    bool ended() const { return ended_; }
    // Whole passes played since Start: a looping clip counts each loop.
    int passes() const { return passes_; }
    float time() const { return time_; }

private:
    // Sends the events in (from, to], or [from, to] with `includeFrom`; false when a handler
    // replaced or stopped this playback.
    bool Fire(const AnimationClip& clip, float from, float to, bool includeFrom);

    AnimationClipPtr clip_;
    Ref<Object> owner_;
    std::vector<Ref<Object>> targets_;  // per track
    float time_ = 0;
    int passes_ = 0;
    bool loop_ = false, fresh_ = false, ended_ = false;
    unsigned generation_ = 0;
};

// The base of the components that play clips: while enabled on an active object they advance
// once per frame, after tweens, by scaled time.
class ClipDriver : public Component {
public:
    virtual void Advance(float seconds) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

namespace Animators {
// The frame loop's step, after tweens: advances every enabled clip driver on an active object.
void Update();
}  // namespace Animators

template <>
struct FieldIO<AnimationClipPtr> {
    static void Read(const Json& j, AnimationClipPtr& value, LoadContext& context);
    static void Remap(AnimationClipPtr&, CloneContext&) {}
    static void Write(Json& out, const AnimationClipPtr& value) { out = value ? Json(value->path) : Json(nullptr); }
};

}  // namespace engine
