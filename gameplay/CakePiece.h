// Cups, plates and frostings: released over their target, the item becomes that piece of the
// cupcake and snaps onto the target's place. One piece of each kind is in use at a time; using
// another fills the thumbnail of the one it replaced again.
#pragma once
#include "gameplay/CupCake.h"
#include "gameplay/ItemUser.h"

class CakePiece : public ItemUser {
public:
    engine::Ref<engine::Object> silhouette;
    float snapSpeed = 600;
    template <class V>
    void Fields(V& v) {
        ItemUser::Fields(v);
        v("snapSpeed", snapSpeed);
    }
    void OnBeginDrag(engine::PointerEventData* e) override;
    void OnPointerUp(engine::PointerEventData* e) override;

protected:
    void TargetTouched(engine::Object& target) override { silhouette = &target; }
    virtual engine::Ref<engine::Image>& Piece(CupCake& cake) const = 0;
    virtual engine::Ref<ThumbnailItem>& LastUsed() const = 0;
    // Whether the piece takes its sprite's pivot and is held by the item's centre.
    virtual bool UsesSpritePivot() const { return true; }
    virtual void AfterSpriteLoaded() {}
};

class Cup : public CakePiece {
    ENGINE_COMPONENT(Cup)
public:
    static inline engine::Ref<ThumbnailItem> lastUsedThumbnailItem;

protected:
    std::string_view TargetTag() const override { return "Cup"; }
    engine::Ref<engine::Image>& Piece(CupCake& cake) const override { return cake.cup; }
    engine::Ref<ThumbnailItem>& LastUsed() const override { return lastUsedThumbnailItem; }
};

// A plate is dragged between its neighbour's first picture and the rest, so it passes behind
// the cupcake.
class Plate : public CakePiece {
    ENGINE_COMPONENT(Plate)
public:
    static inline engine::Ref<ThumbnailItem> lastUsedThumbnailItem;

protected:
    std::string_view TargetTag() const override { return "Plate"; }
    engine::Ref<engine::Image>& Piece(CupCake& cake) const override { return cake.plate; }
    engine::Ref<ThumbnailItem>& LastUsed() const override { return lastUsedThumbnailItem; }
    void AfterSpriteLoaded() override;
};

class Frosting : public CakePiece {
    ENGINE_COMPONENT(Frosting)
public:
    static inline engine::Ref<ThumbnailItem> lastUsedThumbnailItem;

protected:
    std::string_view TargetTag() const override { return "Frosting"; }
    engine::Ref<engine::Image>& Piece(CupCake& cake) const override { return cake.frosting; }
    engine::Ref<ThumbnailItem>& LastUsed() const override { return lastUsedThumbnailItem; }
    bool UsesSpritePivot() const override { return false; }
};
