// What one decoration panel offers: its atlas of thumbnails, the item its thumbnails make when
// pulled, its visual target, and per character kind how many items it has and where they go.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "characters/CharacterKind.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"

struct PanelThemeParams {
    CharacterKind characterKind = CharacterKind::Girl;
    int32_t thumbnailsCount = 0;
    std::vector<engine::Vec2> itemsOffset;       // per item number: the target's place (flavours, frostings)
    std::vector<engine::Vec2> witchDropsOffset;  // per item number; missing: (0, 0), no drop
    std::vector<int32_t> itemsAmount;            // per item number: picture variants; missing: 1
    float itemScale = 1;
    template <class V>
    void Fields(V& v) {
        v("characterKind", characterKind);
        v("thumbnailsCount", thumbnailsCount);
        v("itemsOffset", itemsOffset);
        v("witchDropsOffset", witchDropsOffset);
        v("itemsAmount", itemsAmount);
        v("itemScale", itemScale);
    }
};

struct PanelParams {
    int32_t spaceingX = 0;
    std::string thumbsAtlasPath;    // {0}: the character kind
    std::string thumbsNamesPrefix;  // {0}: the item number, {1}: the character kind
    engine::Template addingItem;
    bool setVisualSilhouette = true;
    std::vector<PanelThemeParams> panelThemeParams;
    std::string categoryTag;
    template <class V>
    void Fields(V& v) {
        v("spaceingX", spaceingX);
        v("thumbsAtlasPath", thumbsAtlasPath);
        v("thumbsNamesPrefix", thumbsNamesPrefix);
        v("addingItem", addingItem);
        v("setVisualSilhouette", setVisualSilhouette);
        v("panelThemeParams", panelThemeParams);
        v("categoryTag", categoryTag);
    }
    // The entry for `kind`, or null when there is none or more than one.
    const PanelThemeParams* ThemeFor(CharacterKind kind) const;
};
