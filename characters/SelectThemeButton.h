// One theme in the row: its card is a button whose play badge shows the theme is ready; its
// focus button in the indicator row follows it.
#pragma once
#include "characters/DynamicScrollPoint.h"
#include "characters/ScrollFocusController.h"
#include "engine/ui/Button.h"
#include "frame/ButtonBase.h"

namespace SelectTheme {

class SelectThemeFocusButton;

class SelectThemeButton : public MeboCore::ButtonBase {
    ENGINE_COMPONENT(SelectThemeButton)
public:
    int32_t _index = 0;
    engine::Ref<engine::Image> _playButton;
    engine::Ref<SelectThemeFocusButton> _focusButton;
    template <class V>
    void Fields(V& v) {
        v("_index", _index);
        v("_playButton", _playButton);
        v("_focusButton", _focusButton);
    }
    DynamicScrollPoint* scrollPoint() const { return _dynamicScrollPoint.get(); }
    engine::Button* button() const { return _button.get(); }
    SelectThemeFocusButton* focusButton() const { return _focusButton.get(); }

    void OnClick() override;
    void FocusOnMe();
    // The available look: the play badge shows the button's highlighted sprite at its size.
    void ShowAvailable();
    // The size effect's range for the screen's shape; again when the screen's size changes.
    void ApplyEffectRange();

protected:
    void Awake() override;

private:
    engine::Vec2 configuredRange_{0, 1};
    engine::Connection resized_;
    engine::Ref<DynamicScrollPoint> _dynamicScrollPoint;
    engine::Ref<ScrollFocusController> _theScrollFocusController;
    engine::Ref<engine::Button> _button;
};

// An indicator below the row, one per theme: the selected one shows which theme is in focus,
// and a tap on another brings its theme into focus.
class SelectThemeFocusButton : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(SelectThemeFocusButton)
public:
    enum class Mode : int32_t { Normal = 0, Selected = 1 };
    engine::Ref<engine::Image> _image;
    engine::SpritePtr _normalModeSprite, _selectedModeSprite;
    template <class V>
    void Fields(V& v) {
        v("_image", _image);
        v("_normalModeSprite", _normalModeSprite);
        v("_selectedModeSprite", _selectedModeSprite);
    }
    engine::Ref<SelectThemeButton> _mySelectThemeButton;
    static SelectThemeFocusButton* current() { return current_.get(); }

    void SetSelected();
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void OnDestroy() override;

private:
    void Show(Mode mode);
    static inline engine::Ref<SelectThemeFocusButton> current_;
};

}  // namespace SelectTheme
