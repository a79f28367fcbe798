// A hand that shows a child the next action by doing it, after a spell without a touch.
//
// Each scene that wants hints creates one over itself (Create) and gives it a provider that
// says what the next action is, or nothing while the scene is busy (an animation, a glide, a
// step not ready yet). The hand waits IDLE_SECONDS without a touch and without a busy moment,
// then plays the step once: it drags the piece to its target, wiggles it left and right, or
// taps it (and then taps the target, when there is one). A touch anywhere stops it at once
// and it fades out; so does the scene turning busy. After each showing, and after each touch,
// the wait starts again. It never starts while the screen loader changes scenes or a window
// is open.
#pragma once
#include <functional>
#include <optional>

#include "engine/core/Fields.h"
#include "engine/ui/Canvas.h"

namespace MeboCore {

struct HintStep {
    enum class Gesture { Drag, Wiggle, Tap };
    Gesture gesture = Gesture::Tap;
    engine::Ref<engine::Object> piece;
    // Drag: where the piece goes. Tap: a second thing tapped after the piece (may be null).
    engine::Ref<engine::Object> target;
    // Drag: the picture that travels under the fingertip (null: the piece's own image, if any).
    engine::Ref<engine::Object> carried;
};

class HintHand : public engine::Component {
    ENGINE_COMPONENT(HintHand)
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/HintHand";
    // How long the child is left alone before the hand shows what to do.
    static constexpr float IDLE_SECONDS = 7;

    using Provider = std::function<std::optional<HintStep>()>;

    engine::Ref<engine::Object> hand;  // the glove's picture, inactive at rest
    // While the hand drags, a faded copy of the piece's picture travels under the fingertip.
    static constexpr float GHOST_ALPHA = 0.75f;
    template <class V>
    void Fields(V& v) {
        v("hand", hand);
    }

    // The hand over the active scene, from its template; null (logged by the load) without it.
    static HintHand* Create(Provider provider);
    void SetProvider(Provider provider) { provider_ = std::move(provider); }

    // Puts the hand away at once, without its fade (e.g. out of a picture being taken).
    void Hide();

    bool Showing() const { return showing_.has_value(); }
    // The step being shown; meaningful while Showing().
    const HintStep& shown() const { return *showing_; }
    float idleSeconds() const { return idle_; }
    // The fingertip in screen pixels (origin top-left).
    engine::Vec2 FingertipOnScreen() const;
    // Screen pixels of an object's middle, on whichever canvas draws it.
    static engine::Vec2 ScreenPointOf(const engine::Object& object);

protected:
    void Update() override;

private:
    // The framework's own busy moments: a scene change, an open window.
    static bool FrameworkBusy();
    void Begin(HintStep step);
    // Stops the showing where it is and fades the hand out.
    void Stop();
    engine::Routine Show();
    engine::Routine Glide(engine::Vec2 screen, float seconds);
    engine::Routine Press(int times);
    void PlaceAt(engine::Vec2 screen);
    // The faded copy of `piece`'s picture under the hand; none for a piece without an image.
    void MakeGhost(const engine::Object& piece);
    void DropGhost();
    void FollowHand();
    engine::Vec3 WorldOf(engine::Vec2 screen) const;

    Provider provider_;
    std::optional<HintStep> showing_;
    float idle_ = 0;
    engine::RoutineHandle routine_;
    engine::Ref<engine::Object> ghost_;
};

}  // namespace MeboCore
