// A scene file, and the same bytes as an object template: read, built and activated the way
// the game loads them. The scene's path also names it as a template, so an input can include
// itself.
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteAsset("Scenes/Fuzz.json", data, size);
    SceneManager::SetBuildList({"Fuzz"});
    SceneManager::SetWaitForLoads(true);
    if (SceneManager::LoadScene("Fuzz")) SceneManager::FinishPendingLoads();
    SceneManager::Shutdown();

    (void)Template::Load("Scenes/Fuzz");
    Template::ClearCache();
    Resources::Clear();
    Log::Clear();
    return 0;
}
