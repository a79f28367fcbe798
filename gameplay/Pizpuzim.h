// Sprinkles and toppings: released over the cupcake's drop area, a copy of the item stays where
// it was let go, as a DragDropItem the child can move again, drag off or tap away. They can be
// used any number of times.
#pragma once
#include "gameplay/ItemUser.h"

class Pizpuzim : public ItemUser {
    ENGINE_COMPONENT(Pizpuzim)
public:
    static inline engine::Ref<ThumbnailItem> lastUsedThumbnailItem;
    std::string oneItemName;   // {0}: the item number
    std::string manyItemName;  // {0}: the item number, {1}: the variant
    template <class V>
    void Fields(V& v) {
        ItemUser::Fields(v);
        v("oneItemName", oneItemName);
        v("manyItemName", manyItemName);
    }
    engine::Ref<engine::Object> dropArea;

    void OnBeginDrag(engine::PointerEventData* e) override;
    void SetPosition() override;
    void OnPointerUp(engine::PointerEventData* e) override;

protected:
    std::string_view TargetTag() const override { return "DropArea"; }
    // Sprinkles can be used again and again: their thumbnail always fills again.
    bool KeepsThumbnailEmpty() const override { return false; }
    void TargetTouched(engine::Object& target) override { dropArea = &target; }
};
