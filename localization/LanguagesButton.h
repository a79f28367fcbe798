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
    // Whether the picker is loading or open.
    static bool PickerOpen();

protected:
    void Start() override;

private:
    static inline std::shared_ptr<engine::AsyncOperation> opening_;
};

}  // namespace MeboCore
