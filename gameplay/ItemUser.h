// A decoration pulled out of its thumbnail: it follows the finger until let go, when its kind
// (CakeMain, Cup, Plate, Frosting, Pizpuzim) dresses the cupcake if it is over its target.
// The thumbnail forwards the gesture's events to it; it takes none from the event system.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

class ThumbnailItem;

class ItemUser : public engine::Component {
    ENGINE_COMPONENT(ItemUser)
public:
    engine::Ref<ThumbnailItem> thumbnailItem;
    std::string selectSoundName;
    std::vector<std::string> useSoundsNames;
    std::string resourcesPath;
    template <class V>
    void Fields(V& v) {
        v("selectSoundName", selectSoundName);
        v("useSoundsNames", useSoundsNames);
        v("resourcesPath", resourcesPath);
    }

    static inline engine::Event<ItemUser&> OnSuccsessItemPulling;
    static inline engine::Event<ItemUser&> OnItemReleasing;

    bool IsInsideCol() const { return isInsideCol_; }
    engine::Image* ItemImage() const { return itemImage_.get(); }

    // The gesture, forwarded by the thumbnail; the event is null when the release was noticed
    // without one.
    virtual void OnBeginDrag(engine::PointerEventData* e);
    virtual void PlaySelectSound();
    virtual void OnDrag(engine::PointerEventData* e);
    virtual void OnEndDrag(engine::PointerEventData* e);
    virtual void SetPosition();
    virtual void OnPointerUp(engine::PointerEventData* e);

    engine::Routine SyncPosition();
    static void SetImageAlpha(engine::Image& image, float alpha);

protected:
    void Awake() override;
    // Plays one of useSoundsNames, at random when there are several.
    void PlayUseSound();
    // Makes this item's thumbnail the kind's last used one, filling the one it replaces again.
    void HandBack(engine::Ref<ThumbnailItem>& lastUsed);

    // Target contact: staying on a collider tagged TargetTag() marks the item as over its target
    // (TargetTouched keeps what the kind needs of it); leaving one clears that. A kind of which
    // one piece is in use at a time keeps its thumbnail empty while over the target.
    virtual std::string_view TargetTag() const { return {}; }
    virtual bool KeepsThumbnailEmpty() const { return true; }
    virtual void TargetTouched(engine::Object& /*target*/) {}
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    // The item number of the thumbnail it came from (0 without one).
    int ItemNumber() const;
    bool isInsideCol_ = false;

private:
    engine::Ref<engine::Image> itemImage_;
    engine::RoutineHandle sync_;
};
