// Names shared by the whole framework: resource folders, scenes, windows, stored-preference
// keys and the aspect-ratio thresholds of the screen shapes.
#pragma once
#include <cstdint>

namespace MeboCore {

struct Constants {
    struct ResourceFolders {
        static constexpr const char* ROOT = "MeboCore";
        static constexpr const char* LOCALIZATION = "Localization";
        static constexpr const char* TEXT = "Text";
    };
    struct ScenesNames {
        static constexpr const char* Start = "Start";
        static constexpr const char* CompanySplash = "CompanySplash";
        static constexpr const char* Home = "Home";
        static constexpr const char* Languages = "Languages";
    };
    struct WindowsNames {
        static constexpr const char* RateUs = "RateUs";
        static constexpr const char* ForParents = "ForParents";
        static constexpr const char* MoreGames = "MoreGames";
        static constexpr const char* PrivacyPolicy = "PrivacyPolicy";
        static constexpr const char* TermsOfUse = "TermsOfUse";
        static constexpr const char* Message = "Message";
    };
    struct PreferenceKeys {
        static constexpr const char* HIDE_RATE_US_FOREVER = "mebocore_hide_rate_us_forever";
        static constexpr const char* APP_LAUNCH = "mebocore_app_launch";
        static constexpr const char* FINISH_GAME = "mebocore_finish_game";
        static constexpr const char* COUNTRY = "mebocore_country";
        static constexpr const char* LANGUAGE = "mebocore_language";
    };
    struct AspectRatios {
        static constexpr float VERY_TALL_SCREEN = 0.5f;
        static constexpr float TALL_SCREEN = 0.625f;
        static constexpr float VERY_WIDE_SCREEN = 2.0f;
        static constexpr float WIDE_SCREEN = 1.6f;
    };
};

// Scenes of this game that the framework's constants do not name.
namespace GameScenes {
inline constexpr const char* Select = "Select";
inline constexpr const char* GamePlay = "GamePlay";
inline constexpr const char* EndSession = "EndSession";
}  // namespace GameScenes

// Shape classes of the screen by aspect ratio (width / height).
enum class ScreenType : int32_t {
    LandscapeTablet = 0,
    Wide = 1,
    VeryWide = 2,
    PortraitTablet = 3,
    Tall = 4,
    VeryTall = 5,
};

}  // namespace MeboCore
