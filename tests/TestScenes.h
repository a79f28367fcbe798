// Test fixture scenes (tests/assets/Scenes) added after the game's own build list.
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/SceneManager.h"

inline void UseTestScenes() {
    engine::Assets::ClearSearchRoots();
    engine::Assets::AddSearchRoot(CUPCAKE_SOURCE_DIR "/tests/assets");
    engine::SceneManager::SetBuildList({"Start", "CompanySplash", "Home", "TestA", "TestB", "TestC", "NoCanvas",
                                        "CanvasNoChild", "Catcher", "EndSessionOverlay", "Probe", "ScrollRow"});
}
