// The game's configuration records as the settings manager loads them, and a record kept in
// the preferences.
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "frame/GameSettings.h"
#include "frame/Utils.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace MeboCore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteAsset("MeboCore/Settings/Fuzz.json", data, size);
    (void)engine::Resources::LoadRecord<GameSettings>("MeboCore/Settings/Fuzz");
    (void)engine::Resources::LoadRecord<GameExtraSettings>("MeboCore/Settings/Fuzz");
    engine::Resources::Clear();
    engine::Template::ClearCache();

    engine::Prefs::SetString("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<GameExtraSettings> stored;
    (void)Utils::TryLoadFromPreferences("fuzz", stored, "GameExtraSettings");
    engine::Prefs::DeleteAll();
    engine::Log::Clear();
    return 0;
}
