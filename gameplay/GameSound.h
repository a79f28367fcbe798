// Sounds of the game's scenes, played through the sound manager when there is one; an empty
// name (a sound left unconfigured) plays nothing.
#pragma once
#include <string>

namespace GameSound {
void Play(const std::string& clipName, float volume = 1, float pitch = 1, int channel = 0);
void Stop(int channel);
// The name followed by the decimal character kind, e.g. "VSuccess_2" for the witch.
std::string ForKind(const std::string& prefix);
}  // namespace GameSound
