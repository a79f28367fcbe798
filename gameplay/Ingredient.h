// Something the child drags onto its target and that then plays its own animation: the six
// ingredients (kinds below), and the bowl and the baking pan, which reuse the drag and snap.
//
// While the finger is down the ingredient's silhouette (its target) is shown, its collider
// enlarged by the shared size factor. The moment the dragged ingredient's collider touches its
// silhouette it is taken out of the child's hands: it glides onto the silhouette, opens (its
// sound and animation), and its contents appear in the bowl. Let go anywhere else, it slides
// back and every target grows (at most MAX_SIZE_FACTOR times) until the next hit.
#pragma once
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

class Ingredient : public engine::Selectable,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
    ENGINE_COMPONENT(Ingredient)
public:
    static constexpr float RETURN_TIME = 0.3f;
    static constexpr float SNAP_SPEED = 1000;
    static constexpr int32_t MAX_SIZE_FACTOR = 8;

    // True from the touch of a silhouette until the contents are in; every ingredient, the bowl
    // and the pan ignore touches and contacts meanwhile.
    static inline bool isDoingAnimation = false;
    static inline engine::Event<> OnAddIngredient;
    static inline int32_t coliderScaleByWrongAnswers = 1;

    engine::Ref<engine::Object> silhouette;
    engine::Ref<engine::Object> bowlIngredient;
    engine::Ref<engine::Animation> ingredientAnimation;
    std::string openSound;
    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("silhouette", silhouette);
        v("bowlIngredient", bowlIngredient);
        v("ingredientAnimation", ingredientAnimation);
        v("openSound", openSound);
    }

    static void StartGamePlay() { coliderScaleByWrongAnswers = 1; }

    float DistanceFromSilhouette() const;
    void Animate();
    void Open();
    virtual void AddToBowl();
    void CompleteAddToBowl();
    void CallOnAddIngredient();

    engine::Vec3 baseLocalPosition() const { return baseLocalPosition_; }
    engine::Vec2 baseColiderSize() const { return baseColiderSize_; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    bool HandleMessage(std::string_view operation) override;

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // The tag of this kind's silhouette; empty for kinds that handle their own contacts.
    virtual std::string_view SilhouetteTag() const { return {}; }
    // Opened without an animation clip to play: ingredients go straight into the bowl.
    virtual void OpenedWithoutAnimation() { AddToBowl(); }
    bool Blocked() const { return isDoingAnimation || !IsInteractable(); }
    void ShowSilhouette(bool shown);
    engine::Collider2D* SilhouetteCollider() const;

private:
    engine::Vec3 baseLocalPosition_{0, 0, 0};
    engine::Vec2 basePivot_{0.5f, 0.5f};
    engine::Vec2 baseColiderSize_{0, 0};
};

class Egg : public Ingredient {
    ENGINE_COMPONENT(Egg)
public:
    static inline int addedEggsCount = 0;
    engine::Ref<engine::Object> bowlIngredient2;
    engine::SpritePtr item_eggBreak;
    template <class V>
    void Fields(V& v) {
        Ingredient::Fields(v);
        v("bowlIngredient2", bowlIngredient2);
        v("item_eggBreak", item_eggBreak);
    }
    void BreakEgg();
    void AddToBowl() override;
    bool HandleMessage(std::string_view operation) override;

protected:
    void Awake() override;
    std::string_view SilhouetteTag() const override { return "Egg"; }
};

class Butter : public Ingredient {
    ENGINE_COMPONENT(Butter)
public:
    engine::SpritePtr item_butterHolder;
    template <class V>
    void Fields(V& v) {
        Ingredient::Fields(v);
        v("item_butterHolder", item_butterHolder);
    }
    void SetButterHolder();
    void AddToBowl() override;
    bool HandleMessage(std::string_view operation) override;

protected:
    std::string_view SilhouetteTag() const override { return "Butter"; }
};

// Sugar and flour pour from a bag whose pictures the animation steps through.
class FramedIngredient : public Ingredient {
public:
    std::vector<engine::SpritePtr> frames;
    template <class V>
    void Fields(V& v) {
        Ingredient::Fields(v);
        v("frames", frames);
    }
    void SetFrame(int index);
    bool HandleMessage(std::string_view operation) override;
};

class Sugar : public FramedIngredient {
    ENGINE_COMPONENT(Sugar)
protected:
    std::string_view SilhouetteTag() const override { return "Sugar"; }
};

class Flour : public FramedIngredient {
    ENGINE_COMPONENT(Flour)
protected:
    std::string_view SilhouetteTag() const override { return "Flour"; }
};

class Milk : public Ingredient {
    ENGINE_COMPONENT(Milk)
protected:
    std::string_view SilhouetteTag() const override { return "Milk"; }
};
