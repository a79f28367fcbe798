// The five themes and their characters. The value is the stored "character index" and the
// number in the characters' resource paths and frame names.
#pragma once
#include <cstdint>

enum class CharacterKind : int32_t {
    Girl = 0,
    Cow = 1,
    Witch = 2,
    Boy = 3,
    Panda = 4,
};

inline constexpr int CHARACTER_KIND_COUNT = 5;
