// Owns the game's two configuration records and, once at start-up, hands the extra
// settings on to the other managers.
#pragma once
#include <memory>

#include "engine/core/Fields.h"
#include "engine/io/Resources.h"
#include "frame/GameSettings.h"
#include "frame/Singletons.h"

namespace MeboCore {

class SettingsManager : public engine::Component, public PersistentManager<SettingsManager> {
    ENGINE_COMPONENT(SettingsManager)
public:
    std::shared_ptr<const GameSettings> _settings;
    std::shared_ptr<const GameExtraSettings> _extraSettings;
    template <class V>
    void Fields(V& v) {
        v("_settings", _settings);
        v("_extraSettings", _extraSettings);
    }

    const GameSettings& MainSettings() const;
    const GameExtraSettings& ExtraSettings() const;
    bool handedOver() const { return handedOver_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { Release(this); }

private:
    bool handedOver_ = false;
};

}  // namespace MeboCore
