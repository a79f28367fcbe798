// One of the studio's games in the more-games window: its wide picture cut to a rounded
// shape, its title on a name tag that follows the title's width, and a button that shows
// whether the game is installed (play it) or not (get it). A tap anywhere on the banner opens
// the game: an installed one starts, otherwise its store page opens behind the parental gate.
// Whenever the app pauses or resumes, the button looks again at the catalogue's installed
// state a moment later (a child may have installed the game in the store meanwhile).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace MeboCore {

struct GameParams;

class WideBanner : public engine::Component {
    ENGINE_COMPONENT(WideBanner)
public:
    engine::Ref<engine::Image> btnGetFreeImage;
    engine::Ref<engine::Text> gameTitle;
    engine::Ref<engine::Image> bannerImage;
    // [0] the look for a game that is not installed, [1] for an installed one.
    std::vector<engine::SpritePtr> btnGetFreeSprites;
    engine::Ref<engine::Object> bannerNameTag;
    engine::Ref<engine::Image> maskImage;
    int32_t _gameId = 0;
    // The outline drawn over the cut edge and the soft shadow under the banner: they take
    // the mask's shape, so they are given the mask's density too.
    engine::Ref<engine::Image> frameImage;
    engine::Ref<engine::Image> shadowImage;
    template <class V>
    void Fields(V& v) {
        v("btnGetFreeImage", btnGetFreeImage);
        v("gameTitle", gameTitle);
        v("bannerImage", bannerImage);
        v("btnGetFreeSprites", btnGetFreeSprites);
        v("bannerNameTag", bannerNameTag);
        v("maskImage", maskImage);
        v("_gameId", _gameId);
        v("frameImage", frameImage);
        v("shadowImage", shadowImage);
    }

    // Sets the banner up for one game: its id, picture, title and installed look, the
    // button scaled by `imageScale`, and the mask (with the frame and the shadow) at the
    // window's density. The name tag is as wide as the title needs plus 58 units.
    void Instantiate(const GameParams& game, engine::SpritePtr mask, engine::SpritePtr frame, float imageScale);
    // The window's layout changed: a new mask density and button scale.
    void SetShape(engine::SpritePtr mask, engine::SpritePtr frame, float imageScale);
    void TapOnBanner();
    bool HandleMessage(std::string_view operation) override;

    static constexpr float kNameTagMargin = 58;
    static constexpr float kNameTagGap = 12;  // between the name tag and the badge
    // How long after a pause or resume the button looks at the installed state again.
    static constexpr float kRefreshDelay = 0.1f;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void SetInstalledLook(bool installed);
    void FitNameTag();
    engine::Vec3 buttonScale_{1, 1, 1};
    std::string fittedTitle_;
};

}  // namespace MeboCore
