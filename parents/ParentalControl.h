// The parental gate: a multiplication question with three answer buttons, shown by the
// window manager before anything meant for grown-ups. One answer decides: a right one runs
// the guarded action, a wrong one (or the back key, index -1) closes the gate without it.
// The dimmed blocker shows at once; the panel with the question shows once its texts are ready
// to draw (ShowWhenTextIsReady), so it never appears without its question.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "frame/Window.h"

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

    void Init(std::function<void()> onRightAnswer, std::function<void()> onWrongAnswer = nullptr);
    void Hide(int buttonIndex);
    bool IsShowing() const { return _image && _image->enabled(); }
    int correctAnswerIndex() const { return _correctAnswerIndex; }
    // Binds "Hide(0)", "Hide(1)", "Hide(2)" from the answer buttons.
    bool HandleMessage(std::string_view operation) override;

protected:
    void Update() override { _shown.Update(); }

private:
    std::function<void()> _onRightAnswer, _onWrongAnswer;
    int32_t _correctAnswerIndex = 0;
    ShowWhenTextIsReady _shown;
};

}  // namespace MeboCore
