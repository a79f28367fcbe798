#include "characters/SnapshotManager.h"

#include "characters/CharacterUtils.h"
#include "engine/core/Random.h"
#include "frame/ScreenLoader.h"
#include "frame/WindowManager.h"
#include "gameplay/CupCake.h"
#include "gameplay/DragDropItem.h"
#include "gameplay/GameFormat.h"
#include "sound/SoundManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SnapshotManager);

void SnapshotManager::Awake() {
    arrival_ = MeboCore::ScreenLoader::OnEndLoadingScreenCallback.Subscribe(
        [this](Object* moved) { OnEndLoadingScreen(moved); });
}

void SnapshotManager::Start() {
    if (MeboCore::WindowManager::instance) MeboCore::WindowManager::instance->IsBackButtonEnable = true;
    if (!EndSessionSoundNames.empty() && MeboCore::SoundManager::instance)
        MeboCore::SoundManager::instance->Play(
            EndSessionSoundNames[size_t(Random::Range(0, int(EndSessionSoundNames.size())))]);
    if (Template character = Template::Load(GameFormat(characterPath, {CharacterUtils::CharacterIndex()}));
        character && characterPos)
        Object::Instantiate(*character.root(), characterPos.get());
}

void SnapshotManager::OnEndLoadingScreen(Object* movedObject) {
    if (!movedObject || !screen) return;
    movedObject->SetParent(screen.get(), false);
    movedObject->SetSiblingIndex(2);
    const auto* cake = movedObject->GetComponent<CupCake>();
    const Vec2 at = cake ? cake->LocalPositionRelateToScreen : Vec2{0, 0};
    movedObject->transform.SetLocalPosition({at.x, at.y, 0});
    for (DragDropItem* item : movedObject->GetComponentsInChildren<DragDropItem>(true)) Object::Destroy(item);
}

void SnapshotManager::PressPlayAginButton() {
    if (MeboCore::ScreenLoader::instance)
        MeboCore::ScreenLoader::instance->MoveToScene("Home", MeboCore::ScreenTransitionDirection::Left, 0.5f,
                                                      MeboCore::ScreenTransition::Slide);
}

bool SnapshotManager::HandleMessage(std::string_view operation) {
    if (operation == "PressPlayAginButton") return PressPlayAginButton(), true;
    return false;
}
