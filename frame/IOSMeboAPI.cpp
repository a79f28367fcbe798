#include "frame/IOSMeboAPI.h"

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "frame/Utils.h"

namespace MeboCore {

namespace {
#ifdef CUPCAKE_IOS
// The stand-in for the native library on the desktop iOS flavour.
void NativeOpenPage(const std::string& page) { engine::Log::Info("iOS library: open page [" + page + "]"); }
std::string NativeImageName(bool isIcon) { return isIcon ? "more_games_icon" : "more_games_banner"; }
std::string NativeSharedFolder() { return engine::Paths::persistentDataPath() + "/Shared"; }
#endif
}  // namespace

bool IOSMeboAPI::CheckCall(const std::string& info) {
    // Tested before the platform, so a call in the editor is logged as information, not as an
    // error, whatever IsIOS would say.
    if (Utils::IsEditor()) {
        engine::Log::Info("Called IOSMeboAPI[" + info + "] in the Editor.");
        return false;
    }
    if (!Utils::IsIOS()) {
        engine::Log::Error("Current platform is not IOS!");
        return false;
    }
    return true;
}

void IOSMeboAPI::OpenPage(const std::string& page) {
    if (!CheckCall("OpenPage " + page)) return;
#ifdef CUPCAKE_IOS
    NativeOpenPage(page);
#endif
}

std::optional<std::string> IOSMeboAPI::GetImageNameForMoreGamesButton(bool isIcon) {
    // The text only labels the log entry; isIcon itself picks the image.
    if (!CheckCall(std::string("GetImageNameForMoreGamesButton ") + (isIcon ? "icon" : "banner"))) return std::nullopt;
#ifdef CUPCAKE_IOS
    return NativeImageName(isIcon);
#else
    return std::nullopt;
#endif
}

std::optional<std::string> IOSMeboAPI::GetAppGroupSharedFolder() {
    if (!CheckCall("GetAppGroupSharedFolder")) return std::nullopt;
#ifdef CUPCAKE_IOS
    return NativeSharedFolder();
#else
    // Without CUPCAKE_IOS the result is empty even when CheckCall passes, so callers must handle
    // nullopt.
    return std::nullopt;
#endif
}

}  // namespace MeboCore
