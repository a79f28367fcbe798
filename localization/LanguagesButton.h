// The flag button that opens the language picker over the current screen; it shows the flag
// of the current country. A second tap while the picker is loading or open does nothing.
#pragma once
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "frame/ButtonBase.h"

namespace MeboCore {

class LanguagesButton : public ButtonBase {
    ENGINE_COMPONENT(LanguagesButton)
public:
    engine::Ref<engine::Image> flag;
    template <class V>
    void Fields(V& v) {
        v("flag", flag);
    }
    void OnClick() override;
    // Whether the picker is open, or loading from a tap on this button.
    bool PickerOpen() const;

protected:
    void Start() override;

private:
    std::shared_ptr<engine::AsyncOperation> opening_;
};

}  // namespace MeboCore
