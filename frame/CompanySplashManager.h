// The company splash: a frame-by-frame animation of the studio's cat with sounds, about 6 s,
// then the next scene in build order through the scene loader. The cat's frames are streamed
// from their atlas (SpriteStream) in the order the timeline shows them, a few ahead. The launch is counted at the
// end; from the second launch on a tap skips ahead.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/io/SpriteStream.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace MeboCore {

class CompanySplashManager : public engine::Component {
    ENGINE_COMPONENT(CompanySplashManager)
public:
    static constexpr const char* CAT_PEAKING = "cat_peaking";
    static constexpr const char* CAT_JUMP = "cat_jump";
    static constexpr const char* CAT_PEAKS = "cat_peaks";
    static constexpr float FRAMES_PER_SECONDES = 0.05f;  // seconds per animation frame

    engine::Ref<engine::Image> catImage, catPawsImage;
    engine::Ref<engine::Object> pawsTarget;
    std::string cateAtlas;  // the atlas of the cat's frames
    engine::Ref<engine::Object> letterMFull, letterEFull, letterBFull, letterOFull;
    template <class V>
    void Fields(V& v) {
        v("catImage", catImage);
        v("catPawsImage", catPawsImage);
        v("pawsTarget", pawsTarget);
        v("cateAtlas", cateAtlas);
        v("letterMFull", letterMFull);
        v("letterEFull", letterEFull);
        v("letterBFull", letterBFull);
        v("letterOFull", letterOFull);
    }

    // When set, the end of the splash runs this once instead of leaving the splash.
    static inline std::function<void()> DoThisInsteadOfLoadingNextScene;
    // Runs the hook if set (and clears it), otherwise `action`.
    static void Next(const std::function<void()>& action);
    // The skip, for a full-screen tap control: does nothing on the very first launch.
    void MoveToTheNextScreen();
    // The cat's frames (and paws) in the order the timeline shows them.
    static std::vector<std::string> FrameOrder();
    // Frames decoded ahead and kept ready this many past the one shown.
    static constexpr int kFramesAhead = 6;
    const engine::SpriteStream* frames() const { return frames_.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine Timeline();
    void ShowFrame(const char* prefix, int frame, bool nativeSize = true);
    void SetPawsSprite(const char* name);
    static void Play(const char* clip);
    static void MoveOn();
    engine::Vec3 pawsPosition_;
    std::unique_ptr<engine::SpriteStream> frames_;
};

// A full-screen tap area that asks the splash to skip.
class SplashSkipArea : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(SplashSkipArea)
public:
    engine::Ref<CompanySplashManager> splash;
    template <class V>
    void Fields(V& v) {
        v("splash", splash);
    }
    void OnPointerClick(engine::PointerEventData&) override {
        if (splash) splash->MoveToTheNextScreen();
    }
};

}  // namespace MeboCore
