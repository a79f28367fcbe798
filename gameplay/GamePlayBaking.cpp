// Pouring the batter into the pan, the oven, and the baked cake coming out.
#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Resources.h"
#include "engine/ui/Graphic.h"
#include "gameplay/BakingPan.h"
#include "gameplay/Bowl.h"
#include "gameplay/CupCake.h"
#include "gameplay/GameFormat.h"
#include "gameplay/GameSound.h"
#include "gameplay/Ingredient.h"
#include "gameplay/GamePlayManager.h"

using namespace engine;

namespace {

// Sets the colour at once, without a tween; a null object or one without a Graphic is skipped.
void Tint(Object* o, Color c) {
    if (!o) return;
    if (auto* g = o->GetComponent<Graphic>()) g->color = c;
}

// Batter spilled on the worktop is thinner than in the pan: its colour comes lighter, towards
// cream, so a deep flavour reads as batter and not as a dark pool.
Color SpillColour(Color c, float towardsCream) {
    const Color cream{1.f, 0.97f, 0.9f, c.a};
    return {c.r + (cream.r - c.r) * towardsCream, c.g + (cream.g - c.g) * towardsCream,
            c.b + (cream.b - c.b) * towardsCream, c.a};
}
constexpr float kSpillLighter = 0.45f, kSpillHighlightLighter = 0.8f;

}  // namespace

namespace {
// The pour layout's pieces in table units: the pan's centre and top, the bowl's right edge, the
// span from the pan's left edge to the bowl's, and the character's top and half its width.
constexpr float kPanX = -640, kPanTop = 725, kBowlRight = 181, kPourSpan = 1041;
constexpr float kCharacterTop = 1094, kCharacterHalfWidth = 208;
constexpr float kPourLift = 60;   // the table's origin above the screen's bottom
constexpr float kMaxPourScale = 1.3f;
constexpr float kPourMargin = 20;  // screen units kept free at the sides and under the oven
constexpr float kWorktopTop = 600;     // the worktop's top edge in table units
constexpr float kWorktopInSight = 90;  // screen units of worktop kept in sight when zoomed
constexpr float kMaxOvenZoom = 2;
}  // namespace

GamePlayManager::PourLayout GamePlayManager::PourLayoutFor(Vec2 screenSize, float ovenBottom, float ovenRight) {
    PourLayout l;
    l.y = -0.5f * screenSize.y + kPourLift;
    // The pan stays under the oven, and the bowl and pan stay whole across the screen.
    const float byHeight = (ovenBottom - kPourMargin - l.y) / kPanTop;
    const float byWidth = (screenSize.x - 2 * kPourMargin) / kPourSpan;
    l.scale = std::max(0.1f, std::min({kMaxPourScale, byHeight, byWidth}));
    // A table big enough to raise the character's head in front of the oven stands her beside
    // it where the screen has the room, and is made smaller where it has not.
    if (l.y + kCharacterTop * l.scale > ovenBottom) {
        const bool roomBeside = ovenRight + 2 * kPourMargin + 2 * kCharacterHalfWidth * l.scale <= 0.5f * screenSize.x;
        if (roomBeside) l.moveCharacter = true;
        else l.scale = std::max(0.1f, (ovenBottom - l.y) / kCharacterTop);
    }
    l.x = std::min(-kPanX * l.scale, 0.5f * screenSize.x - kPourMargin - kBowlRight * l.scale);
    l.characterX = (ovenRight + kPourMargin + kCharacterHalfWidth * l.scale - l.x) / l.scale;
    return l;
}

void GamePlayManager::PrepareTableForSpallingMixture() {
    if (bakingPan) bakingPan->SetActive(true);
    ApplyBatterColours();
    if (!table || !screen) return;
    float ovenBottom = 0, ovenRight = 0;
    if (bg) {
        const Vec3 at = bg->transform.localPosition(), scale = bg->transform.localScale;
        const Vec2 size = bg->transform.size();
        ovenBottom = at.y - 0.5f * size.y * scale.y;
        ovenRight = at.x + 0.5f * size.x * scale.x;
    }
    const PourLayout l = PourLayoutFor(screen->transform.size(), ovenBottom, ovenRight);
    TweenOptions move = TweenOptions::Over(0.5f, Ease::Linear);
    move.isLocal = true;
    Tweens::MoveTo(table.get(), {tableStartX + l.x, l.y, 0}, move);
    if (l.moveCharacter && characterPos) {
        const Vec3 c = characterPos->transform.localPosition();
        Tweens::MoveTo(characterPos.get(), {l.characterX, c.y, c.z}, move);
    }
    TweenOptions scale = move;
    Ref<Object> bowlObject = bowl;
    scale.onComplete = [bowlObject] {
        if (bowlObject)
            if (auto* b = bowlObject->GetComponent<Bowl>()) b->SetInteractable(true);
    };
    const float s = l.scale;
    Tweens::ScaleTo(table.get(), {s, s, tableStartScale.z}, scale);
}

void GamePlayManager::ApplyBatterColours() {
    // Until the pour the pan is empty: its batter layers take the colours, transparent.
    const Color first{firstColor.r, firstColor.g, firstColor.b, 0}, second{secondColor.r, secondColor.g, secondColor.b, 0};
    if (bakingPan) {
        Tint(bakingPan->GetChild(0), first);
        Tint(bakingPan->GetChild(1), second);
    }
    if (spilledMix) {
        Tint(spilledMix.get(), SpillColour(first, kSpillLighter));
        Tint(spilledMix->GetChild(0), SpillColour(second, kSpillHighlightLighter));
    }
}

void GamePlayManager::StartPour(float glide, float pour) {
    ApplyBatterColours();
    TweenOptions fill = TweenOptions::Over(std::max(0.1f, pour), Ease::Linear);
    fill.delay = glide;
    auto fillIn = [&fill](Object* o, Color c) {
        if (o) Tweens::ColorTo(o, c, fill);
    };
    if (bakingPan) {
        fillIn(bakingPan->GetChild(0), firstColor);
        fillIn(bakingPan->GetChild(1), secondColor);
    }
    if (spilledMix) {
        fillIn(spilledMix.get(), SpillColour(firstColor, kSpillLighter));
        fillIn(spilledMix->GetChild(0), SpillColour(secondColor, kSpillHighlightLighter));
    }
    if (bowl)
        if (auto* b = bowl->GetComponent<Ingredient>(); b && b->bowlIngredient) Tint(b->bowlIngredient.get(), firstColor);
}

Routine GamePlayManager::EnableBakingPan() {
    co_await Wait(1);
    if (bakingPan)
        if (auto* pan = bakingPan->GetComponent<BakingPan>()) pan->SetInteractable(true);
}

float GamePlayManager::OvenZoomFor(float screenHeight, float zoomCentreY, float worktopTopY) {
    // Zoomed about the oven, the worktop's edge must stay above the screen's bottom, so the
    // character stands behind it and not alone on the floor.
    const float room = zoomCentreY - (-0.5f * screenHeight + kWorktopInSight);
    const float drop = zoomCentreY - worktopTopY;
    return drop > 0 ? std::clamp(room / drop, 1.f, kMaxOvenZoom) : kMaxOvenZoom;
}

void GamePlayManager::ZoomInOven() {
    if (!zoomObject) return;
    ovenZoom = kMaxOvenZoom;
    if (table && screen)
        ovenZoom = OvenZoomFor(screen->transform.size().y, zoomObject->transform.localPosition().y,
                               table->transform.localPosition().y + kWorktopTop * table->transform.localScale.y);
    // Nor may the zoom push the character out at a side of the screen.
    const Object* character = characterPos ? characterPos->GetChild(0) : nullptr;
    if (character && screen && zoomObject->parent() && zoomObject->transform.localScale.x > 0) {
        const Transform& space = zoomObject->parent()->transform;
        const float centre = zoomObject->transform.localPosition().x, now = zoomObject->transform.localScale.x;
        const float half = screen->transform.size().x / 2;
        Vec3 corners[4];
        character->transform.GetWorldCorners(corners);
        for (const Vec3& c : corners) {
            const float reach = (space.WorldToLocal({c.x, c.y}).x - centre) / now;  // at zoom 1
            const float room = reach > 0 ? half - centre : half + centre;
            if (std::abs(reach) > 1e-3f && room > 0) ovenZoom = std::min(ovenZoom, std::max(1.f, room / std::abs(reach)));
        }
    }
    TweenOptions zoom = TweenOptions::Over(0.5f, Ease::Linear);
    zoom.delay = 0.5f;
    zoom.isLocal = true;
    Ref<GamePlayManager> self(this);
    zoom.onComplete = [self] {
        if (self) self->FinishBaking();
    };
    Tweens::ScaleTo(zoomObject.get(), {ovenZoom, ovenZoom, ovenZoom}, zoom);
}

void GamePlayManager::FinishBaking() { StartRoutine(FinishBakingCo()); }

// State and panel index change before the first wait; the rest is a timed sequence. The zoom
// starts back after 1.5 + 0.5 + 1.5 = 3.5 seconds, the cake appears at 4.5, and bg is switched off
// at 5.
Routine GamePlayManager::FinishBakingCo() {
    currentState = State::CakeAfterOven;
    ++currentPanelIndex_;
    co_await Wait(1.5);
    GameSound::Play("OvenReady");
    co_await Wait(0.5);
    if (characterAnim) {
        if (characterKind == int(CharacterKind::Witch)) characterAnim->Unique();
        else characterAnim->Thrilled();
    }
    if (bg && bakingPan) PopUpVIcon(bg.get(), bakingPan->transform.position(), 1);
    co_await Wait(1.5);
    if (zoomObject) {
        TweenOptions back = TweenOptions::Over(1, Ease::Linear);
        back.isLocal = true;
        Tweens::ScaleTo(zoomObject.get(), {1, 1, 1}, back);
    }
    // Started, not awaited: the table layout changes while this routine goes on with its own
    // waits.
    StartRoutine(MoveToPanelMode(0, 1, nullptr));
    co_await Wait(1);
    if (CupCake* cake = cupCake ? cupCake->GetComponent<CupCake>() : nullptr) {
        if (Image* picture = cake->cake.get()) {
            picture->SetEnabled(true);
            // An unset cakeMixtureId of -1 is raised to 0, so kind 2 without a flavour loads
            // Themes/2/02Cakes/item_00.
            picture->sprite = Resources::LoadSprite(GameFormat(cupCakePath, {characterKind, std::max(0, cakeMixtureId)}));
            picture->SetNativeSize();
        }
        // Has to follow SetNativeSize, because the frosting is placed by the cake's height and its
        // start is recorded from there.
        if (screen) cake->SetStartAnchoredPositions(&screen->transform);
        if (Image* picture = cake->cake.get()) {
            // Grows from 0.8 of its height back to its own, about its pivot at the cake's foot.
            Transform& t = picture->transform();
            t.localScale = {t.localScale.x, 0.8f, t.localScale.z};
            TweenOptions bounce = TweenOptions::Over(1, Ease::BounceOut);
            bounce.isLocal = true;
            Tweens::ScaleTo(picture->object(), {t.localScale.x, 1, t.localScale.z}, bounce);
        }
        if (Object* smoke = cake->smoke.get()) {
            smoke->SetActive(true);
            if (auto* particles = smoke->GetComponent<ParticleSystem>()) particles->Play();
            Object::Destroy(smoke, 4.5f);
        }
    }
    GameSound::Play("CakeOutOfOven");
    GameSound::Play(GameSound::ForKind("OutOfOven_"));
    if (bg)
        if (auto* animator = bg->GetComponent<Animator>()) animator->SetTrigger("Disappeare");
    // Gives the trigger half a second to play before the object is switched off.
    co_await Wait(0.5);
    if (bg) bg->SetActive(false);
    if (characterAnim) {
        if (characterKind == int(CharacterKind::Witch)) characterAnim->Talking();
        else characterAnim->Idol();
    }
}
