// The parental gate: a multiplication question with three answer buttons, shown by the
// window manager before anything meant for grown-ups. One answer decides: a right one runs
// the guarded action, a wrong one (or the back key, index -1) closes the gate without it.
// The dimmed blocker shows at once; the panel with the question shows once its texts are ready
// to draw (ShowWhenTextIsReady), so it never appears without its question.
//
// The gate is the one keeper of its rest (GateRest.h): after a wrong answer, and after a right
// one that follows wrong ones, every way it guards stays shut for a while. During the rest the
// gate does not show; its openers (GateOpener) show that it rests and ask IsResting() before
// they open it. The back key and the close button answer nothing and start no rest. The rest
// is kept in the preferences, so a restart does not end it.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "frame/Window.h"
#include "parents/GateRest.h"

namespace MeboCore {

class ParentalControl : public engine::Component {
    ENGINE_COMPONENT(ParentalControl)
public:
    static constexpr const char* DRILL_FORMAT = "{0}x{1}=";
    engine::Ref<engine::Text> drill;
    engine::Ref<engine::Object> _window;
    std::vector<engine::Ref<engine::Text>> answersTexts;
    engine::Ref<engine::Image> _image;  // the full-screen blocker, enabled exactly while the gate shows
    template <class V>
    void Fields(V& v) {
        v("drill", drill);
        v("_window", _window);
        v("answersTexts", answersTexts);
        v("_image", _image);
    }

    // The preference that holds the rest between runs.
    static constexpr const char* kRestPreference = "mebocore_parental_gate_rest";

    // Shows the gate with a fresh question; while the gate rests it stays hidden, logs why and
    // runs neither action.
    void Init(std::function<void()> onRightAnswer, std::function<void()> onWrongAnswer = nullptr);
    void Hide(int buttonIndex);
    bool IsShowing() const { return _image && _image->enabled(); }
    int correctAnswerIndex() const { return _correctAnswerIndex; }
    bool Resting() const;
    double RestLeft() const;
    // Binds "Hide(0)", "Hide(1)", "Hide(2)" from the answer buttons.
    bool HandleMessage(std::string_view operation) override;

    // The window manager's gate: whether it rests now (false without a gate).
    static bool IsResting();
    // Raised with true when a rest begins and with false when it ends.
    static inline engine::Event<bool> OnRestChanged;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void StoreRest();
    void RestMayHaveBegun(bool wasResting);
    std::function<void()> _onRightAnswer, _onWrongAnswer;
    int32_t _correctAnswerIndex = 0;
    ShowWhenTextIsReady _shown;
    GateRest rest_;
    bool restShown_ = false;  // the rest as last raised by OnRestChanged
};

}  // namespace MeboCore
