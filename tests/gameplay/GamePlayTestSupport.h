// Shared by the gameplay scene tests: the scene's object paths, a record of the sounds played
// (with the time, volume and pitch of each), and a fixture that opens the scene for a theme
// and walks a child's cupcake forward step by step through the real gestures.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Script.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Ingredient.h"
#include "gameplay/ItemUser.h"
#include "gameplay/ThumbnailItem.h"
#include "gameplay/Whiper.h"
#include "sound/SoundManager.h"

namespace gptest {

using engine::Object;
using State = GamePlayManager::State;

// Paths as tools/scenes/gameplay.py writes them.
inline const std::string kScreen = "Canvas/Screen";
inline const std::string kStage = kScreen + "/ZoomObject/Stage";
inline const std::string kTable = kStage + "/Table";
inline const std::string kBowl = kTable + "/Bowl";
inline const std::string kIngredients = kTable + "/Ingredients";
inline const std::string kSilhouettes = kBowl + "/Silhouettes";
inline const std::string kContent = kTable + "/DrawerSlot/Drawer/Scroller/Viewport/Content";
inline const std::string kScroller = kTable + "/DrawerSlot/Drawer/Scroller";
inline const std::string kCupCake = kTable + "/CupCake";
inline const std::string kOven = kStage + "/Oven";
inline const std::string kPlay = kScreen + "/PlayButtonHolder/PlayButton";
inline const std::string kHome = kScreen + "/HomeButtonHolder/HomeButton";

// The six ingredients in the order a child picks them, each with the silhouette it goes to.
struct IngredientPath {
    const char* name;
    const char* target;
};
inline constexpr IngredientPath kAllIngredients[] = {{"Egg1", "Egg"},    {"Egg2", "Egg"},    {"Butter", "Butter"},
                                                     {"Sugar", "Sugar"}, {"Flour", "Flour"}, {"Milk", "Milk"}};

inline constexpr float kFrame = engine::Harness::kStep;

struct Played {
    std::string name;
    double time;
    float volume, pitch;
};

// Every clip the sound manager starts, from construction on.
class SoundLog {
  public:
    SoundLog() {
        listening_ = MeboCore::SoundManager::OnClipPlayed.Subscribe([this](const std::string& clip) {
            const auto* m = MeboCore::SoundManager::instance;
            const engine::AudioSource* channel = m ? m->Channel(0) : nullptr;
            played_.push_back(
                {clip, engine::Time::time(), channel ? channel->volume : -1, channel ? channel->pitch : -1});
        });
    }
    int Count(const std::string& clip) const {
        return int(std::count_if(played_.begin(), played_.end(), [&](const Played& p) { return p.name == clip; }));
    }
    bool Has(const std::string& clip) const { return Count(clip) > 0; }
    // The first time the clip was played, or null.
    const Played* First(const std::string& clip) const {
        for (const Played& p : played_)
            if (p.name == clip) return &p;
        return nullptr;
    }
    void Clear() { played_.clear(); }
    const std::vector<Played>& all() const { return played_; }

  private:
    std::vector<Played> played_;
    engine::Connection listening_;
};

inline int CountLog(const std::string& text) {
    const auto& lines = engine::Log::Lines();
    return int(std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == text; }));
}

// A colour against its bytes, within rounding.
inline ::testing::AssertionResult IsColor(engine::Color c, int r, int g, int b, float a = 1) {
    const float e = 0.6f / 255;
    if (std::abs(c.r - r / 255.f) < e && std::abs(c.g - g / 255.f) < e && std::abs(c.b - b / 255.f) < e &&
        std::abs(c.a - a) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r * 255 << ", " << c.g * 255 << ", " << c.b * 255 << ", " << c.a
                                         << ") is not (" << r << ", " << g << ", " << b << ", " << a << ")";
}
inline engine::Color ColorOf(const Object* o) {
    const auto* g = o ? o->GetComponent<engine::Graphic>() : nullptr;
    return g ? g->color : engine::Color{-1, -1, -1, -1};
}

inline bool Active(const Object* o) { return o && o->activeInHierarchy(); }

// The objects of the scene that carry a component of type T.
template <class T>
int CountComponents() {
    int n = 0;
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return 0;
    for (const Object* root : scene->GetRootObjects())
        for (T* c : root->template GetComponentsInChildren<T>(true))
            if (!c->object()->IsPendingDestroy()) ++n;
    return n;
}

struct GamePlayFixture : ::testing::Test {
    engine::Harness h;
    SoundLog sounds;

    GamePlayFixture() = default;
    explicit GamePlayFixture(engine::Harness::Options options) : h(options) {}

    // Opens the scene for the theme `kind` (the stored character index).
    bool Open(int kind = 0) {
        engine::Prefs::SetInt(CharacterUtils::CHARACTER_INDEX_KEY, kind);
        if (!h.LoadScene("GamePlay")) return false;
        h.Frames(2);
        return gm() != nullptr;
    }
    GamePlayManager* gm() const { return GamePlayManager::instance(); }
    State state() const { return gm()->currentState; }
    engine::Vec2 At(const std::string& path) const {
        const Object* o = h.Find(path);
        return o ? engine::ScreenPointOf(*o) : engine::Vec2{-1, -1};
    }

    // One ingredient dragged onto its silhouette and let go, then time for it to glide, open
    // and land in the bowl.
    bool AddIngredient(const IngredientPath& i) {
        if (!h.Drag(kIngredients + "/" + i.name, kSilhouettes + "/" + i.target, 0.6)) return false;
        return h.RunUntil([] { return !Ingredient::isDoingAnimation; }, 4);
    }
    bool AddIngredients(int count) {
        for (int n = 0; n < count; ++n)
            if (!AddIngredient(kAllIngredients[n])) return false;
        h.Frames(2);
        return true;
    }

    // Play pressed with the flavour panel still to come: straight to the flavours, waiting
    // until their row has glided in.
    bool SkipToFlavours() { return h.Tap(kPlay) && RowSettled(); }
    // True once the drawer is in, holding thumbnails, and its row has glided to its start.
    bool RowSettled(double seconds = 6) {
        return h.RunUntil([this] { return RowIsIn(); }, seconds);
    }
    bool RowIsIn() const {
        const Object* content = h.Find(kContent);
        const auto* scroll = h.Get<engine::ScrollRect>(kScroller);
        const Object* drawer = gm()->drawer.get();
        return content && content->childCount() > 0 && scroll && drawer &&
               drawer->transform.localPosition().y <= -275 + 0.01f && scroll->horizontalNormalizedPosition() < 1e-4f;
    }
    bool PlayTakesTaps() const {
        const auto* b = h.Get<engine::Button>(kPlay);
        return b && b->interactable;
    }

    // The n-th thumbnail of the row.
    ThumbnailItem* Thumbnail(int n) const {
        Object* content = h.Find(kContent);
        if (!content || n >= content->childCount()) return nullptr;
        return content->GetChild(n)->GetComponent<ThumbnailItem>();
    }
    engine::Vec2 ThumbnailAt(int n) const {
        ThumbnailItem* t = Thumbnail(n);
        return t ? engine::ScreenPointOf(*t->object()) : engine::Vec2{-1, -1};
    }
    // Pulls the n-th thumbnail's item up out of the row and lets it go over `to`.
    void Pull(int n, engine::Vec2 to, double seconds = 0.6) {
        const engine::Vec2 from = ThumbnailAt(n), up = from + engine::Vec2{0, -40};
        h.Press(from);
        h.Move(up);  // upwards first: a pull, not a scroll
        const int frames = std::max(1, int(seconds / kFrame + 0.5));
        for (int i = 1; i <= frames; ++i) h.Move(up + (to - up) * (float(i) / float(frames)));
        h.Release();
    }
    void PullOnto(int n, const std::string& targetPath, double seconds = 0.6) { Pull(n, At(targetPath), seconds); }

    // Flavour n dropped on the batter, and time for its colours to settle.
    void ApplyFlavour(int n) {
        PullOnto(n, kSilhouettes + "/Flour", 0.8);
        h.RunSeconds(1.5);
    }
    // Play, then the bowl poured into the pan: ends with the pan ready to go into the oven.
    bool Pour() {
        if (!h.Tap(kPlay)) return false;
        if (!h.RunUntil([this] { return BowlTakesTouch(); }, 3)) return false;
        if (!h.Drag(kBowl, kTable + "/BowlTarget", 0.8)) return false;
        return h.RunUntil([this] { return PanTakesTouch(); }, 6);
    }
    // The pour, the pan into the oven, and the cake out of it: ends with the cup panel in.
    bool PourAndBake() {
        if (!Pour()) return false;
        if (!h.Drag(kTable + "/Pan", kOven + "/Inside/PanTarget", 1)) return false;
        return h.RunUntil([this] { return gm()->currentState == State::CakeAfterOven; }, 4) && RowSettled(10);
    }
    bool BowlTakesTouch() const {
        auto* b = h.Get<Ingredient>(kBowl);
        return b && b->interactable && !Ingredient::isDoingAnimation;
    }
    bool PanTakesTouch() const {
        auto* p = h.Get<Ingredient>(kTable + "/Pan");
        return p && p->interactable;
    }
    // The quick way to the decorating panels: skip the mixing, first flavour, pour and bake.
    bool ToCups(int kind = 0) {
        if (!Open(kind) || !SkipToFlavours()) return false;
        ApplyFlavour(0);
        return PourAndBake();
    }
    // Play, and the next panel's row glided in.
    bool NextPanel() {
        if (!h.Tap(kPlay)) return false;
        h.RunSeconds(0.6);  // the drawer goes out first
        return RowSettled();
    }
};

}  // namespace gptest
