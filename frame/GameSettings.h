// The two configuration records of a game, authored by its makers and read at run time
// through SettingsManager.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Template.h"
#include "localization/LocalizationTypes.h"

namespace MeboCore {

enum class AndroidStoreType : int32_t { GooglePlay = 1, AmazonAppStore = 2 };

struct GameSettings {
    AndroidStoreType androidStore = AndroidStoreType::GooglePlay;
    int32_t gameId = 0;
    std::string schemeUrl, productName, companyName, version;
    int32_t bundleVersionCode = 0;
    std::string androidIdentifier;
    std::string iosIdentifier;
    // Base address of the studio's catalogue server (HTTPS); empty: the catalogue shipped in the assets.
    std::string moreGamesServerUrl;
    template <class V>
    void Fields(V& v) {
        v("androidStore", androidStore);
        v("gameId", gameId);
        v("schemeUrl", schemeUrl);
        v("productName", productName);
        v("companyName", companyName);
        v("version", version);
        v("bundleVersionCode", bundleVersionCode);
        v("androidIdentifier", androidIdentifier);
        v("iosIdentifier", iosIdentifier);
        v("moreGamesServerUrl", moreGamesServerUrl);
    }
};

struct BackSceneLoadConfig {
    std::string backScene;
    bool withAnimation = false;
    template <class V>
    void Fields(V& v) {
        v("backScene", backScene);
        v("withAnimation", withAnimation);
    }
};

struct BackgroundMusicConfig {
    std::string audioClip;  // resource path of the music clip
    float volume = 1;
    float pitch = 1;
    template <class V>
    void Fields(V& v) {
        v("audioClip", audioClip);
        v("volume", volume);
        v("pitch", pitch);
    }
};

struct AudioConfig {
    std::string audioClipId;
    float volume = 1;
    float pitch = 1;
    template <class V>
    void Fields(V& v) {
        v("audioClipId", audioClipId);
        v("volume", volume);
        v("pitch", pitch);
    }
};

// The alternatives of one voice of an audio event, used one per play in turn.
struct AudioStepConfigCollection {
    std::vector<AudioConfig> stepConfigs;
    template <class V>
    void Fields(V& v) {
        v("stepConfigs", stepConfigs);
    }
};

// The voices of an audio event, all sounding together.
struct AudioSimultaneousConfigCollection {
    std::vector<AudioStepConfigCollection> simultaneousConfigs;
    template <class V>
    void Fields(V& v) {
        v("simultaneousConfigs", simultaneousConfigs);
    }
};

using Name_Back_Scene = engine::Dictionary<BackSceneLoadConfig>;
using Name_Audio = engine::Dictionary<BackgroundMusicConfig>;
using Name_AudioEvent = engine::Dictionary<AudioSimultaneousConfigCollection>;

// The localization's configuration: the font of each font type (may be absent).
struct GameLocalizationSettings {
    std::optional<GameLocalizationFontsSettings> localizationFontsSettings;
    template <class V>
    void Fields(V& v) {
        v("localizationFontsSettings", localizationFontsSettings);
    }
};

struct GameExtraSettings {
    std::string defaultCloseWindowSound;
    Name_Back_Scene nameBackScene;
    Name_Audio backgroundMusics;
    Name_AudioEvent audioEvents;
    std::vector<engine::Template> persistentObjects;
    GameLocalizationSettings localizationSettings;
    bool multiTouchEnabled = false;
    template <class V>
    void Fields(V& v) {
        v("defaultCloseWindowSound", defaultCloseWindowSound);
        v("nameBackScene", nameBackScene);
        v("backgroundMusics", backgroundMusics);
        v("audioEvents", audioEvents);
        v("persistentObjects", persistentObjects);
        v("localizationSettings", localizationSettings);
        v("multiTouchEnabled", multiTouchEnabled);
    }
};

}  // namespace MeboCore
