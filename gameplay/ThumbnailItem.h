// One thumbnail of a decoration panel. It takes no pointer events itself: the scroll view's
// ContentTouchManager forwards a gesture to it when the gesture pulls upwards. Pulled, it
// empties and makes the panel's item (an ItemUser) under the screen tagged "Table"; a tap
// plays its click. At most one item user exists at a time.
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

class ItemUser;

class ThumbnailItem : public engine::Component {
    ENGINE_COMPONENT(ThumbnailItem)
public:
    engine::Ref<engine::Image> image;
    std::string clickSoundName, appearSoundName;
    template <class V>
    void Fields(V& v) {
        v("image", image);
        v("clickSoundName", clickSoundName);
        v("appearSoundName", appearSoundName);
    }

    static inline engine::Ref<ItemUser> itemUser;
    bool isDragged = false;
    bool needToAppearAfterRelease = true;

    void Instantiate(int itemNumber, const engine::Template& itemUserTemplate, engine::SpriteAtlasPtr atlas,
                     engine::Vec2 witchDropsOffset, int itemsAmount);
    const engine::Template& ItemUserTemplate() const { return itemUserTemplate_; }
    int ItemNumber() const { return itemNumber_; }
    const engine::SpriteAtlasPtr& Atlas() const { return atlas_; }
    engine::Vec2 WitchDropsOffset() const { return witchDropsOffset_; }
    int ItemsAmount() const { return itemsAmount_; }
    engine::Animator* Animator() const { return animator_.get(); }
    engine::Object* gameScreen() const { return gameScreen_.get(); }
    // Whether the thumbnail shows its picture (it is hidden while its item is out).
    bool IsShown() const { return image && image->enabled(); }

    void OnBeginDrag(engine::PointerEventData* e);
    void OnDrag(engine::PointerEventData* e);
    void OnEndDrag(engine::PointerEventData* e);
    void OnPointerUp(engine::PointerEventData* e);
    void Appear();

protected:
    void Start() override;

private:
    void FindParts();
    engine::Template itemUserTemplate_;
    engine::SpriteAtlasPtr atlas_;
    engine::Vec2 witchDropsOffset_{0, 0};
    int itemNumber_ = 0, itemsAmount_ = 1;
    engine::Ref<engine::Object> gameScreen_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Graphic> graphic_;
};
