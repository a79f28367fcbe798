// Reading the chosen character.
#pragma once

class CharacterUtils {
public:
    static constexpr const char* CHARACTER_INDEX_KEY = "character index";

    // The stored "character index" (default 0). A value that names no character is logged as a
    // warning and read as 0, so every reader of the preference sees the same character.
    static int CharacterIndex();
};
