// The overlays of framework buttons on the home and end-of-session screens. Each is made
// from a template when the screen starts (on home, once any slide into it has ended) and
// can be shown, hidden or removed. Calls before the overlay exists are ignored.
#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Template.h"

namespace MeboCore {

class ButtonOverlayLayout : public engine::Component {
public:
    engine::Template layoutTemplate;
    template <class V>
    void Fields(V& v) {
        v("layoutTemplate", layoutTemplate);
    }
    void Show();
    void Hide();
    void HideAndDestroy();
    engine::Object* canvasInstance() const { return _canvasInstance.get(); }

protected:
    void CreateOverlay();
    engine::Ref<engine::Object> _canvasInstance;
};

class HomeLayout : public ButtonOverlayLayout {
    ENGINE_COMPONENT(HomeLayout)
public:
    static inline HomeLayout* Instance = nullptr;

protected:
    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CreateWhenScreenSettled();
};

class EndSessionLayout : public ButtonOverlayLayout {
    ENGINE_COMPONENT(EndSessionLayout)
public:
    static inline EndSessionLayout* Instance = nullptr;

protected:
    void Awake() override { Instance = this; }
    void Start() override { CreateOverlay(); }
    void OnDestroy() override;
};

}  // namespace MeboCore
