// A small answer to a tap on something in the kitchen (a press and release without a drag):
// a short wiggle of the piece, a sound, and the character turning to it. Taps are the event
// system's clicks, which never come after a drag, so a drag never sets one off; and a wiggle
// gives way at once when its piece is pressed or starts its own animation, so it never holds up
// a drag either. Pieces get their answers at run time (AddToKitchen), and a piece whose
// pictures take no taps has them made to take taps for as long as the answer is there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

class GamePlayManager;

class TapAnswer : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(TapAnswer)
public:
    // How the character answers: it turns its head to the piece, talks back, or smiles.
    enum class Look : int32_t { None = 0, Glance = 1, Talk = 2, Smile = 3 };
    static constexpr float kWiggleSeconds = 0.35f;

    std::string sound;
    float wiggleDegrees = 0;
    int32_t look = int32_t(Look::None);
    template <class V>
    void Fields(V& v) {
        v("sound", sound);
        v("wiggleDegrees", wiggleDegrees);
        v("look", look);
    }

    // Gives `target` an answer; `hits` are pictures of it made to take taps meanwhile.
    static TapAnswer* Add(engine::Object* target, std::string sound, float wiggleDegrees, Look look,
                          std::vector<engine::Graphic*> hits = {});
    // Takes the answer off `target` again, its pictures and its turn as they were.
    static void Remove(engine::Object* target);
    // The character, the bowl, the pan, the cupcake and the worktop.
    static void AddToKitchen(GamePlayManager& manager);

    int answers() const { return answers_; }
    bool wiggling() const { return wiggleTime_ >= 0; }
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override { StopWiggle(); }
    void OnDestroy() override;

private:
    void StopWiggle();
    bool Busy() const;

    int answers_ = 0;
    float wiggleTime_ = -1;  // seconds into the wiggle; negative when still
    float restRotation_ = 0;
    std::vector<engine::Ref<engine::Graphic>> madeHittable_;
};
