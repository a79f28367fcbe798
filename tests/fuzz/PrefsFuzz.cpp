// The preference file: opened, read, changed, written back and closed.
#include "engine/io/Prefs.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::WriteAsset("prefs/prefs.json", data, size);
    Prefs::Open(file);
    (void)Prefs::GetInt("character index");
    (void)Prefs::GetString("mebocore_country");
    (void)Prefs::HasKey("mebocore_language");
    Prefs::SetInt("mebocore_language", 10);
    Prefs::Flush();
    Prefs::Close();
    // A file that could not be read is moved aside; drop those so the folder stays small.
    std::error_code ec;
    std::filesystem::remove_all(fuzz::AssetRoot() / "prefs", ec);
    Log::Clear();
    return 0;
}
