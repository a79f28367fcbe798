/*
 * Sends presses, moves and taps through the harness to buttons on a canvas and checks clicks,
 * selection state, tint and sprite after each step. The fixture rebuilds the scene, one tinted
 * button and its click counter for each test. Tests needing another kind of button add it as a
 * sibling on the same canvas and run a frame before pressing it. Selection is shared between
 * buttons, so pressing one also changes the look of the one selected before.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "../../TestScenes.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/io/Resources.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

struct ButtonTest : ::testing::Test {
    Harness h;
    Button* button = nullptr;
    Image* image = nullptr;
    int clicks = 0;
    // Declared after the harness and the counter, so it is destroyed before both.
    Connection counting;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        Object* canvas = Object::Create("Buttons");
        canvas->transform.isRect = true;
        canvas->AddComponent<Canvas>()->sortingOrder = 40;
        Object* o = Object::Create("Button", canvas);
        o->transform.isRect = true;
        o->transform.sizeDelta = {200, 100};
        image = o->AddComponent<Image>();
        button = o->AddComponent<Button>();
        counting = button->onClick.Subscribe([this] { ++clicks; });
        h.Frames(1);
    }
};

TEST_F(ButtonTest, AClickIsAPressAndReleaseOverTheButtonWhileInteractable) {
    // The screen is 472 x 1024, so the centred 200 x 100 button spans x 136..336 and y 462..562.
    const Vec2 centre{236, 512}, outside{20, 20};
    h.Press(centre);
    EXPECT_EQ(button->state(), SelectionState::Pressed);
    EXPECT_EQ(image->color, button->colors.pressedColor);
    h.Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), SelectionState::Selected) << "the button pressed last is the selected one";
    EXPECT_EQ(image->color, button->colors.normalColor) << "whose look is the normal one by default";

    h.Press(centre);
    h.Move(outside);
    h.Release();
    EXPECT_EQ(clicks, 1) << "released elsewhere: no click";

    // No frame runs before the colour check, so the disabled tint must be in place when the call
    // returns.
    button->SetInteractable(false);
    EXPECT_EQ(image->color, button->colors.disabledColor);
    h.Tap(centre);
    EXPECT_EQ(clicks, 1);
    // Switched back on so that the group alone can be what stops the next tap.
    button->SetInteractable(true);
    button->object()->parent()->AddComponent<CanvasGroup>()->interactable = false;
    h.Tap(centre);
    EXPECT_EQ(clicks, 1) << "a group that is not interactable switches its buttons off";
}

TEST_F(ButtonTest, SpriteSwapShowsEachStatesPicture) {
    SpritePtr normal = Resources::LoadSprite("Art/Common/cupcake_icon");
    SpritePtr pressed = Resources::LoadSprite("Art/Home/title");
    image->sprite = normal;
    // Same place and size as the fixture's button but created later, so it lies on top and takes
    // the presses.
    Object* o = Object::Create("Swap", button->object()->parent());
    o->transform.isRect = true;
    o->transform.sizeDelta = {200, 100};
    o->AddComponent<Image>()->sprite = normal;
    Selectable* swap = o->AddComponent<Button>();
    swap->transition = Transition::SpriteSwap;
    swap->spriteState.pressedSprite = pressed;
    h.Frames(1);  // pointers hit what the last frame drew
    h.Press({236, 512});
    EXPECT_EQ(o->GetComponent<Image>()->sprite, pressed);
    h.Release();
    // The button is selected now, and without a selectedSprite that state shows the normal
    // picture.
    EXPECT_EQ(o->GetComponent<Image>()->sprite, normal);

    // A picture put on the image from outside becomes the normal look, in whatever state it came.
    SpritePtr next = Resources::LoadSprite("Art/Home/background");
    ASSERT_NE(next, nullptr);
    swap->spriteState.selectedSprite = pressed;
    h.Press({236, 512});
    o->GetComponent<Image>()->sprite = next;
    h.Release();
    EXPECT_EQ(o->GetComponent<Image>()->sprite, pressed) << "selected shows its own picture";
    swap->spriteState.selectedSprite = nullptr;
    // It is interactable already; the call makes the button apply its look again now that
    // selectedSprite is cleared.
    swap->SetInteractable(true);
    EXPECT_EQ(o->GetComponent<Image>()->sprite, next) << "and the normal look is the new picture";
}

}  // namespace

namespace {

// Reports every state the toolkit shows, as a component that acts on state changes would.
class StateWatcher : public Button {
    ENGINE_COMPONENT(StateWatcher)
public:
    std::vector<SelectionState> seen;

protected:
    // The base runs first, so the picture has been switched by the time the state is noted.
    void DoStateTransition(SelectionState state, bool instant) override {
        Button::DoStateTransition(state, instant);
        seen.push_back(state);
    }
};
ENGINE_REGISTER_COMPONENT(StateWatcher);

TEST_F(ButtonTest, EveryStateChangeReachesTheHookAndAPressSelects) {
    Object* o = Object::Create("Watched", button->object()->parent());
    o->transform.isRect = true;
    o->transform.sizeDelta = {200, 100};
    o->transform.anchoredPosition = {0, 300};
    Image* picture = o->AddComponent<Image>();
    StateWatcher* w = o->AddComponent<StateWatcher>();
    w->transition = Transition::SpriteSwap;
    w->spriteState.selectedSprite = Resources::LoadSprite("Art/Home/title");
    // Starts disabled so that enabling it below is a real change of state; what setup itself
    // reported is cleared first.
    w->SetInteractable(false);
    h.Frames(1);
    w->seen.clear();

    w->SetInteractable(true);
    // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(w->seen.empty());
    EXPECT_EQ(w->seen.back(), SelectionState::Normal) << "disabled, then normal once interactable";
    // Canvas y grows upwards and screen y downwards, so 300 units up is y 212, clear of the
    // fixture's button.
    const Vec2 watched{236, 512 - 300};
    h.Press(watched);
    EXPECT_EQ(w->seen.back(), SelectionState::Pressed);
    h.Release();
    EXPECT_EQ(w->seen.back(), SelectionState::Selected) << "released, it stays selected";
    EXPECT_EQ(picture->sprite, w->spriteState.selectedSprite);
    EXPECT_EQ(Selectable::currentSelected(), w);

    h.Tap(Vec2{236, 512});  // the other button
    EXPECT_EQ(w->seen.back(), SelectionState::Normal) << "pressing another deselects it";
    EXPECT_EQ(button->state(), SelectionState::Selected);
    // The first test finds normalColor in this same state, so the two colours must be equal by
    // default.
    EXPECT_EQ(image->color, button->colors.selectedColor);
}

}  // namespace
