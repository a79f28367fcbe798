// The theme selection: five big theme buttons in a row that snaps one into focus, with a row
// of focus buttons below. A tap on a theme not in focus brings it into focus; a tap on the one
// in focus chooses it: its character reacts, the choice is stored as "character index" and the
// game slides on to "GamePlay". On every entry the row glides to the next theme in turn.
#pragma once
#include <optional>
#include <vector>

#include "characters/Character.h"
#include "characters/ScrollFocusController.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"
#include "frame/HintHand.h"

namespace SelectTheme {

class SelectThemeButton;

class SelectThemeManager : public engine::Component {
    ENGINE_COMPONENT(SelectThemeManager)
public:
    static constexpr const char* FOCUS_INDEX_KEY = "SelectSceneButtonIndexToFocusOn";
    engine::Ref<ScrollFocusController> _scrollFocusController;
    std::vector<engine::Ref<Character>> _characters;
    engine::Ref<engine::Object> _clickBlocker;
    template <class V>
    void Fields(V& v) {
        v("_scrollFocusController", _scrollFocusController);
        v("_characters", _characters);
        v("_clickBlocker", _clickBlocker);
    }
    static SelectThemeManager* Instance() { return instance_.get(); }
    const std::vector<engine::Ref<SelectThemeButton>>& buttons() const { return _buttons; }
    // True from the start until the entry glide has ended, and from a choice on.
    bool Blocked() const { return _clickBlocker && _clickBlocker->activeSelf(); }

    // The hint's step: a tap on the card in focus, once the row rests with nothing blocking it.
    std::optional<MeboCore::HintStep> NextHint() const;

    void OpenTheme(int themeIndex);
    void OnBeginDragScroller(engine::PointerEventData& eventData);
    void OnBackButtonClick();
    bool HandleMessage(std::string_view operation) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartRoutineBody();
    engine::Routine EntryAnimation();
    engine::Routine GoToGamePlay(float wait);
    void OnCurrentFocusPoint(ScrollPoint* point);
    static inline engine::Ref<SelectThemeManager> instance_;
    std::vector<engine::Ref<SelectThemeButton>> _buttons;
    engine::Connection focus_, drag_;
};

}  // namespace SelectTheme
