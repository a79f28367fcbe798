/*
 * Turns JSON clip files into AnimationClip objects and plays them. ClipReader judges each part by
 * itself: a bad key, event or member is logged and left out while the rest still loads, and keys
 * and events end up sorted by time, which sampling and firing rely on. ClipPlayback works in two
 * steps: Advance moves the time and sends the events it passes, then Apply writes the sampled
 * values to the targets that Start looked up. Animators::Update drives this by calling Advance on
 * the active ClipDrivers.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine {

SpritePtr FindAtlasSprite(const SpriteAtlas& atlas, std::string_view name) {
    // The exact name wins, so a sprite really called "bird.png" is found before "bird"; the ending
    // is cut off only when that fails. Null when neither exists.
    if (SpritePtr exact = atlas.GetSprite(std::string(name))) return exact;
    constexpr std::string_view kPng = ".png";
    if (name.ends_with(kPng)) return atlas.GetSprite(std::string(name.substr(0, name.size() - kPng.size())));
    return nullptr;
}

bool ReadAnimationFile(const std::string& path, const char* kind, Json& out) {
    std::string error;
    if (scenefile::ReadJsonFile(Assets::Find(path, {".json"}), out, error)) return true;
    Log::Error(std::string("No ") + kind + " at path[" + path + "]: " + error);
    return false;
}

namespace {

// Reads one clip file; every complaint names the file and the place in it.
struct ClipReader {
    const std::string& path;
    AnimationClip& clip;

    void Bad(const std::string& where, std::string_view expected, const Json& got) const {
        Log::Error("Animation clip [" + path + "]: " + where + " should be " + std::string(expected) + " but is " +
                   DescribeJson(got) + "; it is left out");
    }

    static bool ReadTime(const Json& j, float& out) { return JsonToNumber(j, out) && out >= 0; }

    // Returns false for an unknown name and leaves the report to the caller. Step is a flag of its
    // own rather than an ease, because Sample then skips blending altogether.
    bool ReadCurve(const Json& j, ClipKey& key) const {
        if (!j.is_string()) return false;
        const std::string name = j.get<std::string>();
        if (name == "step" || name == "constant") {
            key.step = true;
            return true;
        }
        const auto ease = EaseFromName(name);
        if (ease) key.ease = *ease;
        return ease.has_value();
    }

    // A vector given as a number (uniform), [x, y] or [x, y, z]; z defaults to `z`.
    static bool ReadVector(const Json& j, ClipKey& key, float z, bool uniformAllowed) {
        // A uniform 1.5 becomes {1.5, 1.5, z, 0}. Scale passes 1 for z, so a single number does
        // not change the depth.
        if (uniformAllowed && JsonToNumber(j, key.value[0])) {
            key.value = {key.value[0], key.value[0], z, 0};
            return true;
        }
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
        key.value[2] = z;
        // A refusal halfway leaves key.value partly written; ReadTrack discards such a key.
        for (size_t i = 0; i < j.size(); ++i)
            if (!JsonToNumber(j[i], key.value[i])) return false;
        return true;
    }

    // "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] in 0..1.
    static bool ReadColor(const Json& j, ClipKey& key) {
        // Opaque white to begin with, so [r, g, b] keeps an alpha of 1.
        key.value = {1, 1, 1, 1};
        if (j.is_array()) {
            if (j.size() < 3 || j.size() > 4) return false;
            for (size_t i = 0; i < j.size(); ++i)
                if (!JsonToNumber(j[i], key.value[i])) return false;
            return true;
        }
        if (!j.is_string()) return false;
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        uint32_t n = 0;
        const auto [end, error] = std::from_chars(s.data() + 1, s.data() + s.size(), n, 16);
        // Every digit must have been used: "#12GG56" has the right size, but parsing stops at the
        // first G and it is refused.
        if (error != std::errc{} || end != s.data() + s.size()) return false;
        const bool alpha = s.size() == 9;
        // With eight digits the alpha is the lowest byte. "#FF800080" gives the rgb 0xFF8000, that
        // is 1, 0.502 and 0, and an alpha of 128/255, about 0.502.
        const uint32_t rgb = alpha ? n >> 8 : n;
        key.value = {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f,
                     alpha ? float(n & 255) / 255.f : 1.f};
        return true;
    }

    bool ReadValue(ClipProperty property, const Json& j, ClipKey& key, const SpriteAtlasPtr& atlas) const {
        switch (property) {
            case ClipProperty::Sprite: {
                if (!j.is_string()) return false;
                const std::string name = j.get<std::string>();
                // When there is an atlas it is the only place searched; without one the name goes
                // to Resources.
                key.sprite = atlas ? FindAtlasSprite(*atlas, name) : Resources::LoadSprite(name);
                if (!key.sprite && atlas) Log::Error("No sprite [" + name + "] in the atlas [" + atlas->name + "]");
                return key.sprite != nullptr;
            }
            case ClipProperty::Position: return ReadVector(j, key, 0, false);
            case ClipProperty::Scale: return ReadVector(j, key, 1, true);
            case ClipProperty::Rotation:
            case ClipProperty::Alpha: return JsonToNumber(j, key.value[0]);
            case ClipProperty::Color: return ReadColor(j, key);
            case ClipProperty::Active:
                if (!j.is_boolean()) return false;
                key.value[0] = j.get<bool>() ? 1.f : 0.f;
                return true;
        }
        return false;
    }

    static const char* Expected(ClipProperty property) {
        switch (property) {
            case ClipProperty::Sprite: return "[time, \"sprite\"]";
            case ClipProperty::Position: return "[time, [x, y]] or [time, [x, y, z]]";
            case ClipProperty::Scale: return "[time, scale], [time, [x, y]] or [time, [x, y, z]]";
            case ClipProperty::Rotation: return "[time, degrees]";
            case ClipProperty::Color: return "[time, \"#RRGGBB(AA)\"] or [time, [r, g, b, a]]";
            case ClipProperty::Alpha: return "[time, alpha]";
            case ClipProperty::Active: return "[time, true or false]";
        }
        return "a key";
    }

    // One object in the file gives a separate track for each property it lists: a "position" list
    // and an "alpha" list under the path "Wing" make two tracks with the same target. The path,
    // curve and atlas are shared by them, so these are read before the loop over the members.
    void ReadTrack(const Json& spec, const std::string& where, const SpriteAtlasPtr& clipAtlas) {
        static constexpr std::pair<const char*, ClipProperty> kProperties[] = {
            {"sprite", ClipProperty::Sprite},     {"position", ClipProperty::Position}, {"scale", ClipProperty::Scale},
            {"rotation", ClipProperty::Rotation}, {"color", ClipProperty::Color},       {"alpha", ClipProperty::Alpha},
            {"active", ClipProperty::Active}};
        if (!spec.is_object()) return Bad(where, "a track object", spec);
        std::string target;
        // A path of the wrong type drops the whole object: an empty path means the owner itself,
        // so going on would animate the wrong object.
        if (auto it = spec.find("path"); it != spec.end() && !it->is_string()) return Bad(where + ".path", "a text", *it);
        else if (it != spec.end()) target = it->get<std::string>();
        ClipKey defaults;
        if (auto it = spec.find("curve"); it != spec.end() && !ReadCurve(*it, defaults))
            Bad(where + ".curve", "\"step\", \"linear\" or an easing name", *it);
        // A track's own atlas takes the place of the clip's for this object only.
        SpriteAtlasPtr atlas = clipAtlas;
        if (auto it = spec.find("atlas"); it != spec.end()) {
            if (it->is_string()) atlas = Resources::LoadAtlas(it->get<std::string>());
            else Bad(where + ".atlas", "an atlas path", *it);
        }
        for (auto member = spec.begin(); member != spec.end(); ++member) {
            const std::string& name = member.key();
            if (name == "path" || name == "curve" || name == "atlas") continue;
            const auto* known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                             [&](const auto& p) { return name == p.first; });
            if (known == std::end(kProperties)) {
                Log::Error("Animation clip [" + path + "]: " + where + " has the unknown member [" + name + "]");
                continue;
            }
            ClipTrack track{target, known->second, {}};
            const std::string at = where + "." + name;
            if (!member->is_array()) {
                Bad(at, "a list of keys", *member);
                continue;
            }
            for (size_t i = 0; i < member->size(); ++i) {
                const Json& k = (*member)[i];
                // Copying the defaults gives the key the track's curve when it names none itself.
                ClipKey key = defaults;
                const bool shaped = k.is_array() && (k.size() == 2 || k.size() == 3);
                // Shape, time, value and curve are tested in this order, and k[0] and k[1] are
                // touched only once the shape is known. A failure drops this key alone.
                if (!shaped || !ReadTime(k[0], key.time) || !ReadValue(track.property, k[1], key, atlas) ||
                    (k.size() == 3 && !ReadCurve(k[2], key))) {
                    Bad(at + "[" + std::to_string(i) + "]",
                        std::string(Expected(track.property)) + ", with an optional curve name last", k);
                    continue;
                }
                // There is nothing between two sprites or between on and off, so these hold until
                // the next key.
                if (track.property == ClipProperty::Sprite || track.property == ClipProperty::Active) key.step = true;
                track.keys.push_back(std::move(key));
            }
            // Stable, so keys at the same time keep their order from the file. Two keys at 1 s
            // make a jump: before 1 s the value moves towards the first, and from 1 s on Sample
            // uses the second.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
            // Sample, SampleSprite and the length worked out in Read take a first or last key
            // without asking, so a track without keys must not get in.
            if (!track.keys.empty()) clip.tracks.push_back(std::move(track));
        }
    }

    void ReadEvent(const Json& spec, const std::string& where) {
        ClipEvent event;
        if (!spec.is_array() || spec.size() < 2 || spec.size() > 3 || !ReadTime(spec[0], event.time) ||
            !spec[1].is_string() || spec[1].get<std::string>().empty())
            return Bad(where, "[time, \"Operation\"] or [time, \"Operation\", argument]", spec);
        event.message = spec[1].get<std::string>();
        if (spec.size() == 3) {
            const Json& arg = spec[2];
            std::string text;
            if (arg.is_string()) {
                text = arg.get<std::string>();
            } else if (arg.is_number_integer()) {
                // Whole numbers keep all their digits this way; as a float, 16777217 would turn
                // into 16777216.
                text = arg.dump();
            } else if (float f; arg.is_number_float() && JsonToNumber(arg, f)) {
                char buffer[32];
                // Writes the shortest text that reads back as the same float, so 0.1 stays "0.1".
                text.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr);
            } else {
                return Bad(where, "an event whose argument is an integer, a fraction or a text", spec);
            }
            // The argument travels inside the message: "Play" with the argument 3 becomes
            // "Play(3)".
            event.message += "(" + text + ")";
        }
        clip.events.push_back(std::move(event));
    }

    void Read(const Json& data) {
        if (auto it = data.find("loop"); it != data.end()) {
            if (it->is_boolean()) clip.loop = it->get<bool>();
            else Bad("loop", "true or false", *it);
        }
        if (auto it = data.find("holdParameter"); it != data.end()) {
            if (it->is_string()) clip.holdParameter = it->get<std::string>();
            else Bad("holdParameter", "a float parameter's name", *it);
        }
        // Read before the tracks, which take it as their default.
        SpriteAtlasPtr atlas;
        if (auto it = data.find("atlas"); it != data.end()) {
            if (it->is_string()) atlas = Resources::LoadAtlas(it->get<std::string>());
            else Bad("atlas", "an atlas path", *it);
        }
        if (auto it = data.find("tracks"); it != data.end()) {
            if (!it->is_array()) Bad("tracks", "a list", *it);
            else
                for (size_t i = 0; i < it->size(); ++i) ReadTrack((*it)[i], "tracks[" + std::to_string(i) + "]", atlas);
        }
        if (auto it = data.find("events"); it != data.end()) {
            if (!it->is_array()) Bad("events", "a list", *it);
            else
                for (size_t i = 0; i < it->size(); ++i) ReadEvent((*it)[i], "events[" + std::to_string(i) + "]");
        }
        // Fire stops at the first event beyond its step, so it would miss events in an unsorted
        // list. Events at the same time keep the order of the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        // Without a length of its own the clip ends with its last key or event: keys up to 1.2 s
        // and an event at 1.5 s give 1.5 s. A longer stated length keeps the last pose for the
        // rest.
        float last = clip.events.empty() ? 0 : clip.events.back().time;
        for (const ClipTrack& t : clip.tracks) last = std::max(last, t.keys.back().time);
        clip.length = last;
        if (auto it = data.find("length"); it != data.end() && !ReadTime(*it, clip.length)) {
            Bad("length", "a number of seconds", *it);
            // ReadTime stores the number before it tests the sign, so a negative length has to be
            // replaced again.
            clip.length = last;
        }
        for (const ClipEvent& e : clip.events)
            if (e.time > clip.length)
                Log::Warning("Animation clip [" + path + "]: the event [" + e.message + "] at " +
                             std::to_string(e.time) + " s lies after the clip's end and never fires");
    }
};

}  // namespace

// Null only when the data is not an object. Mistakes further inside still give a clip, without the
// parts that were refused.
AnimationClipPtr AnimationClip::FromJson(const Json& data, const std::string& path) {
    if (!data.is_object()) {
        Log::Error("Animation clip [" + path + "] should be a JSON object but is " + DescribeJson(data));
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->path = path;
    ClipReader{path, *clip}.Read(data);
    return clip;
}

AnimationClipPtr AnimationClip::Load(const std::string& path) {
    return AnimationAssets<AnimationClip>::Get(path, [&]() -> AnimationClipPtr {
        Json data;
        return ReadAnimationFile(path, "animation clip", data) ? FromJson(data, path) : nullptr;
    });
}

void FieldIO<AnimationClipPtr>::Read(const Json& j, AnimationClipPtr& value, LoadContext& context) {
    // Cleared first, so a null or a value of the wrong type leaves no clip rather than the
    // previous one.
    value = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "an animation clip path", j);
    value = AnimationClip::Load(j.get<std::string>());
}

// Playback

namespace {

// Every clip pass ends at most this many times in one step, so a zero-length loop cannot spin.
constexpr int kMaxPassesPerStep = 1000;
// Times this close count as reached: a sum of frame steps lands a hair before or after a key.
constexpr float kReached = 1e-5f;

// Finds the first key later than the time; the key before it rules the stretch between them with
// its step flag and ease. Before the first key and after the last one the value is held. With
// linear keys of 0 at 0 s and 10 at 2 s, a time of 0.5 s gives s = 0.25 and the value 2.5.
std::array<float, 4> Sample(const ClipTrack& track, float time) {
    const auto& keys = track.keys;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const ClipKey& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    const ClipKey& a = *std::prev(next);
    if (next == keys.end() || a.step) return a.value;
    const ClipKey& b = *next;
    // Here a.time <= time < b.time, so the divisor is above zero even when the track has keys that
    // share a time.
    const float s = EaseCurve(a.ease, (time - a.time) / (b.time - a.time));
    std::array<float, 4> out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * s;
    return out;
}

const SpritePtr& SampleSprite(const ClipTrack& track, float time) {
    const auto next = std::upper_bound(track.keys.begin(), track.keys.end(), time,
                                       [](float t, const ClipKey& k) { return t < k.time; });
    // The latest key reached supplies the sprite; before the first key, the first one does.
    return next == track.keys.begin() ? next->sprite : std::prev(next)->sprite;
}

}  // namespace

void ClipPlayback::Start(AnimationClipPtr clip, bool loop, Object* owner) {
    // Tells a Fire that is still running, with this call coming from one of its handlers, that its
    // playback has been replaced.
    ++generation_;
    clip_ = std::move(clip);
    owner_ = owner;
    loop_ = loop;
    time_ = 0;
    passes_ = 0;
    // Lets the first Advance send events at 0 s too; later steps treat their starting time as
    // already done.
    fresh_ = true;
    ended_ = false;
    targets_.clear();
    if (!clip_ || !owner) return;
    for (const ClipTrack& track : clip_->tracks) {
        Object* target = track.path.empty() ? owner : owner->Find(track.path);
        if (!target)
            Log::Error("Animation clip [" + clip_->path + "]: no object at path[" + track.path + "] under [" +
                       owner->name + "]");
        // A missing object still gets an empty entry, because Apply pairs targets_ with the tracks
        // by index.
        targets_.emplace_back(target);
    }
}

void ClipPlayback::Stop() {
    // As in Start, this ends a Fire whose handler asked for the stop.
    ++generation_;
    clip_ = nullptr;
    targets_.clear();
}

// Sends the events after from, up to and including to; from itself counts only with includeFrom.
// Both ends use the same tolerance, so an event on the border of two steps is sent once: with
// steps 0.10 to 0.12 and 0.12 to 0.14, an event at 0.12 belongs to the first. False means that the
// owner is gone or that a handler started or stopped this playback.
bool ClipPlayback::Fire(const AnimationClip& clip, float from, float to, bool includeFrom) {
    const unsigned generation = generation_;
    for (const ClipEvent& e : clip.events) {
        if (e.time > to + kReached) break;
        if (e.time < from - kReached || (e.time <= from + kReached && !includeFrom)) continue;
        Object* owner = owner_.get();
        if (!owner) return false;
        owner->SendMessage(e.message);
        if (generation_ != generation) return false;
    }
    return true;
}

// A pass lasts for the clip's length plus the hold, and one step may cross several passes. With
// length 1, hold 0.5, time 1.4 and a step of 0.3, to is 1.7: the pass ends, 0.2 s is left over,
// the events from 0 to 0.2 s are sent and the time becomes 0.2. A negative step or hold counts as
// 0.
void ClipPlayback::Advance(float seconds, float hold) {
    if (!clip_ || ended_) return;
    const AnimationClipPtr clip = clip_;  // an event handler may start another clip
    const float cycle = clip->length + std::max(0.f, hold);
    float from = time_, to = time_ + std::max(0.f, seconds);
    bool includeFrom = fresh_;
    fresh_ = false;
    for (int pass = 0;; ++pass) {
        // Events are looked for only up to the clip's length, so the hold sends none. After false,
        // time_ and ended_ may already belong to another clip and must not be written.
        if (!Fire(*clip, from, std::min(to, clip->length), includeFrom)) return;
        if (to < cycle - kReached) {
            time_ = to;
            return;
        }
        ++passes_;
        // A loop without length, or one that reaches the limit, gives up the rest of the step and
        // stands at 0. A clip that does not loop stays at its end and ignores further steps.
        if (!loop_ || cycle <= 0 || pass + 1 >= kMaxPassesPerStep) {
            time_ = loop_ ? 0 : cycle;
            ended_ = !loop_;
            return;
        }
        to = std::max(0.f, to - cycle);
        // The new pass starts at 0 s, and its events at 0 s are due again.
        from = 0;
        includeFrom = true;
    }
}

void ClipPlayback::Apply() {
    if (!clip_) return;
    // During the hold the time runs past the length; the limit keeps the last pose.
    const float at = std::min(time_, clip_->length);
    // After a Start without an owner targets_ is empty, so both sizes bound the loop.
    for (size_t i = 0; i < clip_->tracks.size() && i < targets_.size(); ++i) {
        Object* target = targets_[i].get();
        if (!target) continue;
        const ClipTrack& track = clip_->tracks[i];
        if (track.property == ClipProperty::Sprite) {
            if (Image* image = target->GetComponent<Image>()) image->sprite = SampleSprite(track, at);
            continue;
        }
        const std::array<float, 4> v = Sample(track, at);
        switch (track.property) {
            case ClipProperty::Position: target->transform.SetLocalPosition({v[0], v[1], v[2]}); break;
            case ClipProperty::Scale: target->transform.localScale = {v[0], v[1], v[2]}; break;
            case ClipProperty::Rotation: target->transform.localRotation = v[0]; break;
            // A color track writes the alpha as well. If an alpha track drives the same object,
            // whichever comes later in clip.tracks decides the alpha.
            case ClipProperty::Color:
                for (Graphic* g : target->GetComponents<Graphic>()) g->color = {v[0], v[1], v[2], v[3]};
                break;
            case ClipProperty::Alpha:
                for (Graphic* g : target->GetComponents<Graphic>()) g->color.a = v[0];
                break;
            case ClipProperty::Active: target->SetActive(v[0] != 0); break;
            case ClipProperty::Sprite: break;
        }
    }
}

// Drivers

namespace {
std::vector<Ref<ClipDriver>>& Drivers() {
    static std::vector<Ref<ClipDriver>> drivers;
    return drivers;
}
}  // namespace

void ClipDriver::OnEnable() { Drivers().emplace_back(this); }

void ClipDriver::OnDisable() {
    // Entries whose driver no longer exists are cleared out along the way.
    std::erase_if(Drivers(), [this](const Ref<ClipDriver>& d) { return !d || d.get() == this; });
}

void Animators::Update() {
    const float seconds = Time::deltaTime();
    // Works on a copy, since an event sent by Advance may enable or disable drivers and so change
    // the list during the loop. A driver enabled meanwhile gets its first step in the next Update,
    // and one disabled meanwhile is still in the copy, which is why each is tested before its
    // step.
    const auto snapshot = Drivers();
    for (const Ref<ClipDriver>& d : snapshot)
        if (ClipDriver* driver = d.get(); driver && driver->isActiveAndEnabled()) driver->Advance(seconds);
}

}  // namespace engine
