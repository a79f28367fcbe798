// The more-games button on the game's screens: it shows one of the studio's other games (its
// icon or its wide banner, picked at random) and opens the more-games window. It waits out of
// place, `animateInOffset` away, until the catalogue is ready, then slides in and shows the
// picture. Beside a screen-shape component on the same object it starts once that component
// has placed it (and again whenever it places it anew), not at start.
#pragma once
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "frame/ButtonBase.h"

namespace MeboCore {

class MoreGamesButton : public ButtonBase {
    ENGINE_COMPONENT(MoreGamesButton)
public:
    enum class Type : int32_t { Icon = 0, Banner = 1 };
    Type type = Type::Icon;
    engine::Ref<engine::Image> moreGamesImage;
    engine::Vec2 animateInOffset{0, 0};
    bool _initOnStart = true;
    std::string _sharedImageName;
    template <class V>
    void Fields(V& v) {
        v("moreGamesType", type);  // "type" names the component in a template
        v("moreGamesImage", moreGamesImage);
        v("animateInOffset", animateInOffset);
        v("_initOnStart", _initOnStart);
    }

    void OnClick() override;
    // Whether the set-up has shown a catalogue picture.
    bool hasGamePicture() const { return hasGamePicture_; }

    static constexpr float kSlideDelay = 0.5f, kSlideTime = 0.25f;
    static constexpr float kSharedPictureRetry = 3;
    static constexpr int kSharedPictureChecks = 6;

protected:
    void Awake() override;
    void Start() override;

private:
    void BeginSetUp();
    engine::Routine SetUp();
    engine::Routine WaitIfNeeded();
    void SetPicture();
    engine::RoutineHandle setUp_;
    engine::TweenHandle slide_;
    engine::Connection placed_;
    bool hasGamePicture_ = false;
    float pick_ = 0;  // in [0, 1]: which of the listed games the picture shows
};

}  // namespace MeboCore
