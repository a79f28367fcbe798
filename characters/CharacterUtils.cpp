/*
 * Checks the stored index against 0 to 4 on each read; a bad value such as 5 stays stored, so each
 * read warns again.
 */
#include "characters/CharacterUtils.h"

#include <string>

#include "characters/CharacterKind.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

int CharacterUtils::CharacterIndex() {
    const int stored = engine::Prefs::GetInt(CHARACTER_INDEX_KEY, 0);
    if (stored >= 0 && stored < CHARACTER_KIND_COUNT) return stored;
    engine::Log::Warning("The stored character index [" + std::to_string(stored) + "] names no character; using 0");
    return 0;
}
