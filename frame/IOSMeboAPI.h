// The studio's native iOS library. Every call first checks that it runs on an iOS device;
// elsewhere it does nothing and returns the default. The desktop iOS flavour (a build option)
// links a small stand-in of our own for the native side.
#pragma once
#include <optional>
#include <string>

namespace MeboCore {

class IOSMeboAPI {
public:
    static void OpenPage(const std::string& page);
    static void OpenMoreGames() { OpenPage("more_games"); }
    static void OpenForParents() { OpenPage("parents"); }
    static std::optional<std::string> GetImageNameForMoreGamesButton(bool isIcon);
    static std::optional<std::string> GetIconImageNameForMoreGamesButton() { return GetImageNameForMoreGamesButton(true); }
    static std::optional<std::string> GetBannerImageNameForMoreGamesButton() {
        return GetImageNameForMoreGamesButton(false);
    }
    static std::optional<std::string> GetAppGroupSharedFolder();
    // True only on an iOS device; logs why not otherwise.
    static bool CheckCall(const std::string& info);
};

}  // namespace MeboCore
