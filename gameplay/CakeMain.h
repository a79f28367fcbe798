// A flavour: dropped on the batter it recolours it, at once, or for a witch's bottle after the
// bottle has tipped over and let a drop fall (WitchDropAnimator).
#pragma once
#include "engine/core/Template.h"
#include "gameplay/ItemUser.h"

class CakeMain : public ItemUser {
    ENGINE_COMPONENT(CakeMain)
public:
    static inline engine::Ref<ThumbnailItem> lastUsedThumbnailItem;
    static inline engine::Event<int> OnNeedToChangeMixture;
    engine::Template dropAnimatorTemplate;
    template <class V>
    void Fields(V& v) {
        ItemUser::Fields(v);
        v("dropAnimatorTemplate", dropAnimatorTemplate);
    }
    std::string thumbnailName;
    engine::Ref<engine::Object> silhouetteTrasform;

    static void TriggerNeedToChangeMixture(int itemId);
    void OnBeginDrag(engine::PointerEventData* e) override;
    void OnPointerUp(engine::PointerEventData* e) override;

protected:
    std::string_view TargetTag() const override { return "Cake"; }
    void TargetTouched(engine::Object& target) override { silhouetteTrasform = &target; }
};

// The witch's bottle pouring its drop onto the batter.
class WitchDropAnimator : public engine::Component {
    ENGINE_COMPONENT(WitchDropAnimator)
public:
    engine::Template dropTemplate;
    template <class V>
    void Fields(V& v) {
        v("dropTemplate", dropTemplate);
    }
    engine::Ref<engine::Image> image;
    engine::SpriteAtlasPtr thumbnailAtlas;
    std::string thumbnailName;
    engine::Vec2 witchDropsOffset{0, 0};
    int itemId = 0;

    void Initialize(int id, const std::string& name, engine::SpriteAtlasPtr atlas, engine::Vec2 dropsOffset);
    engine::Routine AnimateWitchDrop();

protected:
    void Start() override;
};
