#include "gameplay/GameSound.h"

#include "gameplay/GamePlayManager.h"
#include "sound/SoundManager.h"

namespace GameSound {

void Play(const std::string& clipName, float volume, float pitch, int channel) {
    if (!clipName.empty() && MeboCore::SoundManager::instance) MeboCore::SoundManager::instance->Play(clipName, volume, pitch, channel);
}

void Stop(int channel) {
    // Stopping a channel that never played is not an error here.
    if (MeboCore::SoundManager::instance && MeboCore::SoundManager::instance->IsPlaying(channel))
        MeboCore::SoundManager::instance->Stop(channel);
}

std::string ForKind(const std::string& prefix) { return prefix + std::to_string(GamePlayManager::characterKind); }

}  // namespace GameSound
