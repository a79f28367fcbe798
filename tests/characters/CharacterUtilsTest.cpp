/*
 * Stores a range of values under the character's preference key and checks which kind is read
 * back, whether a warning is logged, and that reading never rewrites the stored value.
 */
#include "characters/CharacterUtils.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

TEST(CharacterUtils, CharacterIndexReadsTheStoredKindAndFallsBackToTheGirl) {
    Harness h;
    const struct {
        std::optional<int> stored;
        int read;
        bool warns;
    } cases[] = {{std::nullopt, 0, false}, {0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 3, false},
                 {4, 4, false},            {-1, 0, true}, {5, 0, true},  {99, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        Prefs::DeleteKey(CharacterUtils::CHARACTER_INDEX_KEY);
        // The key is spelled out here, so changing the text of the constant, which would orphan
        // stored choices, makes this test fail.
        if (c.stored) Prefs::SetInt("character index", *c.stored);
        Log::Clear();
        EXPECT_EQ(CharacterUtils::CharacterIndex(), c.read);
        // The warning quotes the rejected value in brackets, such as "[99]"; for accepted values
        // that text must be absent.
        EXPECT_EQ(Log::Contains("[" + std::to_string(c.stored.value_or(0)) + "]"), c.warns);
        if (c.stored) {
            EXPECT_EQ(Prefs::GetInt("character index"), *c.stored) << "the stored value is left alone";
        }
    }
}

}  // namespace
